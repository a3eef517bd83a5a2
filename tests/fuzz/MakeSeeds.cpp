// Writes the fuzz targets' seeds: for each target a folder of inputs, taken from the
// built program root and the tests' fixtures where they hold files of that kind, and made
// here where they don't (waves, sound lists, filmstrips, settings, module sections,
// records) or where a target takes several files as one input.
//
//   fuzz_seeds OUT_FOLDER

#include "creature/BallFrameFile.h"
#include "engine/CDlgGlobals.h"
#include "engine/CShlGlobals.h"
#include "engine/XDownload.h"
#include "engine/XflmFormat.h"
#include "orbo/OrboSprite.h"
#include "tests/fuzz/FuzzWorld.h"
#include "tests/support/TestWaves.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Built content is read from kRoot and checked-in files from kSource; both are fixed when the tool
// is compiled.
const fs::path kRoot = KIBO_BUILD_ROOT_DIR;
const fs::path kSource = KIBO_SOURCE_DIR;

// A file that can't be opened gives an empty string, not an error, so a missing source shows up as
// an empty seed or part.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One object stands for one target's folder. Adding the same name twice overwrites the file but
// counts it twice.
class Seeds {
public:
    Seeds(const fs::path& out, const std::string& target) : itsFolder(out / target) {
        // This also makes the output folder itself, which main has just removed.
        fs::create_directories(itsFolder);
    }
    void Add(const std::string& name, const std::string& bytes) {
        // Writing a std::string puts out its full size, so zero bytes inside a binary seed are
        // kept.
        std::ofstream(itsFolder / name, std::ios::binary | std::ios::trunc) << bytes;
        ++itsCount;
    }
    void Add(const std::string& name, const std::vector<unsigned char>& bytes) {
        Add(name, std::string(bytes.begin(), bytes.end()));
    }
    // Every file of the folder whose name ends with one of the extensions.
    void AddFiles(const fs::path& folder, std::initializer_list<const char*> extensions) {
        // With the error code a missing folder gives an empty iteration instead of an exception.
        // Subfolders are not entered.
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            const std::string name = entry.path().filename().string();
            // The length test keeps the subtraction from wrapping below zero and skips a file
            // named just like the extension. The folder's name goes in front so that equal file
            // names from different folders stay apart: rle4.bmp from the bmp folder becomes
            // bmp-rle4.bmp.
            for (const char* extension : extensions)
                if (name.size() > std::strlen(extension) &&
                    name.compare(name.size() - std::strlen(extension), std::string::npos,
                                 extension) == 0)
                    Add(folder.filename().string() + "-" + name, Read(entry.path()));
        }
    }
    int Count() const { return itsCount; }

private:
    fs::path itsFolder;
    int itsCount = 0;
};

void Pictures(const fs::path& out) {
    Seeds seeds(out, "bmp");
    seeds.AddFiles(kSource / "tests/fixtures/bmp", {".bmp"});
    seeds.AddFiles(kSource / "tests/golden", {".bmp"});
    seeds.AddFiles(kSource / "content/packs/Kibo II/BMP", {".bmp"});
    seeds.AddFiles(kSource / "content/packs/Kibo II/CUR", {".bmp"});
    seeds.AddFiles(kRoot / "art/autobuild", {".bmp"});
    // A pet's thumbnail record: a count, then a packed bitmap.
    std::string file = Read(kSource / "tests/fixtures/bmp/rle4.bmp");
    // A BMP file header is 14 bytes; what follows is the info header, the colours and the pixels.
    // A file shorter than that makes substr throw and ends the run.
    std::string packed = file.substr(14);
    std::string record;
    for (int b = 0; b < 4; ++b)
        record += static_cast<char>(packed.size() >> (8 * b));
    seeds.Add("thumbnail-record", record + packed);
}

