/*
 * Holds a strip of 8-bit frames, plays them from a queue, draws them into other pictures and
 * recolours them in place. Loading a stored filmstrip parses its header into itsFormat; the pixels
 * follow through EnsurePixels when drawing or recolouring first needs them. A caller queues frames
 * or groups, calls Update to make the next one current and move its rectangle, then draws. A frame
 * number out of range raises ErrBadFrame in CheckFrame, while an unknown group name gives an empty
 * result or does nothing. GetBits on a frame leaves blocks locked until CloseBits.
 */
#include "engine/Xflmstrp.h"

#include "engine/XApex.h"
#include "engine/XDrawPort.h"
#include "engine/XMemory.h"
#include "engine/XPath.h"
#include "engine/XStack.h"
#include "engine/XTrace.h"
#include "engine/Xdib.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The bytes of a block for as long as this lives; empty when the block has none.
class Locked {
public:
    explicit Locked(XMemory* block) : itsBlock(block) {
        if (block)
            itsBytes = static_cast<unsigned char*>(block->XLock());
    }
    // A copy would unlock the same block a second time when it is destroyed.
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    ~Locked() {
        if (itsBytes)
            itsBlock->XUnlock();
    }
    unsigned char* Bytes() const { return itsBytes; }

private:
    XMemory* itsBlock;
    unsigned char* itsBytes = nullptr;
};

// A block that holds something: purged and never-filled blocks read as absent.
bool Holds(const XMemory* block) {
    return block && block->GetSize() > 0;
}

// Rows of any picture, addressed by y in the picture's bounds. Draw ports know their own
// row order; every other picture (filmstrips, textures) stores its rows bottom-up.
class PictureRows {
public:
    // GetBits is called here but CloseBits is not called by this class, so whoever builds a
    // PictureRows must close the picture on each way out.
    explicit PictureRows(XAbstractDraw* picture)
        : itsPort(dynamic_cast<XDrawPort*>(picture)), itsBits(picture->GetBits()),
          itsBounds(picture->GetBounds()), itsRowBytes(picture->GetRowBytes()) {}
    bool Empty() const { return !itsBits || itsBounds.Width() <= 0 || itsBounds.Height() <= 0; }
    unsigned char* Row(int y) const {
        if (itsPort)
            return itsPort->PixelRow(y);
        // In a picture with bounds from 0 to 10, y = 0 is the top row and lies at stored row 9.
        // Test Empty first, since itsBits may be null.
        return itsBits + static_cast<size_t>(itsBounds.bottom - 1 - y) * itsRowBytes;
    }
    const XTRect<int>& Bounds() const { return itsBounds; }
    XDrawPort* Port() const { return itsPort; }

private:
    XDrawPort* itsPort;
    unsigned char* itsBits;
    XTRect<int> itsBounds;
    int itsRowBytes;
};

// Rectangles that don't meet give a negative width or height instead of an empty rectangle, so
// callers test for <= 0.
XTRect<int> Intersect(const XTRect<int>& a, const XTRect<int>& b) {
    return XTRect<int>(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                       std::min(a.bottom, b.bottom));
}

// path with its extension (the text after the last dot of the file name) replaced.
std::string WithExtension(const std::string& path, const char* extension) {
    size_t dot = path.find_last_of('.');
    size_t separator = path.find_last_of("\\/");
    // A dot before the last separator belongs to a folder: "art.old/film" becomes
    // "art.old/film.FLH", while "art/film.flm" becomes "art/film.FLH".
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return path + extension;
    return path.substr(0, dot) + extension;
}

// Clears a raised error the way a dialog would have: remembered, no longer current.
void ClearError(ErrorType error) {
    XApex::lastClearedError = error;
    XApex::theirError = ErrNone;
}

} // namespace

Filmstrip::Filmstrip(const XLibraryList* list) {
    itsLibraryList = XLibraryList::s_CopyInstanceList(list);
    itsQueue = new Stack;
    itsQueue->InitStack(kQueueSize);
}

Filmstrip::~Filmstrip() {
    delete itsQueue;
    delete itsPixels;
    delete itsHeader;
    delete itsSavedPixels;
}

// ---- loading --------------------------------------------------------------------------------

void Filmstrip::DeletePreviousStuff() {
    // The pointers are set to null right after the deletes, because a load that throws later
    // leaves this object alive and its destructor deletes them again.
    delete itsPixels;
    delete itsHeader;
    delete itsSavedPixels;
    itsPixels = itsHeader = itsSavedPixels = nullptr;
    // LoadPixelBlock reads -1 as "not from a resource" and takes the path in itsName instead.
    itsResourceNumber = -1;
    itsName.clear();
    // Nothing of the old header may be reached once it is gone.
    itsLoaded = false;
    itsNumFrames = 0;
    itsFormat = flm::Header();
    itsDebugName.clear();
}

