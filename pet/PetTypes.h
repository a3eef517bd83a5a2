#pragma once
// The pet's vocabulary: body states, goals and plans with their records, drives,
// emotions and relationships, and the species-neutral numbers of actions, spheres and
// neutral postures that the species tables translate.

#include "engine/XDLink.h"
#include "orbo/EventName.h"
#include "orbo/OrboSprite.h"

#include <cstdint>
#include <string>

// Species-neutral numbers, translated per species (and per breed for actions 494 to 596).
using UAction = int32_t;  // 0 to 597
using UNeutral = int32_t; // 0 to 29
using UBall = int32_t;    // 0 to 29

// Small value sets the Parts of the pet give by number.
using PetSoundType = int32_t;        // 1 to 51
using PurrLevel = int32_t;           // 0 none, 1 soft, anything else loud
using GestureType = int32_t;         // 0 to 4; -1 none
using GeneralBehaviorName = int32_t; // 0 to 20; -1 none
using PettingMode = int32_t;         // 0 to 6
using PettingRegion = int32_t;       // 0 to 7
using PetReaction = int32_t;         // 2 to 4
using TargetHeight = int32_t;        // 1 low to 8 high
using PetFacingDirection = int32_t;  // 0 to 3
using BasketPeekType = int32_t;      // 0 to 3
using ScreenArea = int32_t;          // 1 inside, 2 partly outside, 3 outside
using EdgeName = int32_t;            // 1 left, 2 right, 5 up, 6 and 7 a sprite's top, 8 on a sprite
using E3DToyAttach = int32_t;        // how a held toy hangs on the pet

// A position in a plan: 4 x step + phase; -1 not started.
using PlanStepIndex = int32_t;
enum PlanPhase : int32_t {
    kPhaseEntered = 0,
    kPhaseRunning = 1,
    kPhaseSucceeded = 2,
    kPhaseFailed = 3,
};

enum PetState : int32_t {
    kStateNone = 0,
    kStateMetascript = 1,
    kStateMaltoscript = 2,
    kStateLocomote = 3,
    kStatePerformLocomote = 4,
    kStateSpinOnAFoot = 5,
    kStateTripAndSkid = 6,
    kStateHeld = 7,
    kStateDropped = 8,
    kStateGimmeSpace = 9,
    kStateEnterPetDoor = 10,
    kStatePreExitPetDoor = 11,
    kStateWaitBehindPetDoor = 12,
    kStateExitPetDoor = 13,
    kStateDroppedInBasket = 14,
    kStateBlendDock = 15,
    kStateBounceDock = 16,
    kStateSkidorJumpDock = 17,
    kStateBounceContactDock = 18,
    kStateCarryPetDock = 19,
    kStateBounceToRotation = 20,
    kStatePickUpSprite = 21,
    kStateDropSprite = 22,
    kStateThrowSprite = 23,
    kStateRegrabSprite = 24,
    kStateJumpOnAndRideSprite = 25,
    kStatePreStalking = 26,
    kStateCatStalking = 27,
    kStatePouncing = 28,
    kStateSnagPouncing = 29,
    kStateSnagHanging = 30,
    kStateLookAroundAtToys = 31,
    kStateEatCapturedSprite = 32,
    kStateEatDrinkFromBowl = 33,
    kStateEatFromHand = 34,
    kStateJumpIntoBasket = 35,
    kStatePeekFromBasket = 36,
    kStateEndPeekFromBasket = 37,
    kStateJumpOutOfBasket = 38,
    kStatePrepareForJump = 39,
    kStateJumpToEdge = 40,
    kStateCrawlUpEdge = 41,
    kStateCrawlAlongCeiling = 42,
    kStateJumpToSprite = 43,
    kStateSitOnSprite = 44,
    kStateCatJumpToCeiling = 45,
    kStateCatMoment = 46,
    kStatePetting = 47,
    kStateMayEndPetting = 48,
    kStateAfterPetting = 49,
    kStateUpsetPetting = 50,
    kStateTuggingToSnagging = 51,
    kStateStealToyAttempt = 52,
    kStateTugger = 53,
    kStateTuggee = 54,
    kStateTugEnd = 55,
    kStateUserTugToyTugging = 56,
    kStateSwatting = 57,
    kStateMayEndSwatting = 58,
    kStateSprayed = 59,
    kStatePainted = 60,
    kStateSucklingStand = 61,
    kStateSucklingOnBack = 62,
    kStateMounter = 63,
    kStateSniffer = 64,
    kStateContactee = 65,
    kStateWrestler = 66,
    kStateWrestlee = 67,
    kStateWrestleSwitch = 68,
    kStateNipper = 69,
    kStateNippee = 70,
    kStateNipToWrestle = 71,
    kStateTosser = 72,
    kStateTossee = 73,
    kStateTosseeCatch = 74,
    kStateCatFighter = 75,
    kStateCatFightee = 76,
    kStateCatFightEnd = 77,
    kStateFailSafeState = 78,
    kFirstBreedState = 79,
};

