/*
 * Loads sphere frames from a header file and numbered group files, reshapes them for the model as
 * they arrive, and hands out pointers to single frames. Frame sets form a ring around a main set,
 * which holds the model and the group budget for all of them; a frame number is looked up by
 * walking that ring. GetRawFramePtr locks the frame's group, reading it first if it isn't in
 * memory, and ReleaseRawFramePtr must follow to unlock it. Loaded groups form a second ring in
 * order of use, from which the oldest unlocked ones are freed once the budget is exceeded.
 * InitGloobsData has to run before a header is loaded, and the header before any frame is asked
 * for.
 */
#include "creature/XGloobsData.h"

#include "creature/BallState.h"
#include "creature/BodyModifications.h"
#include "creature/Cordix.h"
#include "creature/XGloobsDataBase.h"
#include "engine/XMath.h"

#include <cstdio>
#include <cstring>
#include <string>

// Loaded frame groups are held up to 32 MB. Our frame sets are several megabytes a species
// (one group of displays alone is over 3 MB), so a 2 MB budget would free and reload a group,
// and rerun its load-time reshaping, nearly every frame a pet plays from it.
XBallGroupMaster XBallGroupMaster::s_Global(0x2000000);
XGloobsDataBase* XGloobsData::theirMissingGroupSet = nullptr;

namespace {
std::string Joined(const char* folder, const char* base, const char* suffix) {
    return std::string(folder) + base + suffix;
}

// Turns (u, v) by angle, with 256 steps to a full turn and table values scaled by 256. Folding
// maps 200 to -56, the same direction within the tables.
void Step(int& u, int& v, int angle) {
    if (angle == 0)
        return;
    // Angles come from signed bytes or sums of them: fold into the tables' -128..128.
    angle = ((angle + 128) & 255) - 128;
    int c = theCosTablePtr[angle];
    int s = theSinTablePtr[angle];
    // Both results are computed before either is stored, since each needs the old u and v. The
    // shift rounds downwards, so turning back by the opposite angle need not restore the exact
    // position.
    int nu = (c * u + s * v) >> 8;
    int nv = (c * v - s * u) >> 8;
    u = nu;
    v = nv;
}
} // namespace

// Turns in the x-z plane, then x-y, then twice in y-z. The steps don't commute, so any code that
// is to match these positions must keep this order.
void RotateBallPoint(int& x, int& y, int& z, int first, int second, int third, int fourth) {
    Step(x, z, first);
    Step(x, y, second);
    Step(y, z, third);
    Step(y, z, fourth);
}

// ---- XBallGroup ----

XBallGroup::XBallGroup(const XLibraryList* list, XBallGroupMaster* master)
    : XMemory(list), itsOwner(master) {}

// Memory goes before the link: FreeMyMemory takes the bytes off the budget only while the group is
// attached, so detaching first would leave them counted for good.
XBallGroup::~XBallGroup() {
    // The base destructor can't reach the override, so the budget is settled here.
    FreeMyMemory();
    XDLink::Detach();
}

// Counts here only for a group already in the ring, such as a purged one being read again. A new
// group is loaded before it joins, and Add counts it then; either way its bytes are counted once.
void XBallGroup::XAllocate(int32_t bytes, unsigned flags) {
    XMemory::XAllocate(bytes, flags);
    if (itsOwner && IsAttached())
        itsOwner->Count(GetSize());
}

void XBallGroup::FreeMyMemory() {
    // The size has to be read before the block is freed. The group keeps its place in the ring.
    if (itsOwner && IsAttached())
        itsOwner->Count(-static_cast<int64_t>(GetSize()));
    XMemory::FreeMyMemory();
}

void XBallGroup::Detach() {
    XDLink::Detach();
}

// Only the step from unattached to attached counts the size; moving within a ring must not count
// it twice.
void XBallGroup::AttachTo(XDLink& other) {
    bool wasAttached = IsAttached();
    XDLink::AttachTo(other);
    if (itsOwner && !wasAttached)
        itsOwner->Count(GetSize());
}