void Filmstrip::LoadFilmstrip(const char* path, vlbool keepLoaded) {
    DeletePreviousStuff();
    itsKeepLoaded = keepLoaded;
    itsName = path ? path : "";
    std::string headerPath = WithExtension(itsName, ".FLH");
    // Just the header is loaded here; the ".flm" beside it is opened by LoadPixelBlock, so a
    // missing or short pixel file shows up at the first use of the pixels.
    itsHeader = new XMemory(itsLibraryList);
    itsHeader->XLoadFromFile(headerPath.c_str(), "rb", 0, true);
    ReallyLoadFilmstrip(headerPath.c_str());
}

void Filmstrip::LoadFilmstrip(int number, vlbool keepLoaded) {
    DeletePreviousStuff();
    itsKeepLoaded = keepLoaded;
    itsHeader = new XMemory(itsLibraryList);
    itsHeader->XLoadResource("Aflh", number, 0, true);
    // Kept so that LoadPixelBlock can find the "Aflm" resource under the same number.
    itsResourceNumber = number;
    ReallyLoadFilmstrip(("Aflh " + std::to_string(number)).c_str());
}

// Turns the block in itsHeader into itsFormat. All loaders end here, so this is where playback
// starts afresh; itsLoaded is set last, once the header has been accepted.
void Filmstrip::ReallyLoadFilmstrip(const char* debugName) {
    itsDebugName = debugName ? debugName : "";
    flm::Problem problem;
    std::optional<flm::Header> header;
    {
        // The inner scope unlocks the header before the refusal below deletes it; otherwise the
        // unlock would reach a block that is gone.
        Locked bytes(itsHeader);
        if (bytes.Bytes())
            header = flm::ReadHeader(
                std::span(bytes.Bytes(), static_cast<size_t>(itsHeader->GetSize())), &problem);
        else
            problem = {ErrDataCorruption, "no header"};
    }
    if (!header) {
        // Nothing of a refused header stays behind.
        delete itsHeader;
        itsHeader = nullptr;
        Corrupt(problem);
    }
    itsFormat = std::move(*header);
    itsNumFrames = static_cast<int>(itsFormat.frames.size());
    delete itsQueue;
    // Null in between, so that if making the new queue throws, the destructor doesn't delete the
    // old one twice.
    itsQueue = nullptr;
    itsQueue = new Stack;
    itsQueue->InitStack(kQueueSize);
    // A frame number of the previous filmstrip means nothing in this one.
    itsCurFrame = -1;
    itsCurrentGroup.clear();
    itsLoaded = true;
}

// Callers count on this not returning: ReallyLoadFilmstrip dereferences its optional header right
// after the call. A problem that carries no error code is raised as ErrDataCorruption.
void Filmstrip::Corrupt(const flm::Problem& problem) const {
    XTrace("###WARNING: filmstrip %s refused: %s", itsDebugName.c_str(), problem.what.c_str());
    XTHROW(problem.error == ErrNone ? ErrDataCorruption : problem.error, itsDebugName,
           problem.what);
}

std::string Filmstrip::PixelPath() const {
    return WithExtension(itsName, ".flm");
}

// Loads the pixels from wherever the header came from and checks them against that header before
// handing them out. The caller owns the block; on a refusal the unique_ptr frees it as the error
// passes through.
XMemory* Filmstrip::LoadPixelBlock(unsigned flags) {
    auto block = std::make_unique<XMemory>(itsLibraryList);
    std::string source;
    if (itsResourceNumber >= 0) {
        block->XLoadResource("Aflm", itsResourceNumber, flags, true);
        source = "Aflm " + std::to_string(itsResourceNumber);
    } else {
        source = PixelPath();
        block->XLoadFromFile(source.c_str(), "rb", flags, true);
    }
    flm::Problem problem;
    if (!flm::CheckPixels(itsFormat, block->GetSize(), &problem)) {
        XTrace("###WARNING: filmstrip pixels %s refused: %s", source.c_str(), problem.what.c_str());
        XTHROW(ErrDataCorruption, source, problem.what);
    }
    return block.release();
}

// Makes itsPixels usable, loading it on first use and again after a purge. This may throw, so
// callers do it before they lock or open anything else.
void Filmstrip::EnsurePixels() {
    if (Holds(itsPixels))
        return;
    if (!itsLoaded)
        XTHROW(ErrDataCorruption, itsDebugName, "no filmstrip loaded");
    delete itsPixels;
    // LoadPixelBlock may throw, and a pointer left to the deleted block would then be deleted
    // again later.
    itsPixels = nullptr;
    itsPixels = LoadPixelBlock(itsKeepLoaded ? 0 : XMemoryFlag::Purgeable);
}

void Filmstrip::LoadBMPFilmstrip(const char* path, int cropColor) {
    DeletePreviousStuff();
    itsKeepLoaded = true;
    std::unique_ptr<XMemory> picture(LoadDIBFile(path, itsLibraryList, true));
    itsDebugName = path ? path : "";
    InternalLoadPicture(picture.get(), cropColor);
}

