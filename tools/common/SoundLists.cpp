/*
 * Loads whole files through XMemory into plain byte vectors, then reads either a sound list's
 * lines or a RIFF wave's format from the copy. Failure comes back as an empty optional, without a
 * message.
 */
#include "tools/common/SoundLists.h"

#include "engine/XMemory.h"
#include "platform/WaveFile.h"

#include <sstream>

namespace {

std::optional<std::vector<unsigned char>> Load(const std::string& path, const char* mode) {
    XMemory file;
    if (file.XLoadFromFile(path.c_str(), mode, 0, false) != ErrNone)
        return std::nullopt;
    // The bytes are copied while the memory is locked, so the result outlives both the lock and
    // the file object.
    const auto* bytes = static_cast<const unsigned char*>(file.XLock());
    std::vector<unsigned char> copy(bytes, bytes + file.GetSize());
    file.XUnlock();
    return copy;
}

} // namespace

std::optional<std::vector<std::string>> SoundListWaves(const std::string& listPath) {
    const auto bytes = Load(listPath, "rt");
    if (!bytes)
        return std::nullopt;
    std::istringstream text(std::string(bytes->begin(), bytes->end()));
    std::string line;
    auto next = [&] {
        if (!std::getline(text, line))
            return false;
        // Strips carriage returns and trailing zero bytes, so a line holding just those counts as
        // the empty line that ends the list.
        while (!line.empty() && (line.back() == '\r' || line.back() == '\0'))
            line.pop_back();
        return true;
    };
    constexpr std::string_view kRoot = "Sounds root path=";
    if (!next() || line.rfind(kRoot, 0) != 0)
        return std::nullopt;
    const std::string root = "\\" + line.substr(kRoot.size());
    std::vector<std::string> waves;
    while (next() && !line.empty())
        waves.push_back(root + "\\" + line);
    return waves;
}

std::string WaveBaseName(const std::string& wavePath) {
    const size_t slash = wavePath.find_last_of("\\/");
    std::string name = slash == std::string::npos ? wavePath : wavePath.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::optional<std::vector<unsigned char>> ProgramFileBytes(const std::string& path) {
    return Load(path, "rb");
}

std::optional<double> WaveSeconds(const std::string& wavePath) {
    const auto bytes = Load(wavePath, "rb");
    if (!bytes)
        return std::nullopt;
    std::string problem;
    const auto wave = platform::ReadRiffWave(*bytes, &problem);
    if (!wave || wave->format.blockAlign == 0 || wave->format.samplesPerSecond == 0)
        return std::nullopt;
    // The integer division drops a partial last block. With 2-byte blocks at 11025 a second, 44101
    // bytes give 22050 blocks, so 2 seconds.
    return static_cast<double>(wave->data.size() / wave->format.blockAlign) /
           wave->format.samplesPerSecond;
}