// Makes this group the most recently used one, then frees from the oldest end until the budget is
// met. Locked groups are passed over and the walk stops at this group, so usage can stay above the
// budget.
void XBallGroup::Add() {
    if (!itsOwner)
        return;
    // The master's previous link is the most recently used end of the ring.
    if (IsAttached())
        XDLink::Unlink();
    else
        itsOwner->Count(GetSize());
    // Calls the base version on purpose: the size was settled just above, and this class's own
    // AttachTo would add it again.
    XDLink::AttachTo(*itsOwner->GetPrev());
    XDLink* link = itsOwner->GetNext();
    while (itsOwner->GetUsed() > itsOwner->GetBudget() && link != this && link != itsOwner) {
        auto* group = static_cast<XBallGroup*>(link);
        link = link->GetNext();
        if (!group->IsLocked())
            group->FreeMyMemory();
    }
}

// The master is the anchor of its own ring and has no owner, so it is never counted or freed as a
// group.
XBallGroupMaster::XBallGroupMaster(uint32_t budget)
    : XBallGroup(nullptr, nullptr), itsBudget(budget) {
    (void)itsSpare;
}

XBallGroupMaster::~XBallGroupMaster() {
    // Groups outlive no master in the program, but a test's master may go first.
    while (GetNext() != this)
        static_cast<XDLink*>(GetNext())->Detach();
}

// ---- XGloobsData ----

XGloobsData::XGloobsData(XGloobsDataBase* main, const XLibraryList* list) : itsMain(main) {
    if (list)
        itsLibraryList = std::make_unique<XLibraryList>(*list);
}

XGloobsData::~XGloobsData() {
    _ClearBallDataMemory();
}

// Only stores names and the model; nothing is read yet. An additional set doesn't pass the model
// on, because the main set already has it.
void XGloobsData::InitGloobsData(const char* folder, Cordix* cordix, const char* baseName) {
    std::snprintf(itsFolder, sizeof itsFolder, "%s", folder ? folder : "");
    std::snprintf(itsBaseName, sizeof itsBaseName, "%s", baseName ? baseName : "");
    itsCordix = cordix;
    if (itsMain != this)
        return;
    itsMain->SetMainCordix(cordix);
}

// Asks the main set rather than using this set's own pointer, so additional sets follow when the
// main set's model is replaced.
Cordix* XGloobsData::GetCordix() const {
    return itsMain->GetMainCordix();
}

void XGloobsData::_ClearBallDataMemory() {
    itsGroups.clear();
    itsHeader.reset();
}

std::string XGloobsData::GroupPath(int group) const {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "%d.bdt", group);
    return Joined(itsFolder, itsBaseName, suffix);
}

// Only the main set tries the model's folder, and a failure there is quiet. The second attempt, in
// the set's own folder, reports failure by throwing, which both callers catch to clean up.
void XGloobsData::_LoadData(const char* suffix, XMemory& block, unsigned flags) {
    Cordix* cordix = GetCordix();
    if (itsMain == this && cordix && cordix->GetFileName()[0]) {
        // Beside the model text first, so that a model can bring its own frames.
        std::string text = cordix->GetFileName();
        size_t cut = text.find_last_of("\\/");
        std::string folder = cut == std::string::npos ? std::string() : text.substr(0, cut + 1);
        std::string path = Joined(folder.c_str(), itsBaseName, suffix);
        if (block.XLoadFromFile(path.c_str(), "rb", flags, false) == ErrNone)
            return;
    }
    block.XLoadFromFile(Joined(itsFolder, itsBaseName, suffix).c_str(), "rb", flags, true);
}

