#pragma once
// A scripted toyview session, drawn headless into a sheet: one command a line ('#' starts a
// comment).
//
//   mouse X Y [down]   the pointer from now on, with the left button held when "down"
//   frames N           runs N frames
//   shot               adds the stage as the last frame drew it to the sheet, with the
//                      pointer marked (a cross, filled while the button is held)
//
// The sheet holds the shots two to a row, in the order taken.

#include "tools/toyview/ToyPlaypen.h"

#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <vector>

struct ToyScriptStep {
    enum Kind { Mouse, Frames, Shot } kind = Frames;
    MouseFrame mouse;
    int frames = 0;
};

// The steps, or nothing with the line and what is wrong in error.
std::optional<std::vector<ToyScriptStep>> ReadToyScript(std::istream& in, std::string* error);

// Runs the steps in playpen and writes the sheet; false (with a message) when it can't.
bool RunToyScript(const std::vector<ToyScriptStep>& steps, ToyPlaypen& playpen,
                  const std::filesystem::path& sheet);