void Filmstrip::LoadResourceFilmstrip(int number, int cropColor) {
    DeletePreviousStuff();
    std::string id = std::to_string(number);
    XMemory resource;
    resource.XLoadResource("BMP", number, 0, true);
    // A bitmap resource may be stored with or without the file header; both are checked
    // by the BMP reader.
    std::unique_ptr<XMemory> picture;
    {
        // The stream reads straight out of the locked bytes, so the picture has to be read before
        // this scope ends.
        Locked bytes(&resource);
        FILE* file = bytes.Bytes()
                         ? fmemopen(bytes.Bytes(), static_cast<size_t>(resource.GetSize()), "rb")
                         : nullptr;
        picture.reset(ReadBMPFromFile(file));
    }
    if (!picture)
        XTHROW(ErrResourceDidNotLoad, id);
    itsKeepLoaded = true;
    itsDebugName = "BMP " + id;
    InternalLoadPicture(picture.get(), cropColor);
}

// Makes a one-frame filmstrip from a bitmap: pixels are mapped to the palette, the border is
// cropped if asked, and a header is written in the stored form. ReallyLoadFilmstrip then parses
// that header just as it would one from a file.
void Filmstrip::InternalLoadPicture(XMemory* picture, int cropColor) {
    BitmapInfoHeader info;
    if (!picture || !GetDIBInfo(picture, &info))
        Corrupt({ErrDataCorruption, "not a picture"});
    const int width = info.width;
    const int height = std::abs(info.height);
    // Rounds up to a multiple of 4: a width of 5 gives 8, and a width of 8 stays 8.
    const int rowBytes = (width + 3) & ~3;
    // The whole picture in frame layout: rows bottom-up, padded to 4 bytes.
    std::vector<unsigned char> whole(static_cast<size_t>(rowBytes) * height, 0);
    if (info.planes != 1 || info.bitCount != 8) {
        XTrace("not equal to 8 bits");
    } else {
        Locked bytes(picture);
        const unsigned char* table = bytes.Bytes() + info.size;
        // The colour table follows the info header with 4 bytes a colour, and the pixels follow
        // the table. With a 40-byte header and 256 colours they start at byte 40 + 1024 = 1064.
        const unsigned char* pixels = table + 4 * info.clrUsed;
        const RGBQuad* palette = XAbstractDraw::theirIdealBitmap.colors;
        XDrawPort::CreatePalette();
        // A colour that is the palette's own colour at its index keeps it; 0 and 255 and
        // any other colour take the palette's nearest index.
        unsigned char map[256];
        auto black = static_cast<unsigned char>(XDrawPort::XRGBToIndex(XRGBColor{0, 0, 0}));
        for (int p = 0; p < 256; ++p) {
            // A pixel may name an index the table doesn't have; reading on past the table would
            // take pixel bytes for colours.
            if (p >= static_cast<int>(info.clrUsed)) {
                map[p] = black;
                continue;
            }
            // Table entries are stored blue, green, red and a fourth byte, so the indices run
            // backwards to give red first.
            XRGBColor colour{table[4 * p + 2], table[4 * p + 1], table[4 * p]};
            bool own = colour == XRGBColor{palette[p].red, palette[p].green, palette[p].blue};
            map[p] = own && p != 0 && p != 255
                         ? static_cast<unsigned char>(p)
                         : static_cast<unsigned char>(XDrawPort::XRGBToIndex(colour));
        }
        for (int row = 0; row < height; ++row) {
            // A top-down picture (negative height) stores its top row first.
            int stored = info.height < 0 ? height - 1 - row : row;
            const unsigned char* in = pixels + static_cast<size_t>(stored) * rowBytes;
            unsigned char* out = whole.data() + static_cast<size_t>(row) * rowBytes;
            for (int x = 0; x < width; ++x)
                out[x] = map[in[x]];
        }
    }

    XTRect<int> kept(0, 0, width, height);
    std::vector<unsigned char> pixels;
    // A crop colour outside 0 to 255 means no cropping, and the whole picture becomes the frame.
    if (cropColor < 0 || cropColor > 255) {
        pixels = std::move(whole);
    } else {
        // The pixels in whole have already been mapped to the palette, so the crop colour is
        // translated too before it is compared with them.
        unsigned char crop = XDrawPort::ColorIndexTranslate(cropColor);
        // (x, y) with y from the top.
        auto at = [&](int x, int y) {
            return whole[static_cast<size_t>(height - 1 - y) * rowBytes + x];
        };
        auto rowIsCrop = [&](int y) {
            for (int x = kept.left; x < kept.right; ++x)
                if (at(x, y) != crop)
                    return false;
            return true;
        };
        auto columnIsCrop = [&](int x) {
            for (int y = kept.top; y < kept.bottom; ++y)
                if (at(x, y) != crop)
                    return false;
            return true;
        };
        // The four loops move one side at a time inwards until a line holds some other colour. In
        // a 10 x 8 picture with its art at columns 2 to 6 and rows 1 to 4, kept ends as (2, 1, 7,
        // 5).
        while (kept.bottom > kept.top && rowIsCrop(kept.bottom - 1))
            --kept.bottom;
        while (kept.top < kept.bottom && rowIsCrop(kept.top))
            ++kept.top;
        if (kept.top == kept.bottom)
            kept = XTRect<int>(); // all border: an empty frame
        while (kept.left < kept.right && columnIsCrop(kept.left))
            ++kept.left;
        while (kept.right > kept.left && columnIsCrop(kept.right - 1))
            --kept.right;
        int keptRowBytes = (kept.Width() + 3) & ~3;
        // Filling with the crop colour gives the padding at the end of each row a defined value.
        // The 5 x 4 art of the example has rows of 8 bytes, 32 in all.
        pixels.assign(static_cast<size_t>(keptRowBytes) * kept.Height(), crop);
        for (int y = kept.top; y < kept.bottom; ++y) {
            unsigned char* out =
                pixels.data() + static_cast<size_t>(kept.bottom - 1 - y) * keptRowBytes;
            for (int x = kept.left; x < kept.right; ++x)
                out[x - kept.left] = at(x, y);
        }
    }

    flm::Header header;
    flm::FrameRecord frame;
    // The bounds stay in the coordinates of the whole picture, so a cropped frame still knows
    // where in its placement it belongs.
    frame.bounds = kept;
    frame.placement = XTRect<int>(0, 0, width, height);
    frame.flags = flm::FrameFlag::LastFrame | flm::FrameFlag::LastOfGroup;
    header.frames.push_back(frame);
    // Needed before WriteHeader, which refuses a frame larger than the maxima, and those start at
    // 0.
    header.UpdateMaxima();
    flm::Problem problem;
    auto stored = flm::WriteHeader(header, &problem);
    if (!stored)
        Corrupt(problem);

    auto headerBlock = std::make_unique<XMemory>();
    headerBlock->XAllocate(static_cast<int32_t>(stored->size()), 0);
    std::memcpy(headerBlock->XLock(), stored->data(), stored->size());
    headerBlock->XUnlock();
    auto pixelBlock = std::make_unique<XMemory>();
    // Allocated without the Purgeable flag: these pixels were made in memory, and itsName is
    // empty, so there is no file of their own to load them from again.
    pixelBlock->XAllocate(static_cast<int32_t>(pixels.size()), 0);
    if (!pixels.empty()) {
        std::memcpy(pixelBlock->XLock(), pixels.data(), pixels.size());
        pixelBlock->XUnlock();
    }
    delete itsHeader;
    delete itsPixels;
    itsHeader = headerBlock.release();
    itsPixels = pixelBlock.release();
    // A copy, because ReallyLoadFilmstrip assigns itsDebugName from the pointer it is given.
    std::string name = itsDebugName;
    ReallyLoadFilmstrip(name.c_str());
}

