// toyart: draws the filmstrip of a simple toy kind into a module's resource folder, as
// FLH/<NAME>.FLH and FLM/<NAME>.FLM. The build makes the test toy modules' art with it.
//
//   toyart KIND FOLDER NAME [--format N]
//
// KIND is ball, brush, chew, pillow, post, food or crumb; --format writes another format
// number into the header (for a filmstrip of the wrong version).

#include "tools/common/ToyArt.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4 && !(argc == 6 && std::strcmp(argv[4], "--format") == 0)) {
        std::fprintf(stderr, "usage: toyart ball|brush|chew|pillow|post|food|crumb FOLDER NAME "
                             "[--format N]\n");
        return 2;
    }
    const auto kind = toyart::KindNamed(argv[1]);
    if (!kind) {
        std::fprintf(stderr, "toyart: no toy kind %s\n", argv[1]);
        return 2;
    }
    const int format = argc == 6 ? std::atoi(argv[5]) : 101;
    const std::filesystem::path folder(argv[2]);
    const std::string name = argv[3];
    std::string error;
    if (!toyart::WriteFilmstrip(*kind, folder / "FLH" / (name + ".FLH"),
                                folder / "FLM" / (name + ".FLM"), static_cast<int16_t>(format),
                                &error)) {
        std::fprintf(stderr, "toyart: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
