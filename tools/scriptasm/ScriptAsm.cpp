/*
 * Translates animation script source text into a script file image and translates an image back
 * into text. Going in, the text is cut into tokens, and one forward pass with a single cursor
 * fills the header, the labels and one shared word array that the action records point into by
 * offset. Going out, the image is walked action by action, each script's words are decoded through
 * the ScriptWords tables, and what cannot be decoded is written as raw words. Labels must be
 * defined before the first action, because frames are resolved to numbers as soon as they are
 * read. Mistakes in either direction end in a SourceError.
 */
#include "tools/scriptasm/ScriptAsm.h"

#include "creature/FudgerTable.h"
#include "creature/ScriptVerbs.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

namespace scriptasm {
namespace {

using ScriptWords::Is;
using ScriptWords::Word;

// The line travels with the word so that an error raised long after the text was split can still
// name its place.
struct Token {
    std::string text;
    int line;
};

// Line ends matter only for numbering and for ending comments; after this, layout is gone. A "#"
// cuts the line even inside a word, so "walk#3" yields "walk". When there is none, find returns
// npos and substr keeps the whole line.
std::vector<Token> Tokenize(const std::string& source) {
    std::vector<Token> tokens;
    std::istringstream in(source);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string word;
        while (words >> word)
            tokens.push_back({word, number});
    }
    return tokens;
}

// Matches the names that have something after "startLoop", such as startLoop1. The bare name does
// not deepen the indent.
bool OpensLoop(std::string_view name) {
    return name.starts_with("startLoop") && name != "startLoop";
}

// A recursive descent parser over the token list. Run reads the header and hands each action to
// ParseAction, which calls ParseScript for each script. All of them advance the same itsAt, so
// each must stop exactly after its own last token.
class Assembler {
public:
    explicit Assembler(const std::string& source) : itsTokens(Tokenize(source)) {}

    Assembled Run() {
        bool seenAction = false;
        while (!AtEnd()) {
            const Token& token = Next();
            if (token.text == "action") {
                // Closes the header for good. With every label known before any script is read,
                // Frame needs no second pass for forward references.
                seenAction = true;
                ParseAction();
            } else if (seenAction) {
                Fail(token, "only actions may follow the first action");
            } else if (token.text == "neutrals") {
                itsResult.image.neutralCount = Number(Next());
            } else if (token.text == "default") {
                itsResult.image.defaultNeutral = Number(Next());
            } else if (token.text == "any") {
                itsResult.image.anyNeutral = Number(Next());
            } else if (token.text == "extra") {
                itsResult.image.extraNeutralCount = Number(Next());
            } else if (token.text == "frame") {
                ParseLabel();
            } else {
                Fail(token, "expected a header value, a frame label or an action");
            }
        }
        // A member is not moved implicitly on return, hence the explicit move. It leaves itsResult
        // emptied, so Run serves once per Assembler.
        return std::move(itsResult);
    }

private:
    [[noreturn]] static void Fail(const Token& token, const std::string& why) {
        throw SourceError("line " + std::to_string(token.line) + ": " + why + " (at \"" +
                          token.text + "\")");
    }

    bool AtEnd() const { return itsAt >= itsTokens.size(); }
    const Token& Peek() const { return itsTokens[itsAt]; }
    const Token& Next() {
        if (AtEnd()) {
            static const Token end{"<end of text>", 0};
            Fail(itsTokens.empty() ? end : itsTokens.back(), "the text ends too early");
        }
        return itsTokens[itsAt++];
    }

    // Accepts an optional minus, then decimal or 0x digits, and nothing after them. A leading zero
    // does not mean octal: "010" is 10. Returns false instead of throwing, so that Frame can go on
    // to try the text as a label.
    static bool ParseNumber(const std::string& text, int64_t& out) {
        if (text.empty())
            return false;
        const char* start = text.c_str();
        char* end = nullptr;
        bool negative = *start == '-';
        const char* digits = negative ? start + 1 : start;
        int base = digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X') ? 16 : 10;
        // strtoll would itself skip a sign, so this rejects "--5" and "+5", as well as a lone "-"
        // or "0x". A letter such as "a" passes here in base 10, but strtoll then stops on it and
        // the end check refuses it.
        if (!std::isxdigit(static_cast<unsigned char>(base == 16 ? digits[2] : digits[0])))
            return false;
        long long value = std::strtoll(digits, &end, base);
        if (*end != '\0')
            return false;
        out = negative ? -value : value;
        return true;
    }

