/*
 * Builds a creature model from a sectioned text, on top of the master text it may name.
 * ReallyLoadCordixFile reads the master first, by calling itself with a separate cache, then runs
 * ReadSections over the same model, so a section in the later text replaces or amends what the
 * master left. The section readers share the sphere count, the texture slots and the per-sphere
 * tables, which fixes their order. Sphere numbers are checked as they are read and bad ones are
 * raised as corruption, while a picture that cannot be loaded costs a warning. FinishParse then
 * derives the flags and the copies of the colours.
 */
#include "creature/Cordix.h"

#include "creature/XGloobsDataBase.h"
#include "creature/XTailCordix.h"
#include "engine/XApex.h"
#include "engine/XDownload.h"
#include "engine/XMath.h"
#include "engine/XMemory.h"
#include "engine/XPath.h"
#include "engine/XSystem.h"
#include "engine/XTrace.h"
#include "engine/Xdib.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

using namespace CordixLimits;

namespace {

// A master may name a master of its own; deeper than this is a ring of texts.
constexpr int kMaxMasterDepth = 8;
constexpr int kDefaultThickness = 100;
// The largest texture side the texture loader takes.
constexpr int kMaxTextureSide = 1024;

// Calls read(line, index) for every line of the section; false when it is absent.
template <class Read>
bool ForEachLine(CordixCache& cache, const char* section, Read read) {
    if (!cache.SetFilePosition(section))
        return false;
    int index = 0;
    while (const char* line = cache.GetNextLine())
        read(line, index++);
    return true;
}

// A sphere number that must name an entry of the per-sphere tables.
int CheckBall(CordixCache& cache, const char* section, int ball) {
    // Callers index the fixed tables with the result straight away, so they count on RaiseCorrupt
    // not returning.
    if (ball < 0 || ball >= kMaxBalls)
        cache.RaiseCorrupt("%s: sphere %d outside 0 to %d", section, ball, kMaxBalls - 1);
    return ball;
}

// A sphere number that may also be -1 for none.
int CheckBallOrNone(CordixCache& cache, const char* section, int ball) {
    return ball == -1 ? ball : CheckBall(cache, section, ball);
}

// The sphere number a line of a list section starts with.
int ReadBall(CordixNumbers& numbers, CordixCache& cache, const char* section, const char* line) {
    int ball = 0;
    if (!numbers.Next(ball))
        cache.RaiseCorrupt("%s: no sphere number in '%s'", section, line);
    return CheckBall(cache, section, ball);
}

// Copies one line into a text field; a longer one would lose its end, so it is refused.
void ReadText(CordixCache& cache, const char* section, char* out, int size) {
    const char* line = cache.GetNextLine();
    if (line && std::strlen(line) >= static_cast<size_t>(size))
        cache.RaiseCorrupt("%s: text longer than %d characters", section, size - 1);
    // A section without a line gives an empty text, which also wipes the one inherited from a
    // master.
    BoundedStrCopy(out, line ? line : "", static_cast<unsigned>(size));
}

// Appends to a list of fixed size, raising when it is full. The entry is stored in one byte, so
// the tables these indices point into must stay at 256 entries or fewer.
template <int N>
void AddToList(BallIndexList<N>& list, int item, CordixCache& cache, const char* section,
               int ball) {
    if (list.count >= N)
        cache.RaiseCorrupt("%s: more than %d entries on sphere %d", section, N, ball);
    list.items[list.count++] = static_cast<unsigned char>(item);
}

} // namespace

// State shared by the section readers during one text. Each text gets a fresh one, so a default
// thickness set by a master applies to the master's own lines and is back at kDefaultThickness for
// the text built on it.
struct Cordix::Parse {
    CordixCache& cache;
    int defaultThickness = kDefaultThickness;
};

// ---- records ----------------------------------------------------------------------------

void TextureLookup::Clear() {
    texture.reset();
    singleColor = 1;
}

void TextureInfo::Clear() {
    textureIndex = -1;
    rotate = 1;
    spots.clear();
    spots.shrink_to_fit();
}

// Works out the spot's size and its offset from the sphere's centre, and keeps them until the
// sphere's diameter changes. With 30 percent, a diameter of 50 and a direction of (0.6, 0, 0.8),
// the spot is 15 across and sits at (15, 0, 20). Code that changes the percentage or the direction
// must call ForgetGeometry, or the old values stay in use for the same diameter.
void PaintSpot::ComputeGeometry(int diameter) {
    if (diameter == cachedDiameter)
        return;
    spotDiameter = static_cast<int>(static_cast<int64_t>(diameterPercent) * diameter / 100);
    cachedDiameter = diameter;
    halfDiameter = diameter / 2;
    for (int axis = 0; axis < 3; ++axis)
        offset[axis] = RoundHalfAway(static_cast<double>(direction[axis]) * halfDiameter);
}

// 248 and 244 are what RemapColor makes of 8 and 0, so the defaults are already in the remapped
// form that the readers store.
CordixLook::CordixLook() {
    std::fill(std::begin(ballColor), std::end(ballColor), 248);
    std::fill(std::begin(parsedBallColor), std::end(parsedBallColor), 248);
    std::fill(std::begin(outlineColor), std::end(outlineColor), 244);
    std::fill(std::begin(outlineType), std::end(outlineType), 2);
}

CordixGrowth::CordixGrowth() {
    std::fill(std::begin(fuzz), std::end(fuzz), 1);
}

// ---- the model --------------------------------------------------------------------------

Cordix::Cordix(const XLibraryList* modules) {
    // The model keeps its own copy of the list, so the caller's need not outlive it. Without a
    // list the loaders are handed null.
    if (modules)
        itsModules = std::make_unique<XLibraryList>(*modules);
}

