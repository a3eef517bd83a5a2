// Model texts: read (with the master it may name) against the dog's frames, blended with
// the dog's young text, and the model and the blend posed and drawn.
#include "creature/BallState.h"
#include "creature/Cordix.h"
#include "creature/XGloobs.h"
#include "engine/XApex.h"
#include "engine/XDrawPort.h"
#include "tests/fuzz/FuzzWorld.h"

namespace {

// The input text and the dog's young text are loaded against one shared sphere database, then
// averaged into a third model. A single XGloobs over the dog's frames draws three poses with the
// input model, is switched to the blend, and draws the same three again. An ErrorType at any step
// skips what follows and is cleared.
class DogSpheres : public XGloobsDataBase {
public:
    DogSpheres() { itsNumGloobs = 67; }
};

// The turns are 0, 64 and 128, with head turns of 0, 10 and 20.
void Draw(XGloobs& gloobs, XDrawPort& port) {
    for (int i = 0; i < 3; ++i) {
        BallState pose;
        pose.frame = i;
        pose.masterScale = 256;
        pose.ballScale = 256;
        pose.rotation = 64 * i;
        pose.headTrack.headRotation = 10 * i;
        gloobs.GetCartesianCoordinates(pose);
        // Bounds are read only after GetCartesianCoordinates has run on the pose. Their size is
        // kept and their corner moved to (10, 10): left 30 and right 90 become 10 and 70.
        const XTRect<int> rect(10, 10, 10 + pose.bounds.right - pose.bounds.left,
                               10 + pose.bounds.bottom - pose.bounds.top);
        gloobs.DisplayGloobsFrame(port, rect, pose);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::World& world = fuzz::World::Get();
    world.WriteProgramFile("KboFiles/Fuzz/Fuzz.crd", {data, size});
    try {
        // Declared ahead of the models given its address, so it is destroyed after them.
        DogSpheres spheres;
        Cordix model(nullptr);
        model.LoadCordixFile("\\KboFiles\\Fuzz\\Fuzz.crd", &spheres, 7);
        Cordix young(nullptr);
        young.LoadCordixFile("\\KboFiles\\Dog\\Puppy.crd", &spheres, 7);
        Cordix blend(nullptr);
        blend.Average(model, young, 40);
        XGloobs gloobs(nullptr);
        gloobs.InitGloobs("\\KboFiles\\Dog\\", &model, "Dog");
        XDrawPort port;
        port.XInitPort(XTRect<int>(0, 0, 200, 160), 8, false, true, false);
        Draw(gloobs, port);
        // The blend, too, is declared before gloobs and so outlives it.
        gloobs.ReloadCordixFile(&blend);
        Draw(gloobs, port);
    } catch (ErrorType) {
        fuzz::World::ClearError();
    }
    return 0;
}