    // Takes both the signed and the unsigned 32-bit range, so a word can be written either way:
    // 0xffffffff and -1 give the same value. Raw relies on this for its hex output.
    static int32_t Number(const Token& token) {
        int64_t value = 0;
        if (!ParseNumber(token.text, value) || value < INT32_MIN || value > UINT32_MAX)
            Fail(token, "expected a number");
        return static_cast<int32_t>(static_cast<uint32_t>(value));
    }

    void ParseLabel() {
        const Token& name = Next();
        const bool wellFormed =
            std::isalpha(static_cast<unsigned char>(name.text[0])) || name.text[0] == '_';
        if (!wellFormed || !std::all_of(name.text.begin(), name.text.end(), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
            }))
            Fail(name, "a frame label is a name of letters, digits and _");
        // ParseScript tests keywords and verbs before frames, so a label with such a name could
        // not be reached inside a script.
        if (ScriptWords::FindVerb(name.text) || name.text == "end" || name.text == "word")
            Fail(name, "a frame label may not be a verb or a keyword");
        for (const auto& label : itsResult.labels)
            if (label.first == name.text)
                Fail(name, "frame label defined twice");
        itsResult.labels.emplace_back(name.text, Number(Next()));
    }

    // Tries a plain number first; a label can't be mistaken for one, as it starts with a letter or
    // "_". With walk at 120, "walk+3" splits at the plus and gives 123, while "walk+-1" is
    // refused.
    int32_t Frame(const Token& token) {
        int64_t value = 0;
        if (ParseNumber(token.text, value))
            return Number(token);
        const size_t plus = token.text.find('+');
        const std::string name = token.text.substr(0, plus);
        int32_t offset = 0;
        if (plus != std::string::npos) {
            if (!ParseNumber(token.text.substr(plus + 1), value) || value < 0)
                Fail(token, "expected label+number");
            offset = static_cast<int32_t>(value);
        }
        for (const auto& label : itsResult.labels)
            if (label.first == name)
                return label.second + offset;
        Fail(token, "unknown frame label");
    }

    // The kind letter comes from the verb's operand string and picks the name table. A name that
    // is not found leaves index negative and the text is read as a number, which is also how kinds
    // without a table are read.
    int32_t Value(char kind, const Token& token) {
        int index = -1;
        switch (kind) {
        case 's':
            return Frame(token);
        case 'c':
            index = ScriptWords::CueFromName(token.text);
            break;
        case 'o':
            index = ScriptWords::SpriteTokenFromName(token.text);
            break;
        case 'l':
            index = ScriptWords::CallbackFromName(token.text);
            break;
        case 'f':
            index = FindFudgerOperand(token.text);
            break;
        default:
            break;
        }
        return index >= 0 ? index : Number(token);
    }

    // A random operand takes three words where a plain one takes one: the rand2 code, then both
    // bounds, each read with the operand's own kind. With walk at 120, "rand2 walk walk+3" in a
    // frame operand appends rand2, 120, 123.
    void Operand(char kind, std::vector<int32_t>& words) {
        const Token& token = Next();
        if (token.text == "rand2") {
            words.push_back(Word(EScriptVerb::rand2));
            words.push_back(Value(kind, Next()));
            words.push_back(Value(kind, Next()));
        } else {
            words.push_back(Value(kind, token));
        }
    }

    std::vector<int32_t> ParseScript() {
        // The first word is a placeholder for the length, which is known only once "end" is
        // reached.
        std::vector<int32_t> words{0, Word(EScriptVerb::startPos)};
        for (;;) {
            const Token& token = Next();
            if (token.text == "end")
                break;
            if (token.text == "word") {
                words.push_back(Number(Next()));
            } else if (token.text == "rand2") {
                // A random frame where a verb could stand.
                words.push_back(Word(EScriptVerb::rand2));
                words.push_back(Frame(Next()));
                words.push_back(Frame(Next()));
            } else if (const ScriptWords::VerbInfo* verb = ScriptWords::FindVerb(token.text)) {
                words.push_back(verb->code);
                for (const char* kind = verb->operands; *kind; ++kind)
                    Operand(*kind, words);
            } else {
                words.push_back(Frame(token));
            }
        }
        words.push_back(Word(EScriptVerb::endPos));
        // The length counts itself and both markers: two frames give length, startPos, frame,
        // frame, endPos, so 5.
        words[0] = static_cast<int32_t>(words.size());
        return words;
    }