Cordix::~Cordix() {
    ClearTextures();
    XTailCordix::Release(itsTail);
}

// Turns four colour numbers of the texts into the ones used for drawing and passes the rest
// through, -1 included. None of the results is itself remapped, so a second pass changes nothing.
// The readers depend on that: they start from a stored, already remapped colour and remap again
// even when the line left the column out.
int Cordix::RemapColor(int color) {
    switch (color) {
    case 0:
        return 244;
    case 255:
        return 245;
    case 8:
        return 248;
    case 9:
        return 7;
    default:
        return color;
    }
}

// -1 means that the number of base spheres is unknown; a [Num Gloobs] section can still supply it.
// The count matters beyond this call, because added spheres are numbered from it upwards.
void Cordix::SetGloobs(XGloobsDataBase* gloobs) {
    itsGloobs = gloobs;
    itsNumGloobs = gloobs ? gloobs->GetNumGloobs() : -1;
}

void Cordix::SetDefaults() {
    ClearTextures();
    ClearTextureInfo();
    XTailCordix::Release(itsTail);
    itsHeadShot.Clear();
    itsLoaded = false;
    itsLook = CordixLook();
    itsGrowth = CordixGrowth();
}

void Cordix::ClearTextures() {
    for (TextureLookup& slot : itsTextures)
        slot.Clear();
}

void Cordix::ClearTextureInfo() {
    for (TextureInfo& info : itsTextureInfo)
        info.Clear();
}

// Leaves an index alone when it names a slot that holds a texture and turns it into -1 otherwise,
// so the slots must be filled before indices are cleaned.
void Cordix::CleanTextureIndex(int& index) const {
    if (index < 0 || index >= kMaxTextures || !itsTextures[index].texture)
        index = -1;
}

void Cordix::CleanupTextureInfo() {
    for (TextureInfo& info : itsTextureInfo)
        CleanTextureIndex(info.textureIndex);
}

void Cordix::SetBrainDefaults() {
    std::fill(std::begin(itsGrowth.factors), std::end(itsGrowth.factors), BrainFactor());
}

void Cordix::SetKeyBallsDefaults() {
    std::fill(std::begin(itsLook.keyBalls), std::end(itsLook.keyBalls), -1);
}

// Takes the values from a fresh CordixLook, so the starting colours and outline types are written
// down in one place, its constructor.
void Cordix::SetBallInfoDefaults() {
    CordixLook defaults;
    std::copy(std::begin(defaults.ballColor), std::end(defaults.ballColor), itsLook.ballColor);
    std::copy(std::begin(defaults.parsedBallColor), std::end(defaults.parsedBallColor),
              itsLook.parsedBallColor);
    std::copy(std::begin(defaults.outlineColor), std::end(defaults.outlineColor),
              itsLook.outlineColor);
    std::copy(std::begin(defaults.outlineType), std::end(defaults.outlineType),
              itsLook.outlineType);
    std::fill(std::begin(itsLook.colorGroup), std::end(itsLook.colorGroup), 0);
}

// Null means that the sphere has no usable texture index. A slot that is returned may still be
// without a texture, since it is not looked into here.
const TextureLookup* Cordix::GetTextureLookup(int ball) const {
    if (ball < 0 || ball >= kMaxBalls)
        return nullptr;
    int index = itsTextureInfo[ball].textureIndex;
    if (index < 0 || index >= kMaxTextures)
        return nullptr;
    return &itsTextures[index];
}

// Key spheres are -1 when not set, so without the first test a ball of -1 would pass for a tongue
// sphere.
vlbool Cordix::IsTongueBall(int ball) const {
    return ball >= 0 && (ball == itsLook.keyBalls[4] || ball == itsLook.keyBalls[5]);
}

// ---- loading ----------------------------------------------------------------------------

void Cordix::LoadCordixFile(const char* path, XGloobsDataBase* gloobs, unsigned seed) {
    SetDefaults();
    ReallyLoadCordixFile(path, seed, gloobs, *this);
}

// Unlike LoadCordixFile this does not reset the model first, so whatever the new text and its
// masters do not mention stays as the earlier load left it.
void Cordix::LayerCordixFile(const char* path, XGloobsDataBase* gloobs, unsigned seed) {
    ReallyLoadCordixFile(path, seed, gloobs, *this);
}

// Reads one text into the model, its master first. The outermost call passes the model itself as
// the cache, and each master gets a local one, so reading a master does not disturb the place
// reached in the text that named it. SetGloobs comes before the master is read: a [Num Gloobs]
// found in the master therefore still holds when the sections of this text are read.
void Cordix::ReallyLoadCordixFile(const char* path, unsigned seed, XGloobsDataBase* gloobs,
                                  CordixCache& cache) {
    SetGloobs(gloobs);
    seed = MakeRandSeed(seed);
    cache.SetupCache(path, seed, &cache == this, itsModules.get());

    if (cache.SetFilePosition("[Default Cordix File]")) {
        char master[kPathSize];
        ReadText(cache, "[Default Cordix File]", master, kPathSize);
        // The outermost text runs at depth 0 and its master at depth 1, so a chain of eight
        // masters loads and a ninth is refused. A ring of texts ends here instead of exhausting
        // the stack.
        if (itsLoadDepth >= kMaxMasterDepth)
            cache.RaiseCorrupt("masters nested deeper than %d: does a text name itself?",
                               kMaxMasterDepth);
        CordixCache masterCache;
        ++itsLoadDepth;
        try {
            ReallyLoadCordixFile(master, cache.GetRandSeed(), gloobs, masterCache);
        } catch (...) {
            // The depth is a member and outlives the failed load. Without this step the next load
            // on the same model would start part of the way to the limit.
            --itsLoadDepth;
            throw;
        }
        --itsLoadDepth;
    }

    Parse parse{cache};
    ReadSections(parse);
    // This runs for a master as well and again after the text built on it, so the derived values
    // end up matching the merged model.
    FinishParse();
    cache.CheckCacheAccess();
    itsLoaded = true;
}