void Filmstrip::FreeLibraryList() {
    if (itsLoaded) {
        // Brings the pixels in while the library list is still there to load them with. Frame 0
        // exists whenever itsLoaded is set, since ReadHeader refuses a header without frames.
        GetBits(0);
        CloseBits();
    }
    for (XMemory* block : {itsHeader, itsPixels, itsSavedPixels})
        if (block)
            block->FreeLibraryList();
    delete itsLibraryList;
    itsLibraryList = nullptr;
}

// ---- frames ---------------------------------------------------------------------------------

void Filmstrip::CheckFrame(int frame) const {
    if (frame >= 0 && frame < itsNumFrames)
        return;
    std::string name = itsDebugName.empty() ? std::string("a filmstrip") : itsDebugName;
    XTrace("###WARNING: frame %d of %s, which has %d frames", frame, name.c_str(), itsNumFrames);
    XTHROW(ErrBadFrame, std::to_string(frame) + " in " + name, name);
}

// The checked way to a record. The reference points into itsFormat, so it is good only until the
// next load replaces that.
const flm::FrameRecord& Filmstrip::Frame(int frame) const {
    CheckFrame(frame);
    return itsFormat.frames[static_cast<size_t>(frame)];
}

XTRect<int> Filmstrip::GetBounds(int frame) const {
    return Frame(frame).bounds;
}

XTRect<int> Filmstrip::GetBounds(const char* group) const {
    int frame = GetCommentIndex(group);
    return frame < 0 ? XTRect<int>() : GetBounds(frame);
}

XTRect<int> Filmstrip::GetMaxBounds() const {
    return XTRect<int>(0, 0, itsFormat.maxWidth, itsFormat.maxHeight);
}

XTRect<int> Filmstrip::GetPlacementBounds(int frame) const {
    return Frame(frame).placement;
}