    void ParseAction() {
        ActionRecord record;
        // Run has already consumed the "action" token, so it is the one just behind the cursor. It
        // is kept so that errors about the whole action point at its start.
        const Token& actionToken = itsTokens[itsAt - 1];
        record.id = Number(Next());
        bool hasFrom = false;
        bool hasTo = false;
        // Fields come as key and number pairs in any order, and a repeated key overwrites the
        // earlier value. Stopping at "action" too lets an action without scripts reach the clearer
        // error below.
        while (!AtEnd() && Peek().text != "script" && Peek().text != "action") {
            const Token& key = Next();
            const int32_t value = Number(Next());
            if (key.text == "from") {
                record.fromNeutral = value;
                hasFrom = true;
            } else if (key.text == "to") {
                record.toNeutral = value;
                hasTo = true;
            } else if (key.text == "glue") {
                record.glueBall = static_cast<int16_t>(value);
            } else if (key.text == "reserved") {
                record.reserved = static_cast<int16_t>(value);
            } else if (key.text == "transition") {
                record.transition = static_cast<int16_t>(value);
            } else if (key.text == "role") {
                record.twoPetRole = static_cast<int16_t>(value);
            } else if (key.text == "dialog") {
                record.dialogElements = static_cast<int16_t>(value);
            } else if (key.text == "marker") {
                record.downloaded = static_cast<int16_t>(value);
            } else {
                Fail(key, "unknown action field");
            }
        }
        if (!hasFrom || !hasTo)
            Fail(actionToken, "an action needs its from and to neutrals");
        // Must be taken before the scripts are appended, since it is the index of the action's
        // first word in the shared array. If the first action's scripts have 5 and 7 words, it
        // gets offset 0 and the next action gets 12.
        record.offset = static_cast<int32_t>(itsResult.image.words.size());
        record.scriptCount = 0;
        while (!AtEnd() && Peek().text == "script") {
            Next();
            std::vector<int32_t> script = ParseScript();
            itsResult.image.words.insert(itsResult.image.words.end(), script.begin(), script.end());
            ++record.scriptCount;
        }
        if (record.scriptCount == 0)
            Fail(actionToken, "an action needs at least one script");
        itsResult.image.actions.push_back(record);
    }

    std::vector<Token> itsTokens;
    size_t itsAt = 0;
    Assembled itsResult;
};

// Writes text that Assembler accepts, in the order it demands: header values, labels, then
// actions. It only holds references, so the image and the labels must outlive it.
class Disassembler {
public:
    Disassembler(const ScriptFileImage& image, const Labels& labels)
        : itsImage(image), itsLabels(labels) {}

    std::string Run() {
        itsOut << "neutrals " << itsImage.neutralCount << "\ndefault " << itsImage.defaultNeutral
               << "\nany " << itsImage.anyNeutral << "\nextra " << itsImage.extraNeutralCount
               << "\n";
        if (!itsLabels.empty())
            itsOut << "\n";
        for (const auto& label : itsLabels)
            itsOut << "frame " << label.first << " " << label.second << "\n";
        for (const ActionRecord& record : itsImage.actions)
            Action(record);
        return itsOut.str();
    }

private:
    // An exact label wins; otherwise the nearest label below the frame is used with an offset.
    // With walk at 120 and run at 150, frame 123 becomes "walk+3", 150 becomes "run", and 90,
    // below both, stays a number. Of labels sharing a frame, the first listed is used.
    std::string FrameText(int32_t frame) const {
        const std::pair<std::string, int32_t>* below = nullptr;
        for (const auto& label : itsLabels) {
            if (label.second == frame)
                return label.first;
            if (label.second < frame && (!below || label.second > below->second))
                below = &label;
        }
        if (below)
            return below->first + "+" + std::to_string(frame - below->second);
        return std::to_string(frame);
    }

    std::string Value(char kind, int32_t value) const {
        const char* name = nullptr;
        switch (kind) {
        case 's':
            return FrameText(value);
        case 'c':
            name = ScriptWords::CueName(value);
            break;
        case 'o':
            name = ScriptWords::SpriteTokenName(value);
            break;
        case 'l':
            name = ScriptWords::CallbackName(value);
            break;
        case 'f':
            if (const std::string_view smoother = FudgerOperandName(value); !smoother.empty())
                return std::string(smoother);
            break;
        default:
            break;
        }
        return name ? name : std::to_string(value);
    }

    // Hex of the unsigned value, so -1 is written as "word 0xffffffff", which Number turns back
    // into -1.
    static std::string Raw(int32_t word) {
        std::ostringstream text;
        text << "word 0x" << std::hex << static_cast<uint32_t>(word);
        return text.str();
    }

