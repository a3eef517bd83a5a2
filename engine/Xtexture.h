#pragma once
// Fur patterns: small 8-bit pictures tiled into a bitmap of the size a model asks for and
// recoloured on the fly into the shading ramp of the sphere or line they cover. One
// TiledFilmstrip per distinct picture name and size holds the tiled pixels and up to twenty
// recoloured copies; every XTexture that asks for the same picture shares it.
//
// Texture rows are stored in the draw ports' row order, so a texture shows upright
// whichever way the ports run.

#include "engine/XAbstractDraw.h"
#include "engine/XArray.h"
#include "engine/XStruct.h"

#include <memory>

class XLibraryList;
class XMemory;
struct RenderBlock;

enum TextureRemapType : int {
    kNoRemap = -1,
    kSingleColorRemap = 0, // texels take the shades of the drawn colour's group
    kMultiColorRemap = 1,  // texels keep their own group and change shade only
};

// The identity of a texture: its picture's path and its size.
class TextureSpec {
public:
    static constexpr int kNameSize = 260;
    // Sizes come from model texts; anything outside 1..kMaxSide is refused when loading.
    static constexpr int kMaxSide = 1024;

    TextureSpec(const char* name, int width, int height);

    // Same name ignoring letter case and the same bounds.
    bool operator==(const TextureSpec& other) const;
    void SetCantMatch() { itsCantMatch = true; }
    vlbool CantMatch(const TextureSpec& other) const { return itsCantMatch || other.itsCantMatch; }
    vlbool IsValid() const { return true; }

    const char* GetSpecName() const { return itsName; }
    const XTRect<int>& GetSpecBounds() const { return itsBounds; }
    int GetSpecRowBytes() const { return itsRowBytes; }
    bool HasSaneSize() const;

private:
    XTRect<int> itsBounds;
    int itsRowBytes = 0;
    char itsName[kNameSize] = {};
    vlbool itsCantMatch = false;
};

// A reference-counted object shared by several owners.
template <class T>
class XMultiObPersistant {
public:
    virtual ~XMultiObPersistant() = default;

    int AddUse() { return ++itsUseCount; }
    int RemoveUse() { return --itsUseCount; }
    int GetUseCount() const { return itsUseCount; }

private:
    int itsUseCount = 0;
};

// The pixels behind every texture of one name and size.
class TiledFilmstrip : public XMultiObPersistant<TiledFilmstrip*>, public TextureSpec {
public:
    static constexpr int kRemapSlots = 20; // remap type × 10 + shade

    explicit TiledFilmstrip(const TextureSpec& spec) : TextureSpec(spec) {}
    TiledFilmstrip(const TiledFilmstrip&) = delete;
    TiledFilmstrip& operator=(const TiledFilmstrip&) = delete;
    ~TiledFilmstrip() override;

    // The blocks, purgeable while unlocked; null until made.
    XMemory* GetBaseMemory() const { return itsBase; }
    XMemory* GetRemapMemory(int slot) const { return itsRemaps[slot]; }
    int GetXTileDist() const { return itsXTileDist; }
    int GetYTileDist() const { return itsYTileDist; }

private:
    friend class XTexture;

    XMemory* itsBase = nullptr;
    XMemory* itsRemaps[kRemapSlots] = {};
    int itsXTileDist = -1;
    int itsYTileDist = -1;
};

class XTexture : public XAbstractDraw, public TextureSpec {
public:
    // Shares the tiled filmstrip of an equal spec, or makes a new one; nothing is read yet.
    // A texture made with cantMatch never shares and is never shared. The picture is
    // looked for in the modules first (a breed's textures live in its module).
    XTexture(const char* name, int width, int height, vlbool cantMatch = false,
             const XLibraryList* modules = nullptr);
    // A copy shares the original's tiled filmstrip and takes its remap.
    XTexture(const XTexture& other);
    XTexture& operator=(const XTexture&) = delete;
    ~XTexture() override;

    // The recoloured copy for the current remap (made on first use), or the base pixels.
    // Raises the loader's error when the picture can't be read.
    unsigned char* GetBits() override;
    void CloseBits() override;
    XTRect<int> GetBounds() const override { return GetSpecBounds(); }
    int GetRowBytes() const override { return GetSpecRowBytes(); }

    const char* GetName() const { return GetSpecName(); }
    int GetXTileDist() const;
    int GetYTileDist() const;
    void RemoveTileRef();
    // Loads the pixels now; false (the error recorded as the last cleared one) when the
    // picture can't be read.
    vlbool VerifyActualLoad();

    int GetRemapType() const { return itsRemapType; }
    int GetRemapColor() const { return itsRemapColor; }
    int GetShade() const { return itsShade; }
    int GetGroup() const { return itsGroup; }
    TiledFilmstrip* GetTiledFilmstrip() const;

    // Remaps the texture to the block's colour and puts it and its colour offset in the
    // block when the colour lies in a ramp; otherwise the block is left untextured.
    static vlbool SetTextureOffsetAndRemap(RenderBlock& block, XTexture* texture,
                                           vlbool singleColor);
    static int GetNumTiledFilmstrips() { return s_NumTiledFilmstrips; }

protected:
    unsigned char* GetBaseBits();
    void CloseBaseBits();
    void SetRemap(TextureRemapType type, int colour);
    unsigned char GetTextureOffset() const;

private:
    void Share(const TextureSpec& spec);
    void CreateBase(TiledFilmstrip& tiles);
    void CreateRemap(TiledFilmstrip& tiles, int slot);

    std::unique_ptr<XLibraryList> itsModules;
    int itsTiledIndex = -1;
    int itsBusy = 0;
    int itsRemapType = kNoRemap;
    int itsRemapColor = -1;
    int itsShade = -1;
    int itsGroup = -1;
    int itsLockedSlot = -1; // what GetBits locked: a copy's slot, or -1 for the base

    static vlarray_dyn<TiledFilmstrip*> s_TiledFilmstrips;
    static int s_NumTiledFilmstrips;
};

// Which shade a texel of one shade takes under a colour of another.
class XTextureLookup {
public:
    static int SingleColorLookup(int row, int column) { return mSingleColorLookup[row][column]; }
    static int MultiColorLookup(int row, int column) { return mMultiColorLookup[row][column]; }

private:
    static const int mSingleColorLookup[10][10];
    static const int mMultiColorLookup[10][10];
};
