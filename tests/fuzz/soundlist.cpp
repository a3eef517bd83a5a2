// Sound lists: read as an object's list, then every sound it names played and queued
// (one wave of the list's folder exists, the rest are missing).
#include "engine/XSound.h"
#include "engine/XSoundPlayer.h"
#include "tests/fuzz/FuzzWorld.h"

#include "tests/support/TestWaves.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::World& world = fuzz::World::Get();
    static const bool wave = [&world] {
        const std::vector<uint8_t> bytes =
            testwaves::Pcm16(testwaves::Sine(440, 0.02, 22050), 22050);
        world.WriteProgramFile("Sounds/Fuzz/a.wav", bytes);
        // SDL's dummy driver: the sounds are mixed and go nowhere.
        return XSoundOpenAudio();
    }();
    (void)wave;
    world.WriteProgramFile("Sounds/List.txt", {data, size});
    XSound sound;
    if (!sound.XSoundInit("\\Sounds\\List.txt"))
        return 0;
    XSoundFX fx;
    for (unsigned index = 0; index < 12; ++index) {
        sound.XSoundPlay(index, fx);
        sound.XSoundQueue(index, fx);
    }
    sound.XSoundEmptyQueue();
    sound.XSoundStopAll();
    return 0;
}
