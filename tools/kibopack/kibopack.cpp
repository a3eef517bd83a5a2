// kibopack: builds, lists and unpacks resource packs. The build makes every pack with it;
// anyone can list or unpack a pack, or the pack inside a module, to see what it holds.

#include "platform/ElfSection.h"
#include "platform/ResourcePack.h"
#include "platform/Trace.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using platform::PackPathKind;
using platform::ResourcePack;

namespace {

// Makes zip archives laid out as resource packs and reads them back, with main choosing one of
// three commands. Build has CollectFiles gather, sort and filter the files and look for clashes,
// then hands their contents to libzip, which writes them out at zip_close. List and Extract share
// OpenAny, which takes a plain pack or one held in an ELF section. Errors are printed through
// Complain, and the functions then pass back kFailed or an empty result, which ends up as the exit
// status.
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kWrongArguments = 2;

constexpr const char* kUsage =
    "usage: kibopack build OUT.pack FOLDER [FOLDER...]\n"
    "           zips every file below the folders into OUT.pack; files are laid out as\n"
    "           <TYPE>/<NAME>.<extension>, with an optional VERSION file at the top;\n"
    "           hidden files are left out\n"
    "       kibopack list FILE\n"
    "           prints the version, then the type, name and size of each resource in\n"
    "           FILE, a pack or a module\n"
    "       kibopack extract FILE FOLDER\n"
    "           writes each resource of FILE, a pack or a module, below FOLDER\n"
    "exit status: 0 done, 1 failed, 2 wrong arguments\n";

// Every entry gets the same modification time (1 January 2000, as a DOS date and time), so
// the same files always make the same pack.
constexpr zip_uint16_t kFixedDosDate = ((2000 - 1980) << 9) | (1 << 5) | 1;
constexpr zip_uint16_t kFixedDosTime = 0;
// A zip entry keeps its Unix mode in the upper 16 bits: 0100644, a regular file that its owner may
// write and all may read, becomes 0x81A40000. One fixed mode keeps the source files' permissions
// from changing the pack.
constexpr zip_uint32_t kFileAttributes = 0100644u << 16;

void Complain(const std::string& text) {
    std::fprintf(stderr, "kibopack: %s\n", text.c_str());
}

// Changes only A to Z and leaves other bytes alone, so the result doesn't depend on the locale.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// Compares the size with the limit before allocating memory for it. On failure it returns nothing
// and leaves the text in *error for the caller to print; an empty file gives an empty vector,
// which is no failure.
std::optional<std::vector<unsigned char>> ReadWholeFile(const fs::path& file, std::string* error) {
    std::error_code status;
    std::uintmax_t size = fs::file_size(file, status);
    if (status) {
        *error = file.string() + ": " + status.message();
        return std::nullopt;
    }
    if (size > ResourcePack::kMaxEntrySize) {
        *error = file.string() + ": larger than a pack entry may be (" +
                 std::to_string(ResourcePack::kMaxEntrySize >> 20) + " MiB)";
        return std::nullopt;
    }
    std::vector<unsigned char> bytes(size);
    std::ifstream stream(file, std::ios::binary);
    stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    // Catches a file that couldn't be opened, or that shrank after its size was taken.
    if (!stream || static_cast<std::uintmax_t>(stream.gcount()) != size) {
        *error = file.string() + ": cannot read it whole";
        return std::nullopt;
    }
    return bytes;
}

bool WriteWholeFile(const fs::path& file, const void* data, size_t size) {
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing before the check makes errors from flushing the last buffered bytes count too.
    stream.close();
    if (!stream) {
        Complain("cannot write " + file.string());
        return false;
    }
    return true;
}

struct PackFile {
    std::string stored; // "CRD/SD.crd"
    fs::path file;
};

// The files of the folders that belong in a pack, sorted by stored path; nothing when a
// folder can't be read or two files would be the same resource.
std::optional<std::vector<PackFile>> CollectFiles(const std::vector<fs::path>& folders,
                                                  const fs::path& output) {
    std::error_code status;
    // The output may lie inside one of the folders; comparing canonical paths keeps an older pack
    // out of the new one. The weak form is used because the output need not exist yet.
    fs::path outputFile = fs::weakly_canonical(output, status);
    std::vector<PackFile> files;
    for (const fs::path& folder : folders) {
        fs::recursive_directory_iterator walk(folder, status), end;
        // A failing increment reports through status, which ends the loop; the check after it
        // tells a broken walk from a finished one.
        for (; !status && walk != end; walk.increment(status)) {
            const fs::directory_entry& entry = *walk;
            if (entry.path().filename().string().front() == '.') {
                // Skipping the entry alone would still descend into a hidden folder, so the
                // descent is called off as well.
                if (entry.is_directory())
                    walk.disable_recursion_pending();
                continue;
            }
            if (!entry.is_regular_file() || fs::weakly_canonical(entry.path()) == outputFile)
                continue;
            // Stored is the path below the folder, with forward slashes: res/CRD/SD.crd found
            // under res becomes CRD/SD.crd.
            files.push_back(
                {entry.path().lexically_relative(folder).generic_string(), entry.path()});
        }
        if (status) {
            Complain(folder.string() + ": " + status.message());
            return std::nullopt;
        }
    }
    // A directory walk has no fixed order; sorting keeps it from changing the pack.
    std::sort(files.begin(), files.end(),
              [](const PackFile& a, const PackFile& b) { return a.stored < b.stored; });

    std::vector<PackFile> kept;
    std::map<std::string, std::string> seen; // lookup key -> stored path
    bool clash = false;
    for (PackFile& file : files) {
        platform::PackPath path = platform::ClassifyPackPath(file.stored);
        if (path.kind != PackPathKind::Resource && path.kind != PackPathKind::Version) {
            Complain("warning: left out " + file.stored +
                     ", which is not laid out as <TYPE>/<NAME>.<extension> or VERSION");
            continue;
        }
        // Resources clash regardless of case: type CRD with name SD and type crd with name sd both
        // give crd/sd. The VERSION key has no slash, so it can't meet a resource's key.
        std::string key = path.kind == PackPathKind::Version
                              ? std::string("VERSION")
                              : Lower(path.type) + "/" + Lower(path.name);
        auto [where, added] = seen.try_emplace(key, file.stored);
        if (!added) {
            Complain(where->second + " and " + file.stored + " are the same resource");
            // Noted instead of returned at once, so that one run reports every clash.
            clash = true;
            continue;
        }
        kept.push_back(std::move(file));
    }
    if (clash)
        return std::nullopt;
    return kept;
}

// libzip writes no file for an archive without entries, so the empty pack is written here:
// a lone end-of-central-directory record.
bool WriteEmptyPack(const fs::path& output) {
    // Only the four signature bytes are given; the other eighteen are zero, which stands for no
    // entries, no directory and no comment.
    unsigned char record[22] = {0x50, 0x4B, 0x05, 0x06};
    fs::path temporary = output;
    temporary += ".tmp";
    if (!WriteWholeFile(temporary, record, sizeof record))
        return false;
    std::error_code status;
    fs::rename(temporary, output, status);
    if (status) {
        Complain("cannot write " + output.string() + ": " + status.message());
        return false;
    }
    return true;
}

// Main passes at least one folder, which folders.front() below needs. Errors while entries are
// being added go through zip_discard, which drops the archive without writing it, so an existing
// pack stays as it was.
int Build(const fs::path& output, const std::vector<fs::path>& folders) {
    std::error_code status;
    for (const fs::path& folder : folders)
        if (!fs::is_directory(folder, status)) {
            Complain(folder.string() + " is not a folder");
            return kFailed;
        }
    auto files = CollectFiles(folders, output);
    if (!files)
        return kFailed;
    if (files->empty()) {
        Complain("warning: " + folders.front().string() + " holds no files; the pack is empty");
        return WriteEmptyPack(output) ? kDone : kFailed;
    }

    // The contents stay in memory until the archive is written out on closing.
    std::vector<std::vector<unsigned char>> contents;
    // Room for one vector per file is set aside, so push_back never reallocates while libzip holds
    // pointers to the bytes.
    contents.reserve(files->size());
    int openError = 0;
    zip_t* archive = zip_open(output.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &openError);
    if (!archive) {
        // There is no archive to ask for a message, so the bare code is wrapped in an error
        // object, released once its text has been used.
        zip_error_t error;
        zip_error_init_with_code(&error, openError);
        Complain("cannot write " + output.string() + ": " + zip_error_strerror(&error));
        zip_error_fini(&error);
        return kFailed;
    }
    for (const PackFile& file : *files) {
        std::string error;
        auto bytes = ReadWholeFile(file.file, &error);
        if (!bytes) {
            Complain(error);
            zip_discard(archive);
            return kFailed;
        }
        contents.push_back(std::move(*bytes));
        const std::vector<unsigned char>& data = contents.back();
        // The final 0 tells libzip not to free the bytes, which stay the property of contents.
        zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
        zip_int64_t index =
            source ? zip_file_add(archive, file.stored.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // zip_file_add takes over the source only when it succeeds; after a failure the caller
            // still has to free it.
            if (source)
                zip_source_free(source);
            Complain("cannot add " + file.stored + ": " + zip_strerror(archive));
            zip_discard(archive);
            return kFailed;
        }
        auto added = static_cast<zip_uint64_t>(index);
        if (zip_set_file_compression(archive, added, ZIP_CM_DEFLATE, 9) != 0 ||
            zip_file_set_dostime(archive, added, kFixedDosTime, kFixedDosDate, 0) != 0 ||
            zip_file_set_external_attributes(archive, added, 0, ZIP_OPSYS_UNIX, kFileAttributes) !=
                0) {
            Complain("cannot add " + file.stored + ": " + zip_strerror(archive));
            zip_discard(archive);
            return kFailed;
        }
    }
    // Compressing and writing happen here, so a full disk shows up here. A failed close leaves the
    // archive open, hence the discard; a successful one has already freed it.
    if (zip_close(archive) != 0) {
        Complain("cannot write " + output.string() + ": " + zip_strerror(archive));
        zip_discard(archive);
        return kFailed;
    }
    return kDone;
}

// Opens a pack file, or the pack inside a module's shared object; `storage` holds a
// module's pack bytes for as long as the pack is used.
std::unique_ptr<ResourcePack> OpenAny(const fs::path& file, std::vector<unsigned char>& storage) {
    constexpr char kElfMagic[4] = {0x7F, 'E', 'L', 'F'};
    // A missing or too short file leaves zeros here, so it fails the comparison and goes to
    // OpenFile like any pack.
    char magic[4] = {};
    std::ifstream(file, std::ios::binary).read(magic, sizeof magic);
    std::string error;
    std::unique_ptr<ResourcePack> pack;
    if (std::memcmp(magic, kElfMagic, sizeof magic) == 0) {
        auto bytes = platform::ReadElfSection(file, platform::kModulePackSection, &error);
        if (bytes) {
            storage = std::move(*bytes);
            pack = ResourcePack::OpenMemory(storage, file.string(), &error);
        }
    } else {
        pack = ResourcePack::OpenFile(file, &error);
    }
    if (!pack)
        Complain(error);
    return pack;
}

int List(const fs::path& file) {
    // Declared before pack, so it is destroyed after it; Extract keeps the same order.
    std::vector<unsigned char> storage;
    auto pack = OpenAny(file, storage);
    if (!pack)
        return kFailed;
    std::printf("version: %s\n", pack->Version() ? pack->Version()->c_str() : "none");
    std::vector<ResourcePack::Entry> entries = pack->List();
    // Columns start 4 wide and grow to the longest entry: types CRD and SOUND give 5. The widths
    // are int because the * in the format takes one.
    int typeWidth = 4;
    int nameWidth = 4;
    for (const auto& entry : entries) {
        typeWidth = std::max(typeWidth, static_cast<int>(entry.type.size()));
        nameWidth = std::max(nameWidth, static_cast<int>(entry.name.size()));
    }
    for (const auto& entry : entries)
        std::printf("%-*s  %-*s  %10llu\n", typeWidth, entry.type.c_str(), nameWidth,
                    entry.name.c_str(), static_cast<unsigned long long>(entry.size));
    return kDone;
}

// One bad entry doesn't stop the rest: result turns to kFailed and stays so while the loop goes
// on.
int Extract(const fs::path& file, const fs::path& folder) {
    std::vector<unsigned char> storage;
    auto pack = OpenAny(file, storage);
    if (!pack)
        return kFailed;
    int result = kDone;
    std::error_code status;
    fs::create_directories(folder, status);
    if (pack->Version()) {
        std::string text = *pack->Version() + "\n";
        if (!WriteWholeFile(folder / "VERSION", text.data(), text.size()))
            result = kFailed;
    }
    for (const auto& entry : pack->List()) {
        // Stored paths were checked when the pack was opened: <TYPE>/<file>, nothing more.
        std::string stored = entry.path;
        std::replace(stored.begin(), stored.end(), '\\', '/');
        // Takes what follows the last slash, so CRD/SD.crd of type CRD goes to CRD/SD.crd below
        // the folder. Without a slash, npos + 1 wraps to 0 and the whole name is used.
        fs::path target = folder / entry.type / stored.substr(stored.rfind('/') + 1);
        auto bytes = pack->Find(entry.type, entry.name);
        if (!bytes) {
            Complain("cannot read " + entry.path + " from " + file.string());
            result = kFailed;
            continue;
        }
        // The status isn't looked at: if the folder can't be made, the write below fails and
        // reports it.
        fs::create_directories(target.parent_path(), status);
        if (!WriteWholeFile(target, bytes->data(), bytes->size()))
            result = kFailed;
    }
    return result;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    // Help that was asked for goes to standard output with status 0; the same text after a wrong
    // call goes to standard error with status 2.
    if (args.size() == 1 && (args[0] == "help" || args[0] == "--help" || args[0] == "-h")) {
        std::fputs(kUsage, stdout);
        return kDone;
    }
    // Entries the reader leaves out are reported as it meets them.
    platform::EnableTraceCategories(static_cast<unsigned>(platform::TraceCategory::Files));
    if (args.size() >= 3 && args[0] == "build")
        return Build(args[1], std::vector<fs::path>(args.begin() + 2, args.end()));
    if (args.size() == 2 && args[0] == "list")
        return List(args[1]);
    if (args.size() == 3 && args[0] == "extract")
        return Extract(args[1], args[2]);
    std::fputs(kUsage, stderr);
    return kWrongArguments;
}