// The order carries dependencies. Textures come before the sections that clean texture indices
// against them, and [Num Gloobs] before the sections that tell base spheres from added ones. [Add
// Ball] and [Gloobs Info] come before the overrides that amend their records, and the colour
// overrides before the whiskers, which copy the colour of their end sphere.
void Cordix::ReadSections(Parse& parse) {
    ReadFactors(parse);
    ReadTextureList(parse);
    ReadNoTextureRotate(parse);
    ReadOneNumberSections(parse);
    ReadTextSections(parse);
    ReadPairSections(parse);
    ReadHeadShot(parse);
    ReadEyes(parse);
    ReadKeyBalls(parse);
    ReadThinFat(parse);
    ReadMoves(parse);
    ReadAddBalls(parse);
    ReadProjections(parse);
    ReadBallLists(parse);
    ReadCordixLines(parse);
    ReadGloobsInfo(parse);
    ReadColorOverrides(parse);
    DoGenOverride("[Ball Size Override]", parse.cache, itsGrowth.sizeDifference,
                  BallAddRef_ballSize());
    DoGenOverride("[Fuzz Override]", parse.cache, itsGrowth.fuzz, BallAddRef_fuzz());
    DoGenOverride("[Outline Color Override]", parse.cache, itsLook.outlineColor,
                  BallAddRef_outlineColor());
    ReadAddBallOverrides(parse);
    ReadWhiskers(parse);
    ReadPaintGloobs(parse);
    ReadTail(parse);
}

void Cordix::ReadFactors(Parse& parse) {
    const char* section = "[Default Factors]";
    if (!parse.cache.SetFilePosition(section))
        return;
    // The section replaces the whole table: factors beyond its last line return to their defaults
    // and do not keep the master's values. Surplus lines are dropped with a warning, since the
    // rest of the text is still usable.
    SetBrainDefaults();
    int index = 0;
    while (const char* line = parse.cache.GetNextLine()) {
        if (index == kMaxFactors) {
            XTrace("#### WARNING: %s: more than %d factors in %s; the rest are ignored", section,
                   kMaxFactors, parse.cache.GetFileName());
            break;
        }
        BrainFactor& factor = itsGrowth.factors[index++];
        CordixNumbers numbers(line, parse.cache);
        numbers.Columns(factor.center, factor.defaultValue, factor.rate, factor.movementType,
                        factor.weight);
    }
}

void Cordix::ReadTextureList(Parse& parse) {
    const char* section = "[Texture List]";
    if (!parse.cache.SetFilePosition(section))
        return;
    ClearTextures();
    int index = 0;
    while (const char* line = parse.cache.GetNextLine()) {
        if (index == kMaxTextures) {
            XTrace("#### WARNING: %s: more than %d textures in %s; the rest are ignored", section,
                   kMaxTextures, parse.cache.GetFileName());
            break;
        }
        // The slot is used up even if the line has no name or its picture fails to load. Spheres
        // refer to textures by position in this list, so skipping the slot would shift the later
        // ones onto the wrong numbers.
        TextureLookup& slot = itsTextures[index++];
        char name[kPathSize] = {};
        int width = 256, height = 256;
        CordixNumbers numbers(line, parse.cache);
        if (!numbers.NextWord(name, kPathSize))
            continue;
        numbers.Columns(slot.singleColor, width, height);
        if (width < 1 || height < 1 || width > kMaxTextureSide || height > kMaxTextureSide)
            parse.cache.RaiseCorrupt("%s: texture '%s' of %d by %d", section, name, width, height);
        // The picture must be there and readable now; it is tiled on first use.
        std::unique_ptr<XMemory> picture;
        // A failed load is cleared here and noted in lastClearedError, so a missing picture costs
        // its texture and not the whole model. The picture itself is released at the end of the
        // turn; it is loaded just to see that it can be.
        try {
            picture.reset(LoadDIBFile(name, itsModules.get(), false));
        } catch (ErrorType error) {
            XApex::lastClearedError = error;
            XApex::theirError = ErrNone;
        }
        if (!picture) {
            XTrace("#### WARNING: texture '%s' did not load!!!", name);
            continue;
        }
        slot.texture = std::make_unique<XTexture>(name, width, height, false, itsModules.get());
    }
}

void Cordix::ReadNoTextureRotate(Parse& parse) {
    const char* section = "[No Texture Rotate]";
    if (!parse.cache.SetFilePosition(section))
        return;
    for (TextureInfo& info : itsTextureInfo)
        info.rotate = 1;
    while (const char* line = parse.cache.GetNextLine()) {
        CordixNumbers numbers(line, parse.cache);
        int ball = 0;
        if (!numbers.Next(ball))
            parse.cache.RaiseCorrupt("%s: no sphere number in '%s'", section, line);
        // A negative number stands for the whole table, which is why this section reads its number
        // itself: ReadBall would refuse it. Later lines are still read, but they can switch
        // rotation off, not on again.
        if (ball < 0) {
            XTrace("Setting all gloobs to not rotate textures!!!");
            for (TextureInfo& info : itsTextureInfo)
                info.rotate = 0;
            continue;
        }
        itsTextureInfo[CheckBall(parse.cache, section, ball)].rotate = 0;
    }
}

