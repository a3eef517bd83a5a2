// The SDL presenter on whatever video driver the tests run with (the dummy one under
// ./kibo test): its window framebuffer holds the picture through the palette, and Dear
// ImGui draws over it only while a frame of it is begun.
#include "platform/SdlPresenter.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

class SdlPresenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        presenter = platform::SdlPresenter::Create("presenter test", kWidth, kHeight, &error);
        if (!presenter)
            GTEST_SKIP() << "no window: " << error;
        for (size_t i = 0; i < colours.size(); ++i)
            colours[i] = static_cast<uint32_t>((i * 0x3B5F17u) & 0xFFFFFFu);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                indices[static_cast<size_t>(y) * kWidth + x] = static_cast<uint8_t>(x ^ (y * 5));
    }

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
                std::memcpy(&pixel,
                            static_cast<uint8_t*>(surface->pixels) + y * surface->pitch +
                                x * surface->format->BytesPerPixel,
                            surface->format->BytesPerPixel);
                const bool same = pixel == SDL_MapRGB(surface->format, (colour >> 16) & 0xFF,
                                                      (colour >> 8) & 0xFF, colour & 0xFF);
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
    indices[5 * kWidth + 7] = 250;
    const platform::PresentRect changed{7, 5, 8, 6};
    presenter->Present(Picture(), std::span(&changed, 1));
    EXPECT_EQ(Differing({}), std::make_pair(0, 0));
}

TEST_F(SdlPresenterTest, ImGuiDrawsOverThePictureOnlyWhileItsFramesGoOn) {
    presenter->Present(Picture(), {});
    ASSERT_TRUE(presenter->BeginOverlay());
    ImGui::SetNextWindowPos(ImVec2(8, 6));
    ImGui::SetNextWindowSize(ImVec2(40, 30));
    ImGui::Begin("Menu", nullptr, ImGuiWindowFlags_NoDecoration);
    ImGui::TextUnformatted("Sit");
    ImGui::End();
    presenter->Present(Picture(), {});
    const auto [inside, outside] = Differing({6, 4, 50, 39});
    EXPECT_GT(inside, 40 * 30 / 2); // the window's background covers the picture there
    EXPECT_EQ(outside, 0);

    presenter->Present(Picture(), {}); // a frame without the overlay
    EXPECT_EQ(Differing({}), std::make_pair(0, 0));
}

} // namespace
