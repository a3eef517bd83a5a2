// Assembles animation scripts from their readable source, disassembles script files back
// into that source and lints them as the program will use them. Run it without arguments
// for the commands; ScriptAsm.h describes the source.

#include "tools/scriptasm/ScriptAsm.h"
#include "creature/ScriptFile.h"
#include "engine/XApex.h"
#include "platform/Trace.h"
#include "tools/scriptasm/ActionTableLint.h"
#include "tools/scriptasm/ScriptLint.h"
#include "tools/scriptasm/ScriptLintSolo.h"
#include "tools/scriptasm/ScriptLintSound.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Goes to stderr, with exit status 2, when the arguments fit no command or the options don't go
// together.
const char* const kUsage =
    "usage: scriptasm asm SOURCE.txt OUT.scp     assemble a script file\n"
    "       scriptasm disasm IN.scp [--labels SOURCE.txt]\n"
    "                                            print the source (frames named by the\n"
    "                                            source's frame labels)\n"
    "       scriptasm lint IN.scp [--master MASTER.scp] [--cues FILE]\n"
    "                     [--table SPECIES.uat --uses FILE --species cat|dog]\n"
    "                     [--needs FILE --frames SET.bhd]\n"
    "                                            check ids, neutrals, scripts, transition\n"
    "                                            chains and cues; with --master IN.scp is a\n"
    "                                            breed's child or a downloaded file; with\n"
    "                                            --table also the species' action table;\n"
    "                                            with --needs the solo actions of the landed\n"
    "                                            families against what they ask (the\n"
    "                                            file make_needs.py writes), the poses\n"
    "                                            read from the frame set; with --table\n"
    "                                            too, that everything the code pushes is\n"
    "                                            animated\n"
    "                     [--sounds SPECIES.sounds --lists LIST.txt[,LIST.txt...]]\n"
    "                                            with --sounds the sound verbs: within the\n"
    "                                            sound lists, every overlay of the sounds\n"
    "                                            file sounding, pitch and volume set first,\n"
    "                                            no loops\n"
    "\n"
    "A cue file holds lines \"<action> <cue>\": every script of the action must raise the\n"
    "cue (by cueCode1, or through an action it plays). A uses file holds, for each\n"
    "species-neutral action, how behaviour code pushes it and for which species\n"
    "(content/scripts/uactions.txt); the table must map every pushed one to an action of\n"
    "the right kind, and the species' fallback action must be harmless from any neutral.\n";

// Reads in binary mode because script files pass through here as well as texts, and newline
// translation would change their bytes.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("can't read " + path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Why the reader refused a file, from its trace line.
std::vector<std::string> theReasons;

// The span views the local string without copying it, so bytes must stay in scope until Read
// returns.
ScriptFileImage ReadScripts(const std::string& path) {
    std::string bytes = ReadText(path);
    return ScriptFile::Read(
        std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()),
        path.c_str());
}

