// The SDL presenter on whatever video driver the tests run with (the dummy one under
// ./kibo test): its window framebuffer holds the picture through the palette, Dear ImGui
// draws over it only while a frame of it is begun, and a dialog drawn in the window is
// answered there.
#include "platform/SdlPresenter.h"

#include "platform/Dialogs.h"
#include "platform/ImGuiDialogs.h"
#include "platform/ImGuiMenus.h"
#include "platform/Menus.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

// Shows a picture whose pixels are all known, so the whole window can be compared with it after
// each Present.
class SdlPresenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // Create gives null on failure, and its error text becomes the skip message. Skipping here
        // keeps the test bodies from running, which is why they use the presenter without checking
        // it.
        presenter = platform::SdlPresenter::Create("presenter test", kWidth, kHeight, &error);
        if (!presenter)
            GTEST_SKIP() << "no window: " << error;
        // The factor is odd, so multiplying modulo 2^24 gives 256 different colours: entry 0 is
        // black, entry 1 is 0x3B5F17, entry 2 is 0x76BE2E. A pixel taken from the wrong entry
        // therefore has a wrong colour.
        for (size_t i = 0; i < colours.size(); ++i)
            colours[i] = static_cast<uint32_t>((i * 0x3B5F17u) & 0xFFFFFFu);
        // x stays below 64 and y * 5 reaches at most 235, so the XOR fits in a byte and the cast
        // loses nothing. Pixels within a row all have different indices, so a row shifted sideways
        // shows up.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                indices[static_cast<size_t>(y) * kWidth + x] = static_cast<uint8_t>(x ^ (y * 5));
    }

    // The picture only points at the fixture's index and colour arrays. A byte changed in them is
    // seen by the next Present, and the fixture has to outlive the picture.
    platform::PresentPicture Picture() const {
        platform::PresentPicture picture;
        picture.width = kWidth;
        picture.height = kHeight;
        picture.indexRows = indices.data();
        picture.indexStride = kWidth;
        picture.colours = colours.data();
        return picture;
    }
    // Window pixels that differ from the picture, counted inside and outside an area.
    std::pair<int, int> Differing(const platform::PresentRect& area) {
        SDL_Surface* surface = SDL_GetWindowSurface(presenter->Window());
        int inside = 0, outside = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint32_t colour = colours[indices[static_cast<size_t>(y) * kWidth + x]];
                uint32_t pixel = 0;
                // Rows are stepped by pitch, which may exceed the width times the pixel size, and
                // only the format's own bytes are copied into a zeroed value. memcpy also avoids a
                // misaligned read.
                std::memcpy(&pixel,
                            static_cast<uint8_t*>(surface->pixels) + y * surface->pitch +
                                x * surface->format->BytesPerPixel,
                            surface->format->BytesPerPixel);
                // The expected 0xRRGGBB colour goes through the surface's own format, so both
                // sides have the same channel order and the same rounding.
                const bool same = pixel == SDL_MapRGB(surface->format, (colour >> 16) & 0xFF,
                                                      (colour >> 8) & 0xFF, colour & 0xFF);
                // Right and bottom are exclusive: {7, 5, 8, 6} holds just the pixel at x 7, y 5.
                const bool in =
                    x >= area.left && x < area.right && y >= area.top && y < area.bottom;
                if (!same)
                    ++(in ? inside : outside);
            }
        return {inside, outside};
    }

    std::unique_ptr<platform::SdlPresenter> presenter;
    std::array<uint32_t, 256> colours{};
    std::vector<uint8_t> indices = std::vector<uint8_t>(kWidth * kHeight);
};

TEST_F(SdlPresenterTest, TheWindowFramebufferHoldsThePictureThroughThePalette) {
    presenter->Present(Picture(), {});
    EXPECT_EQ(Differing({}), std::make_pair(0, 0));
    // This pixel held 7 ^ 25 = 30, so 250 really changes its colour.
    indices[5 * kWidth + 7] = 250;
    // Only this pixel is named as changed, but the check after it covers the whole window, so the
    // rest must still hold the picture too.
    const platform::PresentRect changed{7, 5, 8, 6};
    presenter->Present(Picture(), std::span(&changed, 1));
    EXPECT_EQ(Differing({}), std::make_pair(0, 0));
}