void Cordix::ReadOneNumberSections(Parse& parse) {
    // Maps a section name to the field it fills. A further section of one number needs just a row
    // here; an absent section leaves its field as the master or the defaults set it. The check of
    // the sphere count after the loop also covers a count that came from SetGloobs.
    CordixValues& v = itsLook.values;
    CordixExtensions& e = itsGrowth.extensions;
    const struct {
        const char* section;
        int* value;
    } sections[] = {
        {"[Skeleton Type]", &v.skeletonType},
        {"[Num Gloobs]", &itsNumGloobs},
        {"[Species]", &v.species},
        {"[Draw Cordix Before Gloobs]", &v.drawCordixBeforeGloobs},
        {"[Circle Render Mode]", &v.circleRenderMode},
        {"[Line Render Mode]", &v.lineRenderMode},
        {"[Vocal Type]", &v.vocalType},
        {"[Swat Type]", &v.swatType},
        {"[Sing Type]", &v.singType},
        {"[Extra Sounds]", &v.extraSounds},
        {"[Learning Rate]", &v.learningRate},
        {"[Num Tricks]", &v.numTricks},
        {"[Favorite Toy]", &v.favoriteToy},
        {"[Clumsiness]", &v.clumsiness},
        {"[JumpToCeiling]", &v.jumpToCeiling},
        {"[MinBallScale]", &v.minBallScale},
        {"[MaxBallScale]", &v.maxBallScale},
        {"[MinMasterScale]", &v.minMasterScale},
        {"[MaxMasterScale]", &v.maxMasterScale},
        {"[Default Glue Ball]", &v.defaultGlueBall},
        {"[Z Shade Slope]", &v.zShadeSlope},
        {"[Body Extension]", &e.bodyExtension},
        {"[Face Extension]", &e.faceExtension},
        {"[Ear Extension]", &e.earExtension},
    };
    for (const auto& entry : sections)
        if (parse.cache.SetFilePosition(entry.section))
            parse.cache.GetAOneIntLine(*entry.value);
    // Base spheres and added spheres share the 142 entries of every table.
    if (itsNumGloobs < -1 || itsNumGloobs > kMaxBaseBalls)
        parse.cache.RaiseCorrupt("[Num Gloobs]: %d spheres; at most %d", itsNumGloobs,
                                 kMaxBaseBalls);
}

void Cordix::ReadTextSections(Parse& parse) {
    CordixCache& cache = parse.cache;
    if (cache.SetFilePosition("[Breed Name]"))
        ReadText(cache, "[Breed Name]", itsLook.breedName, kNameSize);
    if (cache.SetFilePosition("[Little one]")) {
        ReadText(cache, "[Little one]", itsLook.littleOnePath, kPathSize);
        // A lone X stands for no path. It lets a text cancel the path inherited from its master,
        // which leaving the section out would not do.
        if (std::strcmp(itsLook.littleOnePath, "X") == 0)
            itsLook.littleOnePath[0] = '\0';
    }
    if (cache.SetFilePosition("[Additional Frames]"))
        ReadText(cache, "[Additional Frames]", itsLook.additionalFramesPath, kPathSize);
    if (cache.SetFilePosition("[Sounds]"))
        ReadText(cache, "[Sounds]", itsGrowth.soundsPath, kPathSize);
}

void Cordix::ReadPairSections(Parse& parse) {
    CordixCache& cache = parse.cache;
    CordixExtensions& e = itsGrowth.extensions;
    const struct {
        const char* section;
        int* pair;
    } pairs[] = {
        {"[Align To Food Offset]", itsLook.alignToFoodOffset},
        {"[Locomote Types]", itsLook.locomoteTypes},
        {"[Tongue Balls]", itsLook.tongueBalls},
        {"[Leg Extension]", e.legExtension},
        {"[Head Enlargement]", e.headEnlargement},
        {"[Feet Enlargement]", e.feetEnlargement},
        {"[Default Scales]", e.defaultScales},
    };
    // These sections hold their two numbers on two lines, and the second is read if the first was
    // there. The head limits further down have both numbers on one line and so need the other
    // call.
    for (const auto& entry : pairs)
        if (cache.SetFilePosition(entry.section) && cache.GetAOneIntLine(entry.pair[0]))
            cache.GetAOneIntLine(entry.pair[1]);
    for (int ball : itsLook.tongueBalls)
        CheckBallOrNone(cache, "[Tongue Balls]", ball);

    if (cache.SetFilePosition("[Head Rotation Limits]"))
        cache.GetATwoIntLine(itsLook.headRotationLimits[0], itsLook.headRotationLimits[1]);
    if (cache.SetFilePosition("[Head Tilt Limits]"))
        cache.GetATwoIntLine(itsLook.headTiltLimits[0], itsLook.headTiltLimits[1]);
}

void Cordix::ReadHeadShot(Parse& parse) {
    CordixCache& cache = parse.cache;
    if (!cache.SetFilePosition("[Head Shot]"))
        return;
    BallState& pose = itsHeadShot;
    // The lines carry no names, so this order is the format: roll comes before tilt here, unlike
    // in BallState. The first missing line ends the reading, and the remaining fields keep what
    // they held.
    int* oneNumberLines[] = {&pose.frame,
                             &pose.rotation,
                             &pose.roll,
                             &pose.tilt,
                             &pose.headTrack.headRotation,
                             &pose.headTrack.headTilt,
                             &pose.headTrack.headCock};
    for (int* value : oneNumberLines)
        if (!cache.GetAOneIntLine(*value))
            return;
    if (!cache.GetATwoIntLine(pose.rightEyelidHeight, pose.leftEyelidHeight) ||
        !cache.GetATwoIntLine(pose.rightEyelidTilt, pose.leftEyelidTilt))
        return;
    int targetX = 0;
    int targetY = 0;
    cache.GetATwoIntLine(targetX, targetY);
    // A target of 0, 0 counts as none and leaves the mode alone, so a target taken over from a
    // master's head shot stays in force.
    if (targetX != 0 || targetY != 0) {
        pose.eyeTargetX = targetX;
        pose.eyeTargetY = targetY;
        pose.eyeTargetMode = 1;
    }
}

