#pragma once
// What the action queues ask of the sprite that plays them: its model's frames, its poses
// and the parameters it resets. The script sprite implements it.

#include <cstdint>

class XLibraryList;

class ScriptHost {
public:
    // The frame flags of the model's frame (bit 0 first of a run, bit 1 last), or -1 when
    // the model has no such frame.
    virtual int GetScriptFrameFlags(int32_t frame) = 0;
    // New scripts were loaded: the swing sprite is cleared, head tracking goes to mode 0 and
    // the sprite's parameters are reset (ResetParams).
    virtual void ScriptsLoaded() = 0;
    // The downloaded frame set that matches downloaded scripts at path.
    virtual void LoadDownloadedFrames(const char* path, const XLibraryList* list) = 0;
    // Drops the downloaded frame set; a pose that shows one of its frames falls back.
    virtual void UnloadDownloadedFrames() = 0;
    // The next pose's frame of layer becomes -1.
    virtual void ClearNextPoseLayerFrame(int layer) = 0;
    // The next pose blends with no second frame (blend frame -1, percent 0).
    virtual void ClearNextPoseBlend() = 0;

protected:
    ~ScriptHost() = default;
};
