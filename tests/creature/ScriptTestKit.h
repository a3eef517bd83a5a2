#pragma once
// What the script tests share: scripts assembled from source text, a host that knows a few
// frames and records what the queues ask of it, and a look at a stack's unread words.

#include "creature/ScriptFile.h"
#include "creature/ScriptHost.h"
#include "creature/ScriptVerbs.h"
#include "engine/XStack.h"
#include "tools/scriptasm/ScriptAsm.h"

#include <map>
#include <string>
#include <vector>

namespace scripttest {

inline ScriptFileImage Image(const std::string& source) {
    return scriptasm::Assemble(source).image;
}

inline std::string Bytes(const std::string& source) {
    std::vector<unsigned char> bytes = ScriptFile::Write(Image(source));
    return std::string(bytes.begin(), bytes.end());
}

constexpr int32_t W(EScriptVerb verb) {
    return ScriptWords::Word(verb);
}

inline std::vector<int32_t> Unread(Stack& stack) {
    std::vector<int32_t> words;
    for (int i = stack.GetStackPtr(); i < stack.GetStackSize(); ++i)
        words.push_back(stack.GetStackVal(i));
    return words;
}

class FakeHost : public ScriptHost {
public:
    int GetScriptFrameFlags(int32_t frame) override {
        auto found = flags.find(frame);
        return found == flags.end() ? -1 : found->second;
    }
    void ScriptsLoaded() override { ++loads; }
    void LoadDownloadedFrames(const char*, const XLibraryList*) override { ++frameLoads; }
    void UnloadDownloadedFrames() override { ++frameUnloads; }
    void ClearNextPoseLayerFrame(int layer) override { clearedLayers.push_back(layer); }
    void ClearNextPoseBlend() override { ++blendClears; }

    std::map<int32_t, int> flags; // frames the model has, with their flags
    int loads = 0;
    int frameLoads = 0;
    int frameUnloads = 0;
    int blendClears = 0;
    std::vector<int> clearedLayers;
};

} // namespace scripttest