void Cordix::ReadEyes(Parse& parse) {
    CordixCache& cache = parse.cache;
    // The first line names the eyes, the second the irises. The check below runs even without the
    // section, and -1 passes it as no sphere.
    if (cache.SetFilePosition("[Eyes]") && cache.GetATwoIntLine(itsLook.eyes[0], itsLook.eyes[1]))
        cache.GetATwoIntLine(itsLook.irises[0], itsLook.irises[1]);
    for (int ball : {itsLook.eyes[0], itsLook.eyes[1], itsLook.irises[0], itsLook.irises[1]})
        CheckBallOrNone(cache, "[Eyes]", ball);

    if (cache.SetFilePosition("[256 Eyelid Color]")) {
        int color = itsLook.eyelidColor;
        cache.GetATwoIntLine(color, itsLook.eyelidColorGroup);
        itsLook.eyelidColor = RemapColor(color);
    }
}

void Cordix::ReadKeyBalls(Parse& parse) {
    const char* section = "[Key Balls]";
    CordixCache& cache = parse.cache;
    if (!cache.SetFilePosition(section))
        return;
    // One sphere stands on each line, and its position decides which key it is. Keys past the last
    // line stay at -1, so a short section also drops the master's later keys.
    SetKeyBallsDefaults();
    for (int& key : itsLook.keyBalls) {
        if (!cache.GetAOneIntLine(key))
            return;
        CheckBallOrNone(cache, section, key);
    }
    if (cache.GetNextLine())
        XTrace("#### WARNING: %s: more than %d key spheres in %s; the rest are ignored", section,
               kNumKeyBalls, cache.GetFileName());
}

void Cordix::ReadThinFat(Parse& parse) {
    const char* section = "[Thin/Fat]";
    if (!parse.cache.SetFilePosition(section))
        return;
    // Both tables are cleared first, so spheres the section does not name end up with no change in
    // either direction instead of the master's.
    std::fill(std::begin(itsGrowth.thinDeltas), std::end(itsGrowth.thinDeltas), 0);
    std::fill(std::begin(itsGrowth.fatDeltas), std::end(itsGrowth.fatDeltas), 0);
    while (const char* line = parse.cache.GetNextLine()) {
        CordixNumbers numbers(line, parse.cache);
        int ball = ReadBall(numbers, parse.cache, section, line);
        numbers.Columns(itsGrowth.thinDeltas[ball], itsGrowth.fatDeltas[ball]);
    }
}

void Cordix::ReadMoves(Parse& parse) {
    const char* section = "[Move]";
    if (!parse.cache.SetFilePosition(section))
        return;
    itsGrowth.moveCount = 0;
    while (const char* line = parse.cache.GetNextLine()) {
        if (itsGrowth.moveCount == kMaxBalls)
            parse.cache.RaiseCorrupt("%s: more than %d moves", section, kMaxBalls);
        CordixNumbers numbers(line, parse.cache);
        BallMove move;
        move.ball = ReadBall(numbers, parse.cache, section, line);
        // A move without a reference column refers to the sphere itself. The preset goes through
        // the same range check as a number read from the line.
        move.reference = move.ball;
        numbers.Columns(move.dx, move.dy, move.dz, move.reference);
        CheckBall(parse.cache, section, move.reference);
        itsGrowth.moves[itsGrowth.moveCount++] = move;
    }
}

void Cordix::ReadAddBalls(Parse& parse) {
    const char* section = "[Add Ball]";
    CordixCache& cache = parse.cache;
    if (!cache.SetFilePosition(section))
        return;
    itsGrowth.addCount = 0;
    itsGrowth.addGroupCount = 0;
    itsGrowth.sizeFromFlag = false;
    while (const char* line = cache.GetNextLine()) {
        // The added sphere at this index is numbered itsNumGloobs + index. With 67 base spheres
        // the third line makes sphere 69, which may hang on spheres 0 to 68. With an unknown count
        // that test is skipped and SetRealBaseBall stores -1.
        int index = itsGrowth.addCount;
        if (index == kMaxAddBalls)
            cache.RaiseCorrupt("%s: more than %d added spheres", section, kMaxAddBalls);
        CordixNumbers numbers(line, cache);
        BallAdded added;
        added.base = ReadBall(numbers, cache, section, line);
        // The speckle column is read so that the columns after it fall into place; its value goes
        // no further.
        int speckle = 0;
        unsigned addGroup = 0;
        numbers.Columns(added.x, added.y, added.z, added.color, added.outlineColor, speckle,
                        added.fuzz, added.group, added.outline, added.ballSize, added.bodyArea,
                        addGroup, added.texture, added.sizeFrom);
        if (addGroup >= static_cast<unsigned>(kMaxAddGroups))
            cache.RaiseCorrupt("%s: add group %u; at most %d", section, addGroup,
                               kMaxAddGroups - 1);
        // An added sphere hangs on a base sphere or on one added before it.
        if (itsNumGloobs >= 0 && added.base >= itsNumGloobs + index)
            cache.RaiseCorrupt("%s: sphere %d hangs on sphere %d, not added before it", section,
                               itsNumGloobs + index, added.base);
        CheckBallOrNone(cache, section, added.sizeFrom);
        added.addGroup = static_cast<int>(addGroup);
        added.color = RemapColor(added.color);
        added.outlineColor = RemapColor(added.outlineColor);
        if (added.sizeFrom >= 0)
            itsGrowth.sizeFromFlag = true;
        itsGrowth.addGroupCount = std::max(itsGrowth.addGroupCount, added.addGroup);
        itsGrowth.added[index] = added;
        itsGrowth.addCount = index + 1;
        // This has to follow the store above, because it works on the record in the table and
        // looks at the records before it.
        SetRealBaseBall(index);
    }
    // Up to here the field held the highest group number, and one more makes it a count: groups 0
    // and 2 give 3. Without added spheres it stays 0.
    if (itsGrowth.addCount > 0)
        ++itsGrowth.addGroupCount;
}