XTRect<int> Filmstrip::GetPlacementBounds(const char* group) const {
    int frame = GetCommentIndex(group);
    return frame < 0 ? XTRect<int>() : GetPlacementBounds(frame);
}

int32_t Filmstrip::GetFlags(int frame) const {
    return Frame(frame).flags;
}

int32_t Filmstrip::GetFlags(const char* group) const {
    int frame = GetCommentIndex(group);
    return frame < 0 ? 0 : GetFlags(frame);
}

// Finds the first frame with this exact name, so of two groups with the same name the second can't
// be reached this way. Stored names end at 15 characters, so a longer name matches nothing.
int Filmstrip::GetCommentIndex(const char* group) const {
    if (!group)
        return -1;
    std::string_view name(group);
    for (int i = 0; i < itsNumFrames; ++i)
        if (itsFormat.frames[static_cast<size_t>(i)].Comment() == name)
            return i;
    return -1;
}

// Room for 16 characters is needed in out: up to 15 of the name and the terminator. Returns false
// for a frame without a name, with out set to an empty string.
vlbool Filmstrip::GetComment(int frame, char* out) const {
    std::string_view comment = Frame(frame).Comment();
    std::memcpy(out, comment.data(), comment.size());
    out[comment.size()] = '\0';
    return !comment.empty();
}

// Counts from firstFrame up to and including the next frame marked LastOfGroup. If frame 5 carries
// the mark, frame 3 gives 3 and frame 4 gives 2; with no mark ahead the frame counts as a group of
// its own.
int Filmstrip::GetGroupCount(int firstFrame) const {
    CheckFrame(firstFrame);
    for (int i = firstFrame; i < itsNumFrames; ++i)
        if (itsFormat.frames[static_cast<size_t>(i)].flags & flm::FrameFlag::LastOfGroup)
            return i - firstFrame + 1;
    return 1;
}

int Filmstrip::GetGroupCount(const char* group) const {
    int frame = GetCommentIndex(group);
    return frame < 0 ? 0 : GetGroupCount(frame);
}

int Filmstrip::GetRowBytes(int frame) const {
    return Frame(frame).RowBytes();
}

int Filmstrip::GetRowBytes(const char* group) const {
    int frame = GetCommentIndex(group);
    return frame < 0 ? 0 : GetRowBytes(frame);
}

// Returns the start of the frame's bottom row. The frame check and the load come before the locks,
// so an error from either leaves nothing locked; each successful call takes one lock on both
// blocks, which CloseBits gives back.
unsigned char* Filmstrip::GetBits(int frame) {
    const flm::FrameRecord& record = Frame(frame);
    EnsurePixels();
    auto* pixels = static_cast<unsigned char*>(itsPixels->XLock());
    if (itsHeader)
        itsHeader->XLock();
    return pixels + record.pixelOffset;
}

unsigned char* Filmstrip::GetBits(const char* group) {
    int frame = GetCommentIndex(group);
    return frame < 0 ? nullptr : GetBits(frame);
}

// Used as a picture, the filmstrip shows its frame 0; GetBounds and GetRowBytes without arguments
// describe that same frame.
unsigned char* Filmstrip::GetBits() {
    return itsNumFrames > 0 ? GetBits(0) : nullptr;
}

void Filmstrip::CloseBits() {
    if (itsPixels)
        itsPixels->XUnlock();
    if (itsHeader)
        itsHeader->XUnlock();
}

XTRect<int> Filmstrip::GetBounds() const {
    return itsNumFrames > 0 ? GetBounds(0) : XTRect<int>();
}

int Filmstrip::GetRowBytes() const {
    return itsNumFrames > 0 ? GetRowBytes(0) : 0;
}

// ---- the frame queue ------------------------------------------------------------------------

void Filmstrip::QueueFrames(int first, int count) {
    itsQueue->Compress();
    int size = itsQueue->GetStackSize();
    if (size + count > kMaxQueueSize) {
        XTrace("###WARNING: frame queue of %s full: %d frames dropped", itsDebugName.c_str(),
               size + count - kMaxQueueSize);
        count = kMaxQueueSize - size;
    }
    if (size + count > itsQueue->GetCapacity()) {
        // A group longer than the queue makes the queue longer; no frame is lost.
        auto bigger = std::make_unique<Stack>();
        // At least doubling keeps repeated pushes from copying the queue each time. With 40 frames
        // queued and 10 more that don't fit, the new capacity is 80, or kMaxQueueSize if that is
        // less.
        bigger->InitStack(std::min(kMaxQueueSize, std::max(size + count, 2 * size)));
        // The waiting frames are moved over in index order before the old queue is deleted, so
        // they stay ahead of the new ones.
        for (int i = 0; i < size; ++i)
            bigger->Push(itsQueue->GetStackVal(i));
        delete itsQueue;
        itsQueue = bigger.release();
    }
    for (int i = 0; i < count; ++i)
        itsQueue->Push(first + i);
}