void Waves(const fs::path& out) {
    Seeds seeds(out, "wave");
    namespace tw = testwaves;
    seeds.Add("pcm16-mono.wav", tw::Pcm16(tw::Sine(440, 0.02, 22050), 22050));
    seeds.Add("pcm8-stereo.wav", tw::Pcm8(tw::Sine(300, 0.02, 11025), 11025, 2));
    seeds.Add("ima-adpcm.wav", tw::ImaAdpcm(tw::Sine(500, 0.05, 22050), 22050, 256));
    seeds.Add("ms-adpcm.wav", tw::MsAdpcm(tw::Sine(500, 0.05, 11025), 11025, 256));
    // Format tag 3 is floating point: one channel at 8000 Hz, 4 bytes a sample, so 32000 bytes a
    // second. The 64 zero bytes are 16 silent samples.
    seeds.Add("float.wav", tw::Riff({{"fmt ", tw::Format(3, 1, 8000, 32000, 4, 32, {}, false)},
                                     {"data", std::vector<uint8_t>(64, 0)}}));
}

void SoundLists(const fs::path& out) {
    Seeds seeds(out, "soundlist");
    // The lists vary what a reader has to cope with: CRLF and bare LF endings, a repeated name, a
    // blank line with a name after it, and no root line.
    seeds.Add("list.txt", "Sounds root path=Sounds\\Fuzz\r\na.wav\r\nb.wav\r\na.wav\r\n");
    seeds.Add("short.txt", "Sounds root path=Sounds\\Fuzz\na.wav\n\nafter the end.wav\n");
    seeds.Add("no-root.txt", "a.wav\nb.wav\n");
}

void Filmstrips(const fs::path& out) {
    Seeds seeds(out, "filmstrip");
    flm::Header header;
    // The four frames form two groups. A non-empty name marks the first frame of a group, so Ball
    // covers frames 0 and 1 and Roll covers 2 and 3.
    const int sizes[][2] = {{8, 6}, {5, 9}, {12, 4}, {3, 3}};
    const char* groups[] = {"Ball", "", "Roll", ""};
    for (int i = 0; i < 4; ++i) {
        flm::FrameRecord frame;
        // The left edge shifts by the frame's index while the size stays as listed: frame 1 gets
        // (1, 0, 6, 9), which is 5 by 9.
        frame.bounds = XTRect<int>(i, 0, i + sizes[i][0], sizes[i][1]);
        frame.placement = XTRect<int>(0, 0, 16, 12);
        frame.SetComment(groups[i]);
        frame.flags = (groups[i][0] ? flm::FrameFlag::FirstOfGroup : 0) |
                      (i == 1 || i == 3 ? flm::FrameFlag::LastOfGroup : 0) |
                      (i == 3 ? flm::FrameFlag::LastFrame : 0);
        header.frames.push_back(frame);
    }
    // Both this and the pixel layout work from the frame list, so they come after the last frame
    // is added and before the header is written.
    header.UpdateMaxima();
    const int64_t pixelBytes = flm::LayOutPixels(header);
    std::string pixels;
    // Indexes 0, 7, 14 and so on are transparent and the rest run through colours 10 to 59, so i =
    // 8 gives 18. That mixes short opaque runs with gaps.
    for (int64_t i = 0; i < pixelBytes; ++i)
        pixels += static_cast<char>(i % 7 == 0 ? flm::kTransparentIndex : 10 + i % 50);
    flm::Problem problem;
    auto bytes = flm::WriteHeader(header, &problem);
    seeds.Add("four-frames", fuzz::JoinParts({std::string(bytes->begin(), bytes->end()), pixels}));
}

void FrameData(const fs::path& out) {
    Seeds seeds(out, "framedata");
    // The header file goes first and the group file second, in the order the joined input is split
    // again.
    for (const char* species : {"Dog", "Cat"})
        seeds.Add(std::string(species) + "-group0",
                  fuzz::JoinParts(
                      {Read(kRoot / "KboFiles" / species / (std::string(species) + ".bhd")),
                       Read(kRoot / "KboFiles" / species / (std::string(species) + "0.bdt"))}));
    // A small set of three frames of 67 spheres in a row.
    FrameSetImage set;
    // The count must agree with the 67 sizes and the 67 spheres of each frame filled in below.
    set.sphereCount = 67;
    for (int i = 0; i < 67; ++i)
        set.baseSizes[static_cast<size_t>(i)] = static_cast<int16_t>(6 + i % 9);
    std::vector<FrameImage> group(3);
    for (int f = 0; f < 3; ++f) {
        // The spheres run from x = -33 to 33, with small repeating steps in the other two
        // directions. In frame 2 the last one (i = 66) lies at x 33, y -6 - 1 = -7 and z 3.
        for (int i = 0; i < 67; ++i)
            group[f].spheres.push_back(
                {static_cast<int16_t>(i - 33), static_cast<int16_t>(-f * 3 - i % 5),
                 static_cast<int16_t>(i % 7), 0, static_cast<int8_t>(f * 10), 0, 0});
        // The first frame gets 1, the last gets 2 and the middle one 0.
        group[f].flags = f == 0 ? 1 : f == 2 ? 2 : 0;
    }
    // The middle frame alone has size changes, one positive and one negative. They must be set
    // before the group is pushed, because push_back copies it.
    group[1].sizeChanges = {{3, 4}, {60, -2}};
    set.groups.push_back(group);
    auto text = [](const std::vector<unsigned char>& b) { return std::string(b.begin(), b.end()); };
    seeds.Add("small", fuzz::JoinParts({text(BallFrameFile::WriteHeader(set)),
                                        text(BallFrameFile::WriteGroup(set, 0))}));
}

