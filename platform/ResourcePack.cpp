/*
 * Opens a zip archive from a file or from memory and serves its entries by type and name. Both
 * ways of opening meet in OpenSource, which walks the archive's directory once, sorts the stored
 * paths with ClassifyPackPath and fills the index, the entry list and the version. After that only
 * the archive handle changes, so lookups search the index without a lock, and Read takes the lock
 * for the libzip calls. Contents are unpacked afresh at each Find; nothing is cached.
 */
#include "platform/ResourcePack.h"

#include "platform/Trace.h"

#include <zip.h>

namespace fs = std::filesystem;

namespace platform {
namespace {

char LowerAscii(char c) {
    // Folds A to Z alone, whatever the locale, so bytes of non-ASCII names pass through unchanged.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Builds the index key, the same way for storing and for looking up: "CRD" and "SD" give "crd/sd".
// Types and names taken from the archive hold no slash, because paths are split at slashes first,
// so two different pairs can't share a key.
std::string Key(std::string_view type, std::string_view name) {
    std::string key;
    key.reserve(type.size() + name.size() + 1);
    for (char c : type)
        key += LowerAscii(c);
    key += '/';
    for (char c : name)
        key += LowerAscii(c);
    return key;
}

// The whole name must match, so "Version" counts but "VERSION.txt" does not and ends up as
// misplaced.
bool IsVersionName(std::string_view name) {
    constexpr std::string_view kVersion = "version";
    if (name.size() != kVersion.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (LowerAscii(name[i]) != kVersion[i])
            return false;
    return true;
}

// uint64_t is unsigned long on some platforms, while the %llu in the trace formats needs unsigned
// long long.
unsigned long long Ull(std::uint64_t value) {
    return static_cast<unsigned long long>(value);
}

struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// Wraps libzip's error record so that every exit frees it.
struct ZipError {
    ZipError() { zip_error_init(&error); }
    ~ZipError() { zip_error_fini(&error); }
    ZipError(const ZipError&) = delete;
    ZipError& operator=(const ZipError&) = delete;
    // Returns a copy, because the text libzip gives belongs to the error record and goes away with
    // it.
    std::string Text() { return zip_error_strerror(&error); }
    zip_error_t error;
};

// Tells trouble in reading the data from data that isn't a usable archive, so that the message
// points at the right cause.
std::string OpenFailure(const std::string& name, ZipError& error) {
    switch (zip_error_code_zip(&error.error)) {
    case ZIP_ER_OPEN:
    case ZIP_ER_NOENT:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_MEMORY:
        return name + ": cannot read: " + error.Text();
    default:
        return name + ": not a resource pack: " + error.Text();
    }
}

void SetError(std::string* error, std::string text) {
    if (error)
        *error = std::move(text);
}

} // namespace

// Splits the path at its slashes and judges the parts. For example "CRD\SD.crd" becomes
// "CRD/SD.crd", then the parts "CRD" and "SD.crd", and comes out as a resource of type "CRD" and
// name "SD". The result starts as Misplaced, so each bare return of it below means that kind.
PackPath ClassifyPackPath(std::string_view storedPath) {
    std::string path(storedPath);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    PackPath result;
    if (path.empty() || path.front() == '/') {
        result.kind = path.empty() ? PackPathKind::Misplaced : PackPathKind::Unsafe;
        return result;
    }
    // The parts are views into the local path, so whatever is kept in the result has to be copied
    // out as strings.
    std::vector<std::string_view> parts;
    std::string_view rest = path;
    // The closing slash is dropped so that "CRD/" yields the single part "CRD" and no empty one
    // after it.
    bool folder = rest.back() == '/';
    if (folder)
        rest.remove_suffix(1);
    while (true) {
        size_t slash = rest.find('/');
        parts.push_back(rest.substr(0, slash));
        if (slash == std::string_view::npos)
            break;
        rest.remove_prefix(slash + 1);
    }
    // Runs before the folder test, so that "../" is reported as unsafe rather than passed over as
    // a folder.
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string_view part = parts[i];
        // "C:" at the front is a Windows drive, as absolute as a leading slash.
        bool drive = i == 0 && part.size() == 2 && part[1] == ':';
        if (part == "." || part == ".." || drive) {
            result.kind = PackPathKind::Unsafe;
            return result;
        }
    }
    if (folder) {
        result.kind = PackPathKind::Folder;
        return result;
    }
    if (parts.size() == 1) {
        result.kind = IsVersionName(parts[0]) ? PackPathKind::Version : PackPathKind::Misplaced;
        return result;
    }
    if (parts.size() != 2 || parts[0].empty())
        return result;
    std::string_view file = parts[1];
    // Cuts at the last dot: "a.b.crd" gives "a.b". Without a dot rfind returns npos and the whole
    // name is kept, while ".crd" leaves an empty stem and stays misplaced.
    std::string_view stem = file.substr(0, file.rfind('.'));
    if (stem.empty())
        return result;
    result.kind = PackPathKind::Resource;
    result.type = std::string(parts[0]);
    result.name = std::string(stem);
    return result;
}

void ResourcePack::ArchiveCloser::operator()(zip* archive) const {
    // The archive is opened read-only, so there are no changes to write back; discarding frees it
    // and the source it took over.
    zip_discard(archive);
}

ResourcePack::ResourcePack(zip* archive, std::string name)
    : itsArchive(archive), itsName(std::move(name)) {}

ResourcePack::~ResourcePack() = default;

std::unique_ptr<ResourcePack> ResourcePack::OpenFile(const fs::path& file, std::string* error) {
    std::string name = file.string();
    std::error_code status;
    if (!fs::is_regular_file(file, status)) {
        SetError(error, name + ": cannot read: " +
                            (status ? status.message() : std::string("not a regular file")));
        return nullptr;
    }
    // libzip takes an empty file for an empty archive; a pack never is one.
    if (fs::file_size(file, status) == 0 && !status) {
        SetError(error, name + ": not a resource pack: the file is empty");
        return nullptr;
    }
    ZipError zipError;
    // Offset 0 and length -1 cover the file from its start to its end.
    zip_source_t* source = zip_source_file_create(name.c_str(), 0, -1, &zipError.error);
    if (!source) {
        SetError(error, OpenFailure(name, zipError));
        return nullptr;
    }
    return OpenSource(source, std::move(name), error);
}

std::unique_ptr<ResourcePack> ResourcePack::OpenSource(zip_source_t* source, std::string name,
                                                       std::string* error) {
    ZipError zipError;
    // ZIP_CHECKCONS adds stricter consistency checks at opening, so an archive that fails them is
    // turned away here and not at a later read.
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError.error);
    if (!archive) {
        // The archive takes over the source only when opening succeeds; after a failure it is
        // still ours to free.
        zip_source_free(source);
        SetError(error, OpenFailure(name, zipError));
        return nullptr;
    }
    // The constructor is private, which std::make_unique could not reach.
    std::unique_ptr<ResourcePack> pack(new ResourcePack(archive, std::move(name)));
    pack->IndexEntries();
    return pack;
}

std::unique_ptr<ResourcePack> ResourcePack::OpenMemory(std::span<const unsigned char> bytes,
                                                       std::string name, std::string* error) {
    if (bytes.empty()) {
        SetError(error, name + ": not a resource pack: no bytes");
        return nullptr;
    }
    ZipError zipError;
    // The 0 tells libzip not to free the buffer, which stays the caller's.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zipError.error);
    if (!source) {
        SetError(error, OpenFailure(name, zipError));
        return nullptr;
    }
    return OpenSource(source, std::move(name), error);
}

// Goes through the entries in archive order, and the first of any duplicates wins, for resources
// and for the version alike. An odd entry is traced and skipped without failing the whole pack.
void ResourcePack::IndexEntries() {
    std::optional<Located> version;
    zip_int64_t count = zip_get_num_entries(itsArchive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        // libzip marks which fields of the record it could fill in; name and size are both needed
        // below.
        if (zip_stat_index(itsArchive.get(), index, 0, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_NAME) || !(stat.valid & ZIP_STAT_SIZE)) {
            TraceLine(TraceCategory::Files, "%s: entry %lld has no readable directory record",
                      itsName.c_str(), static_cast<long long>(i));
            continue;
        }
        PackPath path = ClassifyPackPath(stat.name);
        switch (path.kind) {
        case PackPathKind::Folder:
            continue;
        case PackPathKind::Unsafe:
            TraceLine(TraceCategory::Files, "%s: ignored unsafe entry path \"%s\"", itsName.c_str(),
                      stat.name);
            continue;
        case PackPathKind::Misplaced:
            TraceLine(TraceCategory::Files, "%s: ignored \"%s\", which is not <TYPE>/<NAME>",
                      itsName.c_str(), stat.name);
            continue;
        case PackPathKind::Version:
            if (!version)
                version = Located{index, stat.size, stat.name};
            continue;
        case PackPathKind::Resource:
            break;
        }
        // try_emplace leaves an existing entry alone. Since keys ignore case and extension,
        // "CRD/SD.crd" and "crd/sd.bin" collide, and the second is dropped.
        auto [where, added] =
            itsIndex.try_emplace(Key(path.type, path.name), Located{index, stat.size, stat.name});
        if (!added) {
            TraceLine(TraceCategory::Files, "%s: ignored \"%s\", a second %s/%s", itsName.c_str(),
                      stat.name, path.type.c_str(), path.name.c_str());
            continue;
        }
        // Reached only when the index took the entry, which keeps the list and the lookups in
        // step. The strings are moved this late because the trace above still uses them.
        itsEntries.push_back({std::move(path.type), std::move(path.name), stat.name, stat.size});
    }
    // A version is a short line of text; anything longer isn't one.
    constexpr std::uint64_t kMaxVersionSize = 256;
    // When the entry can't be read the version stays unset, while one of nothing but white space
    // gives an empty string. For " 2.0\n" first is 1 and last is 3, so three characters are kept.
    if (version) {
        if (auto bytes = Read(*version, kMaxVersionSize)) {
            std::string text(bytes->begin(), bytes->end());
            const char* blank = " \t\r\n\v\f";
            size_t first = text.find_first_not_of(blank);
            size_t last = text.find_last_not_of(blank);
            itsVersion =
                first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
        }
    }
}

// Returns the entry whole or not at all. The limit is checked before the buffer is allocated, as
// the size comes from the archive's own record.
std::optional<std::vector<unsigned char>> ResourcePack::Read(const Located& entry,
                                                             std::uint64_t limit) const {
    const char* what = entry.path.c_str();
    if (entry.size > limit) {
        TraceLine(TraceCategory::Files, "%s: refused %s: %llu bytes is over the %llu limit",
                  itsName.c_str(), what, Ull(entry.size), Ull(limit));
        return std::nullopt;
    }
    // Held until the return, also for the error texts. The file is declared after the lock and so
    // is closed before the lock is released.
    std::lock_guard<std::mutex> lock(itsLock);
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(itsArchive.get(), entry.index, 0));
    if (!file) {
        TraceLine(TraceCategory::Files, "%s: cannot open %s: %s", itsName.c_str(), what,
                  zip_strerror(itsArchive.get()));
        return std::nullopt;
    }
    std::vector<unsigned char> bytes(entry.size);
    std::uint64_t done = 0;
    while (done < entry.size) {
        // One call may deliver fewer bytes than asked for, hence the loop.
        zip_int64_t got = zip_fread(file.get(), bytes.data() + done, entry.size - done);
        if (got < 0) {
            TraceLine(TraceCategory::Files, "%s: cannot read %s: %s", itsName.c_str(), what,
                      zip_file_strerror(file.get()));
            return std::nullopt;
        }
        // Zero means the data ended early; the check after the loop reports it.
        if (got == 0)
            break;
        done += static_cast<std::uint64_t>(got);
    }
    if (done != entry.size) {
        TraceLine(TraceCategory::Files, "%s: %s ends after %llu of its %llu bytes", itsName.c_str(),
                  what, Ull(done), Ull(entry.size));
        return std::nullopt;
    }
    // Reading on to the end lets libzip compare the checksum, and shows an entry that holds
    // more than its directory record says.
    unsigned char extra;
    zip_int64_t more = zip_fread(file.get(), &extra, 1);
    if (more != 0) {
        TraceLine(TraceCategory::Files, "%s: cannot read %s: %s", itsName.c_str(), what,
                  more < 0 ? zip_file_strerror(file.get()) : "more bytes than its record says");
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::vector<unsigned char>> ResourcePack::Find(std::string_view type,
                                                             std::string_view name) const {
    auto found = itsIndex.find(Key(type, name));
    if (found == itsIndex.end())
        return std::nullopt;
    return Read(found->second, kMaxEntrySize);
}

// The number is matched as plain decimal text, so 7 finds "7" but not "007".
std::optional<std::vector<unsigned char>> ResourcePack::Find(std::string_view type,
                                                             int number) const {
    return Find(type, std::to_string(number));
}

// Asks the index alone: an entry that is present may still fail to read in Find.
bool ResourcePack::Contains(std::string_view type, std::string_view name) const {
    return itsIndex.count(Key(type, name)) != 0;
}

std::vector<ResourcePack::Entry> ResourcePack::List() const {
    return itsEntries;
}

} // namespace platform
