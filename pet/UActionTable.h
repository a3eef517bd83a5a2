#pragma once
// A species' action table: for each species-neutral action (UAction 0 to 597) the action of
// the species' scripts that plays it, or -1 for none. Each species' resource pack carries its
// table as text, written with the species' scripts from the same sources:
//
//   # comment lines
//   0 -1
//   1 210
//   ...                 one line "<UAction> <script action>" per UAction, in order
//   597 -1
//
// A table is checked against the scripts it is loaded for, so a pet never pushes an action
// its scripts lack.

#include "pet/PetTypes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

class ScriptActions;
class XLibraryList;

class UActionTable {
public:
    static constexpr int kSize = 598;
    static constexpr int32_t kNone = -1;
    // Where each species' table is found (a named resource of the species' pack, or a file).
    static constexpr const char* kDogPath = "\\KboFiles\\Dog\\Dog.uat";
    static constexpr const char* kCatPath = "\\KboFiles\\Cat\\Cat.uat";
    // What a stored push of an action that maps to nothing plays instead; it must be harmless
    // from any neutral.
    static constexpr int32_t kCatFallback = 330;
    static constexpr int32_t kDogFallback = 273;

    // Reads a table's text. A table that is short or long, out of order, not numbers, or that
    // names an action the scripts lack raises error 9 with path, saying why in the trace.
    static UActionTable Parse(std::span<const unsigned char> text, const char* path,
                              const ScriptActions& scripts);
    // The same without raising: nothing, with why ("line 7: ..."), for a damaged table.
    static std::optional<UActionTable> TryParse(std::span<const unsigned char> text,
                                                const ScriptActions& scripts, std::string* why);
    // Loads path through the resource lookup (list's modules first) and parses it; a missing
    // table raises the resource lookup's error.
    static UActionTable Load(const char* path, const XLibraryList* list,
                             const ScriptActions& scripts);

    // The script action of u; -1 for none and for a number outside the table.
    int32_t operator[](UAction u) const {
        return u >= 0 && u < kSize ? itsEntries[static_cast<size_t>(u)] : kNone;
    }

private:
    std::array<int32_t, kSize> itsEntries{};
};
