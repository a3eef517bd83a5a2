// Looks into adopted-pet files and makes them:
//   petfile dump FILE...                 both records field by field and the thumbnail's header
//   petfile check FILE...                OK, or the numbered error and its reason, per file
//   petfile make [--id N] [--folder DIR] MODULE NAME
//                                        a new pet of the breed module MODULE (a program path
//                                        such as "\Resource\Barko\Sheepdog.dog") named NAME,
//                                        with a blank thumbnail, written into DIR (the user
//                                        root's "Adopted Kibo" unless given)
// The program root is found as the program finds it (--root, KIBO_ROOT), else the build's.

#include "engine/AdoptedPetFile.h"
#include "engine/AdoptedPetPath.h"
#include "engine/CShlGlobals.h"
#include "engine/KiboInfo.h"
#include "engine/LittleEndian.h"
#include "engine/XApex.h"
#include "engine/XDownload.h"
#include "engine/XDrawPort.h"
#include "engine/XMemory.h"
#include "engine/XPath.h"
#include "platform/Roots.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads and writes adopted-pet files through the engine's own parser and composer, so the tool and
// the program agree on what is valid. Before any command, main finds the roots, publishes the
// shared shell and builds the palette, in that order, since each step leans on the one before.
// Dump and Check then go through their files one by one, while Make takes a breed entry from a
// module, pairs it with a fresh record and writes both. The exit code is 0 for success, 1 for a
// refused file or failed step, and 2 for wrong usage.
int Usage() {
    std::fprintf(stderr, "usage: petfile dump FILE...\n"
                         "       petfile check FILE...\n"
                         "       petfile make [--id N] [--folder DIR] MODULE NAME\n"
                         "       (each may start with --root PROGRAM_ROOT)\n");
    return 2;
}

// A file that can't be opened gives an empty vector instead of an error, and the parse in Dump is
// left to judge it. Binary mode keeps the bytes as stored.
std::vector<unsigned char> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Ints(const char* name, const int32_t* values, int count) {
    std::printf("  %s:", name);
    for (int i = 0; i < count; ++i)
        std::printf(" %d", values[i]);
    std::printf("\n");
}

// The texts are printed with %s, so they must be terminated within their fields. Dump calls this
// after a successful parse.
void DumpLoadInfo(const LoadInfo& info) {
    std::printf("LoadInfo\n");
    std::printf("  unique id: %d\n  name: \"%s\"\n  kind name: \"%s\"\n  module path: \"%s\"\n",
                info.uniqueID, info.displayName, info.kindName, info.modulePath);
    std::printf("  index: %d\n  reserved: %d\n  load type: %d\n  flags: 0x%08x\n  marker: %d\n",
                info.index, info.reserved, info.loadType, info.flags, info.marker);
    // The sums are shown as the record holds them; nothing is recomputed here.
    std::printf("  entry sum: 0x%04x\n  record sum: 0x%04x\n", info.loadInfoCheckSum,
                info.kiboInfoCheckSum);
}

