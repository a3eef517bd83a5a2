// Colour changes of a sphere model: painting a colour group, restoring the model's own
// colours, and saving and re-applying the changes with the pet.

#include "creature/XGloobs.h"
#include "engine/PetSavedColorInfo.h"
#include "engine/XDrawPort.h"
#include "engine/XTrace.h"
#include "engine/Xtexture.h"

#include <algorithm>

using CordixLimits::kMaxBalls;
// SaveChangedColors and LoadChangedColors pair the record's arrays with the sphere arrays entry by
// entry, so both must have the same length.
static_assert(PetSavedColorInfo::kSpheres == kMaxBalls);

namespace {

// The range is half open: the first colour past the last group is already outside.
// SetIndivBallColor relies on this before it takes a shade by remainder.
bool InPaletteGroups(int color) {
    const int base = XDrawPort::theirBaseColorOffset;
    return color >= base &&
           color < base + XDrawPort::theirColorGroupSize * XDrawPort::theirNumColorGroups;
}

bool IsPaletteIndex(int color) {
    return color >= 0 && color <= 255;
}

} // namespace

// A negative entry means the sphere was not painted; its changed flag stays 0 and its old
// ballColor entry is left as it was, which LoadChangedColors then ignores. No group index is known
// here, so all are -1 and LoadChangedColors works the groups out from the painted spheres.
void PetSavedColorInfo::ImportKiboIColor(int eyelid, const int* colors, int count) {
    std::fill(std::begin(groupIndex), std::end(groupIndex), -1);
    std::fill(std::begin(changed), std::end(changed), 0);
    for (int i = 0; i < std::min(count, kMaxBalls); ++i) {
        if (colors[i] >= 0) {
            changed[i] = 1;
            ballColor[i] = colors[i];
        }
    }
    eyelidColor = eyelid;
    valid = 1;
    imported = 1;
}

void XGloobs::ClearTextures() {
    for (auto& texture : itsBallTextures)
        texture.reset();
}

// Gives the sphere its own copy of the model's texture. The untextured state (no texture, single
// colour 1) is set first, so a missing model or lookup ends in a consistent pair. With that 1 in
// place, _setDefaultTexture later leaves an untextured sphere alone.
void XGloobs::GiveModelTexture(int ball) {
    itsBallTextures[ball].reset();
    itsBallSingleColor[ball] = 1;
    Cordix* model = Model();
    const TextureLookup* lookup = model ? model->GetTextureLookup(ball) : nullptr;
    if (lookup && lookup->texture) {
        itsBallTextures[ball] = std::make_unique<XTexture>(*lookup->texture);
        itsBallSingleColor[ball] = lookup->singleColor;
    }
}

void XGloobs::LoadTextures() {
    ClearTextures();
    for (int ball = 0; ball < kMaxBalls; ++ball)
        GiveModelTexture(ball);
}

void XGloobs::_setBallColorIndex(int ball, int index) {
    if (Cordix* model = Model())
        model->Look().ballColor[ball] = index;
}

// Acts only on a texture with several colours. Afterwards the single colour value is non-zero on
// every path, so a second call for the same sphere does nothing until GiveModelTexture runs again.
void XGloobs::_setDefaultTexture(int ball) {
    if (itsBallSingleColor[ball])
        return;
    // A texture with colours of its own would keep showing the old coat.
    itsBallTextures[ball].reset();
    itsBallSingleColor[ball] = 1;
    Cordix* model = Model();
    if (!model)
        return;
    const TextureLookup& fallback = model->GetDefaultTexture();
    // A default texture with colours of its own would hide the new colour just the same, so the
    // sphere then stays untextured.
    if (fallback.texture && fallback.singleColor) {
        itsBallTextures[ball] = std::make_unique<XTexture>(*fallback.texture);
        itsBallSingleColor[ball] = fallback.singleColor;
    }
}

// A negative index undoes the painting: the parsed colour, a cleared flag and a fresh copy of the
// model's texture, since painting may have swapped that for the default one. Any other index is
// written as given and marks the sphere as changed.
void XGloobs::SetIndivBallIndex(int ball, int index) {
    Cordix* model = Model();
    if (!model || ball < 0 || ball >= kMaxBalls)
        return;
    if (index < 0) {
        _setBallColorIndex(ball, model->Look().parsedBallColor[ball]);
        itsBallColorChanged[ball] = 0;
        GiveModelTexture(ball);
        return;
    }
    _setBallColorIndex(ball, index);
    itsBallColorChanged[ball] = 1;
    _setDefaultTexture(ball);
}

