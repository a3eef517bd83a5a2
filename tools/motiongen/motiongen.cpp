// Generates a species' frame set from its rig and clip descriptions, checks the frames
// against the rig, writes the clip list, and draws contact sheets for review. Run it
// without arguments for its options.

#include "engine/XApex.h"
#include "tools/motiongen/FrameCheck.h"
#include "tools/motiongen/Preview.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

const char* const kUsage =
    "usage: motiongen RIG CLIPS [options]\n"
    "  --out BASE          write BASE.bhd and BASE0.bdt, BASE1.bdt, ... (one group a clip)\n"
    "  --start N           global number of the first frame (0)\n"
    "  --limit N           frames must end below N (the breeds' first frame)\n"
    "  --list FILE         write the clip list (first and last frame of each clip)\n"
    "  --labels FILE       write each clip's first frame as \"frame CLIP N\" lines\n"
    "  --preview OUT.bmp   draw a contact sheet: a row per clip and view\n"
    "  --clip NAME         only this clip in the preview (repeatable)\n"
    "  --view V            side, front, back or three (repeatable; default side)\n"
    "  --columns N         frames per preview row (16)\n"
    "  --zoom N            pixels per unit in the preview (1 to 8)\n"
    "  --strict            fail when a frame breaks the rig's limits (else only report)\n";

int Run(const std::vector<std::string>& args) {
    if (args.size() < 2)
        return -1;
    std::string out, list, labels, preview;
    int32_t start = 0, limit = 32767;
    bool strict = false;
    motion::PreviewOptions options;
    for (size_t i = 2; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size())
                throw std::runtime_error(a + " needs a value");
            return args[++i];
        };
        if (a == "--out")
            out = value();
        else if (a == "--start")
            start = std::stoi(value());
        else if (a == "--limit")
            limit = std::stoi(value());
        else if (a == "--list")
            list = value();
        else if (a == "--labels")
            labels = value();
        else if (a == "--preview")
            preview = value();
        else if (a == "--clip")
            options.clips.push_back(value());
        else if (a == "--view")
            options.views.push_back(value());
        else if (a == "--zoom")
            options.zoom = std::stoi(value());
        else if (a == "--columns")
            options.columns = std::stoi(value());
        else if (a == "--strict")
            strict = true;
        else
            return -1;
    }
    motion::Rig rig = motion::LoadRig(args[0]);
    motion::ClipBook book = motion::LoadClips(args[1]);
    motion::GeneratedSet set = motion::Generate(rig, book, start, limit);
    std::vector<std::string> problems = motion::CheckSet(rig, set);
    for (const auto& p : problems)
        std::fprintf(stderr, "motiongen: %s: %s\n", rig.species.c_str(), p.c_str());
    if (strict && !problems.empty())
        return 1;
    if (!out.empty())
        motion::WriteSet(set.image, out);
    auto writeText = [](const std::string& path, const std::string& text) {
        std::ofstream file(path, std::ios::trunc);
        file << text;
        if (!file)
            throw std::runtime_error("can't write " + path);
    };
    if (!list.empty())
        writeText(list, motion::ClipList(set, rig.species));
    if (!labels.empty())
        writeText(labels, motion::ClipLabels(set, rig.species));
    if (!preview.empty())
        motion::WritePreview(preview, rig, set, options);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        int status = Run(args);
        if (status >= 0)
            return status;
    } catch (ErrorType error) {
        std::fprintf(stderr, "motiongen: error %d: %s %s\n", static_cast<int>(error),
                     XApex::theirErrorParamString1, XApex::theirErrorParamString2);
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "motiongen: %s\n", error.what());
        return 1;
    }
    std::fputs(kUsage, stderr);
    return 2;
}