enum PetGoalName : int32_t {
    kGoalNone = 0,
    kGoalActNeglected = 1,
    kGoalAdoptionKitFaceoff = 2,
    kGoalAffection = 3,
    kGoalBringSpriteToSprite = 4,
    kGoalBringToyInShame = 5,
    kGoalBurySprite = 6,
    kGoalCarryPet = 7,
    kGoalCatFight = 8,
    kGoalChaseSprite = 9,
    kGoalChewOnSprite = 10,
    kGoalClimbWall = 11,
    kGoalComfortPet = 12,
    kGoalDefendToy = 13,
    kGoalDigUpSprite = 14,
    kGoalEat = 15,
    kGoalEmotional = 16,
    kGoalEnterPetDoor = 17,
    kGoalFaceToFace = 18,
    kGoalFollowSprite = 19,
    kGoalGoToOpenFullscreenArea = 20,
    kGoalGreetUser = 21,
    kGoalGroom = 22,
    kGoalFurclump = 23,
    kGoalIdle = 24,
    kGoalInBasket = 25,
    kGoalInvestigateSprite = 26,
    kGoalLonely = 27,
    kGoalLookAroundAtToys = 28,
    kGoalMarkTerritory = 29,
    kGoalMountSprite = 30,
    kGoalNaughty = 31,
    kGoalNudged = 32,
    kGoalPainted = 33,
    kGoalPause = 34,
    kGoalPlayFetch = 35,
    kGoalPlayWithSprite = 36,
    kGoalRideOnSprite = 37,
    kGoalRunAwayFromSprite = 38,
    kGoalScarePet = 39,
    kGoalSharpenClaws = 40,
    kGoalSitOnSprite = 41,
    kGoalSleep = 42,
    kGoalSleepTogether = 43,
    kGoalSniffButt = 44,
    kGoalSnubSprite = 45,
    kGoalSprayed = 46,
    kGoalSpraySprite = 47,
    kGoalSSBringProp = 48,
    kGoalSSIdle = 49,
    kGoalStalkAttackSprite = 50,
    kGoalStealToy = 51,
    kGoalSuckleSprite = 52,
    kGoalTossSprite = 53,
    kGoalTrainTricks = 54,
    kGoalTugOnSprite = 55,
    kGoalWrestlePet = 56,
    kFirstBreedGoal = 57,
};

