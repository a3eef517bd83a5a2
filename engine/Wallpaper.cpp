/*
 * Turns a wallpaper name into a tiled port: the named bitmap, or the built-in one if loading
 * raises an error, goes into a filmstrip whose frame 0 PreTile then repeats. Raised errors steer
 * the fallback through the catch blocks. PreTile runs after them, so an error raised while tiling
 * would reach the caller.
 */
#include "engine/Wallpaper.h"

#include "engine/XApex.h"
#include "engine/XStage.h"
#include "engine/XTrace.h"
#include "engine/Xflmstrp.h"

#include <string>

namespace {

// XRaiseError sets theirError before it throws, so catching alone would leave a handled error
// current.
void ClearError(ErrorType error) {
    XApex::lastClearedError = error;
    XApex::theirError = ErrNone;
}

} // namespace

std::unique_ptr<XDrawPort> PreTile(Filmstrip& picture) {
    XTRect<int> b = picture.GetBounds(0);
    int w = b.Width();
    int h = b.Height();
    if (w <= 0 || h <= 0)
        return nullptr;
    auto port = std::make_unique<XDrawPort>();
    // Whole copies only, and more than 256 pixels: a width of 100 gives (2 + 1) x 100 = 300, and
    // 256 gives 512.
    int width = (256 / w + 1) * w;
    int height = (256 / h + 1) * h;
    port->XInitPort(XTRect<int>(0, 0, width, height), 8, false, true, false);
    for (int y = 0; y < height; y += h)
        for (int x = 0; x < width; x += w)
            picture.DrawFilmstripImage(0, port.get(), XTRect<int>(x, y, x + w, y + h), nullptr, -1,
                                       false);
    return port;
}

WallpaperTile LoadPlaypenWallpaper(const char* name) {
    WallpaperTile result;
    std::string path = std::string("\\Resource\\Wallpaper\\") + (name ? name : "");
    Filmstrip picture;
    try {
        // A name with separators or dots would reach outside the wallpaper folder.
        if (!XSaveBuffer::IsPlainWallpaperName(name))
            XTHROW(ErrAssetNotFound, path);
        picture.LoadBMPFilmstrip(path.c_str(), 250);
    } catch (ErrorType error) {
        // A refused name and a failed load both land here.
        XTrace("### WARNING:  Couldn't find %s.  Loading default", path.c_str());
        ClearError(error);
        try {
            picture.LoadResourceFilmstrip(XSaveBuffer::kBuiltInWallpaper, 250);
        } catch (ErrorType builtInError) {
            ClearError(builtInError);
            XTrace("### WARNING:  The built-in wallpaper is missing too");
            return result;
        }
        result.builtIn = true;
    }
    result.tile = PreTile(picture);
    return result;
}
