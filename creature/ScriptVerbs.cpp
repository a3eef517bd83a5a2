/*
 * Constant tables tie the numbers found in script words to their names, and the lookups run both
 * ways between them. A number becomes an index straight into its table, while a name is found by
 * searching from the front, so the position of an entry is part of its meaning. Stepping over a
 * verb joins both sources: the table tells how many operands follow, and the words themselves tell
 * how long each operand is. Lookups that find nothing answer null or -1, and no state is kept
 * between calls.
 */
#include "creature/ScriptVerbs.h"

#include <array>
#include <cstring>

namespace ScriptWords {
namespace {

// In code order: entry i is verb kFirstVerb + i.
constexpr std::array<VerbInfo, kVerbCount> kVerbs = {{
    {0x40000000, "startPos", ""},
    {0x40000001, "actionDone0", ""},
    {0x40000002, "actionStart1", "a"},
    {0x40000003, "alignScripts0", ""},
    {0x40000004, "alignBallToPtSetup3", "b##"},
    {0x40000005, "alignBallToPtGo0", ""},
    {0x40000006, "alignBallToPtStop0", ""},
    {0x40000007, "alignFudgeBallToPtSetup2", "f#"},
    {0x40000008, "blendToFrame3", "ss#"},
    {0x40000009, "cueCode1", "c"},
    {0x4000000a, "debugCode1", "#"},
    {0x4000000b, "disableFudgeAim1", "f"},
    {0x4000000c, "disableSwing0", ""},
    {0x4000000d, "doneTalking0", ""},
    {0x4000000e, "doneTalking1", "#"},
    {0x4000000f, "enableFudgeAim1", "f"},
    {0x40000010, "enableSwing1", "o"},
    {0x40000011, "endLoop0", ""},
    {0x40000012, "endLoopAlign0", ""},
    {0x40000013, "glueScripts0", ""},
    {0x40000014, "glueScriptsBall1", "b"},
    {0x40000015, "interruptionsDisable0", ""},
    {0x40000016, "interruptionsEnable0", ""},
    {0x40000017, "lookAtLocation2", "##"},
    {0x40000018, "lookAtLocationEyes2", "##"},
    {0x40000019, "lookAtRandomPt0", ""},
    {0x4000001a, "lookAtRandomPtEyes0", ""},
    {0x4000001b, "lookAtSprite1", "o"},
    {0x4000001c, "lookAtSpriteEyes1", "o"},
    {0x4000001d, "lookAtUser0", ""},
    {0x4000001e, "lookFoward0", ""},
    {0x4000001f, "lookFowardEyes0", ""},
    {0x40000020, "null0", ""},
    {0x40000021, "null1", "#"},
    {0x40000022, "null2", "##"},
    {0x40000023, "null3", "###"},
    {0x40000024, "null4", "####"},
    {0x40000025, "null5", "#####"},
    {0x40000026, "null6", "######"},
    {0x40000027, "playAction2", "a#"},
    {0x40000028, "playActionRecall2", "a#"},
    {0x40000029, "playActionStore2", "a#"},
    {0x4000002a, "playLayeredAction3", "a##"},
    {0x4000002b, "playLayeredAction4", "a##s"},
    {0x4000002c, "playLayeredActionCallback5", "laa##"},
    {0x4000002d, "playLayeredActionCallback6", "laa###"},
    {0x4000002e, "playTransitionToAction1", "a"},
    {0x4000002f, "rand2", "##"},
    {0x40000030, "resetFudger1", "f"},
    {0x40000031, "resumeFudging1", "f"},
    {0x40000032, "resumeLayerRotation1", "#"},
    {0x40000033, "sequence2", "ss"},
    {0x40000034, "sequenceToEnd1", "s"},
    {0x40000035, "sequenceToStart1", "s"},
    {0x40000036, "setBlendOffset3", "ssb"},
    {0x40000037, "setFudgeAimDefaults5", "f####"},
    {0x40000038, "setFudgerDrift2", "f#"},
    {0x40000039, "setFudgerRate2", "f#"},
    {0x4000003a, "setFudgerTarget2", "f#"},
    {0x4000003b, "setFudgerNow2", "f#"},
    {0x4000003c, "setHeadTrackAcuteness1", "#"},
    {0x4000003d, "setHeadTrackMode1", "#"},
    {0x4000003e, "setLayeredBaseFrame2", "s#"},
    {0x4000003f, "setMotionScale1", "#"},
    {0x40000040, "setMotionScale2", "s#"},
    {0x40000041, "setReverseHeadTrack1", "#"},
    {0x40000042, "setRotationPivotBall1", "b"},
    {0x40000043, "soundEmptyQueue0", ""},
    {0x40000044, "soundLoop1", "#"},
    {0x40000045, "soundSetPan1", "#"},
    {0x40000046, "soundPlay1", "d"},
    {0x40000047, "soundPlay2", "dd"},
    {0x40000048, "soundPlay3", "ddd"},
    {0x40000049, "soundPlay4", "dddd"},
    {0x4000004a, "soundPlay5", "ddddd"},
    {0x4000004b, "soundQueue1", "d"},
    {0x4000004c, "soundQueue2", "dd"},
    {0x4000004d, "soundQueue3", "ddd"},
    {0x4000004e, "soundQueue4", "dddd"},
    {0x4000004f, "soundQueue5", "ddddd"},
    {0x40000050, "soundSetDefltVocPitch1", "#"},
    {0x40000051, "soundSetPitch1", "#"},
    {0x40000052, "soundSetVolume1", "#"},
    {0x40000053, "soundStop0", ""},
    {0x40000054, "startListening0", ""},
    {0x40000055, "startLoop1", "#"},
    {0x40000056, "startLoopCallback2", "l#"},
    {0x40000057, "startLoopChance1", "#"},
    {0x40000058, "startLoopDialogSynch0", ""},
    {0x40000059, "startLoopElse0", ""},
    {0x4000005a, "startLoopListen0", ""},
    {0x4000005b, "stopFudging1", "f"},
    {0x4000005c, "suspendFudging1", "f"},
    {0x4000005d, "suspendLayerRotation1", "#"},
    {0x4000005e, "tailSetNeutral1", "#"},
    {0x4000005f, "tailSetRestoreNeutral1", "s"},
    {0x40000060, "tailSetWag1", "#"},
    {0x40000061, "targetSprite4", "o###"},
    {0x40000062, "throwMe0", ""},
    {0x40000063, "endPos", ""},
}};

// The index is the cue number, so the order must match CueType: "trip" is entry 12 in both.
// TableInCodeOrder checks the verbs, not this list. If kCueCount were raised without adding a
// name, the last entry would be null, which IndexOf must not compare.
constexpr std::array<const char*, kCueCount> kCues = {
    "introDone",     "introNotDone",   "grabObject",
    "releaseObject", "lookAtInterest", "lookAtInteractor",
    "useObject",     "swatObject",     "gnawObject",
    "scratchObject", "digHole",        "fillHole",
    "trip",          "snoreActive",    "snoreIn",
    "snoreOut",      "snoreDream",     "ateFood",
    "scare",         "xtra1",          "xtra2",
    "xtra3",         "showCordix",     "hideCordix"};

// "NONE" is an ordinary entry with index 0, so looking it up gives 0, while an unknown name gives
// -1.
constexpr std::array<const char*, kSpriteTokenCount> kTokens = {
    "NONE", "cursor", "shelf", "otherPet", "focusSprite1", "focusSprite2", "focusSprite3"};

constexpr std::array<const char*, kCallbackCount> kCallbacks = {"percentChance", "isAdult",
                                                                "isAdoptionKit"};

// FindVerb by code indexes the table without searching, so a misplaced entry would return the
// wrong verb. A missing entry also stops the build, because the unfilled slot at the end has code
// 0. Only codes are compared here; names and operand strings are not.
constexpr bool TableInCodeOrder() {
    for (int i = 0; i < kVerbCount; ++i)
        if (kVerbs[i].code != kFirstVerb + i)
            return false;
    return true;
}
static_assert(TableInCodeOrder());

// Compares whole names with case, and the first match wins. The answer is the table position,
// which serves as the operand value.
template <size_t N>
int IndexOf(const std::array<const char*, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (name == names[i])
            return static_cast<int>(i);
    return -1;
}

// The sign is tested before the cast, since a negative index would turn into a huge size_t.
template <size_t N>
const char* NameAt(const std::array<const char*, N>& names, int index) {
    return index >= 0 && static_cast<size_t>(index) < N ? names[index] : nullptr;
}

} // namespace

// One letter is one operand, so "a##s" gives 4. This counts operands, not words: a rand2 operand
// fills three words.
int VerbInfo::OperandCount() const {
    return static_cast<int>(std::strlen(operands));
}

// The range test must come first, as it keeps the index within 0 to 99. For example, 0x40000027
// gives entry 39, playAction2.
const VerbInfo* FindVerb(int32_t code) {
    return IsVerb(code) ? &kVerbs[code - kFirstVerb] : nullptr;
}

const VerbInfo* FindVerb(std::string_view name) {
    for (const VerbInfo& verb : kVerbs)
        if (name == verb.name)
            return &verb;
    return nullptr;
}

const char* CueName(int cue) {
    return NameAt(kCues, cue);
}
int CueFromName(std::string_view name) {
    return IndexOf(kCues, name);
}
const char* SpriteTokenName(int token) {
    return NameAt(kTokens, token);
}
int SpriteTokenFromName(std::string_view name) {
    return IndexOf(kTokens, name);
}
const char* CallbackName(int callback) {
    return NameAt(kCallbacks, callback);
}
int CallbackFromName(std::string_view name) {
    return IndexOf(kCallbacks, name);
}

// A position past the end counts as one word instead of being read. SkipVerb relies on this: its
// sum then passes the end and shows that operands are missing.
int OperandWords(std::span<const int32_t> words, size_t at) {
    return at < words.size() && Is(words[at], EScriptVerb::rand2) ? 3 : 1;
}

// Take the words playAction2, 5, rand2, 1, 9 with at 0. The verb moves next to 1, the action 5 to
// 2, and the rand2 operand to 5, which is the answer. Without the final 9 there are four words, 5
// lies beyond them, and the answer is -1.
long SkipVerb(std::span<const int32_t> words, size_t at) {
    if (at >= words.size())
        return -1;
    const VerbInfo* verb = FindVerb(words[at]);
    // A "rand2" where a verb is expected stands for a random frame, as the stack reads it.
    size_t next = at + (verb && !Is(words[at], EScriptVerb::rand2) ? 1 : OperandWords(words, at));
    // A leading rand2 was already passed whole with its two bounds, so counting its "##" operands
    // again would swallow the words behind it.
    if (verb && !Is(words[at], EScriptVerb::rand2))
        for (int i = 0; i < verb->OperandCount(); ++i)
            next += OperandWords(words, next);
    // A result equal to words.size() is valid and means that the verb was the last one.
    return next <= words.size() ? static_cast<long>(next) : -1;
}

} // namespace ScriptWords
