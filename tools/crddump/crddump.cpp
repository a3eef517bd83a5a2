// Prints a creature's model text as the program resolves it: the master text it names
// parsed first, the alternatives the seed chooses, the breed's sections and overrides
// applied. With --growth it prints the blend of the adult text and its "[Little one]" text
// that a pet of that growth percentage wears.
//
//   crddump [--root FOLDER] [--module FILE] [--seed N] [--spheres N] [--growth PERCENT] PATH
//
// PATH is a program path ("\KboFiles\Dog\Dog.crd"), found as a resource of the module
// given with --module (a breed module's pack, read without running the module) or as a file
// under the program root (the build's root when --root is not given). --spheres
// stands in for frame data with that many base spheres; without it the text's own
// "[Num Gloobs]" counts.

#include "creature/Cordix.h"
#include "creature/XGloobsDataBase.h"
#include "creature/XTailCordix.h"
#include "engine/XApex.h"
#include "engine/XDownload.h"
#include "platform/ElfSection.h"
#include "platform/ModuleLoader.h"
#include "platform/Roots.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

using namespace CordixLimits;

namespace {

// Frame data that says only how many base spheres it has.
class SphereCount : public XGloobsDataBase {
public:
    // The count goes straight into the inherited itsNumGloobs, so an object of this class answers
    // how many base spheres there are and adds nothing else of its own. main passes it to
    // LoadCordixFile wherever frame data is expected.
    explicit SphereCount(int count) { itsNumGloobs = count; }
};

const char* YesNo(bool value) {
    return value ? "yes" : "no";
}

// Tests the first character, so text must point to a string, never be null; an empty string is
// what prints as "(none)".
const char* OrNone(const char* text) {
    return text[0] ? text : "(none)";
}

// A float to four places; a value that rounds to zero prints as 0.0000 whatever its sign.
std::string Fixed(float value) {
    // The sign is dealt with after rounding, on the text: -0.00003 formats as "-0.0000" and is
    // returned as "0.0000", while -0.00006 formats as "-0.0001" and keeps its sign. Testing the
    // float against zero would miss the first case.
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", static_cast<double>(value));
    return std::strcmp(text, "-0.0000") == 0 ? "0.0000" : text;
}

// Prints two tables, single numbers and then pairs, by walking arrays of name and value. To show
// another setting, add a row to the matching table; the loops take their length from the arrays.
// The rows mix the model's look with the extensions kept in its growth data.
void PrintValues(const Cordix& model) {
    const CordixLook& look = model.Look();
    const CordixValues& v = look.values;
    const CordixExtensions& e = model.Growth().extensions;
    std::printf("values:\n");
    const struct {
        const char* name;
        int value;
    } values[] = {
        {"skeleton type", v.skeletonType},
        {"species", v.species},
        {"draw lines before spheres", v.drawCordixBeforeGloobs},
        {"circle render mode", v.circleRenderMode},
        {"line render mode", v.lineRenderMode},
        {"vocal type", v.vocalType},
        {"swat type", v.swatType},
        {"sing type", v.singType},
        {"extra sounds", v.extraSounds},
        {"learning rate", v.learningRate},
        {"tricks", v.numTricks},
        {"favourite toy", v.favoriteToy},
        {"clumsiness", v.clumsiness},
        {"jump to ceiling", v.jumpToCeiling},
        {"ball scale min", v.minBallScale},
        {"ball scale max", v.maxBallScale},
        {"master scale min", v.minMasterScale},
        {"master scale max", v.maxMasterScale},
        {"glue sphere", v.defaultGlueBall},
        {"z shade slope", v.zShadeSlope},
        {"body extension", e.bodyExtension},
        {"face extension", e.faceExtension},
        {"ear extension", e.earExtension},
    };
    for (const auto& value : values)
        std::printf("  %-26s %d\n", value.name, value.value);
    // Each row holds a pointer to the first of two ints inside the model, not a copy, so a row may
    // only name an array of at least two elements, and the model must stay alive while the table
    // is printed.
    const struct {
        const char* name;
        const int* pair;
    } pairs[] = {
        {"align to food offset", look.alignToFoodOffset},
        {"locomote types", look.locomoteTypes},
        {"tongue spheres", look.tongueBalls},
        {"leg extension", e.legExtension},
        {"head enlargement", e.headEnlargement},
        {"feet enlargement", e.feetEnlargement},
        {"default scales", e.defaultScales},
        {"head rotation limits", look.headRotationLimits},
        {"head tilt limits", look.headTiltLimits},
    };
    for (const auto& pair : pairs)
        std::printf("  %-26s %d %d\n", pair.name, pair.pair[0], pair.pair[1]);
}

// The values come from three places: the pose from GetHeadShot, the eye, iris and eyelid numbers
// from the look, and the three tongue flags, which print as yes or no at the end. The eyelid
// colour appears twice, as held now and as parsed, so that a difference between the two shows.
void PrintHeadShotEyesAndKeys(const Cordix& model) {
    const CordixLook& look = model.Look();
    const BallState& pose = model.GetHeadShot();
    std::printf("head shot: frame %d rotation %d roll %d tilt %d head %d %d %d eyelids %d %d "
                "tilts %d %d eye target %d %d mode %d\n",
                pose.frame, pose.rotation, pose.roll, pose.tilt, pose.headTrack.headRotation,
                pose.headTrack.headTilt, pose.headTrack.headCock, pose.rightEyelidHeight,
                pose.leftEyelidHeight, pose.rightEyelidTilt, pose.leftEyelidTilt, pose.eyeTargetX,
                pose.eyeTargetY, pose.eyeTargetMode);
    std::printf("eyes: right %d left %d, irises: right %d left %d\n", look.eyes[0], look.eyes[1],
                look.irises[0], look.irises[1]);
    std::printf("eyelid: colour %d (parsed %d) group %d\n", look.eyelidColor,
                look.parsedEyelidColor, look.eyelidColorGroup);
    std::printf("key spheres:");
    for (int key : look.keyBalls)
        std::printf(" %d", key);
    std::printf("\n  tongue %s, tongue and key 6 %s, tongue and root %s\n", YesNo(look.tongueFlag),
                YesNo(look.tongueAndKey6Flag), YesNo(look.tongueAndRootFlag));
}

void PrintTextures(const Cordix& model) {
    std::printf("textures:\n");
    for (int i = 0; i < kMaxTextures; ++i) {
        const TextureLookup& slot = model.GetTexture(i);
        // Empty slots are skipped but the slot number is still printed, so a gap in the numbers
        // means an empty slot. The test must come first, because the name and bounds are read
        // through the texture pointer.
        if (slot.texture)
            std::printf("  %2d %s %dx%d single colour %d\n", i, slot.texture->GetName(),
                        slot.texture->GetBounds().Width(), slot.texture->GetBounds().Height(),
                        slot.singleColor);
    }
}

// Gives the number of spheres worth a row: the base spheres plus the added ones, held to kMaxBalls
// because the per-sphere arrays are walked up to it. With 67 base spheres and 5 added it gives 72.
// A negative base count means the number isn't known, and then the full kMaxBalls rows are shown.
int ShownSpheres(const Cordix& model) {
    int n = model.GetNumGloobs();
    return n >= 0 ? std::min(n + model.Growth().addCount, kMaxBalls) : kMaxBalls;
}

void PrintSpheres(const Cordix& model) {
    const CordixLook& look = model.Look();
    const CordixGrowth& growth = model.Growth();
    std::printf("spheres (colour parsed outline type group fuzz size texture rotate thin fat "
                "flags):\n");
    for (int ball = 0; ball < ShownSpheres(model); ++ball) {
        // One row is gathered from three sources under the same sphere number: colours and
        // outlines from the look, fuzz and size changes from the growth data, texture and rotation
        // from the texture info. The order of the arguments must follow the heading above; the two
        // flags are added as words, and a sphere with neither ends after its fat delta.
        const TextureInfo& info = model.GetTextureInfo(ball);
        std::printf("  %3d %3d %3d %3d %d %2d %2d %3d %2d %d %3d %3d%s%s\n", ball,
                    look.ballColor[ball], look.parsedBallColor[ball], look.outlineColor[ball],
                    look.outlineType[ball], look.colorGroup[ball], growth.fuzz[ball],
                    growth.sizeDifference[ball], info.textureIndex, info.rotate,
                    growth.thinDeltas[ball], growth.fatDeltas[ball],
                    look.omitted[ball] ? " omitted" : "", look.doNotLayer[ball] ? " no-layer" : "");
    }
}

void PrintAdded(const Cordix& model) {
    const CordixGrowth& growth = model.Growth();
    std::printf("added spheres: %d in %d add groups, size from another sphere %s\n",
                growth.addCount, growth.addGroupCount, YesNo(growth.sizeFromFlag));
    std::printf("  (base x y z colour outline fuzz group outline-type size area add-group texture "
                "size-from real-base)\n");
    for (int i = 0; i < growth.addCount; ++i) {
        // The fifteen numbers after the "+i" label follow the heading in order. Two are easily
        // swapped: "outline" in the heading is outlineColor, while "outline-type" is the field
        // called outline.
        const BallAdded& a = growth.added[i];
        std::printf("  +%d: %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d\n", i, a.base, a.x, a.y,
                    a.z, a.color, a.outlineColor, a.fuzz, a.group, a.outline, a.ballSize,
                    a.bodyArea, a.addGroup, a.texture, a.sizeFrom, a.realBase);
    }
}

// Both lists are printed in stored order, up to their own counts in the growth data. The flag in
// the second heading is a stored value, not worked out here from the projections listed below it.
void PrintMovesAndProjections(const Cordix& model) {
    const CordixGrowth& growth = model.Growth();
    std::printf("moves (sphere dx dy dz reference):\n");
    for (int i = 0; i < growth.moveCount; ++i) {
        const BallMove& m = growth.moves[i];
        std::printf("  %d %d %d %d %d\n", m.ball, m.dx, m.dy, m.dz, m.reference);
    }
    std::printf("projections (from to percent), added spheres involved %s:\n",
                YesNo(growth.projectsInvolveAdded));
    for (int i = 0; i < growth.projectCount; ++i) {
        const BallProject& p = growth.projects[i];
        std::printf("  %d %d %d\n", p.from, p.to, p.percent);
    }
}

void PrintLinesAndWhiskers(const Cordix& model) {
    const CordixLook& look = model.Look();
    std::printf("lines (start end fuzz thickness colour left right spare):\n");
    for (int i = 0; i < look.lineCount; ++i) {
        const CordixLine& l = look.lines[i];
        std::printf("  %d: %d %d %d %d-%d %d %d %d %d\n", i, l.start, l.end, l.fuzz,
                    l.startThickness, l.endThickness, l.color, l.leftColor, l.rightColor, l.spare);
    }
    // Prints the per-sphere lists the model keeps beside the lines themselves. Spheres with an
    // empty list are left out; sphere 12 holding the items 3 and 7 prints as "12[3 7]". The inner
    // loop puts a space before each item but the first.
    std::printf("lines by sphere:");
    for (int ball = 0; ball < kMaxBalls; ++ball) {
        const auto& list = look.ballLines[ball];
        if (list.count == 0)
            continue;
        std::printf(" %d[", ball);
        for (int i = 0; i < list.count; ++i)
            std::printf(i ? " %d" : "%d", list.items[i]);
        std::printf("]");
    }
    std::printf("\nwhiskers (start end colour):\n");
    for (int i = 0; i < kMaxWhiskers; ++i) {
        const Whisker& w = look.whiskers[i];
        // The whisker array carries no count here: the first entry whose start and end are equal
        // ends the list, which an entry of zeros does as well. Entries after such a one are not
        // printed, even if they are filled in.
        if (w.start == w.end)
            break;
        std::printf("  %d: %d %d %d\n", i, w.start, w.end, w.color);
    }
}

void PrintSpots(const Cordix& model) {
    std::printf("spots (diameter%% direction colour outline fuzz outline-type group texture "
                "front-only):\n");
    // Goes through the full kMaxBalls range, not the count from ShownSpheres, and prints a row for
    // each spot. A sphere with three spots therefore appears three times under the same number,
    // and one without spots doesn't appear.
    for (int ball = 0; ball < kMaxBalls; ++ball)
        for (const PaintSpot& s : model.GetTextureInfo(ball).spots)
            std::printf("  %d: %d %s %s %s %d %d %d %d %d %d %d\n", ball, s.diameterPercent,
                        Fixed(s.direction[0]).c_str(), Fixed(s.direction[1]).c_str(),
                        Fixed(s.direction[2]).c_str(), s.color, s.outlineColor, s.fuzz, s.outline,
                        s.colorGroup, s.textureIndex, s.frontOnly);
}

void PrintBodyParts(const Cordix& model) {
    // The names are matched to the parts by position, so their order must follow the part numbers.
    // If kNumBodyParts grows, a name has to be added here: the array would otherwise end in null
    // pointers, which printf must not be given for %s. If it shrinks, the surplus names stop the
    // build.
    static const char* const kNames[kNumBodyParts] = {
        "right arm", "left arm",   "right leg", "left leg", "right hand",
        "left hand", "right foot", "left foot", "head",     "list 9"};
    const CordixLook& look = model.Look();
    std::printf("body parts:\n");
    for (int part = 0; part < kNumBodyParts; ++part) {
        // The number in brackets is the stored count, while the spheres after it are found by
        // testing each sphere's entry for the part. The two are read separately, so the row also
        // shows whether they agree.
        std::printf("  %-10s (%d):", kNames[part], look.bodyPartCounts[part]);
        for (int ball = 0; ball < kMaxBalls; ++ball)
            if (look.bodyParts[part][ball])
                std::printf(" %d", ball);
        std::printf("\n");
    }
}

void PrintFactors(const Cordix& model) {
    // A default-constructed factor serves as the yardstick. Its five values are printed once in
    // the heading, and the loop lists just the factors that differ from it in at least one field.
    // An empty list thus means that the factors all have the default values. A new field in
    // BrainFactor needs adding to the heading, the comparison and the row.
    BrainFactor standard;
    std::printf("factors (centre default rate movement weight; the rest %d %d %d %d %d):\n",
                standard.center, standard.defaultValue, standard.rate, standard.movementType,
                standard.weight);
    for (int i = 0; i < kMaxFactors; ++i) {
        const BrainFactor& f = model.Growth().factors[i];
        if (f.center != standard.center || f.defaultValue != standard.defaultValue ||
            f.rate != standard.rate || f.movementType != standard.movementType ||
            f.weight != standard.weight)
            std::printf("  %2d: %d %d %d %d %d\n", i, f.center, f.defaultValue, f.rate,
                        f.movementType, f.weight);
    }
}

void PrintTail(const Cordix& model) {
    // A model may have no tail, and then the pointer is null; everything below reads through it,
    // so that case has to leave first.
    const XTailCordix* tail = model.GetTail();
    if (!tail) {
        std::printf("tail: none\n");
        return;
    }
    // The last tail sphere is derived from the first one and the node count: first sphere 60 with
    // 5 nodes prints "spheres 60 to 64".
    std::printf("tail: %d steps (dt %.6g), spring %.6g, damping %.6g, root %d, spheres %d to %d, "
                "adjust lengths %d\n",
                tail->GetStepsPerFrame(), tail->GetTimeStep(), tail->GetSpringConstant(),
                tail->GetDampingConstant(), tail->GetRootBall(), tail->GetFirstTailBall(),
                tail->GetFirstTailBall() + tail->GetNodeCount() - 1, tail->GetLengthsToAdjust());
    for (const TailNeutral& neutral : tail->GetNeutrals()) {
        std::printf("  neutral %d%s, %d nodes:\n", neutral.number,
                    neutral.restoreFlag ? " (restore)" : "", neutral.nodeCount);
        // The rows run over the tail's node count. The neutral's own nodeCount appears in the
        // heading above and does not limit the loop.
        for (int i = 0; i < tail->GetNodeCount(); ++i) {
            const TailNodeInfo& node = neutral.nodes[i];
            std::printf("    %d: vector %s %s %s length %s velprop %s spring %.6g damping "
                        "%.6g limit %s threshold %s\n",
                        i, Fixed(node.neutral.x).c_str(), Fixed(node.neutral.y).c_str(),
                        Fixed(node.neutral.z).c_str(), Fixed(node.length).c_str(),
                        Fixed(node.velocityProportion).c_str(), node.springConstant,
                        node.dampingConstant, Fixed(node.limit.angle()).c_str(),
                        Fixed(node.limit.threshold).c_str());
        }
    }
    // Wags are numbered by their place in the list, from 0, whereas a neutral prints the number
    // stored in it.
    int number = 0;
    for (const WagInfo& wag : tail->GetWags()) {
        std::printf("  wag %d:\n", number++);
        for (int i = 0; i < tail->GetNodeCount(); ++i)
            std::printf("    %d: rate %.6g vector %s %s %s\n", i, wag[i].rate,
                        Fixed(wag[i].wag.x).c_str(), Fixed(wag[i].wag.y).c_str(),
                        Fixed(wag[i].wag.z).c_str());
    }
}

// Reads the model without changing it, so it serves a loaded text and a blend alike. The sections
// come out in a fixed order with nothing in them that varies from run to run, which lets two dumps
// be compared line by line.
void Print(const Cordix& model) {
    const CordixLook& look = model.Look();
    std::printf("model text %s, seed %u, alternatives %s\n", model.GetFileName(),
                model.GetRandSeed(), YesNo(model.HasAlternatives()));
    std::printf("breed name: %s\n", OrNone(look.breedName));
    std::printf("little one: %s\n", OrNone(look.littleOnePath));
    std::printf("additional frames: %s\n", OrNone(look.additionalFramesPath));
    std::printf("sounds: %s\n", OrNone(model.Growth().soundsPath));
    // The raw count is printed here, so a model that doesn't know its count shows a negative
    // number, the case in which ShownSpheres falls back to kMaxBalls.
    std::printf("base spheres: %d\n", model.GetNumGloobs());
    PrintValues(model);
    PrintHeadShotEyesAndKeys(model);
    PrintTextures(model);
    PrintSpheres(model);
    PrintAdded(model);
    PrintMovesAndProjections(model);
    PrintLinesAndWhiskers(model);
    PrintSpots(model);
    PrintBodyParts(model);
    PrintFactors(model);
    PrintTail(model);
}

int Usage() {
    std::fprintf(stderr, "usage: crddump [--root FOLDER] [--module FILE] [--seed N] "
                         "[--spheres N] [--growth PERCENT] PATH\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::optional<std::filesystem::path> root;
    std::optional<std::filesystem::path> moduleFile;
    const char* path = nullptr;
    unsigned seed = 1;
    // Minus one marks an option that wasn't given. Zero is a real value for both: "--spheres 0"
    // makes frame data with no spheres, and "--growth 0" asks for a blend.
    int spheres = -1;
    int growth = -1;
    for (int i = 1; i < argc; ++i) {
        // An option that needs a value but stands last matches none of the branches with hasValue,
        // and as it starts with '-' it isn't taken for the path either, so it ends in the usage
        // text. A second path ends there too.
        bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--root") == 0 && hasValue)
            root = argv[++i];
        else if (std::strcmp(argv[i], "--module") == 0 && hasValue)
            moduleFile = argv[++i];
        else if (std::strcmp(argv[i], "--seed") == 0 && hasValue)
            seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else if (std::strcmp(argv[i], "--spheres") == 0 && hasValue)
            spheres = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--growth") == 0 && hasValue)
            growth = std::atoi(argv[++i]);
        else if (argv[i][0] != '-' && !path)
            path = argv[i];
        else
            return Usage();
    }
    // Only the upper limits are checked. Negative numbers pass and count as "not given" further
    // down.
    if (!path || spheres > kMaxBaseBalls || growth > 100)
        return Usage();

    platform::Roots roots =
        platform::FindRoots(root ? root : std::filesystem::path(KIBO_BUILD_ROOT));
    // The settings folder is replaced before the roots are put in force, so settings looked up
    // under it come from a temporary folder and not from the user's own.
    roots.config = std::filesystem::temp_directory_path() / "kibo-crddump-settings";
    platform::SetRoots(roots);

    std::optional<SphereCount> frames;
    if (spheres >= 0)
        frames.emplace(spheres);
    XGloobsDataBase* gloobs = frames ? &*frames : nullptr;
    // A module's pack is searched before the program root, as a pet of its breed searches it.
    std::vector<unsigned char> packBytes;
    std::unique_ptr<XLibraryList> modules;
    if (moduleFile) {
        std::string error;
        // Both steps report into the same error string: if the section can't be read, the pack
        // stays null without being opened, and the one test below covers either failure.
        auto bytes = platform::ReadElfSection(*moduleFile, platform::kModulePackSection, &error);
        auto pack = bytes ? platform::ResourcePack::OpenMemory(*bytes, moduleFile->string(), &error)
                          : nullptr;
        if (!pack) {
            std::fprintf(stderr, "crddump: %s: %s\n", moduleFile->string().c_str(), error.c_str());
            return 1;
        }
        // The pack was opened on the bytes' buffer. Moving the vector hands that buffer on at the
        // same address, and packBytes is declared before modules, so it is destroyed after the
        // list. Copying it, or leaving the bytes in this block, would let the buffer go while the
        // pack may still read it.
        packBytes = std::move(*bytes);
        modules = std::make_unique<XLibraryList>(
            platform::LoadedModule::FromPack(std::move(pack), *moduleFile).release(), nullptr);
    }
    // Clears up on each way out of the code below, whether by return or by error. It is declared
    // last of these locals, so its destructor runs first: the list goes, then FreeDLLs is called,
    // and packBytes is still alive during both. The models live inside the try block and are gone
    // by then.
    struct FreeModules {
        std::unique_ptr<XLibraryList>& list;
        ~FreeModules() {
            list.reset();
            XDownload::FreeDLLs();
        }
    } freeModules{modules};
    try {
        Cordix adult(modules.get());
        adult.LoadCordixFile(path, gloobs, seed);
        if (growth < 0) {
            Print(adult);
            return 0;
        }
        // The young text lies in the adult text's folder and is read with its seed.
        std::string young = path;
        young.erase(young.find_last_of('\\') + 1);
        young += adult.Look().littleOnePath;
        Cordix puppy(modules.get());
        // An adult text that names no young one leaves puppy as constructed, and the blend is made
        // with that; the line printed below then says "(no little one)". Without the test the
        // folder itself would be loaded as a text.
        if (adult.Look().littleOnePath[0])
            puppy.LoadCordixFile(young.c_str(), gloobs, seed);
        // The blend gets its contents from the two models and loads no text, so it is given no
        // module list.
        Cordix blend(nullptr);
        // The percentage is turned round for the call: growth 30 passes 70, growth 0 passes 100.
        // The check on the arguments and the branch for negative growth keep the result between 0
        // and 100.
        blend.Average(adult, puppy, 100 - growth);
        std::printf("growth %d%%: the blend of %s and %s\n", growth, path,
                    adult.Look().littleOnePath[0] ? young.c_str() : "(no little one)");
        Print(blend);
        return 0;
    } catch (ErrorType error) {
        std::fprintf(stderr, "crddump: error %d: %s\n", static_cast<int>(error),
                     XApex::theirErrorParamString1);
        return 1;
    }
}
