#pragma once
// What the model-text tests share: a fresh world to write texts into, frame data that only
// counts its spheres, a trace recorder and a way to catch the numbered error of a call.

#include "creature/XGloobsDataBase.h"
#include "engine/XApex.h"
#include "platform/Trace.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace modeltext {

// Frame data with a number of base spheres and nothing else.
class FrameCount : public XGloobsDataBase {
public:
    explicit FrameCount(int count) { itsNumGloobs = count; }
};

// Collects the trace lines written while it lives.
class TraceLines {
public:
    TraceLines() {
        platform::SetTraceSink(
            [this](platform::TraceCategory, std::string_view line) { lines.emplace_back(line); });
    }
    ~TraceLines() { platform::SetTraceSink(nullptr); }
    TraceLines(const TraceLines&) = delete;
    TraceLines& operator=(const TraceLines&) = delete;

    bool Has(const std::string& part) const {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        });
    }

    std::vector<std::string> lines;
};

// The error a call raises, ErrNone when it returns; param receives the error's first
// parameter text.
inline ErrorType ErrorOf(const std::function<void()>& call, std::string* param = nullptr) {
    try {
        call();
    } catch (ErrorType error) {
        if (param)
            *param = XApex::theirErrorParamString1;
        XApex::Reset();
        return error;
    }
    return ErrNone;
}

// An 8-bit BMP file of 2 by 2 pixels.
inline std::string SmallBmp() {
    std::string out;
    auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>(value >> (8 * i));
    };
    const uint32_t offset = 14 + 40 + 256 * 4;
    out += "BM";
    put(offset + 8, 4);
    put(0, 4);
    put(offset, 4);
    put(40, 4);
    put(2, 4);
    put(2, 4);
    put(1, 2);
    put(8, 2);
    put(0, 4);
    put(8, 4);
    put(0, 4); // pixels per metre, both ways
    put(0, 4);
    put(256, 4);
    put(0, 4);
    for (int i = 0; i < 256; ++i)
        put(static_cast<uint32_t>(i * 0x010101), 4);
    put(0x0B0A0B0A, 4);
    put(0x0A0B0A0B, 4);
    return out;
}

class ModelTexts : public ::testing::Test {
protected:
    // Writes text below the program root ("KboFiles/Pup/Pup.crd") and returns its program
    // path ("\KboFiles\Pup\Pup.crd").
    std::string Write(const std::string& relative, const std::string& text) {
        world.WriteProgramFile(relative, text);
        std::string path = "\\" + relative;
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    }

    TestWorld world;
};

} // namespace modeltext
