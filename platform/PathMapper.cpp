/*
 * Resolves a path by splitting it into components and walking them down from a root, one folder
 * lookup each, so the next step starts from the spelling found on disk. FindRootPath keeps the
 * first match in a cache shared by all threads under a lock; FindInEachRoot goes to the disk each
 * time. A cached answer is not checked against the disk again, so ForgetMappedPaths must be called
 * after files are moved or removed.
 */
#include "platform/PathMapper.h"

#include "platform/Roots.h"
#include "platform/Trace.h"

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace fs = std::filesystem;

namespace platform {
namespace {

std::mutex s_cacheLock;
std::unordered_map<std::string, fs::path> s_cache;

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

std::optional<std::vector<std::string>> Components(std::string_view rootPath) {
    std::vector<std::string> parts;
    size_t start = 0;
    // Empty parts are dropped, so leading, doubled and trailing separators don't matter:
    // "\Resource\\Plunx\" gives Resource and Plunx. An empty path gives no parts, which names the
    // root itself.
    while (start <= rootPath.size()) {
        size_t end = rootPath.find_first_of("\\/", start);
        if (end == std::string_view::npos)
            end = rootPath.size();
        std::string_view part = rootPath.substr(start, end - start);
        if (part == "." || part == "..")
            return std::nullopt;
        if (!part.empty())
            parts.emplace_back(part);
        start = end + 1;
    }
    return parts;
}

std::optional<fs::path> FindBelow(const fs::path& root, const std::vector<std::string>& parts) {
    // An empty root would turn the parts into a path relative to the working directory.
    if (root.empty())
        return std::nullopt;
    fs::path current = root;
    for (const std::string& part : parts) {
        auto next = FindInFolder(current, part);
        if (!next)
            return std::nullopt;
        current = *next;
    }
    std::error_code error;
    if (!fs::exists(current, error))
        return std::nullopt;
    return current;
}

// Folds case and separators so that "/Resource/A.toy" and "\resource\a.toy" share one entry.
std::string CacheKey(std::string_view rootPath) {
    std::string key(rootPath);
    for (char& c : key)
        c = c == '/' ? '\\' : LowerAscii(c);
    return key;
}

} // namespace

std::optional<fs::path> FindInFolder(const fs::path& folder, std::string_view name) {
    std::error_code error;
    fs::path exact = folder / std::string(name);
    // An exact match wins over names that differ only in case, and spares the folder scan.
    if (fs::exists(exact, error))
        return exact;
    // The error_code forms keep a missing or unreadable folder from throwing; the loop then ends
    // with nothing found.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (SameIgnoringCase(entry->path().filename().string(), name))
            return entry->path();
    }
    return std::nullopt;
}

std::optional<fs::path> FindRootPath(std::string_view rootPath) {
    std::string key = CacheKey(rootPath);
    {
        std::lock_guard<std::mutex> lock(s_cacheLock);
        if (auto hit = s_cache.find(key); hit != s_cache.end())
            return hit->second;
    }
    auto parts = Components(rootPath);
    if (!parts) {
        TraceLine(TraceCategory::Files, "refused path %.*s", static_cast<int>(rootPath.size()),
                  rootPath.data());
        return std::nullopt;
    }
    const Roots& roots = TheRoots();
    for (const fs::path& root : {roots.program, roots.user}) {
        if (auto found = FindBelow(root, *parts)) {
            TraceLine(TraceCategory::Files, "%s -> %s", key.c_str(), found->c_str());
            std::lock_guard<std::mutex> lock(s_cacheLock);
            // Only hits are stored, so a file created after a miss is found on the next call.
            s_cache[key] = *found;
            return found;
        }
    }
    TraceLine(TraceCategory::Files, "%s -> not found", key.c_str());
    return std::nullopt;
}

std::vector<fs::path> FindInEachRoot(std::string_view rootPath) {
    std::vector<fs::path> matches;
    auto parts = Components(rootPath);
    if (!parts)
        return matches;
    const Roots& roots = TheRoots();
    for (const fs::path& root : {roots.program, roots.user})
        if (auto found = FindBelow(root, *parts))
            matches.push_back(*found);
    return matches;
}

fs::path MapRootPath(std::string_view rootPath) {
    if (auto found = FindRootPath(rootPath))
        return *found;
    fs::path written = TheRoots().program;
    // A refused path has no parts to add and comes back as the program root itself.
    if (auto parts = Components(rootPath))
        for (const std::string& part : *parts)
            written /= part;
    return written;
}

void ForgetMappedPaths() {
    std::lock_guard<std::mutex> lock(s_cacheLock);
    s_cache.clear();
}

} // namespace platform
