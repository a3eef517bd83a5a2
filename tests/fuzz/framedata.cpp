// Frame data: a frame set's header and its first group file (two parts of the input)
// loaded under the dog's model text, its frames posed (plain, blended, with difference
// frames, turned) and drawn.
#include "creature/BallState.h"
#include "creature/Cordix.h"
#include "creature/XGloobs.h"
#include "engine/XApex.h"
#include "engine/XDrawPort.h"
#include "tests/fuzz/FuzzWorld.h"

#include <algorithm>

namespace {

// What the dog's model text is read against: the dog's 67 spheres.
class DogSpheres : public XGloobsDataBase {
public:
    DogSpheres() { itsNumGloobs = 67; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::World& world = fuzz::World::Get();
    const std::vector<fuzz::Bytes> parts = fuzz::SplitInput({data, size}, 2);
    world.WriteProgramFile("KboFiles/Fuzz/Fuzz.bhd", parts[0]);
    world.WriteProgramFile("KboFiles/Fuzz/Fuzz0.bdt", parts[1]);
    try {
        DogSpheres spheres;
        Cordix model(nullptr);
        model.LoadCordixFile("\\KboFiles\\Dog\\Dog.crd", &spheres, 1);
        XGloobs gloobs(nullptr);
        gloobs.InitGloobs("\\KboFiles\\Fuzz\\", &model, "Fuzz");
        XDrawPort port;
        port.XInitPort(XTRect<int>(0, 0, 160, 120), 8, false, true, false);
        const int32_t first = gloobs.GetStartFrame();
        const int32_t count = std::min<int32_t>(gloobs.GetNumFrames(), 12);
        for (int32_t i = 0; i < count; ++i) {
            BallState pose;
            pose.frame = first + i;
            pose.masterScale = 256;
            pose.ballScale = 256;
            pose.rotation = 40 * i;
            if (i % 3 == 1) {
                pose.secondFrame = first + (i + 1) % count;
                pose.blendPercent = 50;
            }
            if (i % 3 == 2) {
                pose.diffFrames[0] = {first, first + i, i % 2};
            }
            gloobs.GetCartesianCoordinates(pose);
            const XTRect<int> rect(20, 10, 20 + pose.bounds.right - pose.bounds.left,
                                   10 + pose.bounds.bottom - pose.bounds.top);
            gloobs.DisplayGloobsFrame(port, rect, pose);
        }
    } catch (ErrorType) {
        fuzz::World::ClearError();
    }
    return 0;
}
