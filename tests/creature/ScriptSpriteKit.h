#pragma once
// What the script sprite and interpreter tests share: a small creature of ten spheres with
// twelve frames (its head moving to the right from frame to frame) and a tail of three, a
// stage to put it on, scripts assembled from source text, and a creature that resolves
// sprite tokens and records its sounds.

#include "creature/BallFrameFile.h"
#include "creature/Cordix.h"
#include "creature/ScriptSprite.h"
#include "engine/XStage.h"
#include "tests/creature/ModelTextTest.h"
#include "tests/creature/ScriptTestKit.h"
#include "tests/support/PaletteWorld.h"

#include <cstdio>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace scriptkit {

constexpr int kFrames = 12;
constexpr int kSpheres = 10;
constexpr int kStageWidth = 320;
constexpr int kStageHeight = 240;

// Frames 0 to 11: body 0, head 1 with eyes 2 and 3 and nose 4, paws 5 and 6, tail 7 to 9;
// the head spheres sit 3 units further right each frame. Frame 0 begins a run, 11 ends it.
inline FrameSetImage Frames() {
    FrameSetImage set;
    set.sphereCount = kSpheres;
    const int sizes[kSpheres] = {70, 50, 16, 16, 12, 22, 22, 16, 14, 12};
    for (int i = 0; i < kSpheres; ++i)
        set.baseSizes[static_cast<size_t>(i)] = static_cast<int16_t>(sizes[i]);
    std::vector<FrameImage> group(kFrames);
    for (int f = 0; f < kFrames; ++f) {
        FrameImage& frame = group[static_cast<size_t>(f)];
        const auto h = static_cast<int16_t>(3 * f);
        frame.spheres = {{0, 10, 10, 0, 0, 0, 0},
                         {static_cast<int16_t>(0 + h), -40, -5, 0, 0, 0, 0},
                         {static_cast<int16_t>(-10 + h), -46, -25, 0, 0, 0, 0},
                         {static_cast<int16_t>(10 + h), -46, -25, 0, 0, 0, 0},
                         {static_cast<int16_t>(0 + h), -34, -30, 0, 0, 0, 0},
                         {-18, 48, -15, 0, 0, 0, 0},
                         {18, 48, -15, 0, 0, 0, 0},
                         {0, 20, 40, 0, 0, 0, 0},
                         {12, 14, 44, 0, 0, 0, 0},
                         {24, 8, 47, 0, 0, 0, 0}};
        frame.flags = f == 0 ? 1 : f == kFrames - 1 ? 2 : 0;
    }
    set.groups.push_back(group);
    return set;
}

// Key spheres: 0 body, 1 body, 2 head; a tail of spheres 8 and 9 behind root 7, with two
// neutrals and two wags.
inline std::string ModelText() {
    return "[Key Balls]\n0\n0\n1\n4\n-1\n-1\n4\n-1\n-1\n-1\n1\n\n"
           "[Head Balls]\n1\n2\n3\n4\n\n"
           "[Default Scales]\n100 100\n\n"
           "[Gloobs Info]\n"
           "53 59 0 2 2 0 1 -1\n53 59 0 1 2 0 1 -1\n245 244 0 0 2 0 2 -1\n"
           "245 244 0 0 2 0 2 -1\n244 244 0 0 -1 0 3 -1\n53 59 0 1 2 0 1 -1\n"
           "53 59 0 1 2 0 1 -1\n33 39 0 0 2 0 4 -1\n33 39 0 0 2 0 4 -1\n"
           "33 39 0 0 2 0 4 -1\n\n"
           "[Tail Info]\n2 40 3 7 8 2\nlengths: 13\nconstants: 40 3\nneutral 0 -30 -30\n"
           "neutral 0 30 30\nwag 1 10 20 90\nwag 2 10 20 90\n\n";
}

// A creature whose sprite tokens name sprites the test gives it, and whose sounds are
// written down instead of played.
class TestCreature : public ScriptSprite {
public:
    XSprite* GetSpritePtrFromGenericType(EScriptSpriteToken token) override {
        auto found = tokens.find(token);
        return found == tokens.end() ? nullptr : found->second;
    }
    vlbool HandleCallbacks(CallbackType type, int value) override {
        if (callbackAnswer >= 0)
            return callbackAnswer != 0;
        return ScriptSprite::HandleCallbacks(type, value);
    }

