// Waves: the RIFF structure read and checked, then decoded and converted for the mixer.
#include "engine/WaveData.h"
#include "platform/WaveFile.h"
#include "tests/fuzz/FuzzWorld.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string problem;
    std::optional<platform::RiffWave> wave = platform::ReadRiffWave({data, size}, &problem);
    CWave converted;
    const bool loaded = converted.Load(data, static_cast<int>(size), "Fuzz.wav", &problem);
    if (loaded && (!wave || !converted.Samples() || converted.Samples()->empty()))
        std::abort(); // a wave the checks refused, or one without samples, was taken
    return 0;
}
