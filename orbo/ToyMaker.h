#pragma once
// The one way a toy comes into being, for every creator (the shelf, the adoption centre, the
// toy box, the pets, a toy making its companion, a holder restoring its kids): a module's
// object made by index, checked to be a toy, and set up. A toy whose set-up fails on a file
// (a missing or damaged filmstrip, model or script) is deleted; the file is named in one
// warning after the frame, and the creator goes on as with no toy.

#include <cstdint>

class OrboSprite;
class XDownload;
class XSprite;

// Sets made up as a toy (InitToy with the id, name and parent); null, with made deleted, when
// it is no toy or its set-up fails on a file. Other errors go on to the caller.
OrboSprite* SetUpToy(XDownload* made, int16_t uniqueID, const char* name, XSprite* parent);
// The same for object index of a catalogued toy module; null when the module makes nothing.
OrboSprite* MakeModuleToy(const char* modulePath, int index, int16_t uniqueID, const char* name,
                          XSprite* parent);
// Shows one warning for each file a toy's set-up failed on since the last call. The frame
// driver calls it after the frame.
void ShowToyWarnings();
// How many warnings wait for ShowToyWarnings.
int GetPendingToyWarnings();
