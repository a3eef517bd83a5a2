#include "playpen/DesktopSprite.h"

#include "engine/XStage.h"
#include "orbo/PenLinks.h"
#include "playpen/CursorSprite.h"
#include "playpen/PenSprites.h"

DesktopSprite* g_DesktopSprite = nullptr;

namespace {

// The wand's pom-pom (toy kind, adjective 1).
constexpr int32_t kPomPomKind = 7;

template <class Visit>
void ForEachVisibleOrbo(Visit visit) {
    XStage* stage = XStage::theirStage;
    if (!stage)
        return;
    XSprite* const* list = stage->GetSpriteList();
    for (int i = 0; i < stage->GetSpriteNum(); ++i)
        if (auto* orbo = dynamic_cast<OrboSprite*>(list[i]); orbo && orbo->GetVisible())
            visit(*orbo);
}

} // namespace

DesktopSprite::DesktopSprite() {
    g_DesktopSprite = this;
    SetPenSprite(PenRole::Desktop, this);
}

DesktopSprite::~DesktopSprite() {
    if (g_DesktopSprite == this)
        g_DesktopSprite = nullptr;
}

void DesktopSprite::InitDesktopSprite(int16_t id, const char* name, XSprite* parent) {
    InitOrboSprite(id, name, parent, kTypeRoot);
    // The banner and the pop-up help join the playpen with their own parts of the program;
    // the global sound list comes with the sound content.
    auto* cursor = new CursorSprite;
    cursor->InitCursorSprite(GetNewUniqueID(1000), "Cursor", this);
    auto* shelf = new ShelfSprite;
    shelf->InitShelfSprite(GetNewUniqueID(1000), "Supply Shelf", this);
    LoadToys();
}

void DesktopSprite::AddSprite(OrboSprite* sprite, OrboSprite*) {
    if (!sprite)
        return;
    sprite->SetGrabNull();
    if (sprite->GetParent() != this)
        sprite->SetParent(this);
    sprite->SetVisible(true);
    sprite->SetShouldIZOrderNow(true);
    // Companions (a wand's pom-pom) come along.
    sprite->AddExtras();
}

void DesktopSprite::ClipEverythingToPlaypen() {
    ForEachVisibleOrbo([](OrboSprite& s) { s.ClipToPlaypen(); });
}

void DesktopSprite::BumpEverythingInPlaypen() {
    ForEachVisibleOrbo([](OrboSprite& s) {
        if (!s.GetGrabbing() && s.GetAdjValue(kAdjKind) == kPomPomKind)
            s.SetUsed(nullptr);
    });
}