void ModelTexts(const fs::path& out) {
    Seeds seeds(out, "modeltext");
    seeds.AddFiles(kRoot / "KboFiles/Dog", {".crd"});
    seeds.AddFiles(kRoot / "KboFiles/Cat", {".crd"});
    seeds.AddFiles(kSource / "tests/fixtures/crddump", {".txt"});
}

void Scripts(const fs::path& out) {
    Seeds seeds(out, "script");
    seeds.AddFiles(kRoot / "KboFiles/Dog", {".scp"});
    seeds.AddFiles(kRoot / "KboFiles/Cat", {".scp"});
}

void Settings(const fs::path& out) {
    Seeds seeds(out, "settings");
    // What the program writes after a start with the defaults.
    fuzz::World& world = fuzz::World::Get();
    // World::Get has created these globals and pointed the settings at a temporary folder, so the
    // saves don't touch the user's own. The three saves come before the file is read back.
    g_ShlGlobals->SaveGlobals();
    g_SSvGlobals->SaveGlobals();
    g_DlgGlobals->SaveGlobals();
    seeds.Add("defaults.ini", Read(world.Roots().config / "settings.ini"));
    // One file with the forms a line can take: comments, plain and sized text, escapes, hex with
    // and without a type, a negative number and a line that fits no form. The hex rectangle is
    // four little-endian integers; 80,02,00,00 is 0x280 = 640.
    seeds.Add("every-form.ini",
              "; a comment\n# another\n\n"
              "[Software\\Velmora\\Kibo II\\1.00.01]\n"
              "\"Play Sound Effects\" = number:1\n"
              "\"Playpen Wallpaper\" = text[260]:\"Logo\"\n"
              "\"Kibo Note\" = text:\"a \\\"b\\\"\\n\\t\\x41\"\n"
              "\"Playpen Rect\" = hex:0a,00,00,00,14,00,00,00,80,02,00,00,e0,01,00,00\n"
              "\"Odd One\" = hex(7):41,00,00\n"
              "\"Negative\" = number:-5\n"
              "not a line\n"
              "[Software\\Velmora\\Kibo II]\n\"Root Path\" = text:\"C:\\\\Kibo\"\n");
}

void Packs(const fs::path& out) {
    Seeds seeds(out, "resourcepack");
    seeds.AddFiles(kRoot / "Resource", {".pack"});
}

