// Plays one action of a script file on a creature, headless, and reports each frame: the
// frame shown, the cues and sounds the scripts raised (each sound with the wave the model's
// sound list names for it) and whether the queue ran out; or draws every frame through the
// model's own drawing into numbered 8-bit BMPs.
//
//   scriptplay MODEL FRAMES SCRIPT.scp ACTION [--frames N] [--bmp OUT_PREFIX]
//
// MODEL is a model text and FRAMES a frame set header (.bhd), each a program path
// ("\KboFiles\Dog\Dog.crd") or a file (a file's group files are taken from beside it).

#include "creature/Cordix.h"
#include "creature/ScriptSprite.h"
#include "creature/ScriptVerbs.h"
#include "engine/CShlGlobals.h"
#include "engine/XApex.h"
#include "engine/XDrawPort.h"
#include "tools/common/SoundLists.h"
#include "tools/common/ToolSession.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 360;
constexpr int kPaper = 245;

const char kUsage[] = "usage: scriptplay MODEL FRAMES SCRIPT.scp ACTION [--frames N] "
                      "[--bmp OUT_PREFIX] [--root FOLDER]\n";

struct Options {
    std::string model, frames, script;
    int action = 0;
    int count = 30;
    std::optional<std::string> bmp;
    std::optional<fs::path> root;
};

bool Number(const char* text, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end)
        return false;
    out = static_cast<int>(value);
    return true;
}

bool ParseOptions(int argc, char** argv, Options& o) {
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool more = i + 1 < argc;
        if (arg == "--frames" && more) {
            if (!Number(argv[++i], o.count) || o.count < 1)
                return false;
        } else if (arg == "--bmp" && more) {
            o.bmp = argv[++i];
        } else if (arg == "--root" && more) {
            o.root = argv[++i];
        } else if (arg.empty() || arg[0] == '-') {
            return false;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 4)
        return false;
    o.model = positional[0];
    o.frames = positional[1];
    o.script = positional[2];
    return Number(positional[3].c_str(), o.action);
}

// A creature that reports its sounds instead of playing them.
class Player : public ScriptSprite {
public:
    std::vector<std::pair<unsigned, bool>> sounds;

protected:
    void PlayScriptSound(unsigned sound, vlbool queue) override {
        sounds.emplace_back(sound, queue);
    }
};

std::string CueList(const Player& player, bool layer) {
    std::string out;
    for (int cue = 0; cue < ScriptWords::kCueCount; ++cue)
        if (layer ? player.IsLayerCued(cue) : player.IsCued(cue))
            out += std::string(out.empty() ? "" : ",") + ScriptWords::CueName(cue);
    return out;
}

int Play(const Options& o, ToolSession& session) {
    const auto modelPath = session.ProgramPath(o.model, false);
    const auto framesPath = session.ProgramPath(o.frames, true);
    if (!modelPath || !framesPath)
        return 1;
    std::ifstream in(o.script, std::ios::binary);
    const std::vector<unsigned char> script((std::istreambuf_iterator<char>(in)),
                                            std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        std::fprintf(stderr, "scriptplay: can't read %s\n", o.script.c_str());
        return 1;
    }
    const auto [folder, base] = ToolSession::FrameSetFolderAndBase(*framesPath);

    g_ShlGlobals->stageRect = XTRect<int>(0, 0, kWidth, kHeight);
    Cordix model(nullptr);
    Player player;
    player.InitScriptSprite(folder.c_str(), &model, base.c_str(), 100, nullptr, kScriptSpriteFull);
    model.LoadCordixFile(modelPath->c_str(), player.GetGloobs(), 1);
    player.GetGloobs()->ReloadCordixFile(&model);
    player.InitBallStates();
    player.GetNextBallState().frame = player.GetGloobs()->GetStartFrame();
    player.GetCurBallState().frame = player.GetGloobs()->GetStartFrame();
    player.LoadScripts(o.script.c_str(), nullptr, script);
    // The waves of the model's sound list, to name each sound by.
    const std::vector<std::string> waves =
        SoundListWaves(model.Growth().soundsPath).value_or(std::vector<std::string>());
    if (!player.GetActions().IsOKAction(o.action)) {
        std::fprintf(stderr, "scriptplay: %s has no action %d\n", o.script.c_str(), o.action);
        return 1;
    }
    XTRect<int> rect;
    player.GetGloobs()->CenterFrameOnBall(rect, player.GetNextBallState(),
                                          XTPoint<int>(kWidth / 2, kHeight * 2 / 3));
    player.SetDrawRect(rect);
    player.PushStoredAction(o.action, -1);

    for (int frame = 0; frame < o.count; ++frame) {
        player.sounds.clear();
        const int result = player.PopScript();
        std::printf("%4d  frame %6d", frame, static_cast<int>(player.GetNextBallState().frame));
        if (const std::string cues = CueList(player, false); !cues.empty())
            std::printf("  cues %s", cues.c_str());
        if (const std::string cues = CueList(player, true); !cues.empty())
            std::printf("  layer cues %s", cues.c_str());
        for (const auto& [sound, queued] : player.sounds)
            std::printf("  %s %u %s", queued ? "queue" : "sound", sound,
                        sound < waves.size() ? WaveBaseName(waves[sound]).c_str() : "(no wave)");
        if (result & 1)
            std::printf("  end");
        std::printf("\n");
        if (o.bmp) {
            XDrawPort port;
            port.XInitPort(XTRect<int>(0, 0, kWidth, kHeight), 8, true, true, false);
            port.XFillRect(port.GetBounds(), kPaper);
            const XTRect<int> draw = player.GetDrawRect();
            player.Draw(draw, draw, &port, kStackDrawNormal);
            char name[32];
            std::snprintf(name, sizeof name, "%03d.bmp", frame);
            if (!session.WriteBmp(port, *o.bmp + name))
                return 1;
        }
        if (result & 1)
            break;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    ToolSession session("scriptplay", options.root);
    if (!session.Start())
        return 1;
    return session.Run([&] { return Play(options, session); });
}
