/*
 * Reads recipe text files into a Recipes value and refuses anything it can't account for.
 * ReadRecipes orders the files and passes each to ParseRecipeText, which has SplitLines cut the
 * text into words and then follows them with at most one family or list open at a time. Names that
 * must already exist are looked up while parsing; those that may come later wait for CheckRecipes,
 * which runs once all files are in. Errors are thrown as RecipeError, mostly with file and line,
 * and leave the Recipes passed in partly filled.
 */
#include "tools/soundgen/Recipe.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace soundgen {

namespace {

// The keys each layer type takes; anything else is a mistake in the recipe.
const std::map<std::string, std::set<std::string>> kLayerKeys = {
    {"call", {"at",      "dur",      "gain",    "attack",    "release", "decay", "repeat",
              "gap",     "f0",       "jitter",  "shimmer",   "vibrato", "subh",  "rough",
              "oq",      "breath",   "f1",      "formants",  "famps",   "bw",    "nasal",
              "lowpass", "highpass", "flutter", "pitchfixed"}},
    {"noise",
     {"at", "dur", "gain", "attack", "release", "decay", "repeat", "gap", "band", "formants",
      "famps", "bw", "sweep", "flutter", "strokes", "lowpass", "highpass", "tilt"}},
    {"pulses",
     {"at", "dur", "gain", "attack", "release", "decay", "repeat", "gap", "rate", "width", "band",
      "jitter", "accent", "click", "lowpass"}},
    {"modes",
     {"at", "gain", "repeat", "gap", "freqs", "decays", "amps", "spread", "click", "dur", "band"}},
    {"grains",
     {"at", "dur", "gain", "attack", "release", "decay", "repeat", "gap", "rate", "glen", "band",
      "gdecay", "chirp", "tonal", "gvar", "lowpass"}},
    {"tone",
     {"at", "gain", "repeat", "gap", "notes", "notelen", "partials", "rolloff", "inharm", "decay",
      "vibrato", "breath", "glide", "attack", "release"}},
};

// The last word of a family line. The error text in ParseRecipeText lists the same four words, so
// a new kind has to be added there as well.
const std::map<std::string, FamilyKind> kKinds = {{"voice", FamilyKind::Voice},
                                                  {"pulse", FamilyKind::Pulse},
                                                  {"noise", FamilyKind::Noise},
                                                  {"foley", FamilyKind::Foley}};

// One line that holds at least one word, so words[0] can be read without a test. The quotes are
// gone by now: a quoted word looks like a bare one.
struct Line {
    std::vector<std::string> words;
    std::string comment;
    std::string where;
};

// Walks each line by character with one quote flag. Quotes may open inside a word and keep spaces
// and # in it: a"b c"d is the single word ab cd. Lines with no words are dropped but still
// counted, so where matches the file.
std::vector<Line> SplitLines(const std::string& text, const std::string& fileName) {
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        Line line;
        line.where = fileName + ":" + std::to_string(number);
        std::string word;
        bool quoted = false;
        // Tells an empty quoted word, which is kept, from a run of spaces, which gives none.
        bool hadQuote = false;
        size_t i = 0;
        for (; i < raw.size(); ++i) {
            const char c = raw[i];
            if (c == '"') {
                quoted = !quoted;
                hadQuote = true;
            } else if (c == '#' && !quoted) {
                // Leaves i on the #, which is how the code after the loop knows that there is a
                // comment. A # within a word ends it too: a#b is the word a and the comment b.
                break;
            } else if (std::isspace(static_cast<unsigned char>(c)) && !quoted) {
                if (!word.empty() || hadQuote)
                    line.words.push_back(word);
                word.clear();
                hadQuote = false;
            } else {
                word += c;
            }
        }
        // Quotes can't run over a line end, so a forgotten one is reported where it stands and
        // doesn't swallow the following lines.
        if (quoted)
            throw RecipeError(line.where + ": a quote is not closed");
        if (!word.empty() || hadQuote)
            line.words.push_back(word);
        if (i < raw.size()) {
            line.comment = raw.substr(i + 1);
            const size_t start = line.comment.find_first_not_of(' ');
            line.comment = start == std::string::npos ? "" : line.comment.substr(start);
        }
        if (!line.words.empty())
            lines.push_back(std::move(line));
    }
    return lines;
}