void XGloobs::SetIndivBallColor(int ball, int paletteGroup) {
    Cordix* model = Model();
    if (!model || ball < 0 || ball >= kMaxBalls)
        return;
    if (paletteGroup < 0) {
        SetIndivBallIndex(ball, -1);
        return;
    }
    // The shade comes from the parsed colour, not the current one, so painting repeatedly never
    // drifts. A sphere parsed as the fourth colour of its group (shade 3) and painted with palette
    // group 4 gets the fourth colour of that group; one parsed outside the groups gets shade 2.
    const int parsed = model->Look().parsedBallColor[ball];
    const int shade = InPaletteGroups(parsed) ? (parsed - XDrawPort::theirBaseColorOffset) %
                                                    XDrawPort::theirColorGroupSize
                                              : 2;
    SetIndivBallIndex(ball, paletteGroup * XDrawPort::theirColorGroupSize +
                                XDrawPort::theirBaseColorOffset + shade);
}

// Gives every sphere of the group the same index, so differences in shade within the group are
// lost; SetGroupColor keeps them. The eyelid follows when it belongs to the group, and a negative
// index brings back the parsed colours.
void XGloobs::SetGroupIndex(int group, int index) {
    Cordix* model = Model();
    if (!model || group < 0 || group >= kColorGroups)
        return;
    itsGroupColorIndex[group] = index;
    CordixLook& look = model->Look();
    for (int ball = 0; ball < kMaxBalls; ++ball)
        if (look.colorGroup[ball] == group)
            SetIndivBallIndex(ball, index);
    if (group == look.eyelidColorGroup)
        look.eyelidColor = index < 0 ? look.parsedEyelidColor : index;
}

void XGloobs::SetGroupColor(int group, int paletteGroup) {
    Cordix* model = Model();
    if (!model || group < 0 || group >= kColorGroups)
        return;
    // One index has to stand for the whole group and the eyelid, so it uses shade 2, while each
    // sphere below keeps its own parsed shade.
    const int index = paletteGroup < 0 ? -1
                                       : paletteGroup * XDrawPort::theirColorGroupSize +
                                             XDrawPort::theirBaseColorOffset + 2;
    itsGroupColorIndex[group] = index;
    CordixLook& look = model->Look();
    for (int ball = 0; ball < kMaxBalls; ++ball)
        if (look.colorGroup[ball] == group)
            SetIndivBallColor(ball, paletteGroup);
    if (group == look.eyelidColorGroup)
        look.eyelidColor = index < 0 ? look.parsedEyelidColor : index;
}

// Paints the whole group the sphere belongs to; a sphere without a group (negative) changes
// nothing.
void XGloobs::SetGroupBallIndex(int ball, int index) {
    Cordix* model = Model();
    if (model && ball >= 0 && ball < kMaxBalls && model->Look().colorGroup[ball] >= 0)
        SetGroupIndex(model->Look().colorGroup[ball], index);
}

void XGloobs::SetGroupBallColor(int ball, int paletteGroup) {
    Cordix* model = Model();
    if (model && ball >= 0 && ball < kMaxBalls && model->Look().colorGroup[ball] >= 0)
        SetGroupColor(model->Look().colorGroup[ball], paletteGroup);
}

// Brings back flags, group indices, sphere colours, eyelid and textures together. LoadTextures is
// needed because earlier painting may have dropped or replaced texture copies.
void XGloobs::RestoreGloobsColor() {
    std::fill(std::begin(itsBallColorChanged), std::end(itsBallColorChanged), 0);
    std::fill(std::begin(itsGroupColorIndex), std::end(itsGroupColorIndex), -1);
    if (Cordix* model = Model()) {
        CordixLook& look = model->Look();
        std::copy(std::begin(look.parsedBallColor), std::end(look.parsedBallColor),
                  std::begin(look.ballColor));
        look.eyelidColor = look.parsedEyelidColor;
    }
    LoadTextures();
}