    void Action(const ActionRecord& record) {
        itsOut << "\naction " << record.id << " from " << record.fromNeutral << " to "
               << record.toNeutral;
        // ParseAction also starts from a default ActionRecord, so a field left out here gets the
        // same value back when the text is assembled. The offset is not written, as assembling
        // computes it afresh.
        const ActionRecord defaults;
        auto field = [&](const char* name, int value, int fallback) {
            if (value != fallback)
                itsOut << " " << name << " " << value;
        };
        field("glue", record.glueBall, defaults.glueBall);
        field("reserved", record.reserved, defaults.reserved);
        field("transition", record.transition, defaults.transition);
        field("role", record.twoPetRole, defaults.twoPetRole);
        field("dialog", record.dialogElements, defaults.dialogElements);
        field("marker", record.downloaded, defaults.downloaded);
        itsOut << "\n";
        for (int index = 0; index < record.scriptCount; ++index) {
            std::span<const int32_t> script = ScriptFile::FindScript(record, itsImage.words, index);
            // Also keeps size() - 2 below from wrapping around, as the size is unsigned. A span of
            // exactly two words gives an empty body.
            if (script.size() < 2)
                throw SourceError("action " + std::to_string(record.id) +
                                  ": its scripts leave the word array");
            itsOut << "script\n";
            // The first and last words of the span are left out because ParseScript adds startPos
            // and endPos by itself.
            Body(script.subspan(1, script.size() - 2));
            itsOut << "end\n";
        }
    }

    void Line(int indent, const std::string& text) {
        itsOut << std::string(static_cast<size_t>(indent) * 4, ' ') << text << "\n";
    }

    // Decodes one script front to back. Frames are gathered into lines of up to ten, and a verb
    // takes a line with its operands. Every word must end up in the text, or the result would not
    // assemble into the same words.
    void Body(std::span<const int32_t> body) {
        int indent = 1;
        std::vector<std::string> frames;
        auto flush = [&] {
            if (frames.empty())
                return;
            std::string text;
            for (const std::string& frame : frames)
                text += (text.empty() ? "" : " ") + frame;
            Line(indent, text);
            frames.clear();
        };
        size_t at = 0;
        while (at < body.size()) {
            const int32_t word = body[at];
            if (ScriptWords::IsFrame(word)) {
                frames.push_back(FrameText(word));
                if (frames.size() == 10)
                    flush();
                ++at;
                continue;
            }
            // Waiting frames stand before this verb in the script, so they must be written first,
            // and at the indent in force before the verb changes it.
            flush();
            const long next = ScriptWords::SkipVerb(body, at);
            const ScriptWords::VerbInfo* verb = ScriptWords::FindVerb(word);
            // An unknown code, or a verb that SkipVerb cannot step over, is written as it stands.
            // Moving on by a single word means the words after it are still decoded on their own
            // instead of being lost.
            if (!verb || next < 0) {
                Line(indent, Raw(word));
                ++at;
                continue;
            }
            std::string text = verb->name;
            size_t operand = at + 1;
            // Here rand2 stands in a verb's place, and its two bounds are frames, matching the
            // separate case in ParseScript.
            if (Is(word, EScriptVerb::rand2)) {
                text += " " + FrameText(body[at + 1]) + " " + FrameText(body[at + 2]);
            } else {
                for (const char* kind = verb->operands; *kind; ++kind) {
                    // Mirrors Operand: a random operand covers its code and two bounds, so the
                    // cursor moves by three instead of one. Treating it as one word would shift
                    // every operand after it.
                    if (Is(body[operand], EScriptVerb::rand2)) {
                        text += " rand2 " + Value(*kind, body[operand + 1]) + " " +
                                Value(*kind, body[operand + 2]);
                        operand += 3;
                    } else {
                        text += " " + Value(*kind, body[operand++]);
                    }
                }
            }
            const std::string_view name = verb->name;
            // The indent drops before the line is written, so a loop's end lines up with its
            // start: startLoop1 at 4 spaces, its contents at 8, endLoop0 at 4 again. The floor of
            // 1 keeps a loop end without a start from pushing the indent below the script's own
            // level.
            if (name == "endLoop0" || name == "endLoopAlign0")
                indent = std::max(1, indent - 1);
            Line(indent, text);
            if (OpensLoop(name))
                ++indent;
            at = static_cast<size_t>(next);
        }
        // A script may end in frames with no verb after them to trigger the write.
        flush();
    }

    const ScriptFileImage& itsImage;
    const Labels& itsLabels;
    std::ostringstream itsOut;
};

} // namespace

// The labels come back beside the image, which holds only frame numbers; pass them to Disassemble
// to see the names again.
Assembled Assemble(const std::string& source) {
    return Assembler(source).Run();
}

std::string Disassemble(const ScriptFileImage& image, const Labels& labels) {
    return Disassembler(image, labels).Run();
}

} // namespace scriptasm