    std::map<EScriptSpriteToken, XSprite*> tokens;
    std::vector<std::pair<unsigned, bool>> sounds; // sound, queued
    int callbackAnswer = -1;                       // -1: the sprite's own answer

protected:
    void PlayScriptSound(unsigned sound, vlbool queue) override {
        sounds.emplace_back(sound, queue);
    }
    ScriptSprite* NewClone() override { return new TestCreature(); }
};

// A world with the program's palette, a stage of 320 x 240 and the test creature's files.
class ScriptWorld : public PaletteWorld {
protected:
    ScriptWorld() {
        g_ShlGlobals->stageRect = XTRect<int>(0, 0, kStageWidth, kStageHeight);
        g_ShlGlobals->screenWidth = kStageWidth;
        g_ShlGlobals->screenHeight = kStageHeight;
        g_ShlGlobals->adoptedList.SetSize(0);
        WriteProgramPicture("Resource/Wallpaper/Plain.bmp", 8, 8, [](int, int) { return 248; });
        std::snprintf(g_ShlGlobals->playpenWallpaper, CShlGlobals::kPathSize, "Plain.bmp");
        screen.XInitScreenPort();
        stage = std::make_unique<XStage>();
        XStage::theirStage = stage.get();
        XTRect<int> r = GetTheScreenRect();
        stage->InitStage(&r);
        XStage::InitMixBuffer(nullptr);

        FrameSetImage set = Frames();
        auto text = [](const std::vector<unsigned char>& b) {
            return std::string(b.begin(), b.end());
        };
        world.WriteProgramFile("KboFiles/Toy/Toy.bhd", text(BallFrameFile::WriteHeader(set)));
        world.WriteProgramFile("KboFiles/Toy/Toy0.bdt", text(BallFrameFile::WriteGroup(set, 0)));
        world.WriteProgramFile("KboFiles/Toy/Toy.crd", ModelText());
    }
    ~ScriptWorld() override {
        creatures.clear();
        models.clear();
        stage.reset();
        XStage::theirStage = nullptr;
        XStage::DeleteMixBuffer();
    }

    // A creature on the stage playing the scripts of source, its body centred at (x, y).
    TestCreature& Creature(const std::string& source, int x = 160, int y = 120,
                           ScriptSpriteInitMode mode = kScriptSpriteFull) {
        models.push_back(std::make_unique<Cordix>(nullptr));
        Cordix& model = *models.back();
        modeltext::FrameCount count(kSpheres);
        model.LoadCordixFile("\\KboFiles\\Toy\\Toy.crd", &count, 7);
        creatures.push_back(std::make_unique<TestCreature>());
        TestCreature& creature = *creatures.back();
        EXPECT_TRUE(creature.InitSprite(-1, "creature", nullptr));
        creature.InitScriptSprite("\\KboFiles\\Toy\\", &model, "Toy", 100, nullptr, mode);
        const std::string bytes = scripttest::Bytes(source);
        creature.LoadScripts("test.scp", nullptr,
                             {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
        XTRect<int> rect;
        creature.GetGloobs()->CenterFrameOnBall(rect, creature.GetNextBallState(),
                                                XTPoint<int>(x, y));
        creature.SetDrawRect(rect);
        creature.SetVisible(true);
        return creature;
    }

    // The frames the creature shows over n calls of PopScript, with the results.
    static std::vector<int32_t> Play(ScriptSprite& creature, int n,
                                     std::vector<int>* results = nullptr) {
        std::vector<int32_t> frames;
        for (int i = 0; i < n; ++i) {
            const int result = creature.PopScript();
            if (results)
                results->push_back(result);
            frames.push_back(creature.GetNextBallState().frame);
        }
        return frames;
    }

    XDrawPort screen;
    std::unique_ptr<XStage> stage;
    std::vector<std::unique_ptr<Cordix>> models;
    std::vector<std::unique_ptr<TestCreature>> creatures;
};

// A header with neutrals 0 to 3 (0 the default, 1 the any-neutral code) and the given
// actions; every action runs from neutral 2 to 2 unless its line says otherwise.
inline std::string Scripts(const std::string& actions) {
    return "neutrals 4\ndefault 0\nany 1\nextra 0\n" + actions;
}

} // namespace scriptkit