// Finds the base sphere at the root of a chain of added ones. Records are settled in order, so one
// look at the parent's result is enough. With 67 base spheres, let sphere 67 hang on 5 and sphere
// 68 on 67: the first gets 5 directly, and the second has earlier = 0 and copies that 5. An
// unknown sphere count gives -1.
void Cordix::SetRealBaseBall(int addedIndex) {
    BallAdded& added = itsGrowth.added[addedIndex];
    int n = itsNumGloobs;
    if (n < 0) {
        added.realBase = -1;
        return;
    }
    int earlier = added.base - n;
    added.realBase = earlier < 0            ? added.base
                     : earlier < addedIndex ? itsGrowth.added[earlier].realBase
                                            : -1;
}

void Cordix::ReadProjections(Parse& parse) {
    const char* section = "[Project Ball]";
    if (!parse.cache.SetFilePosition(section))
        return;
    // The section replaces the master's projections as a whole. Columns stores the target without
    // a range check, so it is checked before the record is kept.
    itsGrowth.projectCount = 0;
    while (const char* line = parse.cache.GetNextLine()) {
        if (itsGrowth.projectCount == kMaxBalls)
            parse.cache.RaiseCorrupt("%s: more than %d projections", section, kMaxBalls);
        CordixNumbers numbers(line, parse.cache);
        BallProject project;
        project.from = ReadBall(numbers, parse.cache, section, line);
        numbers.Columns(project.to, project.percent);
        CheckBall(parse.cache, section, project.to);
        itsGrowth.projects[itsGrowth.projectCount++] = project;
    }
}

// Returns -1 for an absent section, which leaves the list alone, and 0 for one that is there but
// empty, which clears it. Members are counted at the end and not line by line, so a sphere named
// twice counts once: 4, 4 and 7 give 2.
int Cordix::LoadVariableBallList(const char* section, bool (&members)[kMaxBalls],
                                 CordixCache& cache) {
    if (!cache.SetFilePosition(section))
        return -1;
    std::fill(std::begin(members), std::end(members), false);
    while (const char* line = cache.GetNextLine()) {
        CordixNumbers numbers(line, cache);
        members[ReadBall(numbers, cache, section, line)] = true;
    }
    return static_cast<int>(std::count(std::begin(members), std::end(members), true));
}

void Cordix::ReadBallLists(Parse& parse) {
    LoadVariableBallList("[Dont Layer Gloobs]", itsLook.doNotLayer, parse.cache);
    static const char* const kBodyParts[] = {
        "[Right Arm Balls]",  "[Left Arm Balls]",   "[Right Leg Balls]",
        "[Left Leg Balls]",   "[Right Hand Balls]", "[Left Hand Balls]",
        "[Right Foot Balls]", "[Left Foot Balls]",  "[Head Balls]"};
    // The place of a name in kBodyParts is its index in bodyParts, so the names must not be
    // reordered on their own. An absent section keeps the inherited list together with its count.
    for (int part = 0; part < 9; ++part) {
        int count = LoadVariableBallList(kBodyParts[part], itsLook.bodyParts[part], parse.cache);
        if (count >= 0)
            itsLook.bodyPartCounts[part] = count;
    }
    LoadVariableBallList("[Omissions]", itsLook.omitted, parse.cache);
}

void Cordix::ReadCordixLines(Parse& parse) {
    CordixCache& cache = parse.cache;
    // The default is needed before the lines are read, because each record starts with it and its
    // thickness columns may be missing.
    if (cache.SetFilePosition("[Default Cordix Thickness]"))
        cache.GetAOneIntLine(parse.defaultThickness);
    const char* section = "[Cordix]";
    if (!cache.SetFilePosition(section))
        return;
    std::fill(std::begin(itsLook.lines), std::end(itsLook.lines), CordixLine());
    std::fill(std::begin(itsLook.ballLines), std::end(itsLook.ballLines),
              BallIndexList<kMaxLinesPerBall>());
    itsLook.lineCount = 0;
    while (const char* line = cache.GetNextLine()) {
        int index = itsLook.lineCount;
        if (index == kMaxBalls)
            cache.RaiseCorrupt("%s: more than %d lines", section, kMaxBalls);
        CordixNumbers numbers(line, cache);
        CordixLine record;
        record.start = ReadBall(numbers, cache, section, line);
        record.color = -1;
        record.leftColor = 244;
        record.rightColor = 244;
        record.startThickness = parse.defaultThickness;
        record.endThickness = parse.defaultThickness;
        if (!numbers.Next(record.end))
            cache.RaiseCorrupt("%s: a line needs two spheres: '%s'", section, line);
        CheckBall(cache, section, record.end);
        numbers.Columns(record.fuzz, record.color, record.leftColor, record.rightColor,
                        record.startThickness, record.endThickness, record.spare);
        record.color = RemapColor(record.color);
        record.leftColor = RemapColor(record.leftColor);
        record.rightColor = RemapColor(record.rightColor);
        // The line is entered under both of its spheres, so it can be found from either end. The
        // tables hold indices into lines and were cleared together with it; old indices would
        // point at the wrong records.
        AddToList(itsLook.ballLines[record.start], index, cache, section, record.start);
        AddToList(itsLook.ballLines[record.end], index, cache, section, record.end);
        itsLook.lines[index] = record;
        itsLook.lineCount = index + 1;
    }
}

