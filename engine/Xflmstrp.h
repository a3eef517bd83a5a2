#pragma once
// A filmstrip: a numbered sequence of 8-bit frames of different sizes, each with its
// bounds within a placement rectangle, an optional group name and flags. Everything on the
// stage that is not a sphere model is one: toys, the shelf, the hole, toy-box pictures, the
// cursor's frames. It is read from a header ".FLH" and a pixel file ".flm" (files or module
// resources, engine/XflmFormat.h), from the program's numbered "Aflh"/"Aflm" resources, or
// made from one BMP picture. It plays a queue of frame numbers, moves a sprite's rectangle
// from frame to frame, draws frames with a transparent colour and mirroring, recolours
// frames and makes standalone pictures of them.
//
// Headers and pixels come from outside: every count, size and offset is checked when they
// are loaded (error 9, or 10 for another format number, with the file's name), and every
// frame number a caller passes is checked (error 36 with the number and the name).

#include "engine/XAbstractDraw.h"
#include "engine/XDownload.h"
#include "engine/XStruct.h"
#include "engine/XflmFormat.h"

#include <cstdint>
#include <string>
#include <vector>

class Stack;
class XMemory;

class Filmstrip : public XDownload, public XAbstractDraw {
public:
    static constexpr int kQueueSize = 256;
    // The queue grows past its 256 entries for long groups, but never beyond this.
    static constexpr int kMaxQueueSize = 65536;
    static constexpr int kGroupNameSize = 256; // the current group's buffer, terminator included

    // Copies list (the modules searched first for the files), or keeps none.
    explicit Filmstrip(const XLibraryList* list = nullptr);
    Filmstrip(const Filmstrip&) = delete;
    Filmstrip& operator=(const Filmstrip&) = delete;
    ~Filmstrip() override;

    // ---- loading --------------------------------------------------------------------
    // The program's own resources "Aflh"/"Aflm" of that number (errors 4 and 5).
    virtual void LoadFilmstrip(int number, vlbool keepLoaded);
    // The header at path with its extension made ".FLH"; the pixels at ".flm" on first use
    // (error 14 when either is missing).
    virtual void LoadFilmstrip(const char* path, vlbool keepLoaded);
    // One frame from a BMP picture; a crop colour from 0 to 255 trims a border of it.
    virtual void LoadBMPFilmstrip(const char* path, int cropColor);
    // One frame from the program's bitmap resource "BMP" of that number.
    virtual void LoadResourceFilmstrip(int number, int cropColor);
    // Loads the pixels and lets go of the modules they came from.
    virtual void FreeLibraryList();
    virtual vlbool GetFilmstripLoaded() const { return itsLoaded; }

    // ---- the frame queue -------------------------------------------------------------
    virtual void Reset(vlbool continuing);
    virtual void JumpCut(const char* group);
    virtual void JumpCut(int frame);
    virtual void PushGroup(const char* group);
    virtual void PushGroup(int firstFrame);
    virtual void PushFrame(const char* group);
    virtual void PushFrame(int frame);
    // Copies the current group's name into out (kGroupNameSize bytes).
    virtual void GetCurrentGroup(char* out) const;
    // Shows the next queued frame: moves rect for it and returns true; false when the
    // queue is done.
    virtual vlbool Update(XTRect<int>& rect);
    virtual int GetCurIndex() const { return itsCurFrame; }
    // -1 for no frame.
    virtual void SetCurIndex(int frame);
    virtual vlbool GetDone() const;

    // ---- drawing ----------------------------------------------------------------------
    // Draws a frame with its top-left pixel at destination's top-left, limited to clip
    // (may be null) and the picture; transparent < 0 copies every pixel.
    virtual void DrawFilmstripImage(const char* group, XAbstractDraw* picture,
                                    const XTRect<int>& destination, const XTRect<int>* clip,
                                    int transparent, vlbool mirror);
    virtual void DrawFilmstripImage(XAbstractDraw* picture, const XTRect<int>& destination,
                                    const XTRect<int>* clip, int transparent, vlbool mirror);
    virtual void DrawFilmstripImage(int frame, XAbstractDraw* picture,
                                    const XTRect<int>& destination, const XTRect<int>* clip,
                                    int transparent, vlbool mirror);
    // A packed 8-bit bitmap of a frame (the caller owns it); background < 0 leaves the
    // frame's transparent pixels as they are.
    virtual XMemory* MakeKiboPix(const char* group, int background, int transparent, vlbool mirror);
    virtual XMemory* MakeKiboPix(int frame, int background, int transparent, vlbool mirror);
    // The same from a filmstrip file; null (the error cleared) when anything fails.
    static XMemory* MakeKiboPix(const char* path, int frame);
    static XMemory* MakeKiboPix(const char* path, const char* group);
    virtual void MoveFrameRect(XTRect<int>& rect, int newFrame, int oldFrame);