// Empties the queue but keeps the current frame. With continuing false, the next Update that finds
// a frame centres it on the rectangle instead of moving on from the current frame.
void Filmstrip::Reset(vlbool continuing) {
    itsQueue->Reset();
    itsContinuing = continuing;
}

void Filmstrip::JumpCut(int frame) {
    // Looking the frame up first means a bad number throws before the queue is emptied.
    std::string_view comment = Frame(frame).Comment();
    itsQueue->Reset();
    // A checked frame number is below the frame count, which is at most 32767, so it fits in 16
    // bits.
    itsCurFrame = static_cast<int16_t>(frame);
    // The frame is the one shown now, so its group is the current one.
    if (!comment.empty())
        itsCurrentGroup = comment;
}

void Filmstrip::JumpCut(const char* group) {
    int frame = GetCommentIndex(group);
    if (frame >= 0)
        JumpCut(frame);
}

void Filmstrip::PushFrame(int frame) {
    CheckFrame(frame);
    QueueFrames(frame, 1);
}

void Filmstrip::PushFrame(const char* group) {
    int frame = GetCommentIndex(group);
    if (frame >= 0)
        PushFrame(frame);
}

void Filmstrip::PushGroup(int firstFrame) {
    // GetGroupCount checks firstFrame and stays within the strip, so each number queued here is a
    // frame that exists.
    QueueFrames(firstFrame, GetGroupCount(firstFrame));
}

void Filmstrip::PushGroup(const char* group) {
    int frame = GetCommentIndex(group);
    if (frame >= 0)
        PushGroup(frame);
}

void Filmstrip::GetCurrentGroup(char* out) const {
    // The caller's buffer must have room for kGroupNameSize characters.
    BoundedStrCopy(out, itsCurrentGroup.c_str(), kGroupNameSize);
}

void Filmstrip::SetCurIndex(int frame) {
    // -1 stands for no current frame: drawing the current frame then does nothing, and Update
    // centres the next one. Unlike JumpCut, this leaves the queue and the current group alone.
    if (frame != -1)
        CheckFrame(frame);
    itsCurFrame = static_cast<int16_t>(frame);
}

vlbool Filmstrip::GetDone() const {
    return itsQueue->IsStackEmpty();
}

// Takes one frame from the queue, makes it current and fits rect to it. With nothing queued it
// returns false and leaves both rect and the current frame as they were.
vlbool Filmstrip::Update(XTRect<int>& rect) {
    if (itsQueue->IsStackEmpty()) {
        itsContinuing = true;
        return false;
    }
    int frame = itsQueue->Pop();
    const flm::FrameRecord& next = Frame(frame);
    if (itsContinuing && itsCurFrame >= 0) {
        MoveFrameRect(rect, frame, itsCurFrame);
    } else {
        // Without a frame to continue from, the new frame is centred on the rectangle.
        XTPoint<int> centre = rect.Center();
        XTPoint<int> own = next.bounds.Center();
        rect = next.bounds;
        // A 20 x 20 rectangle at (100, 100) has its centre at (110, 110); a 10 x 10 frame at (0,
        // 0) has its own at (5, 5), moves by 105, and lands at (105, 105, 115, 115).
        rect.Offset(centre - own);
    }
    itsCurFrame = static_cast<int16_t>(frame);
    itsContinuing = true;
    // Frames without a name leave the group as it was, so a group named on its first frame alone
    // keeps that name while it plays.
    if (!next.Comment().empty())
        itsCurrentGroup = next.Comment();
    return true;
}

// Moves rect by the step between the two frames' corners and takes the new frame's size. Going
// from (10, 10, 30, 30) to (12, 8, 40, 30), a rect at (110, 210) ends up as (112, 208, 140, 230).
void Filmstrip::MoveFrameRect(XTRect<int>& rect, int newFrame, int oldFrame) {
    const XTRect<int>& to = Frame(newFrame).bounds;
    const XTRect<int>& from = Frame(oldFrame).bounds;
    rect.left += to.left - from.left;
    rect.top += to.top - from.top;
    rect.right = rect.left + to.Width();
    rect.bottom = rect.top + to.Height();
}

// ---- drawing --------------------------------------------------------------------------------

