#pragma once
// Resource packs: zip archives laid out as <TYPE>/<NAME>.<any extension>, with the
// interface version as text in a VERSION entry at the root. The program's own packs lie in
// the program root; every plug-in module carries one linked into its shared object. A
// resource is found by type and by name or number, both matched ignoring ASCII case; the
// name is the entry's file name before its last dot.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct zip;
struct zip_source;

namespace platform {

// How a stored path reads under the pack layout.
enum class PackPathKind {
    Resource,  // <TYPE>/<NAME>[.<extension>]
    Version,   // VERSION at the root
    Folder,    // a folder entry, which carries nothing
    Misplaced, // a file at the root, one nested deeper, or one with an empty name
    Unsafe,    // absolute, or with "." or ".." components: never read
};
struct PackPath {
    PackPathKind kind = PackPathKind::Misplaced;
    std::string type; // as stored, for resources
    std::string name;
};
// Backslashes count as separators, as some archivers write them.
PackPath ClassifyPackPath(std::string_view storedPath);

class ResourcePack {
public:
    struct Entry {
        std::string type; // as stored ("CRD")
        std::string name; // the stem as stored ("SD")
        std::string path; // the stored path ("CRD/SD.crd")
        std::uint64_t size = 0;
    };

    // Larger entries are refused: no resource comes near it, and a forged size can't make
    // a read claim that much memory.
    static constexpr std::uint64_t kMaxEntrySize = 64u << 20;

    // Null with *error filled when the file can't be read or isn't a zip archive.
    static std::unique_ptr<ResourcePack> OpenFile(const std::filesystem::path& file,
                                                  std::string* error);
    // Reads the archive in place: the bytes are not copied, and the caller keeps them alive
    // and unchanged for the pack's whole life. `name` is used in messages.
    static std::unique_ptr<ResourcePack> OpenMemory(std::span<const unsigned char> bytes,
                                                    std::string name, std::string* error);
    ~ResourcePack();
    ResourcePack(const ResourcePack&) = delete;
    ResourcePack& operator=(const ResourcePack&) = delete;

    // The resource's bytes, or nothing when it is missing or can't be read whole (a trace
    // line in the Files category says why).
    std::optional<std::vector<unsigned char>> Find(std::string_view type,
                                                   std::string_view name) const;
    std::optional<std::vector<unsigned char>> Find(std::string_view type, int number) const;
    bool Contains(std::string_view type, std::string_view name) const;
    // The VERSION entry's text without surrounding white space.
    const std::optional<std::string>& Version() const { return itsVersion; }
    // Every resource that a lookup can reach, in archive order.
    std::vector<Entry> List() const;
    const std::string& Name() const { return itsName; }

private:
    struct Located {
        std::uint64_t index; // in the archive
        std::uint64_t size;
        std::string path; // as stored, for messages
    };

    ResourcePack(zip* archive, std::string name);
    // Opens the archive over source (taking it) and indexes its entries.
    static std::unique_ptr<ResourcePack> OpenSource(zip_source* source, std::string name,
                                                    std::string* error);
    void IndexEntries();
    std::optional<std::vector<unsigned char>> Read(const Located& entry, std::uint64_t limit) const;

    struct ArchiveCloser {
        void operator()(zip* archive) const;
    };
    // libzip archives are not thread-safe, and sounds are read on the scheduler thread.
    mutable std::mutex itsLock;
    std::unique_ptr<zip, ArchiveCloser> itsArchive;
    std::string itsName;
    std::unordered_map<std::string, Located> itsIndex; // "type/name", lower case
    std::vector<Entry> itsEntries;
    std::optional<std::string> itsVersion;
};

// The export through which a module hands over its pack: 1 with the bytes (which live as
// long as the module is loaded), 0 when it has none.
using ModuleResourcePackFunction = int (*)(const unsigned char** data, unsigned long* size);
constexpr const char* kModuleResourcePackExport = "KiboModuleResourcePack";
// The section of a module's shared object that holds its pack.
constexpr const char* kModulePackSection = ".kibo_pack";

} // namespace platform
