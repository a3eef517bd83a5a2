#pragma once
// A creature's main frame set, with the breed set and the downloaded set that share its
// range of global frame numbers.

#include "creature/XGloobsData.h"

class XGloobsDataBase : public XGloobsData {
public:
    XGloobsDataBase();
    ~XGloobsDataBase() override;

    vlbool _AmIChild() const override { return false; }

    // Reads the header, tells the model text which frame data it serves and puts the
    // groups under the global budget.
    void LoadGloobsHeader();
    XGloobsData* LoadAdditionalFrames(const char* path, const XLibraryList* list);
    // A null path takes the model text's [Additional Frames] value.
    void LoadBreedFrames(const char* path);
    void LoadDownloadedFrames(const char* path, const XLibraryList* list);
    void UnloadBreedFrames();
    void UnloadDownloadedFrames();
    vlbool IsDownloadedFrame(int32_t frame);

    XBallGroupMaster* GetGroupMaster() const { return itsGroupMaster; }
    // Tests point the groups at a master of their own budget.
    void SetGroupMaster(XBallGroupMaster* master) { itsGroupMaster = master; }
    XGloobsData* GetBreedFrames() const { return itsBreedFrames; }
    XGloobsData* GetDownloadedFrames() const { return itsDownloadedFrames; }
    Cordix* GetMainCordix() const { return itsCordix; }
    void SetMainCordix(Cordix* cordix) { itsCordix = cordix; }

protected:
    XGloobsData* itsBreedFrames = nullptr;
    XGloobsData* itsDownloadedFrames = nullptr;
    XBallGroupMaster* itsGroupMaster = nullptr;
};