void Filmstrip::DrawFilmstripImage(int frame, XAbstractDraw* picture,
                                   const XTRect<int>& destination, const XTRect<int>* clip,
                                   int transparent, vlbool mirror) {
    const flm::FrameRecord& record = Frame(frame);
    if (!picture)
        return;
    const int width = record.Width();
    const int height = record.Height();
    // Only the corner of destination is used; the frame is drawn at its own size and never
    // stretched.
    XTRect<int> placed(destination.left, destination.top, destination.left + width,
                       destination.top + height);
    XTRect<int> visible = clip ? Intersect(placed, *clip) : placed;
    XTPoint<int> origin = picture->GetOrigin();
    // The placed and visible rectangles move together from the caller's coordinates into those of
    // the picture's bounds, so their difference still tells which part of the frame was cut off.
    placed.Offset(origin);
    visible.Offset(origin);

    visible = Intersect(visible, picture->GetBounds());
    if (visible.Width() <= 0 || visible.Height() <= 0)
        return;
    // A frame placed at -3 in a picture starting at 0 has its first 3 columns skipped.
    const int skipLeft = visible.left - placed.left;
    const int skipTop = visible.top - placed.top;
    const int rowBytes = record.RowBytes();
    // A negative transparent draws every pixel; otherwise pixels equal to the translated key leave
    // the picture as it is.
    const bool keyed = transparent >= 0;
    const unsigned char key = keyed ? XDrawPort::ColorIndexTranslate(transparent) : 0;

    // The frame's pixels first: when they can't be loaded, the picture was never opened.
    const unsigned char* bits = GetBits(frame);
    PictureRows rows(picture);
    if (rows.Empty()) {
        picture->CloseBits();
        CloseBits();
        return;
    }
    for (int y = visible.top; y < visible.bottom; ++y) {
        int frameRow = skipTop + (y - visible.top); // from the frame's top
        // Frame rows are stored bottom-up, so the top row of a frame 20 high is stored row 19.
        const unsigned char* in = bits + static_cast<size_t>(height - 1 - frameRow) * rowBytes;
        unsigned char* out = rows.Row(y) + (visible.left - rows.Bounds().left);
        for (int x = 0; x < visible.Width(); ++x) {
            int column = skipLeft + x;
            // Mirrored, the frame is read from its right end, so the same screen pixels
            // are covered either way.
            unsigned char pixel = in[mirror ? width - 1 - column : column];
            if (!keyed || pixel != key)
                out[x] = pixel;
        }
    }
    // Draw ports are told which area changed, in the coordinates of their bounds; other pictures
    // have no such call here.
    if (XDrawPort* port = rows.Port())
        port->PixelsChanged(visible);
    picture->CloseBits();
    CloseBits();
}

void Filmstrip::DrawFilmstripImage(XAbstractDraw* picture, const XTRect<int>& destination,
                                   const XTRect<int>* clip, int transparent, vlbool mirror) {
    // Draws nothing while there is no current frame, as after a load and before the first Update
    // or JumpCut.
    if (itsCurFrame >= 0)
        DrawFilmstripImage(itsCurFrame, picture, destination, clip, transparent, mirror);
}

void Filmstrip::DrawFilmstripImage(const char* group, XAbstractDraw* picture,
                                   const XTRect<int>& destination, const XTRect<int>* clip,
                                   int transparent, vlbool mirror) {
    int frame = GetCommentIndex(group);
    if (frame >= 0)
        DrawFilmstripImage(frame, picture, destination, clip, transparent, mirror);
}

// Draws the frame into a port of exactly its size and returns the port's content as a picture.
// Where the frame is, in its own bounds, plays no part; a frame without area gives null.
XMemory* Filmstrip::MakeKiboPix(int frame, int background, int transparent, vlbool mirror) {
    const flm::FrameRecord& record = Frame(frame);
    if (record.Width() <= 0 || record.Height() <= 0)
        return nullptr;
    XTRect<int> area(0, 0, record.Width(), record.Height());
    XDrawPort port;
    // A negative background skips the fill, so transparent pixels then show whatever XInitPort
    // left in the port.
    port.XInitPort(area, 8, false, true, false);
    if (background >= 0)
        port.XFillRect(area, background);
    DrawFilmstripImage(frame, &port, area, nullptr, transparent, mirror);
    return port.MakePictureFromBuffer(area);
}

XMemory* Filmstrip::MakeKiboPix(const char* group, int background, int transparent, vlbool mirror) {
    int frame = GetCommentIndex(group);
    return frame < 0 ? nullptr : MakeKiboPix(frame, background, transparent, mirror);
}

XMemory* Filmstrip::MakeKiboPix(const char* path, int frame) {
    if (!path || !*path)
        return nullptr;
    // Errors end here: a filmstrip that fails to load and a frame number out of range both come
    // back as null, with the error kept in lastClearedError.
    try {
        Filmstrip filmstrip;
        filmstrip.LoadFilmstrip(path, false);
        return filmstrip.MakeKiboPix(frame, -1, -1, false);
    } catch (ErrorType error) {
        ClearError(error);
        return nullptr;
    }
}

XMemory* Filmstrip::MakeKiboPix(const char* path, const char* group) {
    if (!path || !*path)
        return nullptr;
    try {
        Filmstrip filmstrip;
        filmstrip.LoadFilmstrip(path, false);
        // An unknown group returns null without raising an error, so lastClearedError is left
        // unchanged in that case.
        return filmstrip.MakeKiboPix(group, -1, -1, false);
    } catch (ErrorType error) {
        ClearError(error);
        return nullptr;
    }
}

// ---- recolouring ----------------------------------------------------------------------------

