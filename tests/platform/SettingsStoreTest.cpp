/*
 * Pins down the text format of the settings and the behaviour of the store that keeps them on
 * disk. The SettingsText tests work on a SettingsTable in memory and pass it through
 * FormatSettings and ParseSettings. The SettingsStore tests use the process-wide calls, with a
 * TestWorld supplying the roots that settings.ini lives under. The store holds values in memory
 * between calls, so ForgetSettingsStore or ReloadSettingsStore comes before reads that must prove
 * what the file holds. Handlers and the trace sink capture test locals, and are set back to null
 * once done with.
 */
#include "platform/SettingsStore.h"

#include "platform/Trace.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace platform;

namespace {

// Backslashes separate the levels of a key; storing a value here makes the keys above it exist as
// well.
constexpr const char* kKey = "Software\\Velmora\\Kibo II\\1.00.01";

SettingValue Bytes(int type, std::vector<std::uint8_t> bytes) {
    return SettingValue{type, std::move(bytes)};
}

// A size of 0 means the text and its terminating zero. A larger size pads with zeros: "Logo" with
// 260 gives 4 characters and 256 zero bytes.
SettingValue Text(std::string_view text, size_t size = 0) {
    SettingValue value{kSettingText, {text.begin(), text.end()}};
    value.bytes.resize(size ? size : text.size() + 1, 0);
    return value;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream is closed at the end of the statement, so the bytes are in the file before
// the next step reads it.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

SettingsChange Write(std::string_view name, const SettingValue& value) {
    return WriteSetting(kKey, name, value.bytes, value.type);
}

// Collects the trace lines written while it lives.
struct TraceLines {
    // The sink captures this, so the object has to stay where it was made. The destructor clears
    // the sink rather than putting an earlier one back, so two of these cannot be nested.
    TraceLines() {
        SetTraceSink([this](TraceCategory, std::string_view line) { lines.emplace_back(line); });
    }
    ~TraceLines() { SetTraceSink(nullptr); }
    bool Has(std::string_view part) const {
        for (const auto& line : lines)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::string> lines;
};

} // namespace

TEST(SettingsText, EachValueHasAReadableLineAndReadsBackExactly) {
    struct Case {
        std::string name;
        SettingValue value;
        std::string line;
    };
    // Type 3 becomes a signed number when it has exactly four bytes, least significant first; the
    // other lengths here become hex. Text shows its full size in brackets when it is padded, and
    // type 1 bytes with no ending zero, or with a zero inside, fall back to hex(1). Valid UTF-8
    // stays readable, while a control byte or a stray 0xFF is escaped.
    const Case cases[] = {
        {"Play Sound Effects", Bytes(3, {1, 0, 0, 0}), "\"Play Sound Effects\" = number:1"},
        {"Last Run Mode", Bytes(3, {0xFF, 0xFF, 0xFF, 0xFF}), "\"Last Run Mode\" = number:-1"},
        {"Playpen Rect", Bytes(3, {0x0a, 0, 0, 0, 0x14, 0xff}),
         "\"Playpen Rect\" = hex:0a,00,00,00,14,ff"},
        {"Empty", Bytes(3, {}), "\"Empty\" = hex:"},
        {"Short", Bytes(3, {0x34, 0x12}), "\"Short\" = hex:34,12"},
        {"Playpen Wallpaper", Text("Logo", 260), "\"Playpen Wallpaper\" = text[260]:\"Logo\""},
        {"Kibo Note", Text("say \"hi\"\\\n\tB\xC3\xA2ton \x01\xFF"),
         "\"Kibo Note\" = text:\"say \\\"hi\\\"\\\\\\n\\tB\xC3\xA2ton \\x01\\xff\""},
        {"Unterminated", Bytes(1, {'a', 'b'}), "\"Unterminated\" = hex(1):61,62"},
        {"Zero Inside", Bytes(1, {'a', 0, 'b', 0}), "\"Zero Inside\" = hex(1):61,00,62,00"},
        {"Odd Type", Bytes(7, {0x41, 0, 0, 0}), "\"Odd Type\" = hex(7):41,00,00,00"},
        {"Negative Type", Bytes(-2, {9}), "\"Negative Type\" = hex(-2):09"},
        {"%d's Toy \"List\" \\ Size", Bytes(3, {2, 0, 0, 0}),
         "\"%d's Toy \\\"List\\\" \\\\ Size\" = number:2"},
        {"", Text(""), "\"\" = text:\"\""},
    };
    SettingsTable table;
    for (const Case& c : cases)
        ASSERT_EQ(table.Set(kKey, c.name, c.value), SettingsChange::Saved) << c.name;
    std::string text = FormatSettings(table);
    // The newlines on both sides make this a whole-line match, so extra characters after the
    // expected line would fail.
    for (const Case& c : cases)
        EXPECT_NE(text.find("\n" + c.line + "\n"), std::string::npos) << c.line;
    EXPECT_NE(text.find("\n[Software\\Velmora\\Kibo II\\1.00.01]\n"), std::string::npos);

    SettingsTable read;
    EXPECT_EQ(ParseSettings(text, read), 0);
    for (const Case& c : cases) {
        const SettingValue* value = read.Find(kKey, c.name);
        ASSERT_NE(value, nullptr) << c.name;
        EXPECT_EQ(*value, c.value) << c.name;
    }
    // Writing the read table again has to give the same text, which also proves that the order of
    // the values was kept.
    EXPECT_EQ(FormatSettings(read), text);
}

TEST(SettingsText, ValuesKeepTheirOrderAndKeysAreSortedWithTheirSubKeys) {
    SettingsTable table;
    table.Set("b", "z", Text("1"));
    table.Set("b", "a", Text("2"));
    table.Set("a b", "x", Text("3"));
    table.Set("a\\c", "x", Text("4"));
    table.Set("A", "x", Text("5"));
    table.Set("b", "Z", Text("6")); // replaces "z" in place, keeping its first spelling
    std::string text = FormatSettings(table);
    text = text.substr(text.find("\n["));
    // A plain byte order would put "a b" before "a\c", as a space is 0x20 and a backslash 0x5C.
    // The separator ranks lower here, so sub-keys directly follow their parent.
    EXPECT_EQ(text, "\n[A]\n\"x\" = text:\"5\"\n"
                    "\n[a\\c]\n\"x\" = text:\"4\"\n"
                    "\n[a b]\n\"x\" = text:\"3\"\n"
                    "\n[b]\n\"z\" = text:\"6\"\n\"a\" = text:\"2\"\n");
}

TEST(SettingsText, KeysAndNamesMatchIgnoringCaseAndDeletingAKeyTakesOnlyItsTree) {
    SettingsTable table;
    // These four keys share leading characters but not all of their levels, so matching by bare
    // prefix would be caught.
    table.Set("Software\\Velmora\\Kibo II\\1.00.01", "Flag", Text("a"));
    table.Set("Software\\Velmora\\Kibo II", "Root", Text("b"));
    table.Set("Software\\Velmora\\Kibo II Extra", "Other", Text("c"));
    table.Set("Software\\Velmora\\Kibo", "Shorter", Text("d"));

    // Case, a leading or trailing backslash and a doubled one make no difference to the key.
    ASSERT_NE(table.Find("\\software\\VELMORA\\\\kibo ii\\1.00.01\\", "FLAG"), nullptr);
    EXPECT_TRUE(table.HasKey("software\\velmora"));
    EXPECT_FALSE(table.HasKey("software\\velm"));
    EXPECT_EQ(table.Set("", "x", Text("e")), SettingsChange::Refused);
    // A line break inside a key would split its line in the file.
    EXPECT_EQ(table.Set("bad\nkey", "x", Text("e")), SettingsChange::Refused);
    EXPECT_EQ(table.Set(kKey, "Flag", Text("a")), SettingsChange::Unchanged);

    EXPECT_EQ(table.RemoveTree("SOFTWARE\\Velmora\\Kibo II"), SettingsChange::Saved);
    EXPECT_FALSE(table.HasKey("Software\\Velmora\\Kibo II"));
    EXPECT_EQ(table.Find(kKey, "Flag"), nullptr);
    EXPECT_NE(table.Find("Software\\Velmora\\Kibo II Extra", "Other"), nullptr);
    EXPECT_NE(table.Find("Software\\Velmora\\Kibo", "Shorter"), nullptr);
    EXPECT_EQ(table.RemoveTree("Software\\Velmora\\Kibo II"), SettingsChange::Unchanged);
}

TEST(SettingsText, BadLinesAreSkippedAndTracedWhileGoodOnesLoad) {
    const std::string bad[] = {
        "\"Before Key\" = number:1",
        "[Software\\Velmora\\Kibo II\\1.00.01]",
        "\"Good One\" = number:7",
        "\"Bad Digit\" = hex:0a,0g",
        "\"Odd Digits\" = hex:0a,0",
        "\"Double Comma\" = hex:0a,,0b",
        "\"Trailing Comma\" = hex:0a,",
        "\"Too Big\" = number:4294967296",
        "\"Not Number\" = number:12abc",
        "\"Open Quote\" = text:\"abc",
        "\"Bad Escape\" = text:\"\\q\"",
        "\"Small Size\" = text[3]:\"abc\"",
        "\"After Text\" = text:\"abc\" junk",
        "\"No Equals\" number:1",
        "\"Unknown\" = dword:00000001",
        "junk line",
        "[]",
        "[unclosed",
        "\"Orphan\" = number:3",
        "[Software\\Velmora\\Kibo II\\1.00.01]",
        "  \"Good Two\"=text:\"ok\"  \r",
        "\"Plus Minus\" = number:+-12",
        "; a comment",
        "# another",
        "",
    };
    std::string text;
    for (const std::string& line : bad)
        text += line + "\n";
    SettingsTable table;
    TraceLines trace;
    EXPECT_EQ(ParseSettings(text, table), 18);
    EXPECT_EQ(*table.Find(kKey, "Good One"), Bytes(3, {7, 0, 0, 0}));
    EXPECT_EQ(*table.Find(kKey, "Good Two"), Text("ok"));
    for (const char* name :
         {"Before Key", "Bad Digit", "Odd Digits", "Too Big", "Small Size", "Orphan", "After Text"})
        EXPECT_EQ(table.Find(kKey, name), nullptr) << name;
    EXPECT_TRUE(trace.Has("settings line 1 skipped"));
    EXPECT_TRUE(trace.Has("settings line 4 skipped (a byte is not two hex digits)"));
    EXPECT_TRUE(trace.Has("settings line 19 skipped"));
}

TEST(SettingsText, ValuesOverOneMebibyteAreRefusedFromTheFileAndFromTheProgram) {
    // The line begins with one byte and the loop adds kMaxSettingBytes more, so it holds one byte
    // too many.
    std::string line = "[k]\n\"Big\" = hex:00";
    for (size_t i = 1; i <= kMaxSettingBytes; ++i)
        line += ",00";
    SettingsTable table;
    // The declared size counts even though the text is empty: 1048577 is one over 2^20.
    EXPECT_EQ(ParseSettings(line + "\n\"Padded\" = text[1048577]:\"\"\n", table), 2);
    EXPECT_EQ(table.Find("k", "Big"), nullptr);
    EXPECT_EQ(table.Set("k", "Big", Bytes(3, std::vector<std::uint8_t>(kMaxSettingBytes + 1))),
              SettingsChange::Refused);
    EXPECT_EQ(table.Set("k", "Limit", Bytes(3, std::vector<std::uint8_t>(kMaxSettingBytes))),
              SettingsChange::Saved);
}

TEST(SettingsStore, ValuesSurviveARestartInAReadableFileWithNoTemporaryFilesLeft) {
    TestWorld world;
    fs::remove_all(world.Roots().config); // the first run makes the folder
    ASSERT_FALSE(ReadSetting(kKey, "Play Sound Effects"));
    EXPECT_FALSE(SettingsKeyExists("Software\\Velmora"));

    EXPECT_EQ(Write("Play Sound Effects", Bytes(3, {1, 0, 0, 0})), SettingsChange::Saved);
    EXPECT_EQ(Write("Playpen Wallpaper", Text("Logo", 260)), SettingsChange::Saved);
    EXPECT_EQ(Write("Gone", Text("x")), SettingsChange::Saved);
    EXPECT_EQ(DeleteSetting(kKey, "gone"), SettingsChange::Saved);
    EXPECT_EQ(DeleteSetting(kKey, "gone"), SettingsChange::Unchanged);
    EXPECT_EQ(Write("Play Sound Effects", Bytes(3, {1, 0, 0, 0})), SettingsChange::Unchanged);

    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(world.Roots().config))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"settings.ini"});
    EXPECT_EQ(SettingsFilePath(), world.Roots().config / "settings.ini");
    std::string text = ReadFile(SettingsFilePath());
    EXPECT_NE(text.find("[Software\\Velmora\\Kibo II\\1.00.01]\n"
                        "\"Play Sound Effects\" = number:1\n"
                        "\"Playpen Wallpaper\" = text[260]:\"Logo\"\n"),
              std::string::npos)
        << text;

    ForgetSettingsStore(); // a new run reads the file
    EXPECT_EQ(*ReadSetting(kKey, "play sound effects"), Bytes(3, {1, 0, 0, 0}));
    EXPECT_EQ(*ReadSetting(kKey, "Playpen Wallpaper"), Text("Logo", 260));
    EXPECT_FALSE(ReadSetting(kKey, "Gone"));
    EXPECT_TRUE(SettingsKeyExists("Software\\Velmora"));

    EXPECT_EQ(DeleteSettingsKey("Software\\Velmora\\Kibo II"), SettingsChange::Saved);
    // Reading the file again shows that the deletion reached it and was not just made in memory.
    ReloadSettingsStore();
    EXPECT_FALSE(SettingsKeyExists("Software\\Velmora\\Kibo II"));
}

