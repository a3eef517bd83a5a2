#pragma once
// The script vocabulary: the 100 verbs with their operand kinds, the cue, sprite-token and
// callback names that operands use, and stepping over a verb's operands. Everything that
// walks script words (the queue operations, the interpreter, the script tools) reads it
// here, so that they all agree on where one verb ends and the next word begins.

#include <cstdint>
#include <span>
#include <string_view>

enum class EScriptVerb : int32_t {
    startPos = 0x40000000,
    actionDone0,
    actionStart1,
    alignScripts0,
    alignBallToPtSetup3,
    alignBallToPtGo0,
    alignBallToPtStop0,
    alignFudgeBallToPtSetup2,
    blendToFrame3,
    cueCode1,
    debugCode1,
    disableFudgeAim1,
    disableSwing0,
    doneTalking0,
    doneTalking1,
    enableFudgeAim1,
    enableSwing1,
    endLoop0,
    endLoopAlign0,
    glueScripts0,
    glueScriptsBall1,
    interruptionsDisable0,
    interruptionsEnable0,
    lookAtLocation2,
    lookAtLocationEyes2,
    lookAtRandomPt0,
    lookAtRandomPtEyes0,
    lookAtSprite1,
    lookAtSpriteEyes1,
    lookAtUser0,
    lookFoward0,
    lookFowardEyes0,
    null0,
    null1,
    null2,
    null3,
    null4,
    null5,
    null6,
    playAction2,
    playActionRecall2,
    playActionStore2,
    playLayeredAction3,
    playLayeredAction4,
    playLayeredActionCallback5,
    playLayeredActionCallback6,
    playTransitionToAction1,
    rand2,
    resetFudger1,
    resumeFudging1,
    resumeLayerRotation1,
    sequence2,
    sequenceToEnd1,
    sequenceToStart1,
    setBlendOffset3,
    setFudgeAimDefaults5,
    setFudgerDrift2,
    setFudgerRate2,
    setFudgerTarget2,
    setFudgerNow2,
    setHeadTrackAcuteness1,
    setHeadTrackMode1,
    setLayeredBaseFrame2,
    setMotionScale1,
    setMotionScale2,
    setReverseHeadTrack1,
    setRotationPivotBall1,
    soundEmptyQueue0,
    soundLoop1,
    soundSetPan1,
    soundPlay1,
    soundPlay2,
    soundPlay3,
    soundPlay4,
    soundPlay5,
    soundQueue1,
    soundQueue2,
    soundQueue3,
    soundQueue4,
    soundQueue5,
    soundSetDefltVocPitch1,
    soundSetPitch1,
    soundSetVolume1,
    soundStop0,
    startListening0,
    startLoop1,
    startLoopCallback2,
    startLoopChance1,
    startLoopDialogSynch0,
    startLoopElse0,
    startLoopListen0,
    stopFudging1,
    suspendFudging1,
    suspendLayerRotation1,
    tailSetNeutral1,
    tailSetRestoreNeutral1,
    tailSetWag1,
    targetSprite4,
    throwMe0,
    endPos,
};
static_assert(static_cast<int32_t>(EScriptVerb::endPos) == 0x40000063);

// Bit numbers of the per-frame cue masks.
enum class CueType : int {
    introDone,
    introNotDone,
    grabObject,
    releaseObject,
    lookAtInterest,
    lookAtInteractor,
    useObject,
    swatObject,
    gnawObject,
    scratchObject,
    digHole,
    fillHole,
    trip,
    snoreActive,
    snoreIn,
    snoreOut,
    snoreDream,
    ateFood,
    scare,
    xtra1,
    xtra2,
    xtra3,
    showCordix,
    hideCordix,
};

namespace ScriptWords {
constexpr int32_t kFirstVerb = 0x40000000;
constexpr int32_t kLastVerb = 0x40000063;
constexpr int kVerbCount = kLastVerb - kFirstVerb + 1;
constexpr int kCueCount = 24;
constexpr int kSpriteTokenCount = 7; // EScriptSpriteToken: NONE to focusSprite3
constexpr int kCallbackCount = 3;    // CallbackType: percentChance, isAdult, isAdoptionKit

constexpr int32_t Word(EScriptVerb verb) {
    return static_cast<int32_t>(verb);
}
constexpr bool IsVerb(int32_t word) {
    return word >= kFirstVerb && word <= kLastVerb;
}
// Every word below the verbs is a frame number of the model.
constexpr bool IsFrame(int32_t word) {
    return word < kFirstVerb;
}
constexpr bool Is(int32_t word, EScriptVerb verb) {
    return word == Word(verb);
}

// Operand kinds, one letter each: a action, b sphere, # number, f fudger or fudger set,
// s frame, o sprite token, c cue, d sound, l callback type.
struct VerbInfo {
    int32_t code;
    const char* name;
    const char* operands;
    int OperandCount() const;
};

// The verb of code, or null for a word outside the verbs.
const VerbInfo* FindVerb(int32_t code);
// The verb named name (exact spelling), or null.
const VerbInfo* FindVerb(std::string_view name);

// Names of operand values; null or -1 outside their range.
const char* CueName(int cue);
int CueFromName(std::string_view name);
const char* SpriteTokenName(int token);
int SpriteTokenFromName(std::string_view name);
const char* CallbackName(int callback);
int CallbackFromName(std::string_view name);

// Words one operand takes at at: 3 for a "rand2" lo hi, else 1.
int OperandWords(std::span<const int32_t> words, size_t at);
// Where the word after the verb at at and its operands lies; -1 when the operands run past
// the end of words. A word that is no verb (a frame) takes one word.
long SkipVerb(std::span<const int32_t> words, size_t at);
} // namespace ScriptWords
