#pragma once
// The stage: every sprite in one list whose order is the drawing order (index 0 at the
// back), and the per-frame redraw that repaints only what changed. Changed areas are
// merged into groups; each group is composed in an off-screen 8-bit mix buffer over the
// background (XSaveBuffer) and copied to the screen port once.

#include "engine/XSprite.h"
#include "engine/XStruct.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class XDrawPort;

// The background behind the sprites: the tiled wallpaper (or the adoption-centre or toy-box
// background) in a save port, with dead sprites painted into it.
class XSaveBuffer {
public:
    static constexpr const char* kAdoptionBackground = "\\art\\autobuild\\AdoptionBackground.bmp";
    static constexpr const char* kToyBoxBackground = "\\art\\autobuild\\ToyboxBackground.bmp";
    static constexpr int kBuiltInWallpaper = 508; // the program's bitmap resource
    static constexpr int kDefaultWallpaperName = 7002;

    XSaveBuffer() = default;
    XSaveBuffer(const XSaveBuffer&) = delete;
    XSaveBuffer& operator=(const XSaveBuffer&) = delete;
    virtual ~XSaveBuffer();

    void Init(const XTRect<int>* r);
    virtual void Update(XDrawPort* dst, const XTRect<int>* r) { InternalUpdate(dst, r); }
    // Loads the wallpaper named by the settings, or the built-in one when that name is
    // missing, unreadable or not a plain file name in the wallpaper folder.
    virtual void LoadBackgroundArt();
    virtual void RefreshSaveBuffer(const XTRect<int>* r);
    virtual void InternalUpdate(XDrawPort* dst, const XTRect<int>* r);
    XDrawPort* GetDrawPort() const { return itsSavePort.get(); }
    XDrawPort* GetBackgroundArt() const { return itsWallpaper.get(); }

    // A wallpaper name is used only as a file name inside the wallpaper folder.
    static bool IsPlainWallpaperName(const char* name);

private:
    std::unique_ptr<XDrawPort> InitAndTileBackgroundArt(const char* path);
    void TileBackgroundArt(XDrawPort* dst, const XTRect<int>* r);

    std::unique_ptr<XDrawPort> itsSavePort;
    std::unique_ptr<XDrawPort> itsWallpaper;
    std::unique_ptr<XDrawPort> itsAdoptionTile;
    std::unique_ptr<XDrawPort> itsToyBoxTile;
};

class XStage {
public:
    static constexpr int kMaxSprites = 200;
    static constexpr int kTileMargin = 128;
    static constexpr int kGroupClipMargin = 64;

    XStage();
    XStage(const XStage&) = delete;
    XStage& operator=(const XStage&) = delete;
    virtual ~XStage();

    void InitStage(const XTRect<int>* r);
    void ReInitStage(const XTRect<int>* unused, const XTRect<int>* r2);
    static void InitMixBuffer(const XTRect<int>* unused);
    static void DeleteMixBuffer();
    static void DeleteAllWindowDrawPorts();

    // Puts the sprite at the back; false (with a trace line) when the stage is full.
    vlbool AddSprite(XSprite* sprite);
    void RemSprite(XSprite* sprite);
    // Deletes every sprite marked with SetShouldIBeDeleted (after the frame's redraw);
    // returns how many went.
    int DeleteMarkedSprites();
    XSprite* const* GetSpriteList() const { return itsSprites; }
    int GetSpriteNum() const { return itsSpriteCount; }
    vlbool IsOnStage(const XSprite* sprite) const;
    // Tiles the background over r in the save port and has the dead sprites there repaint.
    void RepaintBackground(const XTRect<int>& r);

    void ShowAllSprites();
    void HideAllSprites();
    void InvalidateAllSprites();
    void InvalidateRect(const XTRect<int>* r);

    void ZOrderSprites(vlbool all);
    void SwapSprites(XSprite* a, XSprite* b);
    void ShuffleSprites(XSprite* s, XSprite* target);

    void UpdateSprites();
    void DrawDeadSprites();
    virtual vlbool CheckPorosity();
    static void DebugDump();
    void CopyScreen() {}

    XSaveBuffer* GetSaveBuffer() const { return itsSaveBuffer.get(); }

    static XStage* theirStage;
    static XDrawPort* theirMixBuffer;
    static std::vector<std::unique_ptr<XDrawPort>> theirWindowDrawPort;

private:
    void TiledRedraw(const XTRect<int>& area);
    void CreateAndMarkUpdateRect(XTRect<int>& group);
    void UpdateSpriteGroup(const XTRect<int>& group, XDrawPort* port);
    void RenumberSprites();
    void RepaintDeadArea(const XTRect<int>& area);
    void InvalidateMoved(XSprite* const* before);

    std::unique_ptr<XSaveBuffer> itsSaveBuffer;
    XSprite* itsSprites[kMaxSprites] = {};
    int32_t itsSpriteCount = 0;
    XTRect<int> itsInvalidRect;
    vlbool itsWasShown = false;
    vlbool itsShown = true;
    vlbool itsFullRedraw = true;
    int32_t itsMaxWidth = 0;
    int32_t itsMaxHeight = 0;
};

// The screen rectangle the stage covers: the shell's stage rectangle at (0, 0).
XTRect<int> GetTheScreenRect();