TEST(SettingsStore, NewRootsReadTheirOwnFile) {
    TestWorld world;
    Write("Where", Text("first"));
    Roots other = world.Roots();
    other.config = world.Roots().user / "other-config";
    // Nothing calls ForgetSettingsStore here, so changing the roots alone has to make the store
    // use the other file and leave the first one's values behind.
    SetRoots(other);
    EXPECT_FALSE(ReadSetting(kKey, "Where"));
    Write("Where", Text("second"));
    SetRoots(world.Roots());
    EXPECT_EQ(*ReadSetting(kKey, "Where"), Text("first"));
}

TEST(SettingsStore, AFailedWriteIsReportedOnceAndKeepsTheValuesForTheRun) {
    TestWorld world;
    std::vector<std::string> reports;
    // If the handler were called under a lock that cannot be taken twice, its read of the store
    // would hang.
    SetSettingsWriteFailureHandler([&](const std::string& message) {
        reports.push_back(message);
        // The handler may use the store (a warning box reads its show-again flag).
        ReadSetting(kKey, "First");
    });
    // Tests run as root, so a read-only folder would not stop a write; a file does.
    fs::remove_all(world.Roots().config);
    WriteFile(world.Roots().config, "in the way");

    EXPECT_EQ(Write("First", Text("1")), SettingsChange::NotSaved);
    EXPECT_EQ(Write("Second", Text("2")), SettingsChange::NotSaved);
    EXPECT_EQ(DeleteSetting(kKey, "Second"), SettingsChange::NotSaved);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(world.Roots().config.string()), std::string::npos) << reports[0];
    EXPECT_EQ(*ReadSetting(kKey, "First"), Text("1"));

    // Once the folder can be made again, the next change saves everything kept so far.
    fs::remove(world.Roots().config);
    EXPECT_EQ(Write("Third", Text("3")), SettingsChange::Saved);
    ForgetSettingsStore();
    EXPECT_EQ(*ReadSetting(kKey, "First"), Text("1"));
    EXPECT_EQ(*ReadSetting(kKey, "Third"), Text("3"));
    // The deletion made while saving failed has reached the file too.
    EXPECT_FALSE(ReadSetting(kKey, "Second"));

    // After a success, the next failure is reported again.
    fs::remove_all(world.Roots().config);
    WriteFile(world.Roots().config, "in the way");
    Write("Fourth", Text("4"));
    EXPECT_EQ(reports.size(), 2u);
    SetSettingsWriteFailureHandler(nullptr);
}

