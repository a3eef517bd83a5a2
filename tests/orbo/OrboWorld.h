#pragma once
// A small playpen for the grabbable-object tests: a stage of 320 x 240 with stand-ins for
// the desktop, the put-away space, the shelf and the hand cursor, pets and mice that record
// what they are told, toys, a container, and a scripted mouse history.

#include "engine/CShlGlobals.h"
#include "engine/XStage.h"
#include "engine/XflmFormat.h"
#include "engine/Xflmstrp.h"
#include "orbo/OrboSprite.h"
#include "orbo/PenLinks.h"
#include "orbo/StageQueries.h"
#include "playpen/CursorSprite.h"
#include "playpen/MouseSprite.h"
#include "playpen/PenSprites.h"
#include "playpen/ToySprite.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orbotest {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

struct Event {
    EventName event;
    OrboSprite* subject;
    OrboSprite* object;
    int16_t value;
};

// Takes in whatever is added and records the sounds played through it.
class TestDesktop : public DesktopSprite {
public:
    void AddSprite(OrboSprite* s, OrboSprite*) override { s->SetParent(this); }
    void PlaySoundIndex(int index) override { sounds.push_back(index); }
    std::vector<int> sounds;
};

class TestPet : public OrboSprite, public OrboPet {
public:
    int MapFromUBall(int uBall) override { return 20 + uBall; }
    void PushEvent(EventName event, OrboSprite* subject, OrboSprite* object,
                   int16_t value) override {
        events.push_back({event, subject, object, value});
    }
    vlbool GetOnStage() const override { return itsOnStage; }
    vlbool SetOnStage(vlbool b) { return itsOnStage = b; }
    std::vector<Event> events;

private:
    vlbool itsOnStage = false;
};

class TestMouse : public MouseSprite {
public:
    void HandleSpriteDestroyed(XSprite* sprite) override { forgotten.push_back(sprite); }
    std::vector<XSprite*> forgotten;
};

class TestToy : public ToySprite {
public:
    void InitToy(int16_t uniqueID, const char* name, XSprite* parent) override {
        InitOrboSprite(uniqueID, name ? name : "Toy", parent, kTypeToy);
    }
};

// Takes in what is dropped on it (answer 2) and keeps it in its kids list.
class TestBasket : public OrboSprite {
public:
    EDropped DroppedOn(OrboSprite* s) override {
        return OrboSprite::DroppedOn(s) == kDroppedOn ? kDroppedInto : kNotDropped;
    }
    void AddSprite(OrboSprite* s, OrboSprite* helper) override {
        added.push_back(s);
        helpers.push_back(helper);
        s->SetParent(this);
        itsAddList.push_back(s);
        itsAddSize = static_cast<int>(itsAddList.size());
    }
    void RemSprite(OrboSprite* s, OrboSprite*) override { removed.push_back(s); }
    std::vector<OrboSprite*> added;
    std::vector<OrboSprite*> helpers;
    std::vector<OrboSprite*> removed;
};

class OrboWorld : public ::testing::Test {
protected:
    OrboWorld() {
        world.CreateGlobals();
        g_ShlGlobals->stageRect = XTRect<int>(0, 0, kWidth, kHeight);
        g_ShlGlobals->screenWidth = kWidth;
        g_ShlGlobals->screenHeight = kHeight;
        g_ShlGlobals->adoptedList.SetSize(0);
        stage = std::make_unique<XStage>();
        XStage::theirStage = stage.get();
        desktop = Own(std::make_unique<TestDesktop>());
        desktop->InitOrboSprite(1000, "Desktop", nullptr, kTypeRoot);
        limbo = Own(std::make_unique<LimboSprite>());
        limbo->InitOrboSprite(1001, "Limbo", nullptr, kTypeRoot);
        shelf = Own(std::make_unique<ShelfSprite>());
        shelf->InitOrboSprite(1002, "Shelf", desktop, kTypePen);
        cursor = Own(std::make_unique<CursorSprite>());
        cursor->InitOrboSprite(1003, "Cursor", desktop, kTypeCursor);
        OrboSprite::SetBlockingSprite(nullptr);
        OrboSprite::SetGrabbingSprite(nullptr);
    }
    ~OrboWorld() override {
        // Sprites go while the stage and the settings still exist.
        for (auto it = owned.rbegin(); it != owned.rend(); ++it)
            it->reset();
        owned.clear();
        SetMouseSprite(0, nullptr);
        SetMouseSprite(1, nullptr);
        stage.reset();
        XStage::theirStage = nullptr;
    }

