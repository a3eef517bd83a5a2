#pragma once
// One wave as a sound channel holds it: its name, a copy of its format record, and its
// samples converted for the mixer (16-bit mono at the output rate), with its duration.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CWave {
public:
    static constexpr int kTargetBits = 16;

    // Checks, decodes and converts a wave file's bytes. False, with the reason, when the
    // wave can't be read; the earlier contents are gone either way.
    bool Load(const void* bytes, int length, const char* name, std::string* problem);
    void Clear();

    const std::string& Name() const { return itsName; }
    const std::vector<uint8_t>& Format() const { return itsFormat; }
    const std::shared_ptr<const std::vector<int16_t>>& Samples() const { return itsSamples; }
    int32_t DataLength() const;
    // Milliseconds: the wave's data bytes x 1000 / its bytes per second.
    uint32_t DurationMs() const { return itsDurationMs; }
    // The rate of the file's own samples, which a frequency of 0 plays at.
    int NominalRate() const { return itsNominalRate; }

private:
    std::string itsName;
    std::vector<uint8_t> itsFormat;
    std::shared_ptr<const std::vector<int16_t>> itsSamples;
    uint32_t itsDurationMs = 0;
    int itsNominalRate = 0;
};