// The source is read and assembled before the output is opened, so a source that throws leaves an
// existing output file as it was.
int Assemble(const std::string& source, const std::string& out) {
    scriptasm::Assembled result = scriptasm::Assemble(ReadText(source));
    std::vector<unsigned char> bytes = ScriptFile::Write(result.image);
    std::ofstream file(out, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings out write errors that would pass silently in the stream's destructor. A
    // failed open or write has already marked the stream as failed, so this one test covers those
    // too.
    if (!file.flush())
        throw std::runtime_error("can't write " + out);
    return 0;
}

// The label names come from assembling the whole label source, so that source must itself
// assemble; its image is dropped. Without --labels the names stay empty.
int Disassemble(const std::string& in, const std::optional<std::string>& labels) {
    scriptasm::Labels names;
    if (labels)
        names = scriptasm::Assemble(ReadText(*labels)).labels;
    std::fputs(scriptasm::Disassemble(ReadScripts(in), names).c_str(), stdout);
    return 0;
}

// The sound checks, with the fewest sounds of the comma-separated lists.
scriptasm::LintReport LintSounds(const ScriptFileImage& file, const std::string& sounds,
                                 const std::string& lists) {
    scriptasm::SoundNeeds needs;
    needs.overlays = scriptasm::ParseOverlays(ReadText(sounds));
    // Starts at the greatest value so that the first list can lower it. Lists of 40 and 36 sounds
    // give 36, because a sound number has to exist in whichever list is played.
    needs.soundCount = INT32_MAX;
    std::istringstream names(lists);
    for (std::string list; std::getline(names, list, ',');) {
        const int32_t count = scriptasm::CountListSounds(ReadText(list));
        // The -1 must be stopped here: taken into the minimum, it would put sound 0 and up out of
        // range.
        if (count < 0)
            throw std::runtime_error(list + " is not a sound list");
        needs.soundCount = std::min(needs.soundCount, count);
    }
    return scriptasm::LintSounds(file, needs);
}

// The species' action table to lint beside a master: the table, the uses and the species.
struct TableOptions {
    std::string table;
    std::string uses;
    scriptasm::Species species;
};

// The scripts' sounds to lint: the sounds file and the comma-separated sound lists.
struct SoundOptions {
    std::string sounds;
    std::string lists;
};

// Runs the main lint and then the checks whose options were given, merging their findings into one
// report. Printing waits until the end, so an exception from a later check means that no findings
// are shown. Returns the exit status.
int Lint(const std::string& in, const std::optional<std::string>& master,
         const std::optional<std::string>& cues, const std::optional<TableOptions>& table,
         const std::optional<std::string>& solo, const std::optional<std::string>& frames,
         const std::optional<SoundOptions>& sounds) {
    ScriptFileImage file = ReadScripts(in);
    std::optional<ScriptFileImage> main;
    if (master)
        main = ReadScripts(*master);
    // Stays empty without a cue file, just as the master pointer passed below is null without
    // --master.
    std::vector<scriptasm::CueRequirement> needs;
    if (cues)
        needs = scriptasm::ParseCues(ReadText(*cues));
    scriptasm::LintReport report = scriptasm::Lint(file, main ? &*main : nullptr, needs);
    if (table) {
        scriptasm::LintReport more = scriptasm::LintActionTable(
            ReadText(table->table), file, scriptasm::ParseUActionUses(ReadText(table->uses)),
            table->species);
        report.errors.insert(report.errors.end(), more.errors.begin(), more.errors.end());
        report.warnings.insert(report.warnings.end(), more.warnings.begin(), more.warnings.end());
    }
    if (solo) {
        // Missing --frames is found here and not while main sorts the options, so it ends as an
        // exception with status 1, without the usage text.
        if (!frames)
            throw std::runtime_error("--needs needs --frames");
        const FrameSetImage set = scriptasm::ReadFrameSet(*frames);
        const scriptasm::SoloNeeds soloNeeds = scriptasm::ParseNeeds(ReadText(*solo));
        scriptasm::LintReport more = scriptasm::LintSolo(file, soloNeeds, scriptasm::FactsOf(set));
        report.errors.insert(report.errors.end(), more.errors.begin(), more.errors.end());
        // The coverage check needs the pushes from the table options and the made and placeholder
        // actions from the needs file, so it runs when both were given. Each gap it finds becomes
        // an error.
        if (table) {
            const scriptasm::Coverage coverage = scriptasm::LintCoverage(
                ReadText(table->table), file, scriptasm::ParseUActionUses(ReadText(table->uses)),
                table->species, {soloNeeds.made, soloNeeds.placeholders});
            for (const scriptasm::Gap& gap : coverage.gaps)
                report.errors.push_back(gap.text);
        }
    }
    if (sounds) {
        scriptasm::LintReport more = LintSounds(file, sounds->sounds, sounds->lists);
        // The sound checks add errors and no warnings, so there is nothing else to merge.
        report.errors.insert(report.errors.end(), more.errors.begin(), more.errors.end());
    }
    // Findings go to stdout, each led by the file's name, with warnings before errors. Failures of
    // the run itself go to stderr from main.
    for (const std::string& warning : report.warnings)
        std::printf("%s: warning: %s\n", in.c_str(), warning.c_str());
    for (const std::string& error : report.errors)
        std::printf("%s: error: %s\n", in.c_str(), error.c_str());
    std::printf("%s: %zu error(s), %zu warning(s)\n", in.c_str(), report.errors.size(),
                report.warnings.size());
    // Warnings alone still give status 0; a single error gives 1.
    return report.errors.empty() ? 0 : 1;
}

} // namespace

