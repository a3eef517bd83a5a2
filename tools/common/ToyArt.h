#pragma once
// Filmstrips for the simple toy kinds, the wand and its pom-pom, the hole and the shelf
// pictures of the model toys, drawn with the program's own shapes in the program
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
    Wand,
    PomPom,
    Hole,
    // Only the shelf pictures of the toys drawn as sphere models.
    BoneIcon,
    StickIcon,
    BottleIcon,
    TugIcon,
};

// "ball", "brush", "chew", "pillow", "post", "food", "crumb", "wand", "pompom", "hole",
// "bone", "stick", "bottle" or "tug".
std::optional<Kind> KindNamed(std::string_view name);

// Writes the header and the pixel file of kind's filmstrip; format is the header's format
// number (the program reads 101). False, with the reason in error, when a file can't be
// written.
bool WriteFilmstrip(Kind kind, const std::filesystem::path& header,
                    const std::filesystem::path& pixels, int16_t format = 101,
                    std::string* error = nullptr);

} // namespace toyart
