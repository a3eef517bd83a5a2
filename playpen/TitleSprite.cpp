#include "playpen/TitleSprite.h"

#include "engine/XApex.h"
#include "engine/XDrawPort.h"
#include "engine/XTrace.h"
#include "engine/Xflmstrp.h"
#include "playpen/AdoptSprite.h"

TitleSprite* g_TitleSprite = nullptr;

TitleSprite::TitleSprite() {
    g_TitleSprite = this;
}

TitleSprite::~TitleSprite() {
    if (g_TitleSprite == this)
        g_TitleSprite = nullptr;
}

void TitleSprite::InitTitleSprite(int16_t id, const char* name, XSprite* parent) {
    InitOrboSprite(id, name, parent, kTypeOther);
    auto* strip = new Filmstrip(GetLibraryList());
    SetFilmstrip(strip);
    try {
        strip->LoadBMPFilmstrip(kLogoPath, XDrawPort::kTransparentIndex);
    } catch (ErrorType) {
        // The title is decoration: without its logo the program goes on, and says so.
        XApex::theirError = ErrNone;
        XTrace("###WARNING: the title's logo %s can't be loaded", kLogoPath);
    }
    if (strip->GetFilmstripLoaded() && strip->GetNumFrames() > 0) {
        XTRect<int> r = strip->GetBounds(0);
        r.Offset(XTPoint<int>(kCentreX, kCentreY) - r.Center());
        SetDrawRect(r, false);
    }
    // Nothing moves over the logo but the cursor: it lives in the background.
    InitDeadSprite();
}

vlbool TitleSprite::Update(vlbool force) {
    if (!OrboSprite::Update(force))
        return false;
    SetZOrderOffset(-30000);
    // The adoption centre's yard fills the window: the logo is drawn over it.
    if (g_AdoptSprite && GetShuffleSprite() != g_AdoptSprite)
        SetShuffleSprite(g_AdoptSprite, kShuffleAboveIfBelow);
    return true;
}

void TitleSprite::Draw(const XTRect<int>& clip, const XTRect<int>&, XDrawPort* port, EStackDraw) {
    if (Filmstrip* strip = GetFilmstrip();
        strip && strip->GetFilmstripLoaded() && strip->GetNumFrames() > 0)
        strip->DrawFilmstripImage(0, port, GetDrawRect(), &clip, XDrawPort::kTransparentIndex,
                                  false);
}