    template <class T>
    T* Own(std::unique_ptr<T> sprite) {
        T* raw = sprite.get();
        owned.push_back(std::move(sprite));
        return raw;
    }

    // A visible object of a type at a rectangle, under parent (the desktop by default).
    template <class T = TestToy>
    T* Make(EType type, XTRect<int> r, XSprite* parent = nullptr, const char* name = "Toy") {
        T* s = Own(std::make_unique<T>());
        s->InitOrboSprite(-1, name, parent ? parent : desktop, type);
        s->SetDrawRect(r, false);
        s->SetVisible(true);
        return s;
    }
    TestToy* Toy(XTRect<int> r = XTRect<int>(100, 100, 140, 140)) {
        TestToy* t = Make<TestToy>(kTypeToy, r);
        t->SetGrabable(true);
        return t;
    }
    TestPet* Pet(EType type, XSprite* parent = nullptr) {
        return Make<TestPet>(type, XTRect<int>(10, 10, 50, 50), parent, "Pet");
    }

    // One frame of input: the history moves one place and entry 0 becomes p and left.
    void Input(XTPoint<int> p, bool left, bool right = false) {
        for (int i = CShlGlobals::kHistory - 1; i > 0; --i) {
            g_ShlGlobals->mousePosition[i] = g_ShlGlobals->mousePosition[i - 1];
            g_ShlGlobals->leftButton[i] = g_ShlGlobals->leftButton[i - 1];
            g_ShlGlobals->rightButton[i] = g_ShlGlobals->rightButton[i - 1];
        }
        g_ShlGlobals->mousePosition[0] = p;
        g_ShlGlobals->leftButton[0] = left;
        g_ShlGlobals->rightButton[0] = right;
    }
    // The engine's part of a frame: PreUpdate from the last sprite to the first, then Update,
    // and the blocking sprite cleared as the frame driver does.
    void Frame() {
        std::vector<XSprite*> list(stage->GetSpriteList(),
                                   stage->GetSpriteList() + stage->GetSpriteNum());
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            (*it)->PreUpdate();
        for (XSprite* s : list)
            s->Update(false);
        OrboSprite::SetBlockingSprite(nullptr);
    }
    void Step(XTPoint<int> p, bool left) {
        Input(p, left);
        Frame();
    }

    // A filmstrip below the program root whose frames lie in a 200 x 180 placement: one
    // frame per group, the first centred on (100, 90), the others shifted by offset.
    Filmstrip* LoadStrip(const std::string& name, const std::vector<std::string>& groups,
                         XTPoint<int> offset = XTPoint<int>(10, 10)) {
        flm::Header header;
        for (size_t i = 0; i < groups.size(); ++i) {
            flm::FrameRecord frame;
            const int d = i == 0 ? 0 : 1;
            frame.bounds = XTRect<int>(80 + d * offset.x, 70 + d * offset.y, 120 + d * offset.x,
                                       110 + d * offset.y);
            frame.placement = XTRect<int>(0, 0, 200, 180);
            frame.SetComment(groups[i]);
            frame.flags = flm::FrameFlag::FirstOfGroup | flm::FrameFlag::LastOfGroup |
                          (i + 1 == groups.size() ? flm::FrameFlag::LastFrame : 0);
            header.frames.push_back(frame);
        }
        header.UpdateMaxima();
        std::string pixels(static_cast<size_t>(flm::LayOutPixels(header)), '\x30');
        auto bytes = flm::WriteHeader(header, nullptr);
        world.WriteProgramFile("Art/" + name + ".FLH", std::string(bytes->begin(), bytes->end()));
        world.WriteProgramFile("Art/" + name + ".flm", pixels);
        auto* strip = new Filmstrip();
        strip->LoadFilmstrip(("\\Art\\" + name + ".flm").c_str(), true);
        return strip;
    }

    TestWorld world;
    std::unique_ptr<XStage> stage;
    std::vector<std::unique_ptr<XSprite>> owned;
    TestDesktop* desktop = nullptr;
    LimboSprite* limbo = nullptr;
    ShelfSprite* shelf = nullptr;
    CursorSprite* cursor = nullptr;
};

} // namespace orbotest
