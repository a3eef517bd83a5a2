#pragma once
// Path and text helpers. Paths are written with backslashes from the program folder
// ("\Resource\Plunx\Cheese.toy") wherever the program stores them; buffers belong to the
// caller and hold at least 260 characters.

#include "engine/XStruct.h"

#include <cstdio>
#include <string>
#include <string_view>

void GetFilename(char* out, const char* path);
void GetFilenameWOExtension(char* out, const char* path);
void GetExtension(char* out, const char* path);
void ReplaceExtension(char* out, const char* path, const char* extension);
void RemoveExtension(char* path);
void RemoveFilename(char* path);
void GetPenultimateDirectory(char* out, const char* path);
void RemoveNewline(char* text);
void BoundedStrCopy(char* out, const char* text, unsigned size);

// Opens a file below the program root by its backslash path ("\Art\pal.out"). On failure
// returns null, or raises error 6 with the path when the file must exist.
FILE* OpenRootFile(const char* relativePath, const char* mode, vlbool mustExist);