// Drops the old groups first, as their layout belongs to the old header. When reading or checking
// fails the header is reset, and _GetRealData then passes over this set.
void XGloobsData::_LoadGloobsHeader() {
    _ClearBallDataMemory();
    itsHeader = std::make_unique<XMemory>(itsLibraryList.get());
    try {
        _LoadData(".bhd", *itsHeader, 0);
    } catch (ErrorType) {
        itsHeader.reset();
        throw;
    }
    std::string path = Joined(itsFolder, itsBaseName, ".bhd");
    auto* bytes = static_cast<unsigned char*>(itsHeader->XLock());
    std::span<const unsigned char> span(bytes, static_cast<size_t>(itsHeader->GetSize()));
    try {
        itsInfo = BallFrameFile::CheckHeader(span, path.c_str());
    } catch (ErrorType) {
        itsHeader.reset();
        throw;
    }
    // The slots of the file are ours in memory; they are kept beside the block.
    std::memset(bytes + BallFrameFile::kGroupSlotsAt, 0, 4 * BallFrameFile::kMaxGroups);
    itsHeader->XUnlock();
    itsNumGloobs = itsInfo.sphereCount;
    itsNumFrames = itsInfo.frameCount;
    itsStartFrame = itsInfo.startFrame;
    itsNumGroups = itsInfo.groupCount;
    itsGroups.clear();
    itsGroups.resize(static_cast<size_t>(itsNumGroups));
    itsFrameToGroup.assign(static_cast<size_t>(itsNumFrames), 0);
    // f runs on across the groups, whose ends are exclusive: ends of 3 and 5 put frames 0 to 2 in
    // group 0 and frames 3 and 4 in group 1.
    int f = 0;
    for (int g = 0; g < itsNumGroups; ++g)
        for (; f < itsInfo.groupEnds[static_cast<size_t>(g)]; ++f)
            itsFrameToGroup[static_cast<size_t>(f)] = g;
    itsAlignments.assign(static_cast<size_t>(itsNumFrames), kAlignmentNotComputed);
}

// Fills only as many entries as the frames have spheres; the rest, or all of them without a
// header, keep their values.
void XGloobsData::InitBallSize(int (&sizes)[142]) const {
    if (!itsHeader)
        return;
    auto* bytes = static_cast<const unsigned char*>(itsHeader->XLock());
    for (int i = 0; i < itsNumGloobs; ++i) {
        size_t at = BallFrameFile::kBaseSizesAt + 2 * static_cast<size_t>(i);
        // The file holds signed 16-bit values, low byte first: FE FF reads as 65534 and becomes
        // -2.
        sizes[i] = static_cast<int16_t>(bytes[at] | (bytes[at + 1] << 8));
    }
    itsHeader->XUnlock();
}

// Finds the set whose range holds the global frame number, starting with this set, so the first
// match in ring order wins. The end is summed in 64 bits so that a high start frame can't
// overflow. Without a match it throws or returns null, as raise says.
XGloobsData* XGloobsData::_GetRealData(int32_t frame, vlbool raise) {
    XDLink* link = this;
    do {
        auto* set = static_cast<XGloobsData*>(link);
        if (set->itsHeader && frame >= set->itsStartFrame &&
            static_cast<int64_t>(frame) <
                static_cast<int64_t>(set->itsStartFrame) + set->itsNumFrames)
            return set;
        link = link->GetNext();
    } while (link != this);
    if (raise)
        XTHROW(ErrBadFrame, std::to_string(frame));
    return nullptr;
}

vlbool XGloobsData::IsOKFrameNum(int32_t frame) {
    return _GetRealData(frame, false) != nullptr;
}

vlbool XGloobsData::IsGroupLoaded(int group) const {
    // A purged group keeps its slot, so the slot alone doesn't prove that its data is in memory.
    return group >= 0 && group < itsNumGroups && itsGroups[static_cast<size_t>(group)] &&
           itsGroups[static_cast<size_t>(group)]->GetSize() > 0;
}