// The whole text must be a number: 3x fails. out may be changed even then, so use it only on
// success.
bool ParseNumber(const std::string& text, double& out) {
    // Without this, strtod would stop at the start of an empty text, which is also its end, and it
    // would pass as a number.
    if (text.empty())
        return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

// Reads 300..450 as two bounds and a plain 300 as both at once, so callers handle one form only.
// Bounds the wrong way round fail. out may be half written on failure.
bool ParseRange(const std::string& text, Range& out) {
    // Starts at 1 because something must stand before the dots; ..5 is then tried as a plain
    // number and refused.
    const size_t dots = text.find("..", 1);
    if (dots == std::string::npos) {
        if (!ParseNumber(text, out.lo))
            return false;
        out.hi = out.lo;
        return true;
    }
    return ParseNumber(text.substr(0, dots), out.lo) &&
           ParseNumber(text.substr(dots + 2), out.hi) && out.lo <= out.hi;
}

// Turns a missing or unreadable word into an error that names the line's first word, so callers
// can use the result directly.
double Number(const Line& line, size_t index) {
    double value = 0;
    if (index >= line.words.size() || !ParseNumber(line.words[index], value))
        throw RecipeError(line.where + ": expected a number after \"" + line.words[0] + "\"");
    return value;
}

// Unlike a layer's values, these bounds are two separate words, as in length 0.3 0.9, and exactly
// two. Equal bounds are allowed.
Range TwoNumbers(const Line& line) {
    if (line.words.size() != 3)
        throw RecipeError(line.where + ": \"" + line.words[0] + "\" takes two numbers");
    Range range{Number(line, 1), Number(line, 2)};
    if (range.lo > range.hi)
        throw RecipeError(line.where + ": the bounds are the wrong way round");
    return range;
}

// Splits names from values: a name starts with a letter, while a number, a range or > doesn't.
// ParseLayerWords finds the end of a value list this way, so every name in kLayerKeys has to start
// with a letter.
bool IsKey(const std::string& word) {
    return !word.empty() && std::isalpha(static_cast<unsigned char>(word[0]));
}

// Adds the parameters from word from onwards to the layer, which lets a + line extend an existing
// one. A key given twice is stored twice, in order. The layer's type must already be known to
// kLayerKeys, or at throws something other than a RecipeError.
void ParseLayerWords(const Line& line, size_t from, Layer& layer) {
    const auto& known = kLayerKeys.at(layer.type);
    // No step here: the inner loop leaves i on the next key or at the end.
    for (size_t i = from; i < line.words.size();) {
        const std::string& key = line.words[i];
        if (!IsKey(key) || !known.count(key))
            throw RecipeError(line.where + ": \"" + key + "\" is not a parameter of " + layer.type);
        Param param;
        param.key = key;
        ++i;
        // True at the start and after each >, when a value has to come next. It catches a leading,
        // a doubled and a trailing >.
        bool expectValue = true;
        // f0 300..450 > 280 stores two ranges, 300 to 450 and 280 to 280, with contour set.
        // formants 800 1200 stores two as well, but as a plain list.
        for (; i < line.words.size() && !IsKey(line.words[i]); ++i) {
            if (line.words[i] == ">") {
                if (expectValue)
                    throw RecipeError(line.where + ": \">\" needs a value on each side");
                param.contour = true;
                expectValue = true;
                continue;
            }
            Range range;
            if (!ParseRange(line.words[i], range))
                throw RecipeError(line.where + ": \"" + line.words[i] +
                                  "\" is not a number or range");
            // Once a > has been seen, two values in a row are refused, since it would be unclear
            // whether they are one step or two.
            if (!expectValue && param.contour)
                throw RecipeError(line.where + ": a contour's values are parted by \">\"");
            param.items.push_back(range);
            expectValue = false;
        }
        if (param.items.empty() || (param.contour && expectValue))
            throw RecipeError(line.where + ": \"" + key + "\" needs a value");
        layer.params.push_back(std::move(param));
    }
}

// Moves i from the option's name to its value, so the caller's own loop step lands on the next
// name.
std::string Option(const Line& line, size_t& i) {
    if (i + 1 >= line.words.size())
        throw RecipeError(line.where + ": \"" + line.words[i] + "\" needs a value");
    ++i;
    return line.words[i];
}

// Options come in any order as pairs of name and value. The adult voice is only stored as a name
// here, since it may be defined further on; CheckRecipes looks it up.
void ParseVoice(const Line& line, Recipes& recipes) {
    if (line.words.size() < 2)
        throw RecipeError(line.where + ": a voice needs a name");
    Voice voice;
    voice.name = line.words[1];
    for (size_t i = 2; i < line.words.size(); ++i) {
        // Bound before Option moves i, so it goes on naming the option and not its value.
        const std::string& key = line.words[i];
        const std::string value = Option(line, i);
        double number = 0;
        if (key == "prefix")
            voice.prefix = value;
        else if (key == "pack")
            voice.pack = value;
        else if (key == "species")
            voice.species = value;
        else if (key == "adult")
            voice.adult = value;
        else if (key == "pitch" && ParseRange(value, voice.pitch))
            continue;
        else if (key == "tract" && ParseNumber(value, number) && number > 0)
            voice.tract = number;
        else if (key == "pace" && ParseNumber(value, number) && number > 0)
            voice.pace = number;
        else if (key == "breath" && ParseNumber(value, number))
            voice.breath = number;
        else
            throw RecipeError(line.where + ": can't read \"" + key + " " + value + "\"");
    }
    if (voice.prefix.empty() || voice.pack.empty() || voice.species.empty())
        throw RecipeError(line.where + ": a voice needs a prefix, a pack and a species");
    // emplace leaves an existing voice as it was and reports false, so a second definition can't
    // replace the first.
    if (!recipes.voices.emplace(voice.name, voice).second)
        throw RecipeError(line.where + ": voice " + voice.name + " is given twice");
}

} // namespace

