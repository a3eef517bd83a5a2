// The stroke scenario of petsim: the user holds the button on the dog's back and strokes it
// while the cat looks on.

#include "engine/CShlGlobals.h"
#include "orbo/StageQueries.h"
#include "platform/Chance.h"
#include "tools/petsim/Scenario.h"
#include "tools/petworld/PetWorld.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

Scenario ReadStroke(const char* name) {
    std::ifstream in(std::string(KIBO_SOURCE_DIR) + "/tools/petsim/scenarios/" + name);
    std::string error;
    std::optional<Scenario> scenario = ReadScenario(in, &error);
    if (!scenario)
        ADD_FAILURE() << error;
    return scenario.value_or(Scenario());
}

TEST(StrokeScenario, Probe) {
    Scenario scenario = ReadStroke("stroke.txt");
    PetWorldOptions options;
    options.seed = scenario.seed;
    PetWorld world(options);
    SetUpScenario(scenario, world);
    auto* dog = dynamic_cast<PetSprite*>(GetOtherPetSprite(nullptr, kTypeDog));
    ASSERT_NE(dog, nullptr);
    const XTRect<int> r = dog->GetDrawRect();
    std::printf("rect %d %d %d %d\n", r.left, r.top, r.right, r.bottom);
    for (int y = r.top; y < r.bottom; y += 4) {
        std::string line;
        for (int x = r.left; x < r.right; x += 4) {
            g_ShlGlobals->mousePosition[0] = XTPoint<int>(x, y);
            g_ShlGlobals->leftButton[0] = true;
            line += char('0' + dog->WhichRegionBeingPet());
        }
        std::printf("%4d %s\n", y, line.c_str());
    }
}

} // namespace
