#pragma once
// Filmstrips for the toy kinds, the wand and its pom-pom, the hole and the shelf pictures of
// the model toys, drawn with the program's own shapes in the program
// palette: every frame group each kind plays (resting, taken out, grabbed, dropped, used,
// the roll of a ball in eight directions and speeds, the four shelf frames), laid out in the
// 200 x 180 placement whose point (100, 90) is where a toy is held. The test toy modules,
// toyview and the toy benchmark use them.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace toyart {

enum class Kind {
    Ball,
    Brush,
    Chew,
    Pillow,
    Post,
    Food,
    Crumb,
    Dish,     // a food dish of five eaten stages
    Water,    // a water bowl, never emptied
    Plant,    // a potted plant of five eaten stages
    TreatBox, // a tin with a biscuit on top
    Treat,
    Basket,          // every group followed by its front
    FrontlessBasket, // the same without the fronts
    Wand,
    PomPom,
    Hole,
    // Only the shelf pictures of the toys drawn as sphere models.
    BoneIcon,
    StickIcon,
    BottleIcon,
    TugIcon,
    Furclump, // a clump of fur, drawn with the ball's groups
    // ---- paint, spray and the flying disc ----
    PaintBrush, // its paint drawn in the remapped ramp 80 to 89
    PaintPot,   // empty ("...A", "InShelfA" to "D") and with its brush ("...B", "InShelfE" to "H")
    SprayBottle,
    Mist,       // the puff, "UsedA" from frame 0
    FlyingDisc, // "UsedA" spinning flat and "UsedB" wobbling in flight
};

// "ball", "brush", "chew", "pillow", "post", "food", "crumb", "dish", "water", "plant",
// "treatbox", "treat", "basket", "frontless-basket", "wand", "pompom", "hole", "bone",
// "stick", "bottle", "tug", "furclump", "paintbrush", "paintpot", "spraybottle", "mist" or
// "disc".
std::optional<Kind> KindNamed(std::string_view name);

// Writes the header and the pixel file of kind's filmstrip; format is the header's format
// number (the program reads 101). False, with the reason in error, when a file can't be
// written.
bool WriteFilmstrip(Kind kind, const std::filesystem::path& header,
                    const std::filesystem::path& pixels, int16_t format = 101,
                    std::string* error = nullptr);

} // namespace toyart
