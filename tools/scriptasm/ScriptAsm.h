#pragma once
// The readable form of animation script files, and its assembler and disassembler.
//
//   # a comment runs to the end of its line
//   neutrals 168          header values: neutral count, default neutral, any-neutral code,
//   default 28            extra neutral count
//   any 1
//   extra 0
//   frame walk 120        a label for frame 120: "walk", "walk+3" name frames 120 and 123
//   action 7 from 61 to 47 glue -2 transition 1
//   script                one of the action's scripts; "startPos" and "endPos" are implied
//       walk walk+1 walk+2
//       cueCode1 ateFood
//       startLoop1 3
//           sequence2 walk+3 walk+9
//       endLoop0
//   end
//
// An action line takes "from" and "to" and, when they differ from their defaults, "glue"
// (-1), "reserved" (0), "transition" (0), "role" (3), "dialog" (-1) and "marker" (0).
// Inside a script, a verb is written by its name and followed by its operands; frames are
// numbers or labels; cues, sprite tokens, callback types and smoothers may be given by
// name; any operand may be "rand2 lo hi"; "word N" writes one word as it stands. Layout is
// free: the disassembler writes one verb a line, indents loops and writes frames ten a
// line, so that its output assembles into the same bytes and disassembles into the same
// text.

#include "creature/ScriptFile.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace scriptasm {

using Labels = std::vector<std::pair<std::string, int32_t>>;

// A mistake in a source text: the message names the line.
class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Assembled {
    ScriptFileImage image;
    Labels labels;
};

Assembled Assemble(const std::string& source);
// labels, when given, name frames as in the source and are listed in the header.
std::string Disassemble(const ScriptFileImage& image, const Labels& labels = {});

} // namespace scriptasm