TEST(SettingsStore, ACorruptFileKeepsItsGoodLinesAndIsCopiedAsideBeforeItIsReplaced) {
    TestWorld world;
    const std::string original = "[Software\\Velmora\\Kibo II\\1.00.01]\n"
                                 "\"Good\" = number:5\n"
                                 "\"Broken\" = hex:zz\n"
                                 "garbage\n";
    WriteFile(world.Roots().config / "settings.ini", original);
    std::vector<std::string> problems;
    // Set before the first read, because that is when the file is loaded and its problems are
    // reported.
    SetSettingsReadProblemHandler([&](const std::string& message) { problems.push_back(message); });
    TraceLines trace;
    EXPECT_EQ(*ReadSetting(kKey, "Good"), Bytes(3, {5, 0, 0, 0}));
    EXPECT_FALSE(ReadSetting(kKey, "Broken"));
    EXPECT_TRUE(trace.Has("settings line 3 skipped"));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(
        problems[0].rfind("2 lines of " + SettingsFilePath().string() + " could not be read", 0),
        0u)
        << problems[0];
    EXPECT_FALSE(fs::exists(world.Roots().config / "settings.ini.bad")); // only reading

    // Only the first change after a bad load copies the old file aside; the next one must not make
    // a .bad2.
    EXPECT_EQ(Write("New", Text("n")), SettingsChange::Saved);
    EXPECT_EQ(ReadFile(world.Roots().config / "settings.ini.bad"), original);
    Write("Newer", Text("m"));
    EXPECT_FALSE(fs::exists(world.Roots().config / "settings.ini.bad2"));
    ForgetSettingsStore();
    EXPECT_EQ(*ReadSetting(kKey, "Good"), Bytes(3, {5, 0, 0, 0}));
    EXPECT_EQ(*ReadSetting(kKey, "New"), Text("n"));

    // A later corrupt file does not replace the earlier copy.
    WriteFile(world.Roots().config / "settings.ini", "junk\n");
    // The file was changed behind the store's back, so it has to be read again before the write.
    ReloadSettingsStore();
    Write("Again", Text("a"));
    EXPECT_EQ(ReadFile(world.Roots().config / "settings.ini.bad"), original);
    EXPECT_EQ(ReadFile(world.Roots().config / "settings.ini.bad2"), "junk\n");
    EXPECT_EQ(problems.size(), 2u);
    SetSettingsReadProblemHandler(nullptr);
}

TEST(SettingsStore, WritesFromSeveralThreadsAreAllKept) {
    TestWorld world;
    std::vector<std::thread> threads;
    // Thread t writes the names from t * 100 to t * 100 + 19, so the 80 names never overlap and a
    // missing one means a lost write.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 20; ++i)
                Write("Value " + std::to_string(t * 100 + i), Text(std::to_string(i)));
        });
    for (auto& thread : threads)
        thread.join();
    // Drops the values in memory once all threads are joined, so the checks read what reached the
    // file.
    ForgetSettingsStore();
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(*ReadSetting(kKey, "Value " + std::to_string(t * 100 + i)),
                      Text(std::to_string(i)));
}