void Cordix::ReadGloobsInfo(Parse& parse) {
    const char* section = "[Gloobs Info]";
    CordixCache& cache = parse.cache;
    if (!cache.SetFilePosition(section))
        return;
    // The lines have no sphere number: the first describes sphere 0, the next sphere 1 and so on.
    // This resets colours, outline types and colour groups, so spheres beyond the last line lose
    // the master's values for those. Fuzz, size difference and texture index are not reset and
    // carry over where a line or a column is missing.
    SetBallInfoDefaults();
    int ball = 0;
    while (const char* line = cache.GetNextLine()) {
        if (ball == kMaxBalls)
            cache.RaiseCorrupt("%s: more than %d spheres", section, kMaxBalls);
        CordixNumbers numbers(line, cache);
        int speckle = 0;
        int color = itsLook.ballColor[ball];
        int outline = itsLook.outlineColor[ball];
        numbers.Columns(color, outline, speckle, itsGrowth.fuzz[ball], itsLook.outlineType[ball],
                        itsGrowth.sizeDifference[ball], itsLook.colorGroup[ball],
                        itsTextureInfo[ball].textureIndex);
        itsLook.ballColor[ball] = RemapColor(color);
        itsLook.outlineColor[ball] = RemapColor(outline);
        CleanTextureIndex(itsTextureInfo[ball].textureIndex);
        ++ball;
    }
}

// Finds the record behind a sphere number past the base spheres: with 67 of them, sphere 70 is
// record 3. A base sphere gives a negative index and is refused.
BallAdded& Cordix::AddedRecord(int ball, CordixCache& cache) {
    int index = ball - itsNumGloobs;
    if (index < 0 || index >= kMaxAddBalls)
        cache.RaiseCorrupt("sphere %d is not an added sphere", ball);
    return itsGrowth.added[index];
}

void Cordix::ReadColorOverrides(Parse& parse) {
    const char* section = "[Color Info Override]";
    CordixCache& cache = parse.cache;
    if (!cache.SetFilePosition(section))
        return;
    while (const char* line = cache.GetNextLine()) {
        CordixNumbers numbers(line, cache);
        int ball = ReadBall(numbers, cache, section, line);
        bool base = ball < itsNumGloobs;
        BallAdded* added = base ? nullptr : &AddedRecord(ball, cache);
        int color = base ? itsLook.ballColor[ball] : added->color;
        // -2 marks a column that the line left out, because -1 is a real value here that replaces
        // the old one. A texture number that names an empty slot becomes -1 and so takes the
        // sphere's texture away.
        int group = -2;
        int texture = -2;
        numbers.Columns(color, group, texture);
        color = RemapColor(color);
        if (texture >= -1)
            CleanTextureIndex(texture);
        if (base) {
            itsLook.ballColor[ball] = color;
            if (group >= -1)
                itsLook.colorGroup[ball] = group;
            if (texture >= -1)
                itsTextureInfo[ball].textureIndex = texture;
        } else {
            added->color = color;
            if (group >= -1)
                added->group = group;
            if (texture >= -1)
                added->texture = texture;
        }
    }
}

// Serves several override sections: a base sphere's number goes into the given table, an added
// sphere's into the member that field picks from its record. A line with nothing after the sphere
// number leaves the old value.
void Cordix::DoGenOverride(const char* section, CordixCache& cache, int (&table)[kMaxBalls],
                           const BallAddRef& field) {
    if (!cache.SetFilePosition(section))
        return;
    while (const char* line = cache.GetNextLine()) {
        CordixNumbers numbers(line, cache);
        int ball = ReadBall(numbers, cache, section, line);
        int& target = ball < itsNumGloobs ? table[ball] : field.Field(AddedRecord(ball, cache));
        numbers.Next(target);
    }
}

void Cordix::ReadAddBallOverrides(Parse& parse) {
    const char* section = "[Add Ball Override]";
    CordixCache& cache = parse.cache;
    if (!cache.SetFilePosition(section))
        return;
    while (const char* line = cache.GetNextLine()) {
        CordixNumbers numbers(line, cache);
        // AddedRecord raises on a base sphere, so this section can move added spheres alone. The
        // sphere they hang on does not change, which keeps realBase valid.
        BallAdded& added = AddedRecord(ReadBall(numbers, cache, section, line), cache);
        numbers.Columns(added.x, added.y, added.z);
    }
}

