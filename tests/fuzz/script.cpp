// Script files: read, written and read back (which must give the same image), merged as a
// breed's child scripts and as a toy's downloaded scripts over the dog's master scripts,
// transitions built between every pair of neutrals, and, as a creature's own scripts, the
// first actions played through the interpreter on the dog's body.
#include "creature/Cordix.h"
#include "creature/ScriptActions.h"
#include "creature/ScriptFile.h"
#include "creature/ScriptSprite.h"
#include "engine/XApex.h"
#include "tests/fuzz/FuzzWorld.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

constexpr const char* kDogScripts = "\\KboFiles\\Dog\\Dog.scp";

class DogSpheres : public XGloobsDataBase {
public:
    DogSpheres() { itsNumGloobs = 67; }
};

// A creature that names no other sprites and plays no sounds.
class Creature : public ScriptSprite {
protected:
    void PlayScriptSound(unsigned, vlbool) override {}
    ScriptSprite* NewClone() override { return new Creature(); }
};

const ScriptFileImage& DogImage() {
    static const ScriptFileImage image = *ScriptActions::ReadScriptFile(kDogScripts, nullptr, true);
    return image;
}

void Transitions(const ScriptActions& actions) {
    const int32_t neutrals = std::min(actions.GetNeutralCount(), 24);
    TransitionTable::Chain chain;
    for (int32_t from = 0; from < neutrals; ++from)
        for (int32_t to = 0; to < neutrals; ++to)
            actions.GetTransitions().BuildTransition(chain, from, to, actions);
}

void Merge(const ScriptFileImage& image) {
    try {
        ScriptActions child;
        child.Merge(DogImage(), &image, kDogScripts, "\\Fuzz.scp");
        Transitions(child);
    } catch (ErrorType) {
        fuzz::World::ClearError();
    }
    try {
        ScriptActions downloaded;
        downloaded.Merge(DogImage(), nullptr, kDogScripts, nullptr);
        downloaded.MergeDownloaded(image, "\\Fuzz.scp");
        Transitions(downloaded);
        downloaded.UnloadDownloaded();
    } catch (ErrorType) {
        fuzz::World::ClearError();
    }
}

void Play(fuzz::Bytes bytes) {
    try {
        DogSpheres spheres;
        Cordix model(nullptr);
        model.LoadCordixFile("\\KboFiles\\Dog\\Dog.crd", &spheres, 1);
        Creature creature;
        creature.InitSprite(-1, "creature", nullptr);
        creature.InitScriptSprite("\\KboFiles\\Dog\\", &model, "Dog", 100, nullptr,
                                  kScriptSpriteFull);
        creature.LoadScripts("\\Fuzz.scp", nullptr, bytes);
        XTRect<int> rect;
        creature.GetGloobs()->CenterFrameOnBall(rect, creature.GetNextBallState(),
                                                XTPoint<int>(160, 120));
        creature.SetDrawRect(rect);
        for (int32_t action = 0; action < 3; ++action) {
            creature.PushStoredAction(action, -1);
            for (int frame = 0; frame < 24; ++frame)
                creature.PopScript();
        }
    } catch (ErrorType) {
        fuzz::World::ClearError();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::World::Get();
    DogImage();
    std::optional<ScriptFileImage> image;
    try {
        image = ScriptFile::Read({data, size}, "\\Fuzz.scp");
    } catch (ErrorType) {
        fuzz::World::ClearError();
    }
    if (!image)
        return 0;
    const std::vector<unsigned char> written = ScriptFile::Write(*image);
    try {
        if (!(ScriptFile::Read(written, "\\Again.scp") == *image))
            std::abort(); // a written script file reads back differently
    } catch (ErrorType) {
        std::abort(); // a written script file is refused
    }
    Merge(*image);
    Play({data, size});
    return 0;
}
