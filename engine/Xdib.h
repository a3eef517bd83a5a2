#pragma once
// Packed bitmaps (a 40-byte information header, the colour table, then the pixel rows
// padded to 4 bytes, bottom-up unless the height is negative) held in XMemory blocks, and
// BMP files (the same behind a 14-byte file header). A "device bitmap" is an 8-bit
// XDrawPort holding the picture in program-palette indices.
//
// Every BMP is outside input: a header is accepted only when its sizes, offsets, widths,
// heights and bit counts are sane and everything it points at lies inside the bytes
// present. Files may hold 1-, 4- and 8-bit pictures, 4- and 8-bit run lengths and 16-, 24-
// and 32-bit true colour (with bit fields too) behind core, information or later headers;
// they are read into the packed form: a 40-byte header, 4-byte colour entries and
// uncompressed rows, true colour as 8-bit indices of the program palette.

#include "engine/XAbstractDraw.h"
#include "engine/XDrawPort.h"
#include "engine/XStruct.h"

#include <cstdio>

class XLibraryList;
class XMemory;

// The palette index that the transparent key 253 is shown as in a device bitmap.
enum ColorTypes : int {
    kHighlightColor = 243,
};

// ---- packed bitmaps read and written as files ------------------------------------------

// The packed bitmap of a BMP file, or null when it can't be opened or isn't acceptable.
// path is a file system path, or a program path starting with a backslash.
XMemory* ReadBMPFile(const char* path);
// The same from an open file, read from its current position; the file is closed.
XMemory* ReadBMPFromFile(FILE* file);
// Writes the packed bitmap behind a file header; 1 on success, 0 otherwise.
int WriteBMPFile(const char* path, XMemory* dib);

// ---- facts and device bitmaps ------------------------------------------------------------

// Copies the header with a zero image size and colour count filled in; 0 for a null or
// unacceptable block.
int GetDIBInfo(XMemory* dib, BitmapInfoHeader* header);
// A new device bitmap of the picture (the caller owns it), or null for a bad block.
XDrawPort* DIBToBitmap(XMemory* dib);
XDrawPort* XMemoryDIBToBitmap(XMemory* dib);
// A device bitmap in which pixels of the from index show as the to index, in the program
// palette's colour; the block is unchanged.
XDrawPort* DIBToRemappedBitmap(XMemory* dib, int from, int to);
// Copies the whole bitmap to (x, y) of the destination (kOrBrush ORs it in); 0 when either
// is missing.
int BlitBitmap(XDrawPort* destination, int x, int y, XDrawPort* bitmap, BrushType rasterOp);

// ---- packed bitmaps from data files and resources ---------------------------------------

// Loads a picture through XMemory (the list's modules and the program's libraries first,
// then the file). A missing picture gives null, or error 14 with the path when raise is
// set; a bad one always raises error 8 with the path.
XMemory* LoadDIBFile(const char* path, const XLibraryList* list, vlbool raise);
// In place: the colour entry of to becomes the program palette's, and pixels of the from
// index become to.
void RemapDIBColor(XMemory* dib, int from, int to);

// A pet's thumbnail: the packed bitmap and its device bitmap. Stored in the adopted-pet
// file as a signed 32-bit little-endian byte count, then the packed bitmap.
class XDib {
public:
    XDib() = default;
    // A copy holds its own block and device bitmap.
    XDib(const XDib& other);
    XDib& operator=(const XDib&) = delete;
    ~XDib();

    // Takes the block over and shows the transparent key as the given index.
    void Init(XMemory* dib, ColorTypes shownAs);
    vlbool Load(FILE* file);
    vlbool Write(FILE* file) const;
    void Clear();

    XDrawPort* GetBitmap() const { return itsBitmap; }
    XMemory* GetDIB() const { return itsDIB; }

private:
    XDrawPort* itsBitmap = nullptr;
    XMemory* itsDIB = nullptr;
};
