// Filmstrips: a header and its pixel file (two parts of the input) loaded, every frame
// drawn, made into a picture and recoloured, and every group played through the queue.
#include "engine/XApex.h"
#include "engine/XDrawPort.h"
#include "engine/XMemory.h"
#include "engine/Xflmstrp.h"
#include "tests/fuzz/FuzzWorld.h"

#include <algorithm>
#include <memory>

// The two halves of the input become the header and pixel files that one strip loads. Drawing by
// frame number comes first and also pushes the groups that frame comments name; Update then steps
// the strip on, and recolouring comes last. An ErrorType from any step skips the rest and is
// cleared, so refused input still returns 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::World& world = fuzz::World::Get();
    const std::vector<fuzz::Bytes> parts = fuzz::SplitInput({data, size}, 2);
    world.WriteProgramFile("Art/Fuzz.FLH", parts[0]);
    world.WriteProgramFile("Art/Fuzz.flm", parts[1]);
    try {
        Filmstrip strip;
        strip.LoadFilmstrip("\\Art\\Fuzz.FLH", true);
        XDrawPort port;
        port.XInitPort(XTRect<int>(0, 0, 64, 48), 8, false, true, false);
        const XTRect<int> clip(4, 4, 60, 44);
        // The cap of 40 bounds the work however many frames the header claims; a count of zero
        // skips the loop.
        const int frames = std::min(strip.GetNumFrames(), 40);
        for (int frame = 0; frame < frames; ++frame) {
            const XTRect<int> bounds = strip.GetBounds(frame);
            // A 10 by 10 frame lands at 2 to 12 across and 3 to 13 down, so it crosses the clip's
            // left and top edges at 4.
            const XTRect<int> at(2, 3, 2 + bounds.Width(), 3 + bounds.Height());
            strip.DrawFilmstripImage(frame, &port, at, &clip, 253, frame % 2 == 1);
            // The temporary pointer frees the picture at once.
            std::unique_ptr<XMemory>(strip.MakeKiboPix(frame, 10, 253, frame % 3 == 0));
            char comment[16];
            if (strip.GetComment(frame, comment)) {
                strip.GetGroupCount(comment);
                strip.PushGroup(comment);
            }
        }
        XTRect<int> rect(0, 0, 10, 10);
        // The limit of 200 ends playback even if Update keeps returning true.
        for (int step = 0; step < 200 && strip.Update(rect); ++step)
            strip.DrawFilmstripImage(&port, rect, nullptr, -1, false);
        strip.RemapColor(-1, 11, 12);
        strip.RestoreColor(-1);
        strip.GetMaxBounds();
    } catch (ErrorType) {
        fuzz::World::ClearError();
    }
    return 0;
}