// Species is part of the key, so two species can each have a family of the same name. Storing and
// looking up both go through here and must keep to one form.
std::string FamilyKey(const std::string& species, const std::string& name) {
    return species + ":" + name;
}

// The reference points into families, so it lasts only as long as that entry. An unknown name
// throws, so callers needn't test the result.
const Family& Recipes::FamilyOf(const std::string& species, const std::string& name) const {
    auto found = families.find(FamilyKey(species, name));
    if (found == families.end())
        throw RecipeError("no family " + name + " for " + species);
    return found->second;
}

// Throws for an unknown name, and is also called for that alone, as a check.
const Voice& Recipes::VoiceNamed(const std::string& name) const {
    auto found = voices.find(name);
    if (found == voices.end())
        throw RecipeError("no voice " + name);
    return found->second;
}

// Adds one text to what recipes already holds, so several files build up one set. The order
// matters: a family or list needs its voice to be read before it, and a list copied with like
// needs the earlier one to be finished.
void ParseRecipeText(const std::string& text, const std::string& fileName, Recipes& recipes) {
    // At most one of these two is set. While one is, every line belongs to it until end, so a
    // voice or list line inside a family is an error and not a new start.
    std::optional<Family> family;
    std::optional<SoundList> list;
    for (const Line& line : SplitLines(text, fileName)) {
        const std::string& head = line.words[0];
        if (family) {
            Family& f = *family;
            if (head == "end") {
                // A family can only be judged as a whole at its end, as its lines come in any
                // order.
                if (f.layers.empty())
                    throw RecipeError(line.where + ": family " + f.name + " has no layer");
                if (f.length.hi <= 0 || f.centroid.hi <= 0)
                    throw RecipeError(f.where + ": family " + f.name +
                                      " needs its length and centroid bounds");
                const std::string key = FamilyKey(f.species, f.name);
                // Stored only here, after the checks, so recipes never holds a family that is
                // still open.
                if (!recipes.families.emplace(key, f).second)
                    throw RecipeError(f.where + ": family " + f.name + " is given twice");
                // Frees what f refers to, so f can't be used after this.
                family.reset();
            } else if (head == "level") {
                f.level = Number(line, 1);
            } else if (head == "length") {
                f.length = TwoNumbers(line);
            } else if (head == "centroid") {
                f.centroid = TwoNumbers(line);
            } else if (head == "pitch") {
                f.pitch = TwoNumbers(line);
            } else if (head == "fit") {
                f.fit = Number(line, 1);
            } else if (head == "variants") {
                // Fractions are cut off before the check: 3.7 means 3, and 0.5 becomes 0 and is
                // refused.
                f.variants = static_cast<int>(Number(line, 1));
                if (f.variants < 1 || f.variants > 20)
                    throw RecipeError(line.where + ": 1 to 20 variants");
            } else if (head == "layer") {
                // Has to come before ParseLayerWords, which takes the type as known.
                if (line.words.size() < 2 || !kLayerKeys.count(line.words[1]))
                    throw RecipeError(line.where + ": a layer is one of call, noise, pulses, "
                                                   "modes, grains or tone");
                Layer layer;
                layer.type = line.words[1];
                layer.where = line.where;
                ParseLayerWords(line, 2, layer);
                f.layers.push_back(std::move(layer));
            } else if (head == "+") {
                if (f.layers.empty())
                    throw RecipeError(line.where + ": \"+\" continues a layer");
                // Starts at word 1, just after the +, where a layer line starts at 2 to pass its
                // type.
                ParseLayerWords(line, 1, f.layers.back());
            } else {
                throw RecipeError(line.where + ": \"" + head + "\" is not part of a family");
            }
            continue;
        }
        if (list) {
            SoundList& l = *list;
            if (head == "end") {
                recipes.lists.push_back(l);
                list.reset();
                continue;
            }
            Range slots;
            // 4-7 gives 4 and 7, and a lone 4 gives 4 for both. A leading minus leaves the first
            // part empty, which isn't a number, so slots can't be negative.
            const std::string first = head.substr(0, head.find('-'));
            const std::string last =
                head.find('-') == std::string::npos ? first : head.substr(head.find('-') + 1);
            if (!ParseNumber(first, slots.lo) || !ParseNumber(last, slots.hi) ||
                slots.lo > slots.hi || line.words.size() < 2 || line.words.size() > 3)
                throw RecipeError(line.where + ": a list line is \"FIRST-LAST FAMILY [VOICE]\"");
            ListSlots entry;
            entry.first = static_cast<int>(slots.lo);
            entry.last = static_cast<int>(slots.hi);
            entry.family = line.words[1];
            // Without a third word the slots take the list's voice, stored by name as if it had
            // been written out.
            entry.voice = line.words.size() == 3 ? line.words[2] : l.voice;
            l.slots.push_back(entry);
            continue;
        }
        if (head == "seed") {
            // Passes through a double, so whole numbers are exact only up to 2 to the 53rd.
            recipes.seed = static_cast<uint64_t>(Number(line, 1));
        } else if (head == "young-ratio") {
            recipes.youngPitchRatio = Number(line, 1);
        } else if (head == "voice") {
            ParseVoice(line, recipes);
        } else if (head == "family") {
            // Exactly four words, so a description has to follow a #; the line's comment becomes
            // the family's text.
            if (line.words.size() != 4 || !kKinds.count(line.words[3]))
                throw RecipeError(
                    line.where +
                    ": a family line is \"family NAME VOICE voice|pulse|noise|foley\"");
            Family f;
            f.name = line.words[1];
            f.voice = line.words[2];
            // The species comes from the voice, which must already be defined. Later the family is
            // found by species, so other voices of that species can use it too.
            f.species = recipes.VoiceNamed(f.voice).species;
            f.kind = kKinds.at(line.words[3]);
            f.text = line.comment;
            f.where = line.where;
            family = f;
        } else if (head == "list") {
            SoundList l;
            std::string like;
            l.where = line.where;
            if (line.words.size() < 3)
                throw RecipeError(line.where + ": a list line is \"list NAME FILE ...\"");
            l.name = line.words[1];
            l.file = line.words[2];
            for (size_t i = 3; i < line.words.size(); ++i) {
                const std::string& key = line.words[i];
                const std::string value = Option(line, i);
                // Option has already moved i to the value, which is why Number reads at i for the
                // count.
                if (key == "root")
                    l.root = value;
                else if (key == "voice")
                    l.voice = value;
                else if (key == "count")
                    l.count = static_cast<int>(Number(line, i));
                else if (key == "like")
                    like = value;
                else
                    throw RecipeError(line.where + ": can't read \"" + key + "\"");
            }
            if (l.root.empty() || l.voice.empty() || l.count <= 0)
                throw RecipeError(line.where + ": a list needs a root, a voice and a count");
            // Called only to throw if the voice is unknown.
            recipes.VoiceNamed(l.voice);
            if (!like.empty()) {
                // The layout of an earlier list, in this list's voice where it had its own.
                auto other = std::find_if(recipes.lists.begin(), recipes.lists.end(),
                                          [&](const SoundList& o) { return o.name == like; });
                if (other == recipes.lists.end())
                    throw RecipeError(line.where + ": no earlier list " + like);
                // Works on copies, so the earlier list keeps its voices. If that list speaks as A
                // and has some slots in B, a copy for C has C in place of A and still B in the
                // others. Lines that follow in the block add to these slots.
                for (ListSlots slots : other->slots) {
                    if (slots.voice == other->voice)
                        slots.voice = l.voice;
                    l.slots.push_back(slots);
                }
            }
            list = l;
        } else if (head == "order" || head == "above" || head == "below") {
            Ordering o;
            o.kind = head;
            o.where = line.where;
            if (line.words.size() < 4)
                throw RecipeError(line.where + ": an ordering names a species and families");
            o.species = line.words[1];
            // The > signs are only for the reader: order S a > b keeps a and b, and their sequence
            // carries the ranking.
            for (size_t i = 2; i < line.words.size(); ++i)
                if (line.words[i] != ">")
                    o.families.push_back(line.words[i]);
            recipes.orderings.push_back(o);
        } else {
            throw RecipeError(line.where + ": \"" + head + "\" starts nothing");
        }
    }
    // Both start out empty on each call, so a block has to end in the file it began in.
    if (family)
        throw RecipeError(family->where + ": family " + family->name + " has no \"end\"");
    if (list)
        throw RecipeError(list->where + ": list " + list->name + " has no \"end\"");
}