    // ---- recolouring (frame -1 for all) --------------------------------------------------
    virtual void RemapColor(int frame, int from, int to);
    virtual void RemapToAbstractDraw(int frame, int index, XAbstractDraw* picture);
    virtual void RestoreColor(int frame);

    // ---- frames ------------------------------------------------------------------------
    // A name that no frame carries gives empty rectangles, zero counts and null bits.
    virtual XTRect<int> GetBounds(const char* group) const;
    virtual XTRect<int> GetBounds(int frame) const;
    virtual XTRect<int> GetMaxBounds() const;
    virtual int GetNumFrames() const { return itsNumFrames; }
    virtual XTRect<int> GetPlacementBounds(const char* group) const;
    virtual XTRect<int> GetPlacementBounds(int frame) const;
    virtual int32_t GetFlags(const char* group) const;
    virtual int32_t GetFlags(int frame) const;
    // The first frame whose comment is exactly group (case matters), or -1.
    virtual int GetCommentIndex(const char* group) const;
    // Copies the frame's comment into out (16 bytes); true when it is not empty.
    virtual vlbool GetComment(int frame, char* out) const;
    virtual int GetGroupCount(const char* group) const;
    virtual int GetGroupCount(int firstFrame) const;
    // The frame's first stored row (its bottom row); the caller ends with CloseBits.
    virtual unsigned char* GetBits(const char* group);
    virtual unsigned char* GetBits(int frame);
    virtual int GetRowBytes(const char* group) const;
    virtual int GetRowBytes(int frame) const;
    long GetLongRowBytes(int frame) const { return GetRowBytes(frame); }
    using XAbstractDraw::GetLongRowBytes;

    // ---- building blocks -----------------------------------------------------------------
    // Makes the only frame from a packed bitmap (see LoadBMPFilmstrip).
    virtual void InternalLoadPicture(XMemory* picture, int cropColor);
    // Reads and checks the header now held; debugName names it in errors.
    virtual void ReallyLoadFilmstrip(const char* debugName);
    // The name errors give: the file or resource it was loaded from.
    const std::string& GetDebugName() const { return itsDebugName; }
    virtual void DeletePreviousStuff();

    // ---- the picture side: frame 0 ----------------------------------------------------------
    unsigned char* GetBits() override;
    void CloseBits() override;
    XTRect<int> GetBounds() const override;
    int GetRowBytes() const override;
    XTPoint<int> GetOrigin() const override { return XTPoint<int>(0, 0); }

    // The checked header.
    const flm::Header& GetHeader() const { return itsFormat; }

private:
    // Raises error 36 unless 0 <= frame < the number of frames.
    void CheckFrame(int frame) const;
    const flm::FrameRecord& Frame(int frame) const;
    // Loads the pixels when they are absent or were purged.
    void EnsurePixels();
    // The pixel file's bytes, checked against the header (error 9), as a new block.
    XMemory* LoadPixelBlock(unsigned flags);
    void SavePixelsOnce();
    void QueueFrames(int first, int count);
    std::string PixelPath() const;
    [[noreturn]] void Corrupt(const flm::Problem& problem) const;

    XMemory* itsHeader = nullptr;
    XMemory* itsPixels = nullptr;
    XMemory* itsSavedPixels = nullptr;
    Stack* itsQueue = nullptr;
    vlbool itsLoaded = false;
    vlbool itsContinuing = false;
    int itsNumFrames = 0;
    int16_t itsCurFrame = -1;
    std::string itsName;
    int itsResourceNumber = -1;
    vlbool itsKeepLoaded = false;
    std::string itsCurrentGroup;
    // The header as read and checked, and the name errors give.
    flm::Header itsFormat;
    std::string itsDebugName;
};