// Returns 0 on success, 1 when the lint found errors or something was thrown, and 2 for arguments
// it can't use.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Set before any file is read, so that the reader's complaint is at hand if it throws. Lines
    // with "corrupt" are copied into theReasons and shown when an ErrorType is caught; the rest
    // are dropped.
    platform::SetTraceSink([](platform::TraceCategory, std::string_view line) {
        if (line.find("corrupt") != std::string_view::npos)
            theReasons.emplace_back(line);
    });
    platform::EnableTraceCategories(platform::kAllTraceCategories);
    try {
        // Options come in pairs after the fixed arguments.
        auto option = [&](size_t from, const char* name) -> std::optional<std::string> {
            // Steps from name to name, so a value that looks like an option isn't taken for one:
            // in "--cues --table" the second word is the cue file. If a name is repeated, the
            // first one counts.
            for (size_t i = from; i + 1 < args.size(); i += 2)
                if (args[i] == name)
                    return args[i + 1];
            return std::nullopt;
        };
        // Accepts complete pairs with known names, and also no options at all. The subtraction is
        // unsigned, so args must hold at least from entries; the callers test the size first.
        auto optionsValid = [&](size_t from, std::vector<std::string> names) {
            if ((args.size() - from) % 2 != 0)
                return false;
            for (size_t i = from; i < args.size(); i += 2)
                if (std::find(names.begin(), names.end(), args[i]) == names.end())
                    return false;
            return true;
        };
        if (args.size() == 3 && args[0] == "asm")
            return Assemble(args[1], args[2]);
        if (args.size() >= 2 && args[0] == "disasm" && optionsValid(2, {"--labels"}))
            return Disassemble(args[1], option(2, "--labels"));
        if (args.size() >= 2 && args[0] == "lint" &&
            optionsValid(2, {"--master", "--cues", "--table", "--uses", "--species", "--needs",
                             "--frames", "--sounds", "--lists"})) {
            const auto table = option(2, "--table");
            const auto uses = option(2, "--uses");
            const auto species = option(2, "--species");
            std::optional<TableOptions> tableOptions;
            // The three table options are wanted together, and not beside --master. An absent
            // species differs from both "cat" and "dog", so this test refuses it too, and the
            // dereferences below can rely on a value.
            if (table || uses || species) {
                if (!table || !uses || (species != "cat" && species != "dog") ||
                    option(2, "--master")) {
                    std::fputs(kUsage, stderr);
                    return 2;
                }
                tableOptions = TableOptions{*table, *uses,
                                            *species == "cat" ? scriptasm::Species::cat
                                                              : scriptasm::Species::dog};
            }
            const auto sounds = option(2, "--sounds");
            const auto lists = option(2, "--lists");
            std::optional<SoundOptions> soundOptions;
            // Neither option is of use alone: the overlays come from one and the sound limit from
            // the other. With neither given, soundOptions stays empty and Lint leaves the sound
            // checks out.
            if (sounds || lists) {
                if (!sounds || !lists) {
                    std::fputs(kUsage, stderr);
                    return 2;
                }
                soundOptions = SoundOptions{*sounds, *lists};
            }
            return Lint(args[1], option(2, "--master"), option(2, "--cues"), tableOptions,
                        option(2, "--needs"), option(2, "--frames"), soundOptions);
        }
    } catch (ErrorType error) {
        // The caught value supplies just the number; the text comes from a static string of XApex,
        // and the trace lines kept by the sink follow with the details.
        std::fprintf(stderr, "scriptasm: error %d: %s\n", static_cast<int>(error),
                     XApex::theirErrorParamString1);
        for (const std::string& reason : theReasons)
            std::fprintf(stderr, "scriptasm: %s\n", reason.c_str());
        return 1;
    } catch (const std::exception& error) {
        // The exceptions raised in this tool's own helpers, such as for an unreadable path, end
        // here with their message.
        std::fprintf(stderr, "scriptasm: %s\n", error.what());
        return 1;
    }
    // Reached when no command matched, which includes a known command whose options were refused
    // by optionsValid.
    std::fputs(kUsage, stderr);
    return 2;
}