// Covers what can't be known until everything is read: links between voices, families named in
// lists and orderings, and whether each list's slots are filled exactly once. It changes nothing
// and throws at the first problem.
void CheckRecipes(const Recipes& recipes) {
    for (const auto& [name, voice] : recipes.voices)
        if (!voice.adult.empty() && !recipes.voices.count(voice.adult))
            throw RecipeError("voice " + name + " grows into an unknown voice " + voice.adult);
    for (const SoundList& list : recipes.lists) {
        std::vector<int> filled(static_cast<size_t>(list.count), 0);
        for (const ListSlots& slots : list.slots) {
            const Voice& voice = recipes.VoiceNamed(slots.voice);
            // The slot's voice picks the species, so the same family name can mean different
            // families within one list.
            const Family& family = recipes.FamilyOf(voice.species, slots.family);
            // Both ends count: 4 to 7 is four slots and needs a family with four variants, one for
            // each slot.
            const int count = slots.last - slots.first + 1;
            if (count != family.variants)
                throw RecipeError(list.where + ": list " + list.name + " gives " +
                                  std::to_string(count) + " slots to " + slots.family +
                                  ", which has " + std::to_string(family.variants) + " variants");
            for (int slot = slots.first; slot <= slots.last; ++slot) {
                // Has to come before filled is indexed with the slot.
                if (slot < 0 || slot >= list.count)
                    throw RecipeError(list.where + ": slot " + std::to_string(slot) +
                                      " lies outside list " + list.name);
                // Tests the count before raising it, so the first use passes and the second
                // throws.
                if (filled[static_cast<size_t>(slot)]++)
                    throw RecipeError(list.where + ": slot " + std::to_string(slot) + " of list " +
                                      list.name + " is filled twice");
            }
        }
        // Overlaps are ruled out by now, so a zero here is a true gap.
        for (int slot = 0; slot < list.count; ++slot)
            if (!filled[static_cast<size_t>(slot)])
                throw RecipeError(list.where + ": slot " + std::to_string(slot) + " of list " +
                                  list.name + " is empty");
    }
    for (const Ordering& o : recipes.orderings)
        for (const std::string& name : o.families)
            if (!(o.kind != "order" && (name == "voiced" || name == "all")))
                recipes.FamilyOf(o.species, name);
}

Recipes ReadRecipes(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // With an error code the iterator doesn't throw on a folder it can't open; the loop then runs
    // zero times and the error is reported after it. Subfolders aren't entered.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".txt")
            files.push_back(entry.path());
    if (error)
        throw RecipeError("can't read the recipe folder " + folder.string() + ": " +
                          error.message());
    // A folder lists its files in no set order. Sorting makes the reading order, and with it the
    // order of lists, the same everywhere.
    std::sort(files.begin(), files.end());
    // Voices first, so that families anywhere can name them.
    std::stable_partition(files.begin(), files.end(),
                          [](const auto& path) { return path.stem() == "voices"; });
    Recipes recipes;
    for (const auto& path : files) {
        // Line ends arrive unchanged in binary mode; SplitLines treats a carriage return between
        // words as a space.
        std::ifstream in(path, std::ios::binary);
        if (!in)
            throw RecipeError("can't read " + path.string());
        std::ostringstream text;
        text << in.rdbuf();
        ParseRecipeText(text.str(), path.filename().string(), recipes);
    }
    // Waits until the last file is in, since a list may name a family from a file sorted after its
    // own.
    CheckRecipes(recipes);
    return recipes;
}

} // namespace soundgen