// A 64-bit little-endian ELF file of three sections (none, the names, the pack).
std::string ModuleFile(const std::string& pack) {
    // The length is given because the text holds zero bytes and would otherwise end at the first:
    // 1 + 9 + 1 + 10 + 1 = 22. The two names start at offsets 1 and 11.
    const std::string names = std::string("\0.shstrtab\0.kibo_pack\0", 22);
    const uint64_t namesAt = 64, packAt = namesAt + names.size();
    // Rounds up to a multiple of 8 for the section headers. The pack starts at 64 + 22 = 86, so a
    // pack of 11 bytes ends at 97 and the headers begin at 104.
    const uint64_t sectionsAt = (packAt + pack.size() + 7) & ~uint64_t(7);
    // The file gets its full size at once, zero-filled, so fields not set below stay zero and the
    // copies stay within it.
    std::string file(sectionsAt + 3 * 64, '\0');
    // Writes the value's lowest bytes first, as the little-endian format needs.
    auto put = [&file](size_t at, uint64_t value, int bytes) {
        for (int b = 0; b < bytes; ++b)
            file[at + b] = static_cast<char>(value >> (8 * b));
    };
    // The literal is split because the E of ELF is a hex digit and would be read as part of the
    // escape. The bytes after the name say 64-bit, little-endian, version 1.
    std::memcpy(file.data(),
                "\x7f"
                "ELF\x02\x01\x01",
                7);
    put(16, 3, 2);          // a shared object
    put(18, 62, 2);         // x86-64
    put(20, 1, 4);          // version
    put(40, sectionsAt, 8); // section headers
    put(52, 64, 2);         // ELF header size
    put(58, 64, 2);         // section header size
    put(60, 3, 2);          // section count
    put(62, 1, 2);          // the names' section
    std::memcpy(file.data() + namesAt, names.data(), names.size());
    std::memcpy(file.data() + packAt, pack.data(), pack.size());
    // Offsets within a 64-byte section header: name at 0, type at 4, file position at 24, size at
    // 32 and alignment at 48.
    auto section = [&](int index, uint32_t name, uint32_t type, uint64_t at, uint64_t size) {
        const size_t h = sectionsAt + 64 * index;
        put(h, name, 4);
        put(h + 4, type, 4);
        put(h + 24, at, 8);
        put(h + 32, size, 8);
        put(h + 48, 1, 8);
    };
    // Type 3 is a string table and type 1 plain data. Section 0 is left as zeros, since ELF
    // reserves the first entry as an empty one.
    section(1, 1, 3, namesAt, names.size());
    section(2, 11, 1, packAt, pack.size());
    return file;
}

void ModuleSections(const fs::path& out) {
    Seeds seeds(out, "modulesection");
    seeds.Add("small.toy", ModuleFile(Read(kRoot / "Resource/Kibo II Rez.pack")));
#ifdef KIBO_TEST_MODULES_DIR
    // Real modules are added when the build names a folder for them; the handmade one above needs
    // only the pack.
    seeds.AddFiles(fs::path(KIBO_TEST_MODULES_DIR) / "Resource/Plunx", {".toy"});
#endif
}

void Records(const fs::path& out) {
    Seeds seeds(out, "records");
    LoadInfo info{};
    // The defaults go in first, because a later call could overwrite the fields set below.
    info.InitLoadInfo();
    info.uniqueID = 101;
    std::strcpy(info.displayName, "Rex");
    std::strcpy(info.kindName, "Testbreed");
    std::strcpy(info.modulePath, "\\Resource\\Barko\\Testbreed.dog");
    info.index = 0;
    info.loadType = 1;
    info.flags = LoadInfoFlag::Installed;
    // The stored form has a fixed size, so the records can be joined end to end without
    // separators.
    std::array<unsigned char, LoadInfo::kStoredSize> infoBytes{};
    info.Write(infoBytes);
    OrboInfo orbo;
    orbo.drawPoint = XTPoint<int>(120, 80);
    orbo.adjectives[0] = 3;
    orbo.adjectives[1] = 11;
    std::array<unsigned char, OrboInfo::kStoredSize> orboBytes{};
    orbo.Write(orboBytes);
    const std::string infoText(infoBytes.begin(), infoBytes.end());
    const std::string orboText(orboBytes.begin(), orboBytes.end());
    seeds.Add("one-toy", fuzz::JoinParts({infoText, orboText}));
    // Both parts hold two records, so the number of toys and the number of their states agree.
    seeds.Add("two-toys", fuzz::JoinParts({infoText + infoText, orboText + orboText}));
}

} // namespace

int main(int argc, char** argv) {
    // Exactly one argument is required; anything else prints the usage and returns 2 before any
    // folder is touched.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds OUT_FOLDER\n");
        return 2;
    }
    const fs::path out = argv[1];
    // Clears the whole output folder so that seeds of an earlier run don't linger. Whatever else
    // it holds is deleted too.
    fs::remove_all(out);
    Pictures(out);
    Waves(out);
    SoundLists(out);
    Filmstrips(out);
    FrameData(out);
    ModelTexts(out);
    Scripts(out);
    Settings(out);
    Packs(out);
    ModuleSections(out);
    Records(out);
    std::printf("seeds written to %s\n", out.c_str());
    return 0;
}