TEST_F(SdlPresenterTest, ImGuiDrawsOverThePictureOnlyWhileItsFramesGoOn) {
    presenter->Present(Picture(), {});
    // A frame has to be begun before the ImGui calls below; the next Present then draws it over
    // the picture.
    ASSERT_TRUE(presenter->BeginOverlay());
    ImGui::SetNextWindowPos(ImVec2(8, 6));
    ImGui::SetNextWindowSize(ImVec2(40, 30));
    ImGui::Begin("Menu", nullptr, ImGuiWindowFlags_NoDecoration);
    ImGui::TextUnformatted("Sit");
    ImGui::End();
    presenter->Present(Picture(), {});
    // The ImGui window spans x 8 to 48 and y 6 to 36. The area adds a few pixels on each side, so
    // nothing of the overlay may fall outside it.
    const auto [inside, outside] = Differing({6, 4, 50, 39});
    EXPECT_GT(inside, 40 * 30 / 2); // the window's background covers the picture there
    EXPECT_EQ(outside, 0);

    // No changed area is listed, yet the pixels the overlay covered must come back from the
    // picture.
    presenter->Present(Picture(), {}); // a frame without the overlay
    EXPECT_EQ(Differing({}), std::make_pair(0, 0));
}

// A window of dialog size showing an all-black picture beneath its dialogs.
struct DialogWindowTest : ::testing::Test {
    static constexpr int width = 480, height = 240;
    void SetUp() override {
        std::string error;
        presenter = platform::SdlPresenter::Create("dialog test", width, height, &error);
        if (!presenter)
            GTEST_SKIP() << "no window: " << error;
        picture.width = width;
        picture.height = height;
        picture.indexRows = indices.data();
        picture.indexStride = width;
        picture.colours = colours.data();
    }
    // A test's loop captures its locals by reference, so it is dropped before anything can call it
    // after the test. Events left in SDL's queue go too, as a stray Enter could answer the next
    // dialog.
    void TearDown() override {
        platform::SetMainWindowDialogLoop({});
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    std::unique_ptr<platform::SdlPresenter> presenter;
    std::vector<uint8_t> indices = std::vector<uint8_t>(static_cast<size_t>(width) * height, 0);
    std::array<uint32_t, 256> colours{}; // all black
    platform::PresentPicture picture;
};

TEST_F(DialogWindowTest, ADialogIsDrawnInTheMiddleOfTheWindowAndAnsweredThere) {
    auto pixelAt = [&](int x, int y) {
        SDL_Surface* surface = SDL_GetWindowSurface(presenter->Window());
        uint32_t pixel = 0;
        std::memcpy(&pixel,
                    static_cast<uint8_t*>(surface->pixels) + y * surface->pitch +
                        x * surface->format->BytesPerPixel,
                    surface->format->BytesPerPixel);
        return pixel;
    };

    // The window's frames, as the program's loop runs them beneath the dialog; after a few
    // the user presses Enter.
    int frames = 0;
    bool middleCovered = false;
    // Run hands control to this loop until finished() turns true. The frame limit ends it if the
    // answer never comes, so a failure does not hang the test.
    platform::SetMainWindowDialogLoop([&](const std::function<bool()>& finished) {
        while (!finished() && frames < 20) {
            EXPECT_TRUE(platform::MainWindowDialogUp());
            if (presenter->BeginOverlay())
                platform::DrawMainWindowDialog();
            presenter->Present(picture, {});
            // The pixel is read after Present, when the window holds this frame. The loop polls no
            // events itself; the pushed Enter is left for the calls it makes on later frames.
            if (++frames == 3) {
                const uint32_t black =
                    SDL_MapRGB(SDL_GetWindowSurface(presenter->Window())->format, 0, 0, 0);
                middleCovered = pixelAt(width / 2, height / 2) != black;
                SDL_Event key{};
                key.type = SDL_KEYDOWN;
                key.key.windowID = SDL_GetWindowID(presenter->Window());
                key.key.keysym.scancode = SDL_SCANCODE_RETURN;
                key.key.keysym.sym = SDLK_RETURN;
                SDL_PushEvent(&key);
            }
        }
    });
    auto service = platform::MakeMainWindowDialogService();
    const platform::DialogAnswer answer = service->Run(
        platform::MessageBoxDialog({"Kibo II", "Put the toys away?", platform::BoxStyle::YesNo}));

    EXPECT_TRUE(middleCovered);
    EXPECT_EQ(answer.command, platform::BoxResult::Yes); // Enter takes the first button
    EXPECT_LT(frames, 20);
    EXPECT_FALSE(platform::MainWindowDialogUp());
}

namespace keys {

SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint16 modifiers, Uint32 window) {
    SDL_Event event{};
    event.type = type;
    event.key.windowID = window;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = sym;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    event.key.keysym.mod = modifiers;
    return event;
}

SDL_Event Text(const char* text, Uint32 window) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = window;
    // The event is zeroed and its last byte is not written, so longer text is cut but stays
    // terminated.
    std::strncpy(event.text.text, text, sizeof event.text.text - 1);
    return event;
}

} // namespace keys

