// The script file reader: a good file reads back as written, and every count, offset and
// length of a bad one is caught with the numbered error and the file's path.

#include "creature/ScriptFile.h"
#include "tests/creature/ModelTextTest.h"
#include "tests/creature/ScriptTestKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using modeltext::ErrorOf;
using scripttest::Image;

namespace {

// Two actions, the first with two scripts, give the tests a script to walk over. The fixed offsets
// below hold only while this text keeps two actions and an extra count of 0.
const char* const kSource = "neutrals 4\ndefault 0\nany 1\nextra 0\n"
                            "action 0 from 2 to 3 transition 1 glue -2 dialog 4\n"
                            "script\n 10 11 cueCode1 trip\nend\n"
                            "script\n 12\nend\n"
                            "action 1 from 3 to 2\n"
                            "script\n 13\nend\n";

// Offsets into the bytes of kSource.
constexpr size_t kActionCountAt = 78;
// A record is 32 bytes long; the bad-file cases below use its script count, 4 bytes in, and its
// offset into the words, 28 bytes in.
constexpr size_t kRecord0 = 82;
// The word count follows both records: 82 + 64 = 146, which puts the first script word at 150.
constexpr size_t kWordCountAt = 82 + 2 * 32;
constexpr size_t kWords = kWordCountAt + 4;

// Overwrites four bytes in place, lowest byte first, so 0x40000000 becomes 00 00 00 40. It does
// not grow the vector: at + 3 must lie inside it.
void Put32(std::vector<unsigned char>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

} // namespace

TEST(ScriptFile, WrittenFileReadsBack) {
    ScriptFileImage image = Image(kSource);
    std::vector<unsigned char> bytes = ScriptFile::Write(image);
    // 86 is the 62 bytes of maker text, five 32-bit header fields and the word count (62 + 20 +
    // 4); the closing 62 is the trailer.
    ASSERT_EQ(bytes.size(), 86u + 32 * 2 + 4 * image.words.size() + 62);
    EXPECT_EQ(ScriptFile::Read(bytes, "x.scp"), image);
    // Script 1 of action 0 is found by walking over script 0's length word.
    EXPECT_EQ(std::vector<int32_t>(ScriptFile::FindScript(image.actions[0], image.words, 1).begin(),
                                   ScriptFile::FindScript(image.actions[0], image.words, 1).end()),
              (std::vector<int32_t>{scripttest::W(EScriptVerb::startPos), 12,
                                    scripttest::W(EScriptVerb::endPos)}));
}

TEST(ScriptFile, BadFilesRaiseTheirErrorWithThePath) {
    const std::vector<unsigned char> good = ScriptFile::Write(Image(kSource));
    // The first script is stored as length, startPos, 10, 11, cueCode1, trip, endPos, so startPos
    // is one word after the length and endPos six words after it.
    const size_t script0 = kWords; // length word of action 0's first script
    const size_t trailer = good.size() - 62;
    struct Case {
        const char* what;
        std::function<void(std::vector<unsigned char>&)> spoil;
        ErrorType error;
    };
    // Several counts are chosen to defeat 32-bit arithmetic: 0x40000000 words of 4 bytes make
    // 2^32, which wraps to 0, so a size check done in 32 bits would let the count through.
    const std::vector<Case> cases = {
        {"maker text", [](auto& b) { b[3] ^= 1; }, ErrIncompatibleVersion},
        {"trailer", [&](auto& b) { b[trailer + 5] ^= 1; }, ErrIncompatibleVersion},
        {"cut inside the header", [](auto& b) { b.resize(70); }, ErrDataCorruption},
        {"cut inside the words", [&](auto& b) { b.resize(kWords + 8); }, ErrDataCorruption},
        {"bytes after the trailer", [](auto& b) { b.push_back(0); }, ErrDataCorruption},
        {"negative neutral count", [](auto& b) { Put32(b, 62, 0xffffffff); }, ErrDataCorruption},
        {"huge neutral count", [](auto& b) { Put32(b, 62, 1u << 20); }, ErrDataCorruption},
        {"huge extra count", [](auto& b) { Put32(b, 74, 1u << 20); }, ErrDataCorruption},
        {"negative action count", [](auto& b) { Put32(b, kActionCountAt, 0x80000000); },
         ErrDataCorruption},
        {"huge action count", [](auto& b) { Put32(b, kActionCountAt, 0x7fffffff); },
         ErrDataCorruption},
        {"huge word count", [](auto& b) { Put32(b, kWordCountAt, 0x40000000); }, ErrDataCorruption},
        {"no script", [](auto& b) { Put32(b, kRecord0 + 4, 0); }, ErrDataCorruption},
        {"more scripts than words", [](auto& b) { Put32(b, kRecord0 + 4, 4); }, ErrDataCorruption},
        {"offset past the words", [](auto& b) { Put32(b, kRecord0 + 28, 1000); },
         ErrDataCorruption},
        {"negative offset", [](auto& b) { Put32(b, kRecord0 + 28, 0xfffffffc); },
         ErrDataCorruption},
        {"length past the words", [&](auto& b) { Put32(b, script0, 5000); }, ErrDataCorruption},
        {"length too short", [&](auto& b) { Put32(b, script0, 1); }, ErrDataCorruption},
        {"no startPos", [&](auto& b) { Put32(b, script0 + 4, 7); }, ErrDataCorruption},
        {"no endPos", [&](auto& b) { Put32(b, script0 + 4 * 6, 7); }, ErrDataCorruption},
    };
    // Every case spoils a fresh copy, so the error that is raised comes from that one change
    // alone.
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes = good;
        c.spoil(bytes);
        std::string param;
        // ErrorOf hands back the error's number and fills param with the text the error carries,
        // which must be the path given to Read.
        EXPECT_EQ(ErrorOf([&] { ScriptFile::Read(bytes, "\\KboFiles\\Bad.scp"); }, &param), c.error)
            << c.what;
        EXPECT_EQ(param, "\\KboFiles\\Bad.scp") << c.what;
    }
}