void DumpKiboInfo(const KiboInfo& r) {
    std::printf("KiboInfo\n");
    const std::pair<const char*, int32_t> leading[] = {
        {"fresh flag", r.freshFlag},
        {"train confusion level", r.trainConfusionLevel},
        {"NeglectIncrementFromNoAttention", r.NeglectIncrementFromNoAttention},
        {"NeglectIncrementFromNotBeingFed", r.NeglectIncrementFromNotBeingFed},
        {"NeglectIncrementFromDiscipline", r.NeglectIncrementFromDiscipline},
        {"NeglectDecrementFromAttention", r.NeglectDecrementFromAttention},
        {"ShowNeglectThreshold", r.ShowNeglectThreshold},
        {"MaxNeglectLevelFromNoAttention", r.MaxNeglectLevelFromNoAttention},
        {"MaxNeglectLevelFromNotBeingFed", r.MaxNeglectLevelFromNotBeingFed},
        {"RunawayThreshold", r.RunawayThreshold},
        {"ran away", r.ranAway}};
    for (const auto& [name, value] : leading)
        std::printf("  %s: %d\n", name, value);
    // These are 64 bits wide and so have a table of their own. The cast makes them match %lld
    // where int64_t is a plain long.
    const std::pair<const char*, int64_t> times[] = {
        {"last attention", r.lastAttention},
        {"attention mark", r.attentionMark},
        {"last fed", r.lastFed},
        {"feeding mark", r.feedingMark},
        {"last repeated discipline", r.lastRepeatedDiscipline},
        {"last attention after neglect", r.lastAttentionAfterNeglect},
        {"time left stage", r.timeLeftStage}};
    for (const auto& [name, value] : times)
        std::printf("  %s: %lld\n", name, static_cast<long long>(value));
    std::printf("  model seed: %u\n", r.modelSeed);
    int free = 0;
    for (int i = 0; i < KiboInfo::kAttitudes; ++i) {
        const AttitudeType& a = r.attitudes[i];
        // An id of -1 marks an empty slot. Empty slots are counted and left out, and the printed
        // index is still the slot's place in the array.
        if (a.uniqueID == -1) {
            ++free;
            continue;
        }
        std::printf("  attitude %d: id %d kind %d like %d relationship %d/%d familiarity %d "
                    "time %lld\n",
                    i, a.uniqueID, a.kind, a.like, a.relationship, a.freshRelationship,
                    a.familiarity, static_cast<long long>(a.time));
    }
    std::printf("  free attitudes: %d\n", free);
    free = 0;
    for (int i = 0; i < KiboInfo::kKnownToys; ++i) {
        // The first adjective doubles as the marker of a free row, the same one Make writes, so
        // the rest of such a row means nothing.
        if (r.knownToys[i][0] == KiboInfo::kKnownToyFree) {
            ++free;
            continue;
        }
        // Room enough: "known toy " is 10 characters, an int at most 11 and the terminator 1,
        // together 22.
        char name[32];
        std::snprintf(name, sizeof name, "known toy %d", i);
        Ints(name, r.knownToys[i], KiboInfo::kAdjectives);
    }
    std::printf("  free known toys: %d\n", free);
    for (int f = 0; f < KiboInfo::kTrickFlavours; ++f)
        for (int g = 0; g < KiboInfo::kGestures; ++g)
            for (int a = 0; a < KiboInfo::kTrickAlternatives; ++a) {
                const TrickMemoryType& t = r.tricks[f][g][a];
                // Both must be zero for a slot to be passed over; a trick with plan 0 but some
                // strength is still printed. Passed slots aren't counted, unlike attitudes and
                // toys.
                if (t.plan == 0 && t.strength == 0)
                    continue;
                std::printf("  trick %d/%d/%d: plan %d argument %d alternative %d target %d "
                            "strength %d\n",
                            f, g, a, t.plan, t.argument, t.alternativeArgument, t.target,
                            t.strength);
            }
    for (int i = 0; i < KiboInfo::kBehaviors; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "behaviour %d", i);
        Ints(name, r.behaviors[i], KiboInfo::kBehaviorFields);
    }
    Ints("drives", r.drives, KiboInfo::kDrives);
    const std::pair<const char*, int32_t> preferences[] = {
        {"favourite colour", r.favoriteColor},
        {"favourite material", r.favoriteMaterial},
        {"quirk", r.quirk},
        {"catnip reaction", r.catnipReaction},
        {"food finickiness", r.foodFinickiness},
        {"food finickiness threshold", r.foodFinickinessThreshold}};
    for (const auto& [name, value] : preferences)
        std::printf("  %s: %d\n", name, value);
    Ints("traits", r.traits, KiboInfo::kTraits);
    std::printf("  identity stamp: 0x%08x\n", r.identityStamp);
    const PetSavedColorInfo& c = r.colors;
    std::printf("  colours saved: %d\n  colours imported: %d\n  eyelid colour: %d\n", c.valid,
                c.imported, c.eyelidColor);
    Ints("sphere changed", c.changed, PetSavedColorInfo::kSpheres);
    Ints("colour groups", c.groupIndex, PetSavedColorInfo::kColorGroups);
    Ints("sphere colours", c.ballColor, PetSavedColorInfo::kSpheres);
}

// The bytes must reach at least to kThumbnailAt, as the count is read and the span cut before any
// length is tested. Dump keeps to this by coming here after the parse has accepted the file.
void DumpThumbnailHeader(std::span<const unsigned char> bytes) {
    using namespace LittleEndian;
    std::printf("thumbnail\n  count: %d\n", Get32(bytes, PetFile::kCountAt));
    const auto picture = std::span(bytes).subspan(PetFile::kThumbnailAt);
    // With too little left for a header, the count alone is shown, since the reads below go up to
    // offset 35.
    if (picture.size() < PetFile::kThumbnailHeaderSize)
        return;
    // The offsets are those of a Windows BITMAPINFOHEADER. The two resolution fields at 24 and 28
    // are passed over, hence the jump from 20 to 32. Planes and bits are made unsigned so that a
    // stored 0xFFFF shows as 65535 and not -1.
    std::printf("  header size: %u\n  width: %d\n  height: %d\n  planes: %d\n  bits: %d\n"
                "  compression: %u\n  image size: %u\n  colours: %u\n",
                GetU32(picture, 0), Get32(picture, 4), Get32(picture, 8),
                static_cast<uint16_t>(Get16(picture, 12)),
                static_cast<uint16_t>(Get16(picture, 14)), GetU32(picture, 16), GetU32(picture, 20),
                GetU32(picture, 32));
}

