// Plays one action of a script file on a creature, headless, and reports each frame: the
// frame shown, the cues and sounds the scripts raised (each sound with the wave the model's
// sound list names for it) and whether the queue ran out; or draws every frame through the
// model's own drawing into numbered 8-bit BMPs. With --repeat it pushes the action again
// each time the queue runs out, as the pet pushes a step after a step, and reports how far
// each push carried the creature across the screen and up it, so that steps can be seen to
// walk without creeping.
//
//   scriptplay MODEL FRAMES SCRIPT.scp ACTION [--frames N] [--bmp OUT_PREFIX] [--repeat N]
//              [--rotation R]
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

#include <algorithm>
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
                      "[--bmp OUT_PREFIX] [--repeat N] [--rotation R] [--root FOLDER]\n";

struct Options {
    std::string model, frames, script;
    int action = 0;
    int count = 30;
    int repeat = 1;   // pushes of the action
    int rotation = 0; // facing, 256ths of a turn (64: side on, the nose to the left)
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
        } else if (arg == "--repeat" && more) {
            if (!Number(argv[++i], o.repeat) || o.repeat < 1)
                return false;
        } else if (arg == "--rotation" && more) {
            if (!Number(argv[++i], o.rotation) || o.rotation < -128 || o.rotation > 128)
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
    // Room to walk: with --repeat, a screen far wider than any run of steps, so that the
    // creature is never held on it.
    XTPoint<int> start(kWidth / 2, kHeight * 2 / 3);
    if (o.repeat > 1) {
        constexpr int kRoom = 80000;
        g_ShlGlobals->stageRect = XTRect<int>(0, 0, kRoom, kRoom);
        g_ShlGlobals->screenWidth = kRoom;
        g_ShlGlobals->screenHeight = kRoom;
        start = XTPoint<int>(kRoom / 2, kRoom / 2);
    }
    player.GetNextBallState().rotation = o.rotation;
    player.GetCurBallState().rotation = o.rotation;
    XTRect<int> rect;
    player.GetGloobs()->CenterFrameOnBall(rect, player.GetNextBallState(), start);
    player.SetDrawRect(rect);
    player.PushStoredAction(o.action, -1);

    // Where each push's first frame put the body: the same pose each time, so the
    // difference is what the pushes before it carried it.
    const int tracked = std::max(0, model.Look().keyBalls[1]);
    std::vector<XTPoint<int>> starts;
    bool pushStarts = true;
    int pushes = 1;
    const int count = o.repeat > 1 ? std::max(o.count, 400 * o.repeat) : o.count;
    for (int frame = 0; frame < count; ++frame) {
        player.sounds.clear();
        const int result = player.PopScript();
        // The stage validates every sprite after drawing it; that steps the pose on.
        player.Validate();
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
        if (pushStarts) {
            starts.push_back(player.GetBallPoint(tracked));
            if (o.repeat > 1)
                std::printf("      push %d starts at %d, %d\n", pushes, starts.back().x,
                            starts.back().y);
            pushStarts = false;
        }
        if (result & 1) {
            // Steps are measured from the first frame of the push after the last.
            if (o.repeat == 1 || pushes > o.repeat)
                break;
            player.PushStoredAction(o.action, -1);
            pushStarts = true;
            ++pushes;
        }
    }
    if (o.repeat > 1) {
        if (static_cast<int>(starts.size()) <= o.repeat) {
            std::fprintf(stderr, "scriptplay: the pushes did not end within %d frames\n", count);
            return 1;
        }
        const XTPoint<int> a = starts.front(), b = starts[static_cast<size_t>(o.repeat)];
        std::printf("travel %d %d over %d pushes\n", b.x - a.x, b.y - a.y, o.repeat);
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