enum PetPlanName : int32_t {
    kPlanNone = 0,
    kPlanActNeglected = 1,
    kPlanAdoptionKitFaceoff = 2,
    kPlanAffectionToCursor = 3,
    kPlanAmbushPet = 4,
    kPlanBringSpriteToSprite = 5,
    kPlanBringToyInShame = 6,
    kPlanCaptureSprite = 7,
    kPlanCarryPet = 8,
    kPlanCatFight = 9,
    kPlanCatMoment = 10,
    kPlanChaseSprite = 11,
    kPlanChewOnSprite = 12,
    kPlanClimbWall = 13,
    kPlanComfortPet = 14,
    kPlanDefendToy = 15,
    kPlanDig = 16,
    kPlanEatCapturedSprite = 17,
    kPlanEatDrinkFromBowl = 18,
    kPlanEmotional = 19,
    kPlanEnterPetDoor = 20,
    kPlanFollowSprite = 21,
    kPlanGetFaceToFace = 22,
    kPlanGivingGifts = 23,
    kPlanGoToOpenFullscreenArea = 24,
    kPlanFurclump = 25,
    kPlanHideBehindSprite = 26,
    kPlanInBasket = 27,
    kPlanInvestigateSprite = 28,
    kPlanJumpToCeiling = 29,
    kPlanLonely = 30,
    kPlanLookAroundAtToys = 31,
    kPlanMaltoscript = 32,
    kPlanMarkTerritory = 33,
    kPlanMetascript = 34,
    kPlanMountSprite = 35,
    kPlanNaughtyHideAllToys = 36,
    kPlanNaughtyMetascript = 37,
    kPlanNaughtyMakeAMess = 38,
    kPlanNipAtPet = 39,
    kPlanNudged = 40,
    kPlanPainted = 41,
    kPlanPickUpSprite = 42,
    kPlanPlayFetch = 43,
    kPlanPlayWithCapturedSprite = 44,
    kPlanRideOnSprite = 45,
    kPlanRunAwayFromSprite = 46,
    kPlanScarePet = 47,
    kPlanSharpenClaws = 48,
    kPlanSitOnSprite = 49,
    kPlanSleepOnSprite = 50,
    kPlanSleepTogether = 51,
    kPlanSnagHangFromSprite = 52,
    kPlanSniffButt = 53,
    kPlanSnubSprite = 54,
    kPlanSprayed = 55,
    kPlanSpraySprite = 56,
    kPlanSSBringProp = 57,
    kPlanSSIdle = 58,
    kPlanStalkAttackSprite = 59,
    kPlanStealToy = 60,
    kPlanSuckleSprite = 61,
    kPlanSwatSprite = 62,
    kPlanTossSprite = 63,
    kPlanTrickBounceOnSprite = 64,
    kPlanTrickFetchSprite = 65,
    kPlanTrickPerformLeftOrRight = 66,
    kPlanTrickPerformMetascript = 67,
    kPlanTrickPreWait = 68,
    kPlanTrickSlideOnWall = 69,
    kPlanTrickToyBalance = 70,
    kPlanTugOnSprite = 71,
    kPlanWrestlePet = 72,
    kFirstBreedPlan = 73,
};

// The control word of a plan.
enum PetPlanStatus : int32_t {
    kPlanIdle = 0,
    kPlanRunning = 1,
    kPlanGoToPending = 2,
    kPlanStepSucceeded = 3,
    kPlanStepFailed = 4,
    kPlanAdvance = 5,
};

enum PetGoalStatus : int32_t {
    kGoalNew = 0,
    kGoalRunning = 1,
    kGoalSuspended = 2,
    kGoalPlanSucceeded = 3,
    kGoalPlanFailed = 4,
    kGoalDone = 5,
};

// The pet's seventeen drives, each 0 to 100.
enum PetBiorhythm : int32_t {
    kDriveEnergy = 0,
    kDriveFood = 1,
    kDriveWeight = 2,
    kDriveSickness = 3,
    kDriveCatnip = 4,
    kDriveFleas = 5,
    kDriveLiveliness = 6,
    kDriveIndependence = 7,
    kDriveSeriousness = 8,
    kDriveFearfulness = 9,
    kDrive10 = 10,
    kDrive11 = 11,
    kDriveAgility = 12,
    kDriveTrained = 13,
    kDriveUrge = 14,
    kDriveNeglect = 15,
    kDriveAge = 16,
    kDriveCount = 17,
};

// Five opposed pairs; the odd member is the positive one.
enum EmotionName : int32_t {
    kEmotionNone = 0,
    kEmotionHappy = 1,
    kEmotionSad = 2,
    kEmotionCalm = 3,
    kEmotionAnger = 4,
    kEmotionBrave = 5,
    kEmotionFear = 6,
    kEmotionContent = 7,
    kEmotionJealous = 8,
    kEmotionProud = 9,
    kEmotionShame = 10,
};

enum RelationshipName : int32_t {
    kRelationshipNone = -1,
    kRelationshipNeutral = 0,
    kRelationshipBuddy = 1,
    kRelationshipEnemy = 2,
    kRelationshipTerrified = 3,
    kRelationshipParent = 4,
    kRelationshipChild = 5,
};