// A bad file is reported and the rest are still dumped; once status is 1, a later good file
// doesn't set it back.
int Dump(const std::vector<std::string>& files) {
    int status = 0;
    for (const std::string& name : files) {
        // The bytes are kept because the thumbnail's header is read from them after the parse has
        // filled the records.
        const std::vector<unsigned char> bytes = ReadBytes(name);
        // Made anew for each file, so nothing of the last pet shows in the next.
        LoadInfo info{};
        KiboInfo record;
        std::string problem;
        std::printf("%s\n", name.c_str());
        if (ParseAdoptedPet(bytes, info, &record, &problem) != ErrNone) {
            std::printf("  not a good pet file: %s\n", problem.c_str());
            status = 1;
            continue;
        }
        DumpLoadInfo(info);
        DumpKiboInfo(record);
        DumpThumbnailHeader(bytes);
    }
    return status;
}

// Goes on past bad files as Dump does. Errors go to standard output beside the OKs, which gives
// one line per file in the order asked.
int Check(const std::vector<std::string>& files) {
    int status = 0;
    for (const std::string& name : files) {
        LoadInfo info{};
        KiboInfo record;
        std::string problem;
        const ErrorType error = ReadAdoptedPetFile(name, info, &record, nullptr, &problem);
        if (error == ErrNone) {
            std::printf("%s: OK\n", name.c_str());
        } else {
            std::printf("%s: error %d: %s\n", name.c_str(), static_cast<int>(error),
                        problem.c_str());
            status = 1;
        }
    }
    return status;
}

// The lowest id from 3000 up that no pet file of the folder holds.
int16_t FreeID(const fs::path& folder) {
    std::set<int> used;
    std::error_code error;
    // With the error code given, a folder that can't be opened yields no entries instead of
    // throwing, and the answer is then 3000.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        LoadInfo info{};
        KiboInfo record;
        // The name is tested first, so other files in the folder are never opened. A pet file that
        // doesn't read well reserves no id.
        if (PetNameOfFile(entry.path()) &&
            ReadAdoptedPetFile(entry.path(), info, nullptr) == ErrNone)
            used.insert(info.uniqueID);
    }
    int id = 3000;
    // Gaps are filled: with 3000, 3001 and 3003 in use the loop stops at 3002.
    while (used.count(id))
        ++id;
    return static_cast<int16_t>(id);
}

