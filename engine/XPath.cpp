/*
 * Cuts paths and text lines apart in the caller's buffers and opens files below the program root.
 * Names are found from the last backslash and extensions from the last dot. Pieces are moved with
 * memmove, so out may be the same buffer as path. Only BoundedStrCopy is told the size of its
 * buffer.
 */
#include "engine/XPath.h"

#include "engine/XApex.h"
#include "platform/PathMapper.h"

#include <cstring>

namespace {
const char* LastOf(const char* text, char c) {
    return std::strrchr(text, c);
}
} // namespace

void GetFilename(char* out, const char* path) {
    const char* slash = LastOf(path, '\\');
    std::memmove(out, slash ? slash + 1 : path, std::strlen(slash ? slash + 1 : path) + 1);
}

void GetFilenameWOExtension(char* out, const char* path) {
    if (!*path) {
        *out = '\0';
        return;
    }
    const char* slash = LastOf(path, '\\');
    // A path that ends in a backslash has no name after it and is kept whole. "\Art\pal.out" gives
    // "pal".
    const char* name = (slash && slash[1]) ? slash + 1 : path;
    std::memmove(out, name, std::strlen(name) + 1);
    if (char* dot = std::strrchr(out, '.'))
        *dot = '\0';
}

void GetExtension(char* out, const char* path) {
    const char* dot = LastOf(path, '.');
    if (!dot) {
        *out = '\0';
        return;
    }
    std::memmove(out, dot + 1, std::strlen(dot + 1) + 1);
}

void ReplaceExtension(char* out, const char* path, const char* extension) {
    if (out != path)
        std::memmove(out, path, std::strlen(path) + 1);
    if (char* dot = std::strrchr(out, '.'))
        *dot = '\0';
    // The old dot has been cut off, so extension must bring its own: "pal.out" with ".bmp" gives
    // "pal.bmp".
    std::strcat(out, extension);
}

void RemoveExtension(char* path) {
    if (char* dot = std::strrchr(path, '.'))
        *dot = '\0';
}

void RemoveFilename(char* path) {
    if (char* slash = std::strrchr(path, '\\'))
        slash[1] = '\0';
    if (char* slash = std::strrchr(path, '/'))
        slash[1] = '\0';
}

void GetPenultimateDirectory(char* out, const char* path) {
    char copy[400];
    BoundedStrCopy(copy, path, sizeof copy);
    // Dropping the last part makes the folder the last name: "\Resource\Plunx\Cheese.toy" becomes
    // "\Resource\Plunx", and GetFilename returns "Plunx".
    if (char* slash = std::strrchr(copy, '\\'))
        *slash = '\0';
    GetFilename(out, copy);
}

void RemoveNewline(char* text) {
    if (char* lineFeed = std::strrchr(text, '\n'))
        *lineFeed = '\0';
    if (char* carriageReturn = std::strrchr(text, '\r'))
        *carriageReturn = '\0';
}

// The result is terminated unless size is 0, when nothing is written. "Cheese" with size 5 becomes
// "Chee".
void BoundedStrCopy(char* out, const char* text, unsigned size) {
    if (size == 0)
        return;
    size_t length = std::strlen(text);
    if (length >= size)
        length = size - 1;
    std::memmove(out, text, length);
    out[length] = '\0';
}

FILE* OpenRootFile(const char* relativePath, const char* mode, vlbool mustExist) {
    std::string fullPath = platform::MapRootPath(relativePath).string();
    FILE* file = std::fopen(fullPath.c_str(), mode);
    if (!file && mustExist)
        XTHROW(ErrFileNotFound, fullPath);
    return file;
}