enum PetGlobalState : int32_t {
    kGlobalStateNone = 0,
    kGlobalStateGeneric = 1,
};

// A lasting reference to a sprite. It reads null once the sprite is destroyed, yet still
// knows which sprite it named, so that the purge announced for that sprite afterwards finds
// every record that named it.
class SpriteRef : public XTSmartPtr<OrboSprite*> {
public:
    SpriteRef() = default;
    SpriteRef(OrboSprite* sprite) { *this = sprite; }
    SpriteRef(const SpriteRef& other) : XTSmartPtr(other), itsLost(other.itsLost) {}
    SpriteRef& operator=(const SpriteRef& other) {
        XTSmartPtr::operator=(other);
        itsLost = other.itsLost;
        return *this;
    }
    SpriteRef& operator=(OrboSprite* sprite) {
        XTSmartPtr::operator=(sprite);
        itsLost = nullptr;
        return *this;
    }
    void JustDetached() override { itsLost = Get(); }
    // The sprite's name; an empty text for none.
    const char* Name() const { return Get() ? Get()->GetSName() : ""; }
    // Aims at sprite, or did until sprite was destroyed; never true for null.
    vlbool Names(const OrboSprite* sprite) const {
        return sprite && (Get() == sprite || (!Get() && itsLost == sprite));
    }

private:
    const OrboSprite* itsLost = nullptr; // only compared, never followed
};

// The plan record inside a goal.
struct PetPlanType {
    static constexpr int kScratch = 30;

    PetPlanName type = kPlanNone;
    PetPlanStatus control = kPlanIdle;
    PlanStepIndex stepIndex = -1;
    int32_t secondsInPlan = 0;
    int32_t secondsInStep = 0;
    int32_t framesInPlan = 0;
    int32_t framesInStep = 0;
    PlanStepIndex pendingStep = -1; // where a suspended plan resumes
    SpriteRef target;
    SpriteRef second;
    int32_t a1 = -1, a2 = -1, a3 = -1;
    int32_t a4 = -1; // the general behaviour the plan carries out
    int32_t scratch[kScratch] = {};
    int32_t trailing[2] = {-1, 0};
};

// One of the pet's ten goal slots; slot 0 is the active goal.
struct PetGoalType {
    PetGoalName name = kGoalNone;
    PetGoalStatus status = kGoalNew;
    int32_t priority = 0;
    SpriteRef target;
    SpriteRef second;
    int32_t stage = 0; // the goal handler's own progress marker
    PetPlanType plan;
    int32_t p1 = -1, p2 = -1, p3 = -1;
    int32_t tries = 0;
    int32_t noResume = 0; // deleted instead of resumed when goal processing comes back on
    int32_t numCurrentPlayRequests = 0;
};

// One event of the frame.
struct EventType {
    EventName name = kEventNone;
    OrboSprite* subject = nullptr;
    OrboSprite* object = nullptr;
    int16_t value = -1;
};

// One emotion; the list is filled from the front without gaps.
struct EmotionType {
    EmotionName name = kEmotionNone;
    int32_t handled = 0;
    int32_t strength = 0;
    SpriteRef sprite;
    SpriteRef sprite2;
};

// A candidate goal of the frame.
struct ToDoEntry {
    int32_t weight = -1;
    PetGoalName name = kGoalNone;
    int32_t priority = 0;
    SpriteRef target;
    SpriteRef second;
    int32_t p1 = -1, p2 = -1, p3 = -1;
};

// One sprite the pet noticed, and when (the shell's frame count).
struct NoticedSprite {
    int16_t uniqueID = 0; // 0 ends the table
    int32_t frame = 0;
};

// The debug names of the numbered things, for traces and the watch windows; an empty text
// for a number outside the table.
const char* PetStateName(int state);
const char* PetGoalNameText(int goal);
const char* PetPlanNameText(int plan);
// The general behaviour a plan sets as its a4 when it starts; -1 where it leaves a4 as the
// goal handler set it, and for a number the table lacks.
int32_t PlanGeneralBehavior(int plan);
const char* EmotionNameText(int emotion);
// The table's name, or the number for one the table lacks (a breed's own goals and plans).
std::string PetGoalLabel(int goal);
std::string PetPlanLabel(int plan);