// Stores the current colour of every sphere, changed or not, along with the flags. Clearing
// imported makes LoadChangedColors take these colours sphere by sphere, so shades survive that a
// single group index could not describe.
void XGloobs::SaveChangedColors(PetSavedColorInfo& record) const {
    record.valid = 1;
    record.imported = 0;
    Cordix* model = Model();
    if (!model)
        return;
    const CordixLook& look = model->Look();
    record.eyelidColor = look.eyelidColor;
    std::copy(std::begin(itsBallColorChanged), std::end(itsBallColorChanged),
              std::begin(record.changed));
    std::copy(std::begin(itsGroupColorIndex), std::end(itsGroupColorIndex),
              std::begin(record.groupIndex));
    std::copy(std::begin(look.ballColor), std::end(look.ballColor), std::begin(record.ballColor));
}

// Starts from the model's own colours, so nothing of an earlier painting remains and an invalid
// record simply leaves the model unpainted.
void XGloobs::LoadChangedColors(const PetSavedColorInfo& record) {
    RestoreGloobsColor();
    Cordix* model = Model();
    if (!record.valid || !model)
        return;
    CordixLook& look = model->Look();
    // The record comes from a pet file: only palette indices are taken, and a sphere whose
    // stored colour is no palette index keeps its own.
    look.eyelidColor =
        IsPaletteIndex(record.eyelidColor) ? record.eyelidColor : look.parsedEyelidColor;
    for (int group = 0; group < kColorGroups; ++group)
        itsGroupColorIndex[group] =
            IsPaletteIndex(record.groupIndex[group]) ? record.groupIndex[group] : -1;
    int refused = 0;
    for (int ball = 0; ball < kMaxBalls; ++ball) {
        const bool usable = IsPaletteIndex(record.ballColor[ball]);
        // The changed flag survives only with a usable colour; otherwise the final loop would swap
        // the texture of a sphere that keeps its own colour.
        itsBallColorChanged[ball] = record.changed[ball] != 0 && usable;
        refused += record.changed[ball] != 0 && !usable;
    }
    if (refused)
        XTrace("#### %d saved sphere colours are no palette colours; those spheres keep theirs",
               refused);

    // Colours are written straight into the look, without SetIndivBallIndex, so that the flags
    // just read stay as they are; the textures follow in the last loop.
    if (!record.imported) {
        for (int ball = 0; ball < kMaxBalls; ++ball)
            if (IsPaletteIndex(record.ballColor[ball]))
                look.ballColor[ball] = record.ballColor[ball];
    } else {
        // An earlier edition painted sphere by sphere: a group follows when more than 29
        // percent of its spheres were painted, in the palette group of the first of them.
        const int base = GetNumGloobs();
        // Both counts are finished before any group is painted, because SetGroupBallColor sets the
        // changed flags of the whole group and would distort a running count.
        int total[kColorGroups] = {};
        int changed[kColorGroups] = {};
        for (int ball = 0; ball < base; ++ball) {
            const int group = look.colorGroup[ball];
            if (group < 0 || group >= kColorGroups)
                continue;
            ++total[group];
            changed[group] += itsBallColorChanged[ball];
        }
        for (int ball = 0; ball < base; ++ball) {
            if (!itsBallColorChanged[ball] || !InPaletteGroups(record.ballColor[ball]))
                continue;
            // Painting a group sets its index to 0 or more, so later spheres of that group are
            // skipped and the first usable one decides the colour.
            const int group = look.colorGroup[ball];
            if (group < 0 || group >= kColorGroups || itsGroupColorIndex[group] >= 0)
                continue;
            // The division drops the remainder: 3 of 10 gives 30 and the group follows, while 5 of
            // 17 gives 29 and it doesn't. The total can't be zero, as this sphere was counted in
            // it.
            if (changed[group] * 100 / total[group] > 29)
                SetGroupBallColor(ball, (record.ballColor[ball] - XDrawPort::theirBaseColorOffset) /
                                            XDrawPort::theirColorGroupSize);
        }
    }
    // Runs last, so it covers both branches. Spheres painted through a group already have a single
    // colour and are passed over.
    for (int ball = 0; ball < kMaxBalls; ++ball)
        if (itsBallColorChanged[ball] && !itsBallSingleColor[ball])
            _setDefaultTexture(ball);
}
