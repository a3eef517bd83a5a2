#pragma once
// The program's string resources: one table of numbered texts, kept as the program
// resource "STR\Program" (lines of a number, a tab and the text, with \n, \r, \t, \"
// and \\ escapes).

#include <map>
#include <string>
#include <string_view>

// Loads string id into buffer (at most size - 1 characters and a terminator); a missing
// string leaves an empty text.
void GetKiboString(int id, char* buffer, unsigned size);
std::string GetKiboString(int id);

// Parses a string table; lines that don't start with a number are skipped.
std::map<int, std::string> ParseStringTable(std::string_view text);

// Reads the table again on next use (the roots changed).
void ForgetKiboStrings();
