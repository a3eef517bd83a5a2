// A pet's voice from the mood to the wave: a sound type goes through the breed table to its
// vocal overlay, whose script plays the family from the list the pet's model names; a
// species-neutral action carries its moment's sound; a purring cat plays cycle after cycle
// while its mouth layer is free, and stops.

#include "engine/CShlGlobals.h"
#include "playpen/PenSprites.h"
#include "tools/petworld/PetWorld.h"
#include "tools/petworld/TestBreedSprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PetSounds : public ::testing::Test {
protected:
    static PetWorldOptions Options() {
        PetWorldOptions options;
        options.keepSounds = true;
        options.popScripts = true;
        return options;
    }

    // The base names of the waves started over the next frames.
    std::vector<std::string> Played(int frames) {
        world.TakeSoundLines();
        world.Step(frames);
        std::vector<std::string> waves;
        for (const std::string& line : world.TakeSoundLines()) {
            const size_t open = line.find("\"");
            const size_t slash = line.rfind('\\');
            const size_t dot = line.rfind('.');
            if (line.find("Plays sound") != std::string::npos && open != std::string::npos &&
                slash != std::string::npos && dot > slash)
                waves.push_back(line.substr(slash + 1, dot - slash - 1));
        }
        return waves;
    }

    static bool AnyStartsWith(const std::vector<std::string>& waves, const std::string& prefix) {
        for (const std::string& wave : waves)
            if (wave.starts_with(prefix))
                return true;
        return false;
    }

    static std::string Joined(const std::vector<std::string>& waves) {
        std::string text;
        for (const std::string& wave : waves)
            text += wave + " ";
        return text;
    }

    PetWorld world{Options()};
};

TEST_F(PetSounds, SoundTypesAndActionsPlayTheirFamilies) {
    struct Case {
        EType kind;
        bool uaction; // else a pet sound type
        int value;
        const char* wave; // the family's waves in the pet's list, adult or young voice
        const char* young;
        const char* youngToo = nullptr; // a second family a young voice may play
    };
    const Case cases[] = {
        {kTypeDog, false, 21, "DOG_BARK_", "PUP_YIP_"},
        {kTypeDog, false, 19, "DOG_GROWL_", "PUP_PUPGROWL_"},
        {kTypeDog, false, 26, "DOG_YELP_", "PUP_PUPYELP_"},
        {kTypeDog, true, 392, "DOG_PANT_", "PUP_PANT_"},
        {kTypeCat, false, 21, "CAT_MEOW_", "KIT_KITMEW_", "KIT_MEOW_"},
        {kTypeCat, false, 48, "CAT_HISS_", "KIT_HISS_"},
        {kTypeCat, true, 343, "CAT_LAP_", "KIT_LAP_"},
    };
    auto* dog = world.AddPet(kTypeDog, "Rex", XTPoint<int>(300, 400));
    auto* cat = world.AddPet(kTypeCat, "Tom", XTPoint<int>(700, 400));
    for (auto* pet : {dog, cat})
        pet->EndEveryGoalAfter(1);
    world.Step(5);
    for (const Case& c : cases) {
        TestBreedSprite* pet = c.kind == kTypeDog ? dog : cat;
        world.Step(120); // whatever it voiced on its own is over
        pet->ResetLayeredAction(0);
        if (c.uaction)
            pet->PushUAction(c.value);
        else
            pet->MapAndPlayPetSound(c.value);
        const std::vector<std::string> waves = Played(90);
        EXPECT_TRUE(AnyStartsWith(waves, c.wave) || AnyStartsWith(waves, c.young) ||
                    (c.youngToo && AnyStartsWith(waves, c.youngToo)))
            << (c.uaction ? "action " : "sound type ") << c.value << " played " << Joined(waves);
    }
}

TEST_F(PetSounds, APurringCatPlaysCyclesUntilItStops) {
    auto* cat = world.AddPet(kTypeCat, "Tom", XTPoint<int>(500, 400));
    cat->EndEveryGoalAfter(1);
    world.Step(5);
    cat->ResetLayeredAction(0);
    cat->SetPurring(2);
    const std::vector<std::string> purring = Played(200);
    int cycles = 0;
    for (const std::string& wave : purring)
        cycles += wave.find("_PURR_") != std::string::npos ? 1 : 0;
    EXPECT_TRUE(AnyStartsWith(purring, "CAT_PURRSTART_") ||
                AnyStartsWith(purring, "KIT_PURRSTART_"))
        << Joined(purring);
    EXPECT_GE(cycles, 4) << Joined(purring);
    cat->SetPurring(0);
    const std::vector<std::string> stopping = Played(60);
    EXPECT_TRUE(AnyStartsWith(stopping, "CAT_PURRSTOP_") ||
                AnyStartsWith(stopping, "KIT_PURRSTOP_"))
        << Joined(stopping);
    const std::vector<std::string> after = Played(120);
    for (const std::string& wave : after)
        EXPECT_EQ(wave.find("PURR"), std::string::npos) << Joined(after);
}

TEST_F(PetSounds, APetWaitingBehindTheDoorRattlesAndScrapesTheFlap) {
    g_ShlGlobals->wantDoorLocked = true;
    world.shelf->SetLockShut(true);
    world.shelf->SetDoorShut(true);
    auto* cat = world.MakePetOnly<TestBreedSprite>(kTypeCat, "Kit");
    cat->cameOutByItself = true;
    for (int i = 0; i < 400 && cat->GetCurState() != kStateWaitBehindPetDoor; ++i)
        world.Step();
    ASSERT_EQ(cat->GetCurState(), kStateWaitBehindPetDoor);
    world.TakeSoundLines();
    world.Step(400);
    const std::vector<std::string> lines = world.TakeSoundLines();
    // The door's own list holds these sounds; the shelf's is too short for them.
    bool flap = false;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("Bad sound number"), std::string::npos) << line;
        flap = flap || line.find("PEN_RATTLE") != std::string::npos ||
               line.find("PEN_CLAWS") != std::string::npos;
    }
    EXPECT_TRUE(flap);
}

} // namespace
