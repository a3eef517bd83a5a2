#pragma once
// The frame data a creature model serves (its main frame set). The model text needs only
// its sphere count; the frame sets themselves, their groups and their files are added with
// the frame data.

class XGloobsDataBase {
public:
    XGloobsDataBase() = default;
    XGloobsDataBase(const XGloobsDataBase&) = delete;
    XGloobsDataBase& operator=(const XGloobsDataBase&) = delete;
    virtual ~XGloobsDataBase() = default;

    // Base spheres per frame, from the frame header; at most 67.
    int GetNumGloobs() const { return itsNumGloobs; }

protected:
    int itsNumGloobs = 0;
};
