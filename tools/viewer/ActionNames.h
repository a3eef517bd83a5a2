#pragma once
// What a species' script sources call its actions and neutrals, for the viewer's list: the
// comment above each "action" of SPECIES.scp.in (the animated actions), the comment after
// each placeholder line and each "neutral" line of SPECIES.table, and the table's spare
// neutral (the stand that every unnamed id shows).

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

struct ActionNames {
    enum class Kind { spare, animated, placeholder };
    struct Entry {
        Kind kind = Kind::spare;
        std::string name;
    };

    std::map<int32_t, Entry> actions;
    std::map<int32_t, std::string> neutrals;
    int32_t spareNeutral = -1;

    // Reads folder/<species>.scp.in and folder/<species>.table (species in lower case); a
    // missing file leaves its names out. A file that can't be understood is not an error:
    // names are only labels.
    static ActionNames Read(const std::filesystem::path& folder, const std::string& species);

    // "walk step (UAction 11)", or "" for an id nothing names.
    std::string NameOf(int32_t action) const;
    Kind KindOf(int32_t action) const;
    std::string NeutralName(int32_t neutral) const;
};