// Returns the frame with its group locked; the pointer holds until ReleaseRawFramePtr is called
// with the same frame number. The header stays locked meanwhile and is unlocked on every way out,
// including the throws.
BallFrame* XGloobsData::GetRawFramePtr(int32_t frame) {
    XGloobsData* set = _GetRealData(frame, true);
    if (set != this)
        return set->GetRawFramePtr(frame);
    auto* header = static_cast<unsigned char*>(itsHeader->XLock());
    int32_t local = frame - itsStartFrame;
    int g = itsFrameToGroup[static_cast<size_t>(local)];
    auto& slot = itsGroups[static_cast<size_t>(g)];
    // The lock yields null when the group was purged. The same slot is then filled again, which
    // keeps its place in the ring.
    unsigned char* block = slot ? static_cast<unsigned char*>(slot->XLockCanFail()) : nullptr;
    if (!block) {
        theirMissingGroupSet = nullptr;
        XBallGroupMaster* master = itsMain->GetGroupMaster();
        if (!slot)
            slot = std::make_unique<XBallGroup>(itsLibraryList.get(), master);
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, "%d.bdt", g);
        std::string path = GroupPath(g);
        try {
            _LoadData(suffix, *slot, XMemoryFlag::Purgeable);
        } catch (ErrorType error) {
            itsHeader->XUnlock();
            // A missing group file is told apart from other failures: the pending error is
            // cleared, the main set is remembered for
            // GetGloobsGeneratingLast_bdtFileNotFound_Error, and a separate error is thrown.
            if (error == ErrFileNotFound || error == ErrAssetNotFound) {
                XApex::theirError = ErrNone;
                theirMissingGroupSet = itsMain;
                XTHROW(ErrFrameFileNotFound, path);
            }
            throw;
        }
        block = static_cast<unsigned char*>(slot->XLockCanFail());
        if (!block) {
            itsHeader->XUnlock();
            XTHROW(ErrFileNotFound, path);
        }
        try {
            BallFrameFile::CheckGroup(
                std::span<const unsigned char>(block, static_cast<size_t>(slot->GetSize())),
                std::span<const unsigned char>(header, static_cast<size_t>(itsHeader->GetSize())),
                itsInfo, g, path.c_str());
        } catch (ErrorType) {
            // A block that fails the check is dropped with its slot, so the next request reads the
            // file again instead of using it.
            slot.reset();
            itsHeader->XUnlock();
            throw;
        }
        // Runs only on freshly read data. The changes are made in place and add up, so a second
        // run over the same block would move the spheres twice.
        ModifyRawGloobsData(g, block);
    }
    // Comes after loading and locking: Add needs the final size, and the lock keeps this group
    // from being freed.
    if (itsMain->GetGroupMaster())
        slot->Add();
    int32_t offset = BallFrameFile::FrameOffset(
        std::span<const unsigned char>(header, static_cast<size_t>(itsHeader->GetSize())), local);
    itsHeader->XUnlock();
    return reinterpret_cast<BallFrame*>(block + offset);
}

void XGloobsData::ReleaseRawFramePtr(int32_t frame) {
    XGloobsData* set = _GetRealData(frame, true);
    if (set != this)
        return set->ReleaseRawFramePtr(frame);
    auto& slot =
        itsGroups[static_cast<size_t>(itsFrameToGroup[static_cast<size_t>(frame - itsStartFrame)])];
    if (slot)
        slot->XUnlock();
}

