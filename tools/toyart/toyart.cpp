// toyart: draws the filmstrip of a toy kind into a module's resource folder, as
// FLH/<NAME>.FLH and FLM/<NAME>.FLM, or with --beside as <NAME>.FLH and <NAME>.flm side by
// side in FOLDER (art of the program root, such as the hole's). The build makes the test toy
// modules' art and the hole's with it.
//
//   toyart KIND FOLDER NAME [--format N] [--beside]
//
// KIND is ball, brush, chew, pillow, post, food, crumb, dish, water, plant, treatbox, treat,
// basket, frontless-basket, wand, pompom, hole, furclump, paintbrush, paintpot, spraybottle,
// mist, disc, or bone, stick, bottle or tug (the shelf pictures of the model toys); --format
// writes another format number into the header (for a filmstrip of the wrong version).

#include "tools/common/ToyArt.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    int format = 101;
    bool beside = false;
    bool usage = argc < 4;
    for (int i = 4; i < argc && !usage; ++i) {
        if (std::strcmp(argv[i], "--beside") == 0)
            beside = true;
        else if (std::strcmp(argv[i], "--format") == 0 && i + 1 < argc)
            format = std::atoi(argv[++i]);
        else
            usage = true;
    }
    if (usage) {
        std::fprintf(stderr, "usage: toyart KIND FOLDER NAME [--format N] [--beside]\n"
                             "KIND: ball brush chew pillow post food crumb dish water plant "
                             "treatbox treat basket frontless-basket wand pompom hole furclump "
                             "paintbrush paintpot spraybottle mist disc bone stick bottle tug\n");
        return 2;
    }
    const auto kind = toyart::KindNamed(argv[1]);
    if (!kind) {
        std::fprintf(stderr, "toyart: no toy kind %s\n", argv[1]);
        return 2;
    }
    const std::filesystem::path folder(argv[2]);
    const std::string name = argv[3];
    const auto header = beside ? folder / (name + ".FLH") : folder / "FLH" / (name + ".FLH");
    const auto pixels = beside ? folder / (name + ".flm") : folder / "FLM" / (name + ".FLM");
    std::string error;
    if (!toyart::WriteFilmstrip(*kind, header, pixels, static_cast<int16_t>(format), &error)) {
        std::fprintf(stderr, "toyart: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
