#pragma once
// A test world with the program's palette made, for tests that draw into 8-bit ports, and
// small helpers to read and make pictures.

#include "engine/CShlGlobals.h"
#include "engine/XDrawPort.h"
#include "engine/XMemory.h"
#include "engine/Xdib.h"
#include "platform/PathMapper.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

class PaletteWorld : public ::testing::Test {
protected:
    PaletteWorld() {
        XDrawPort::NilDrawPortGlobals(); // whatever an earlier test left
        XDrawPort::FreeITable();
        world.InstallInstallationPacks();
        world.CreateGlobals();
        g_ShlGlobals->LoadGlobals();
        XDrawPort::CreatePalette();
    }
    ~PaletteWorld() override {
        XDrawPort::NilDrawPortGlobals();
        XDrawPort::FreeITable();
    }

    static int At(XDrawPort& port, int x, int y) {
        return port.PixelRow(y)[x - port.GetBounds().left];
    }
    // The port's pixels, a row of characters per pixel row: legend(index).
    static std::vector<std::string> Picture(XDrawPort& port,
                                            const std::function<char(int)>& legend) {
        std::vector<std::string> rows;
        XTRect<int> b = port.GetBounds();
        for (int y = b.top; y < b.bottom; ++y) {
            std::string row;
            for (int x = b.left; x < b.right; ++x)
                row += legend(At(port, x, y));
            rows.push_back(row);
        }
        return rows;
    }
    // Writes an 8-bit BMP below the program root from pixel(x, y), top row first.
    void WriteProgramPicture(const std::string& relativePath, int width, int height,
                             const std::function<int(int, int)>& pixel) {
        XDrawPort port;
        port.XInitPort(XTRect<int>(0, 0, width, height), 8, false, true, false);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                port.PixelRow(y)[x] = static_cast<unsigned char>(pixel(x, y));
        std::filesystem::path file = world.Roots().program / relativePath;
        std::error_code ignored;
        std::filesystem::create_directories(file.parent_path(), ignored);
        std::unique_ptr<XMemory> picture(port.MakePictureFromBuffer(port.GetBounds()));
        ASSERT_TRUE(picture && WriteBMPFile(file.c_str(), picture.get())) << file;
        platform::ForgetMappedPaths();
    }

    TestWorld world;
};

// Forces the ports made while it lives to store their rows top-down, as some screens do.
class TopDownRows {
public:
    TopDownRows() { Switch(1); }
    ~TopDownRows() { Switch(-1); }
    TopDownRows(const TopDownRows&) = delete;
    TopDownRows& operator=(const TopDownRows&) = delete;

private:
    static void Switch(int inversion) {
        XDrawPort::theirForceWinGInversion = inversion;
        XDrawPort screen; // the row order is settled when a screen port is made
        screen.XInitScreenPort();
    }
};