// The name, the module's ending and its breed are settled before the folder is touched, so a
// refusal up to there leaves nothing on disk.
int Make(std::optional<int> id, std::optional<fs::path> folder, const std::string& module,
         const std::string& name) {
    // The name becomes the file's name as well as the pet's, so it has to suit both.
    if (!IsUsablePetFileName(name)) {
        std::fprintf(stderr, "petfile: \"%s\" can't be a pet's name\n", name.c_str());
        return 1;
    }
    // The ending chooses which kind of entry the module is asked for. The comparison minds case,
    // so "Sheepdog.DOG" is refused.
    const bool dog = module.ends_with(".dog");
    if (!dog && !module.ends_with(".cat")) {
        std::fprintf(stderr, "petfile: %s is no breed module (.dog or .cat)\n", module.c_str());
        return 1;
    }
    vlvector<LoadInfo> entries;
    try {
        XDownload::GetLoadInfoFromDLL(entries, dog ? LoadDog : LoadCat, module.c_str());
    } catch (ErrorType error) {
        // The refusal path must empty the queue of module handles too, since it returns before the
        // call below.
        XLibraryList::s_FreeDLLs();
        std::fprintf(stderr, "petfile: %s refused (error %d)\n", module.c_str(), int(error));
        return 1;
    }
    // The entries are copies: the module's handle, queued when its list went, can go now.
    XLibraryList::s_FreeDLLs();
    if (entries.GetSize() == 0) {
        std::fprintf(stderr, "petfile: %s gives no breed\n", module.c_str());
        return 1;
    }
    const fs::path into = folder ? *folder : AdoptedPetFolder();
    // Done before FreeID looks through the folder. Missing parents are made too, and a folder
    // already there is no error.
    fs::create_directories(into);
    // A module may list several breeds; the pet takes the first. It is a copy, so the id and name
    // set next don't reach the entries.
    LoadInfo info = entries[0];
    // An id given by hand isn't compared with those in the folder. It is kept in 16 bits, so 70000
    // would be stored as 4464.
    info.uniqueID = static_cast<int16_t>(id ? *id : FreeID(into));
    BoundedStrCopy(info.displayName, name.c_str(), LoadInfo::kTextSize);

    // A pet adopted but never out yet: its drives were never filled, so it starts afresh,
    // with its breed's personality, the first time it comes out.
    KiboInfo record;
    record.freshFlag = 1;
    record.trainConfusionLevel = 2;
    record.NeglectIncrementFromNoAttention = 10;
    record.NeglectIncrementFromNotBeingFed = 10;
    record.NeglectIncrementFromDiscipline = 1;
    record.NeglectDecrementFromAttention = 10;
    record.ShowNeglectThreshold = 40;
    record.MaxNeglectLevelFromNoAttention = 101;
    record.MaxNeglectLevelFromNotBeingFed = 101;
    record.RunawayThreshold = 90;
    // Marking the first element is enough, as DumpKiboInfo shows by testing just that one.
    for (auto& toy : record.knownToys)
        toy[0] = KiboInfo::kKnownToyFree;
    for (int32_t& drive : record.drives)
        drive = -1;
    record.foodFinickinessThreshold = 101;
    // The | 1 keeps the stamp from ever being zero, even after the cast drops the upper half: a
    // count of 4294967296 would become 0 without it and is 1 with it. A steady clock counts from
    // no fixed date, so the stamp tells nothing about when the pet was made.
    record.identityStamp =
        static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count() | 1);

    const std::vector<unsigned char> bytes = ComposeAdoptedPet(info, record);
    // The writer takes a list of pieces; here the whole file is one. The span only views bytes,
    // which must live until the write is done.
    const std::span<const unsigned char> pieces[] = {bytes};
    const fs::path file = into / (name + std::string(kPetFileExtension));
    std::string problem;
    if (!WriteAdoptedPetFile(file, pieces, &problem)) {
        std::fprintf(stderr, "petfile: %s\n", problem.c_str());
        return 1;
    }
    std::printf("%s: %s the %s, id %d\n", file.c_str(), info.displayName, info.kindName,
                info.uniqueID);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Left empty when --root is absent, which lets FindRoots search in its own way. The option
    // counts just as the very first argument, before the command.
    std::optional<fs::path> root;
    if (args.size() >= 2 && args[0] == "--root") {
        root = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    platform::Roots roots = platform::FindRoots(root);
    // An empty program path means the search found nothing, so the root fixed at build time is
    // tried.
    if (roots.program.empty())
        roots = platform::FindRoots(fs::path(KIBO_BUILD_ROOT));
    // Must come before the library is loaded below, whose path is given from the program root.
    platform::SetRoots(roots);
    // A thumbnail's bitmap is made on the program's palette, which the installation's
    // resource library holds.
    CShlGlobals shell;
    // The global points at a local of main. That holds because the commands run and return inside
    // main, while shell is still alive.
    g_ShlGlobals = &shell;
    try {
        // The library has to be in the list before CreatePalette, which needs the palette it
        // holds. A null handle is not added.
        if (HINSTANCE library =
                CShlGlobals::LoadAndCheckLibrary("\\Resource\\Kibo II Rez.pack", true))
            shell.resourceLibraries.Append(library);
        XDrawPort::CreatePalette();
    } catch (ErrorType error) {
        std::fprintf(stderr, "petfile: no palette in %s (error %d)\n", roots.program.c_str(),
                     int(error));
        return 1;
    }
    // Tested after the setup, so an installation without a palette is reported with 1 even when no
    // command was given.
    if (args.empty())
        return Usage();
    const std::string command = args[0];
    args.erase(args.begin());
    // Without files, dump and check fail their tests and drop through to the "make" test, which
    // shows the usage.
    if (command == "dump" && !args.empty())
        return Dump(args);
    if (command == "check" && !args.empty())
        return Check(args);
    if (command != "make")
        return Usage();
    // Optional, so that an id of 0 differs from none given, in which case Make looks for a free
    // one.
    std::optional<int> id;
    std::optional<fs::path> folder;
    // Options are taken in pairs from the front: "--id 3005 MODULE NAME" is down to MODULE and
    // NAME after one round. A lone "--id" at the end stops the loop and is caught by the count
    // below.
    while (args.size() >= 2 && args[0].starts_with("--")) {
        if (args[0] == "--id")
            id = std::atoi(args[1].c_str());
        else if (args[0] == "--folder")
            folder = args[1];
        else
            return Usage();
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() != 2)
        return Usage();
    return Make(id, folder, args[0], args[1]);
}