// Applies the model's build to every frame of a fresh group, in a fixed order: alignment, species
// reshaping, moves, projections. Without a model the frames stay as read and no alignment is
// stored.
void XGloobsData::ModifyRawGloobsData(int group, unsigned char* block) {
    Cordix* cordix = GetCordix();
    if (!cordix)
        return;
    const CordixGrowth& growth = cordix->Growth();
    const int species = cordix->Look().values.species;
    // The species routines know the 67-sphere skeletons by number; other frames keep their
    // build. The moves and projections of the model text apply to every species.
    const bool reshape = (species == SpeciesMods::kCat || species == SpeciesMods::kDog) &&
                         itsNumGloobs >= SpeciesMods::kSkeletonSpheres;
    const bool align =
        reshape && cordix->Look().keyBalls[10] >= 0 && cordix->Look().keyBalls[2] >= 0;
    auto [first, end] = BallFrameFile::GroupRange(itsInfo, group);
    auto* header = static_cast<unsigned char*>(itsHeader->XLock());
    std::span<const unsigned char> headerSpan(header, static_cast<size_t>(itsHeader->GetSize()));
    for (int f = first; f < end; ++f) {
        auto* frame =
            reinterpret_cast<BallFrame*>(block + BallFrameFile::FrameOffset(headerSpan, f));
        XPointRot3_16* s = frame->Spheres();
        // Taken before any sphere is moved, so the facing describes the frame as it was read.
        if (align)
            SetAlignment(f, SpeciesMods::Alignment(species, s));
        if (reshape)
            SpeciesMods::ModifyRawFrame(*cordix, s);
        for (int m = 0; m < growth.moveCount; ++m) {
            const BallMove& move = growth.moves[m];
            // A move naming a sphere the frames don't have would write outside the record.
            if (move.ball < 0 || move.ball >= itsNumGloobs || move.reference < 0 ||
                move.reference >= itsNumGloobs)
                continue;
            int dx = move.dx, dy = move.dy, dz = move.dz;
            const XPointRot3_16& r = s[move.reference];
            // The offset is turned by the reference sphere's own angles, so a move keeps its
            // direction relative to that sphere in whatever way the frame turns it.
            RotateBallPoint(dx, dy, dz, r.angle1, r.angle2, r.angle3);
            s[move.ball].x = static_cast<int16_t>(s[move.ball].x + dx);
            s[move.ball].y = static_cast<int16_t>(s[move.ball].y + dy);
            s[move.ball].z = static_cast<int16_t>(s[move.ball].z + dz);
        }
        // Projections see the moved positions, and later ones see the results of earlier ones.
        // With from at x 10, to at x 50 and 150 percent, the sphere lands at 10 + 150 * 40 / 100 =
        // 70; 100 percent leaves it in place.
        for (int p = 0; p < growth.projectCount; ++p) {
            const BallProject& project = growth.projects[p];
            if (project.from < 0 || project.from >= itsNumGloobs || project.to < 0 ||
                project.to >= itsNumGloobs)
                continue;
            XPointRot3_16& a = s[project.from];
            XPointRot3_16& b = s[project.to];
            b.x = static_cast<int16_t>(a.x + project.percent * (b.x - a.x) / 100);
            b.y = static_cast<int16_t>(a.y + project.percent * (b.y - a.y) / 100);
            b.z = static_cast<int16_t>(a.z + project.percent * (b.z - a.z) / 100);
        }
    }
    itsHeader->XUnlock();
}

// Frees the group data of every set in the ring but keeps slots, headers and alignments. The next
// request reads a group again and reshapes it with the model's current values. Frame pointers
// handed out earlier must not be used afterwards.
void XGloobsData::PurgeAllBallData() {
    XDLink* link = this;
    do {
        auto* set = static_cast<XGloobsData*>(link);
        for (auto& group : set->itsGroups)
            if (group)
                group->FreeMyMemory();
        link = link->GetNext();
    } while (link != this);
}

// Takes a frame number counted from the start of this set, unlike GetAlignment, which takes a
// global one. Numbers outside the set are ignored.
void XGloobsData::SetAlignment(int32_t localFrame, int value) {
    if (localFrame >= 0 && localFrame < itsNumFrames)
        itsAlignments[static_cast<size_t>(localFrame)] = value;
}

int XGloobsData::GetAlignment(int32_t frame) {
    XGloobsData* set = _GetRealData(frame, true);
    auto& stored = set->itsAlignments[static_cast<size_t>(frame - set->itsStartFrame)];
    if (stored == kAlignmentNotComputed) {
        // Loading is wanted for its side effect: ModifyRawGloobsData stores the alignments of the
        // whole group. The pointer isn't needed, so the lock is given back at once.
        GetRawFramePtr(frame);
        ReleaseRawFramePtr(frame);
    }
    // A frame whose alignment was never worked out faces nowhere, as one that has none.
    return stored == kNoAlignment || stored == kAlignmentNotComputed ? 0 : stored;
}

int XGloobsData::GetAlignment(const BallState& state) {
    return GetAlignment(state.frame);
}

// The difference in facing between two frames, which may lie in different sets. It isn't folded
// into one turn: 100 and -100 give 200.
int XGloobsData::CheckAlignment(int32_t frame1, int32_t frame2) {
    XGloobsData* set1 = _GetRealData(frame1, true);
    XGloobsData* set2 = _GetRealData(frame2, true);
    // Called only to have the values worked out. The stored ones are read below, because the
    // return value is 0 both for a real zero and for a missing alignment.
    GetAlignment(frame1);
    GetAlignment(frame2);
    int a = set1->itsAlignments[static_cast<size_t>(frame1 - set1->itsStartFrame)];
    int b = set2->itsAlignments[static_cast<size_t>(frame2 - set2->itsStartFrame)];
    if (a >= kAlignmentNotComputed || b >= kAlignmentNotComputed)
        return 0;
    return a - b;
}