// Keys pressed and let go between two of the window's frames, as quick typing or a program
// driving the keyboard gives them, each count: Ctrl+A selects the field's text for what is
// typed next, and Enter answers.
TEST_F(DialogWindowTest, KeysPressedAndReleasedBetweenTwoFramesAllReachTheForm) {
    const Uint32 window = SDL_GetWindowID(presenter->Window());

    int frames = 0;
    platform::SetMainWindowDialogLoop([&](const std::function<bool()>& finished) {
        while (!finished() && frames < 40) {
            if (presenter->BeginOverlay())
                platform::DrawMainWindowDialog();
            presenter->Present(picture, {});
            ++frames;
            std::vector<SDL_Event> typed;
            if (frames == 3) {
                typed = {keys::Text("x", window)}; // over the text selected on opening
            } else if (frames == 5) {
                // All of these are queued before the next frame. The field goes from "Rex" to "x"
                // to "Mimi"; if Ctrl+A were lost, the answer would be "xMimi".
                typed = {keys::Key(SDL_KEYDOWN, SDLK_LCTRL, KMOD_LCTRL, window),
                         keys::Key(SDL_KEYDOWN, SDLK_a, KMOD_LCTRL, window),
                         keys::Key(SDL_KEYUP, SDLK_a, KMOD_LCTRL, window),
                         keys::Key(SDL_KEYUP, SDLK_LCTRL, KMOD_NONE, window),
                         keys::Text("Mimi", window),
                         keys::Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_NONE, window),
                         keys::Key(SDL_KEYUP, SDLK_RETURN, KMOD_NONE, window)};
            }
            for (SDL_Event& event : typed)
                SDL_PushEvent(&event);
        }
    });
    // The form has a single field and no buttons. The focus names the field's id, so typing goes
    // there at once, and Enter answers with defaultCommand.
    platform::FormRequest form;
    form.caption = "Kibo II";
    form.width = 300;
    form.height = 90;
    platform::FormControl field;
    field.kind = platform::FormControl::Kind::Field;
    field.id = 7;
    field.x = 10;
    field.y = 10;
    field.width = 200;
    field.height = 22;
    field.text = "Rex";
    field.maxLength = 40;
    form.controls.push_back(field);
    form.defaultCommand = 1;
    form.closeCommand = 2;
    form.focus = 7;
    auto service = platform::MakeMainWindowDialogService();
    const platform::FormAnswer answer = service->RunForm(form);

    EXPECT_EQ(answer.command, 1) << "Enter was not seen";
    EXPECT_EQ(answer.Field(7), "Mimi");
}

// An item drawn by its own drawer: a red block as wide as it asked for.
class BlockDrawer final : public platform::MenuItemDrawer {
public:
    platform::MenuItemSize Measure(const platform::MenuItem&,
                                   const platform::MenuCanvas&) override {
        return {90, 24};
    }
    void Draw(const platform::MenuItem&, platform::MenuCanvas& canvas, platform::MenuItemSize size,
              bool) override {
        canvas.Fill({0, 0, size.width, size.height}, 0xFF0000);
        drawn = size;
    }
    platform::MenuItemSize drawn;
};

// A menu host without a bar: MenuBar returns null, which leaves the popup as the only menu, and a
// choice has no effect.
class PopupOnly final : public platform::MenuHost {
public:
    platform::MenuItem* MenuBar() override { return nullptr; }
    void MenuOpening(platform::MenuItem&) override {}
    void MenusOpen(bool) override {}
    void MenuChosen(uint32_t) override {}
};

TEST_F(SdlPresenterTest, AProgramDrawnItemIsDrawnByItsDrawerAtTheSizeItAskedFor) {
    BlockDrawer drawer;
    platform::MenuItem menu =
        platform::MenuItem::Submenu("", {platform::MenuItem::Command("Rex", 3001)});
    // The item refers to the drawer by a plain pointer, so the drawer has to outlive the last
    // frame that draws the menu.
    menu.items[0].drawer = &drawer;
    PopupOnly host;
    platform::SetMenuHost(&host);
    platform::ShowPopupMenu(&menu, 2, 2);
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(presenter->BeginOverlay());
        platform::DrawMenus();
        presenter->Present(Picture(), {});
    }
    // The host is a local of this test, so it is unregistered before it goes out of scope.
    platform::SetMenuHost(nullptr);
    // The menu may give an item more width than it asked for, so 90 is a lower bound, while the
    // height has to be exactly what Measure returned.
    EXPECT_GE(drawer.drawn.width, 90);
    EXPECT_EQ(drawer.drawn.height, 24);
}

} // namespace