void Cordix::ReadWhiskers(Parse& parse) {
    const char* section = "[Whiskers]";
    CordixCache& cache = parse.cache;
    if (!cache.SetFilePosition(section)) {
        // The whiskers of the master take the colours their end spheres have now.
        for (Whisker& whisker : itsLook.whiskers) {
            if (whisker.start == whisker.end)
                break;
            // Runs after the colour overrides, so inherited whiskers follow a recoloured sphere. A
            // record with equal ends marks the end of the list.
            whisker.color = itsLook.ballColor[whisker.end];
        }
        return;
    }
    std::fill(std::begin(itsLook.whiskers), std::end(itsLook.whiskers), Whisker());
    std::fill(std::begin(itsLook.ballWhiskers), std::end(itsLook.ballWhiskers),
              BallIndexList<kMaxWhiskersPerBall>());
    int index = 0;
    while (const char* line = cache.GetNextLine()) {
        if (index == kMaxWhiskers)
            cache.RaiseCorrupt("%s: more than %d whiskers", section, kMaxWhiskers);
        CordixNumbers numbers(line, cache);
        Whisker whisker;
        whisker.start = ReadBall(numbers, cache, section, line);
        if (!numbers.Next(whisker.end))
            cache.RaiseCorrupt("%s: a whisker needs two spheres: '%s'", section, line);
        CheckBall(cache, section, whisker.end);
        whisker.color = itsLook.ballColor[whisker.end];
        // A whisker is entered under its start sphere alone, unlike the lines of [Cordix], which
        // are entered under both ends.
        AddToList(itsLook.ballWhiskers[whisker.start], index, cache, section, whisker.start);
        itsLook.whiskers[index++] = whisker;
    }
}

void Cordix::ReadPaintGloobs(Parse& parse) {
    const char* section = "[Paint Gloobs]";
    CordixCache& cache = parse.cache;
    if (!cache.SetFilePosition(section))
        return;
    int counts[kMaxBalls] = {};
    while (const char* line = cache.GetNextLine()) {
        CordixNumbers numbers(line, cache);
        int ball = ReadBall(numbers, cache, section, line);
        std::vector<PaintSpot>& spots = itsTextureInfo[ball].spots;
        int count = ++counts[ball];
        // Spots of a master are overwritten in place, and new room is made ten at a time: the
        // first spot on a bare sphere makes 10 places, the eleventh makes 20. The surplus is cut
        // off after the last line.
        if (static_cast<int>(spots.size()) < count)
            spots.resize(static_cast<size_t>(count) + 9);
        PaintSpot& spot = spots[static_cast<size_t>(count - 1)];
        // The place may still hold a master's spot, so the optional columns are set back to their
        // defaults before the line is read, and the cached geometry is dropped with them.
        spot.colorGroup = -1;
        spot.textureIndex = -1;
        spot.frontOnly = 1;
        spot.color = 244;
        spot.outlineColor = 244;
        spot.fuzz = 0;
        spot.outline = -1;
        spot.ForgetGeometry();
        numbers.Columns(spot.diameterPercent, spot.direction[0], spot.direction[1],
                        spot.direction[2], spot.color, spot.outlineColor, spot.fuzz, spot.outline,
                        spot.colorGroup, spot.textureIndex, spot.frontOnly);
        spot.color = RemapColor(spot.color);
        spot.outlineColor = RemapColor(spot.outlineColor);
        spot.drawColor = spot.color;
        double length = std::sqrt(static_cast<double>(spot.direction[0]) * spot.direction[0] +
                                  static_cast<double>(spot.direction[1]) * spot.direction[1] +
                                  static_cast<double>(spot.direction[2]) * spot.direction[2]);
        // Written as a negated test so that a length that is not a number fails too. The direction
        // is then scaled to length 1, as (0, 3, 4) becomes (0, 0.6, 0.8), because ComputeGeometry
        // multiplies it by half the diameter to reach the sphere's surface.
        if (!(length > 0) || !std::isfinite(length))
            cache.RaiseCorrupt("%s: a spot on sphere %d has no direction", section, ball);
        for (float& component : spot.direction)
            component = static_cast<float>(component / length);
    }
    for (int ball = 0; ball < kMaxBalls; ++ball) {
        std::vector<PaintSpot>& spots = itsTextureInfo[ball].spots;
        // Cuts the lists down to what this section filled. A sphere it did not name has a count of
        // 0 and loses the spots its master gave it.
        spots.resize(static_cast<size_t>(counts[ball]));
        spots.shrink_to_fit();
    }
}

void Cordix::ReadTail(Parse& parse) {
    if (!parse.cache.SetFilePosition("[Tail Info]"))
        return;
    // The parser gets the address of the tail pointer, so it works on the model's own tail. A text
    // without the section does not get here and keeps the tail it inherited.
    XTailCordixParse tail(&itsTail, parse.cache);
    while (const char* line = parse.cache.GetNextLine()) {
        myistrstream stream(line);
        tail.ParseLine(stream);
    }
}

// One projection with either end on an added sphere is enough to set the flag. While the number of
// base spheres is unknown the two kinds cannot be told apart, and the flag stays false.
void Cordix::SetAddBallsInvolvedInProjections() {
    itsGrowth.projectsInvolveAdded = false;
    if (itsNumGloobs < 0)
        return;
    for (int i = 0; i < itsGrowth.projectCount; ++i) {
        const BallProject& project = itsGrowth.projects[i];
        if (project.from >= itsNumGloobs || project.to >= itsNumGloobs)
            itsGrowth.projectsInvolveAdded = true;
    }
}

void Cordix::FinishParse() {
    // Keeps the colours as parsed beside the working ones, so later changes to ballColor can be
    // told from what the text said.
    std::copy(std::begin(itsLook.ballColor), std::end(itsLook.ballColor), itsLook.parsedBallColor);
    itsLook.parsedEyelidColor = itsLook.eyelidColor;
    const int* keys = itsLook.keyBalls;
    // The tongue needs both of its key spheres, and the two flags after it build on that result,
    // so it has to be worked out first.
    itsLook.tongueFlag = keys[4] >= 0 && keys[5] >= 0;
    itsLook.tongueAndKey6Flag = keys[6] >= 0 && itsLook.tongueFlag;
    itsLook.tongueAndRootFlag = keys[3] >= 0 && itsLook.tongueFlag;
    // Projections onto added spheres are applied by the sphere model, not the frame data.
    SetAddBallsInvolvedInProjections();
}