int XGloobsData::CheckAlignment(const BallState& state1, const BallState& state2) {
    return CheckAlignment(state1.frame, state2.frame);
}

XGloobsDataBase* XGloobsData::GetGloobsGeneratingLast_bdtFileNotFound_Error() {
    return theirMissingGroupSet;
}

void XGloobsData::ClearGloobsGeneratingLast_bdtFileNotFound_Error() {
    theirMissingGroupSet = nullptr;
}

// ---- XGloobsDataBase ----

// The main set belongs to itself; it can say so only once it is one.
XGloobsDataBase::XGloobsDataBase() : XGloobsData(nullptr, nullptr) {
    itsMain = this;
}

// Additional sets point back to this one as their main set, so they have to go first.
XGloobsDataBase::~XGloobsDataBase() {
    UnloadBreedFrames();
    UnloadDownloadedFrames();
}

// The group master is set only after the header has loaded; until then GetRawFramePtr would add no
// group to the budget.
void XGloobsDataBase::LoadGloobsHeader() {
    _LoadGloobsHeader();
    if (itsCordix)
        itsCordix->SetGloobs(this);
    itsGroupMaster = &XBallGroupMaster::s_Global;
}

// Splits the path into folder and base name and drops the extension: "sets/cat.bhd" gives "sets/"
// and "cat", to which the loaders add their own suffixes. The caller owns the returned set, which
// is already in the ring.
XGloobsData* XGloobsDataBase::LoadAdditionalFrames(const char* path, const XLibraryList* list) {
    std::string full = path ? path : "";
    size_t cut = full.find_last_of("\\/");
    std::string folder = cut == std::string::npos ? std::string() : full.substr(0, cut + 1);
    std::string base = cut == std::string::npos ? full : full.substr(cut + 1);
    size_t dot = base.find_last_of('.');
    if (dot != std::string::npos)
        base.resize(dot);
    auto set = std::make_unique<XGloobsData>(this, list);
    set->InitGloobsData(folder.c_str(), itsCordix, base.c_str());
    set->_LoadGloobsHeader();
    // Code using the frames counts on one number of spheres for the whole ring. The set is still
    // held by the unique_ptr here, so throwing deletes it before it is ever attached.
    if (set->GetNumGloobs() != GetNumGloobs())
        XTHROW(ErrDataCorruption, folder);
    // Joins at the end of the ring, so a lookup from the main set tries the earlier sets first.
    set->XDLink::AttachTo(*GetPrev());
    return set.release();
}

// Without a path the model's additionalFramesPath is used. The new set is loaded before the old
// one is deleted, so a failed load leaves the old frames in place.
void XGloobsDataBase::LoadBreedFrames(const char* path) {
    std::string chosen;
    if (path)
        chosen = path;
    else if (itsCordix)
        chosen = itsCordix->Look().additionalFramesPath;
    XGloobsData* set = LoadAdditionalFrames(chosen.c_str(), itsLibraryList.get());
    UnloadBreedFrames();
    itsBreedFrames = set;
}

void XGloobsDataBase::LoadDownloadedFrames(const char* path, const XLibraryList* list) {
    XGloobsData* set = LoadAdditionalFrames(path, list);
    UnloadDownloadedFrames();
    itsDownloadedFrames = set;
}

// Clearing the pointer lets this run again, as from the destructor, with no effect.
void XGloobsDataBase::UnloadBreedFrames() {
    delete itsBreedFrames;
    itsBreedFrames = nullptr;
}

void XGloobsDataBase::UnloadDownloadedFrames() {
    delete itsDownloadedFrames;
    itsDownloadedFrames = nullptr;
}

// The lookup starts at the main set, so a number that an earlier set also covers doesn't count as
// downloaded.
vlbool XGloobsDataBase::IsDownloadedFrame(int32_t frame) {
    return itsDownloadedFrames && _GetRealData(frame, false) == itsDownloadedFrames;
}