void Filmstrip::SavePixelsOnce() {
    EnsurePixels();
    // Recoloured pixels must outlive any purge until they are restored.
    itsPixels->MarkPurgable(false);
    // The pointer is tested, not Holds: if the copy has been purged, itsPixels may already be
    // recoloured and must not be saved as the original.
    if (itsSavedPixels)
        return;
    auto saved = std::make_unique<XMemory>(itsLibraryList);
    // The copy may be purged, which is why RestoreColor tests it and loads the pixels from their
    // source when it holds nothing.
    saved->XAllocate(itsPixels->GetSize(), XMemoryFlag::Purgeable);
    Locked from(itsPixels);
    std::memcpy(saved->XLock(), from.Bytes(), static_cast<size_t>(itsPixels->GetSize()));
    saved->XUnlock();
    itsSavedPixels = saved.release();
}

// Replaces one colour by another in one frame, or in the whole pixel block for -1. Row padding is
// changed along with the pixels, and frames whose offsets share the same bytes change together.
void Filmstrip::RemapColor(int frame, int from, int to) {
    if (frame != -1)
        CheckFrame(frame);
    if (!itsLoaded)
        return;
    unsigned char fromIndex = XDrawPort::ColorIndexTranslate(from);
    unsigned char toIndex = XDrawPort::ColorIndexTranslate(to);
    SavePixelsOnce();
    Locked pixels(itsPixels);
    if (frame == -1) {
        std::replace(pixels.Bytes(), pixels.Bytes() + itsPixels->GetSize(), fromIndex, toIndex);
        return;
    }
    const flm::FrameRecord& record = Frame(frame);
    unsigned char* start = pixels.Bytes() + record.pixelOffset;
    std::replace(start, start + record.PixelBytes(), fromIndex, toIndex);
}

void Filmstrip::RemapToAbstractDraw(int frame, int index, XAbstractDraw* picture) {
    if (frame != -1)
        CheckFrame(frame);
    if (!itsLoaded || !picture)
        return;
    unsigned char key = XDrawPort::ColorIndexTranslate(index);
    // Done before the picture is opened, so an error while loading pixels leaves no open picture
    // behind.
    SavePixelsOnce();
    const unsigned char* source = picture->GetBits();
    XTRect<int> sourceBounds = picture->GetBounds();
    int sourceWidth = sourceBounds.Width();
    int sourceHeight = sourceBounds.Height();
    int sourceRowBytes = picture->GetRowBytes();
    if (source && sourceWidth > 0 && sourceHeight > 0) {
        Locked pixels(itsPixels);
        int first = frame == -1 ? 0 : frame;
        int last = frame == -1 ? itsNumFrames - 1 : frame;
        for (int f = first; f <= last; ++f) {
            const flm::FrameRecord& record = itsFormat.frames[static_cast<size_t>(f)];
            int rowBytes = record.RowBytes();
            for (int row = 0; row < record.Height(); ++row) {
                // The picture repeats across and down, its rows taken in memory order.
                unsigned char* out =
                    pixels.Bytes() + record.pixelOffset + static_cast<size_t>(row) * rowBytes;
                const unsigned char* in =
                    source + static_cast<size_t>(row % sourceHeight) * sourceRowBytes;
                // Running to rowBytes takes the padding in as well, as RemapColor does. With a
                // picture 4 wide, column 5 takes the picture's column 1.
                for (int column = 0; column < rowBytes; ++column)
                    if (out[column] == key)
                        out[column] = in[column % sourceWidth];
            }
        }
    }
    // Reached also when the picture had no pixels, as GetBits was called either way.
    picture->CloseBits();
}

// Copies saved pixels back over one frame, or over all of them for -1. The saved copy stays, so
// the strip can be recoloured and restored again without saving anew.
void Filmstrip::RestoreColor(int frame) {
    if (frame != -1)
        CheckFrame(frame);
    // Without a saved block nothing has been recoloured since the load, so there is nothing to
    // undo.
    if (!itsSavedPixels)
        return;
    if (!Holds(itsSavedPixels)) {
        delete itsSavedPixels;
        itsSavedPixels = nullptr;
        itsSavedPixels = LoadPixelBlock(XMemoryFlag::Purgeable);
    }
    EnsurePixels();
    Locked to(itsPixels);
    Locked from(itsSavedPixels);
    // The smaller size bounds the whole-block copy, so it can't run past the end of either block.
    int64_t size = std::min(itsPixels->GetSize(), itsSavedPixels->GetSize());
    if (frame == -1) {
        std::memcpy(to.Bytes(), from.Bytes(), static_cast<size_t>(size));
        return;
    }
    const flm::FrameRecord& record = Frame(frame);
    // Both blocks were checked against the header when they were loaded.
    std::memcpy(to.Bytes() + record.pixelOffset, from.Bytes() + record.pixelOffset,
                static_cast<size_t>(record.PixelBytes()));
}
