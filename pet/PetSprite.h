#pragma once
// The pet: a grabbable creature with a mind. Around its body of spheres, played by
// scripts, it keeps seventeen drives, ten goals with their plans, its adopted-pet record,
// the events of the frame, thirty emotions, a to-do list of candidate goals, a table of
// sprites it noticed, and learned tricks and behaviours; its 78 body states turn each
// decision into script actions.
//
// Every behaviour operation is virtual and they keep one fixed order, so that a breed
// module can override any of them and append its own after the last one.

#include "engine/KiboInfo.h"
#include "engine/StateMachine.h"
#include "engine/Xdib.h"
#include "orbo/OrboSprite.h"
#include "orbo/PenLinks.h"
#include "pet/PetTypes.h"
#include "pet/XBrain.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

class Cordix;
class GlobalPetStateMachine;
class SliderWindow;
class Sprite_Util;
class UActionTable;
class WatchWindow;

class PetSprite : public OrboSprite, public StateMachine, public OrboPet {
public:
    static constexpr int kGoals = 10;
    static constexpr int kEvents = 30;
    static constexpr int kEmotions = 30;
    static constexpr int kToDo = 25;
    static constexpr int kFirstState = 1;
    static constexpr int kLastState = 78;
    static constexpr int kStateTable = 1000;
    static constexpr int kStateNames = 79;
    static constexpr int kFramesPerSecond = 14; // the mind's clock
    static constexpr int16_t kFirstUtilityID = 4000;

    PetSprite();
    ~PetSprite() override;

    // Sets the pet up: called by the breed's InitBreedSprite with the requested unique id,
    // the name, the kind (kTypeDog, any other a cat), the breed's model text, the species
    // and the breed scripts, and whether the pet came out by itself.
    void InitPetSprite(int16_t requestedID, const char* name, EType kind, const char* modelPath,
                       const char* speciesScriptPath, const char* breedScriptPath,
                       vlbool cameOutByItself);
    // Enters a body state; the exit of the old state and the entry of the new run at once.
    void NewState(PetState state);
    // Saves the mind while the breed's overrides still stand: whoever deletes a pet calls
    // this first (through PrepareForDelete); the destructor only falls back to it.
    void PrepareForDelete() override;

    // ---- replaced operations of the bases -------------------------------------------------
    void PreUpdate() override;
    vlbool Update(vlbool force) override;
    void Draw(const XTRect<int>& clip, const XTRect<int>& spriteRect, XDrawPort* port,
              EStackDraw mode) override;
    void DebugDump() override;
    void ResetStack(int type, int maxFrames) override;
    XSprite* GetSpritePtrFromGenericType(EScriptSpriteToken token) override;
    vlbool HandleCallbacks(CallbackType type, int value) override;
    vlbool SetShouldIBeDeleted(vlbool b) override;
    void PlayFoleySound(EFoleySound sound) override;
    void Dispatch(vlbool enter, vlbool exit) override;
    // A pet held by the belly on this one's hold point is kept where its size reaches.
    XTPoint<int> HoldPointFor(ScriptSprite& held) override;
    vlbool GetOnStage() const override { return onStage; }
    // A kitten carried by another pet hangs half its scruff's size under the carrier's mouth.
    XTPoint<int> GetHoldPoint() const override;

    // ---- operations of this class, in slot order ------------------------------------------
    // BEGIN PET OPERATIONS
    // ---- Stalking, pouncing, swatting, suckling and close contact --------------------------
    virtual void DoPetPreStalking(vlbool enter, vlbool exit);
    virtual void DoPetCatStalking(vlbool enter, vlbool exit);
    virtual void DoPetPouncing(vlbool enter, vlbool exit);
    virtual void DoPetSnagPouncing(vlbool enter, vlbool exit);
    virtual void DoPetSnagHanging(vlbool enter, vlbool exit);
    virtual void SnagHangDraw();
    virtual void SetupPounce();

    // ---- Docking, carrying, eating and the basket ------------------------------------------
    virtual void DoPetJumpIntoBasket(vlbool enter, vlbool exit);
    virtual void DoPetDroppedInBasket(vlbool enter, vlbool exit);
    virtual void DoPetPeekFromBasket(vlbool enter, vlbool exit);
    virtual void DoPetEndPeekFromBasket(vlbool enter, vlbool exit);
    virtual void DoPetJumpOutOfBasket(vlbool enter, vlbool exit);
    virtual BasketPeekType GetInitialBasketPeekType(OrboSprite* basket);
    virtual OrboSprite* GetOtherPetInBasket(OrboSprite* basket);
    virtual void ForcePetInBasket(OrboSprite* basket);
    virtual void DoBasketAnimation(vlbool arriving);
    virtual void DoBasketClipping(vlbool on);

    // ---- Paired fights and tugging ---------------------------------------------------------
    virtual void DoPetCatFighter(vlbool enter, vlbool exit);
    virtual void DoPetCatFightee(vlbool enter, vlbool exit);
    virtual void DoPetCatFightEnd(vlbool enter, vlbool exit);
    virtual void CleanUpAfterCatFighting(vlbool report);
    virtual UAction MapCatFighterMasterToSlave(PetSprite* master);
    virtual UAction GetCatFighterAction();

    // ---- Stalking, pouncing, swatting, suckling and close contact --------------------------
    virtual void DoPetMounter(vlbool enter, vlbool exit);
    virtual void DoPetSniffer(vlbool enter, vlbool exit);
    virtual void DoPetContactee(vlbool enter, vlbool exit);
    virtual void DoPetTosser(vlbool enter, vlbool exit);
    virtual void DoPetTossee(vlbool enter, vlbool exit);
    virtual void DoPetTosseeCatch(vlbool enter, vlbool exit);

    // ---- Docking, carrying, eating and the basket ------------------------------------------
    virtual void DoPetBlendDock(vlbool enter, vlbool exit);
    virtual void DoPetBounceDock(vlbool enter, vlbool exit);
    virtual void DoPetSkidorJumpDock(vlbool enter, vlbool exit);
    virtual void DoPetBounceContactDock(vlbool enter, vlbool exit);
    virtual void DoPetCarryPetDock(vlbool enter, vlbool exit);
    virtual void DoPetBounceToRotation(vlbool enter, vlbool exit);
    virtual void DoPetPickUpSprite(vlbool enter, vlbool exit);
    virtual void DoPetDropSprite(vlbool enter, vlbool exit);
    virtual void DoPetThrowSprite(vlbool enter, vlbool exit);
    virtual void DoPetRegrabSprite(vlbool enter, vlbool exit);
    virtual void DoPetJumpOnAndRideSprite(vlbool enter, vlbool exit);
    virtual XTPoint<int> GetBounceDockPoint(OrboSprite* sprite, int ball);
    virtual void DoPetEatCapturedSprite(vlbool enter, vlbool exit);
    virtual void DoPetEatDrinkFromBowl(vlbool enter, vlbool exit);
    virtual void DoPetEatFromHand(vlbool enter, vlbool exit);
    virtual void IngestSprite(OrboSprite* food);
    virtual void PetJustAteSomething(OrboSprite* food);
    virtual vlbool MeetFoodFinickinessRequirement(OrboSprite* food);

    // ---- General body states ---------------------------------------------------------------
    virtual void DoGSGeneric(vlbool enter, vlbool exit);
    virtual void DoPetMetascript(vlbool enter, vlbool exit);
    virtual void DoPetMaltoscript(vlbool enter, vlbool exit);
    virtual void DoPetHeld(vlbool enter, vlbool exit);
    virtual void DoPetDropped(vlbool enter, vlbool exit);
    virtual void DoPetGimmeSpace(vlbool enter, vlbool exit);
    virtual void DoPetEnterPetDoor(vlbool enter, vlbool exit);
    virtual void DoPetPreExitPetDoor(vlbool enter, vlbool exit);
    virtual void DoPetWaitBehindPetDoor(vlbool enter, vlbool exit);
    virtual void DoPetExitPetDoor(vlbool enter, vlbool exit);
    virtual void DoPetSprayed(vlbool enter, vlbool exit);
    virtual void DoPetFailSafeState(vlbool enter, vlbool exit);
    virtual void DoPetCatMoment(vlbool enter, vlbool exit);
    virtual void DoPetLookAroundAtToys(vlbool enter, vlbool exit);
    virtual vlbool AmITooCloseToSprite(OrboSprite* sprite);
    virtual vlbool IfOffscreenThenAnimateOnscreen();
    virtual void ResumeAfterHeld(vlbool flag);

    // ---- Drives and per-frame handlers -----------------------------------------------------
    virtual void HandleBlinking();
    virtual void HandleMiscEnvironment();
    virtual void HandleBiorhythms();
    virtual void HandleUserTugging();

    // ---- Petting ---------------------------------------------------------------------------
    virtual void HandlePetting();

    // ---- Drives and per-frame handlers -----------------------------------------------------
    virtual void HandleSpriteDestroyed(OrboSprite* sprite, int16_t id);
    virtual void HandleMiscLayering();
    virtual void HandlePetNearby(OrboSprite* pet);
    virtual void HandleCatnipped(vlbool alreadyReacting);

    // ---- Locomotion and climbing -----------------------------------------------------------
    virtual void DoPetPrepareForJump(vlbool enter, vlbool exit);
    virtual void DoPetJumpToEdge(vlbool enter, vlbool exit);
    virtual void DoPetCrawlUpEdge(vlbool enter, vlbool exit);
    virtual void DoPetCrawlAlongCeiling(vlbool enter, vlbool exit);
    virtual void DoPetJumpToSprite(vlbool enter, vlbool exit);
    virtual void DoPetSitOnSprite(vlbool enter, vlbool exit);
    virtual void SetupForJump(int* min, int* max, PetState* next);
    virtual void PutUtilityAtJumpOnEdge(OrboSprite* sprite, EdgeName edge);
    virtual EdgeName PutUtilityAtClosestEdge();
    virtual XTRect<int> GetJumpOnSpriteRect(OrboSprite* sprite, EdgeName edge);
    virtual ScreenArea GetSpriteScreenArea(OrboSprite* sprite);
    virtual void DoPetLocomote(vlbool enter, vlbool exit);
    virtual void DoPetPerformLocomote(vlbool enter, vlbool exit);
    virtual void DoPetSpinOnAFoot(vlbool enter, vlbool exit);
    virtual void DoPetTripAndSkid(vlbool enter, vlbool exit);
    virtual vlbool IsLocomotionTargetReached(OrboSprite* sprite);
    virtual vlbool GetOnscreenIfNeeded(XTPoint<int>* point);

    // ---- Body utilities --------------------------------------------------------------------
    virtual void GetOrientationInfo(int sphere, XTPoint<int>* spherePoint, OrboSprite* sprite,
                                    XTPoint<int>* spritePoint, PetFacingDirection* facing,
                                    XTPoint<int>* difference);

    // ---- Locomotion and climbing -----------------------------------------------------------
    virtual void TargetACornerToAvoidSprite(OrboSprite* sprite, XTPoint<int>* point);
    virtual void BumpAnyToys();
    virtual vlbool CheckForCustomLocomoteConditions();
    virtual int GetNumFramesInJumpOrSkid(UAction action);
    virtual vlbool ComputeCatchToyStuff(XTPoint<int> ownFuture, XTPoint<int> targetFuture,
                                        UAction* action, XTPoint<int>* point, UAction forced);
    virtual vlbool CheckForBlendAlign();

    // ---- Body utilities --------------------------------------------------------------------
    virtual XTPoint<int> GetExtrapolatedFuturePoint(int frames, XTPoint<int> p,
                                                    XTPoint<int> previous);

    // ---- Locomotion and climbing -----------------------------------------------------------
    virtual XTPoint<int> GetMyLocomoteFuturePt(int frames);
    virtual void StartLocomotionLayering(UAction layer);
    virtual void StopLocomotionLayering();
    virtual void DoLocomoteHeadTracking(int distance);

    // ---- Core ------------------------------------------------------------------------------
    virtual UAction GetPostureLayerToDo();

    // ---- Paired fights and tugging ---------------------------------------------------------
    virtual void DoPetNipper(vlbool enter, vlbool exit);
    virtual void DoPetNippee(vlbool enter, vlbool exit);
    virtual void DoPetNipToWrestle(vlbool enter, vlbool exit);
    virtual UAction GetNipperAction();
    virtual void CleanUpAfterNipping(vlbool report);
    virtual UAction MapNipperMasterToSlave(PetSprite* master);

    // ---- Petting ---------------------------------------------------------------------------
    virtual void DoPetPetting(vlbool enter, vlbool exit);
    virtual void DoPetMayEndPetting(vlbool enter, vlbool exit);
    virtual void DoPetAfterPetting(vlbool enter, vlbool exit);
    virtual void DoPetUpsetPetting(vlbool enter, vlbool exit);
    virtual void InitPettingModes();
    virtual int WhichBallBeingPet();
    virtual void DefuzzPet();
    virtual void PetRegionSwitch(PettingRegion region);
    virtual void SetPettingMode(PettingMode mode);
    virtual PettingMode GetPettingModeHistory(int index);
    virtual vlbool IsPetGettingMoreIntimate();
    virtual PettingRegion WhichRegionBeingPet();
    virtual int GetCursorMovement();
    virtual vlbool HasUserStoppedPetting();
    virtual void CleanUpAfterPetting();
    virtual PetReaction GetBadPetReaction();
    virtual void UpdatePettingCursor();
    virtual void UpdatePettingFuzz();
    virtual vlbool CanGoToSleepAfterPetting();
    virtual vlbool AmIPetting();

    // ---- Core ------------------------------------------------------------------------------
    virtual void InitBreedSprite(int16_t uniqueId, const char* name, vlbool cameByItself) = 0;
    virtual void InitPersonalityBiorhythms() = 0;
    virtual vlbool PopScript(int* result);

    // ---- General body states ---------------------------------------------------------------
    virtual void DoPetCatJumpToCeiling(vlbool enter, vlbool exit);
    virtual void DoPetPainted(vlbool enter, vlbool exit);

    // ---- Drives and per-frame handlers -----------------------------------------------------
    virtual void InitSocialAwareness();
    virtual void HandleSocialAwareness();
    virtual void StopAnySocialDiversion();
    virtual void ResumeSocialDiversion();
    virtual int32_t GetFrameLastNoticed(int16_t id);
    virtual void SetFrameLastNoticed(int16_t id, int32_t frame);

    // ---- Stalking, pouncing, swatting, suckling and close contact --------------------------
    virtual void DoPetSucklingStand(vlbool enter, vlbool exit);
    virtual void DoPetSucklingOnBack(vlbool enter, vlbool exit);
    virtual void DoPetSwatting(vlbool enter, vlbool exit);
    virtual void DoPetMayEndSwatting(vlbool enter, vlbool exit);
    virtual int GetSwatMissDistance();
    virtual TargetHeight GetTargetHeight(OrboSprite* sprite, int sphere);

    // ---- Paired fights and tugging ---------------------------------------------------------
    virtual void DoPetTugger(vlbool enter, vlbool exit);
    virtual void DoPetTuggee(vlbool enter, vlbool exit);
    virtual void DoPetTugEnd(vlbool enter, vlbool exit);
    virtual void DoPetTuggingToSnagging(vlbool enter, vlbool exit);
    virtual void DoPetStealToyAttempt(vlbool enter, vlbool exit);
    virtual void DoPetUserTugToyTugging(vlbool enter, vlbool exit);
    virtual void TuggeeBecomesTugger(OrboSprite* toy);
    virtual void CleanUpAfterTugging(vlbool report);
    virtual void TuggeeDraw(OrboSprite* toy);
    virtual void EndUserTugToyTugging();
    virtual void DoPetWrestler(vlbool enter, vlbool exit);
    virtual void DoPetWrestlee(vlbool enter, vlbool exit);
    virtual void DoPetWrestleSwitch(vlbool enter, vlbool exit);
    virtual void CleanUpAfterWrestling(vlbool report);
    virtual UAction MapWrestlerMasterToSlave(PetSprite* master);
    virtual UAction MapWrestlerSlaveToMaster(PetSprite* slave);
    virtual UAction GetWrestlerAction();

    // ---- Verbs, queries and action layering ------------------------------------------------
    virtual void BeContactedBySprite4(OrboSprite* partner, int contactValue, UAction action,
                                      vlbool planMode);
    virtual void BePaintedBySprite1(OrboSprite* sprite);
    virtual void BeSprayedBySprite3(OrboSprite* sprite, UAction action, vlbool wetFur);
    virtual void BlendDockToSprite1(OrboSprite* sprite);
    virtual void BounceContactDockToSprite2(OrboSprite* sprite, UAction action);
    virtual void BounceDockToSprite2(OrboSprite* sprite, int dockBall);
    virtual void BounceDockToSpriteHeldBySprite2(OrboSprite* sprite, OrboSprite* holder);
    virtual void BounceToRotation1(int angle);
    virtual void CarryPetDockToPet1(OrboSprite* pet);
    virtual void CatFight2(OrboSprite* pet, vlbool leader);
    virtual void CatMoment0();
    virtual void CatStalkSprite1(OrboSprite* sprite);
    virtual void DropSprite2(UAction action, OrboSprite* where);
    virtual void EatCapturedSprite0();
    virtual void EatDrinkFromBowl1(OrboSprite* bowl);
    virtual void EatFromHand0();
    virtual void EnterPetDoor0();
    virtual void EyeTrackSprite1(OrboSprite* sprite);
    virtual void GimmeSpace0();
    virtual void InBasket3(OrboSprite* basket, vlbool jumpIn, vlbool endPeek);
    virtual void JumpOnAndRideSprite1(OrboSprite* sprite);
    virtual void JumpToCeiling1(OrboSprite* sprite);
    virtual void JumpToClosestEdgeAndClimb0();
    virtual void JumpToEdgeAndClimb2(EdgeName edge, vlbool skipFacingCheck);
    virtual void JumpToSprite2(OrboSprite* sprite, EdgeName edge);
    virtual void LocomoteToPoint2(int x, int y);
    virtual void LocomoteToSprite1(OrboSprite* sprite);
    virtual void LookAroundAtToys1(UAction action);
    virtual void LookAtSprite1(OrboSprite* sprite);
    virtual void MountSprite1(OrboSprite* pet);
    virtual void NipAtPet2(OrboSprite* pet, vlbool leader);
    virtual void PickUpSprite4(OrboSprite* sprite, UAction action, OrboSprite* holder, vlbool eat);
    virtual void PlayCatAction4(int action, vlbool lookAt, OrboSprite* sprite, OrboSprite* sprite2);
    virtual void PlayDogAction4(int action, vlbool lookAt, OrboSprite* sprite, OrboSprite* sprite2);
    virtual void PlayUAction4(UAction action, vlbool flag, OrboSprite* sprite, OrboSprite* sprite2,
                              vlbool reset);
    virtual void PlayMaltoUAction4(UAction talk, UAction listen, vlbool flag, OrboSprite* partner);
    virtual void PounceOnSprite1(OrboSprite* sprite);
    virtual void PreStalkSprite1(OrboSprite* sprite);
    virtual void RegrabSprite1(OrboSprite* sprite);
    virtual void RideOnSprite1(OrboSprite* sprite);
    virtual void SitOnSprite1(OrboSprite* sprite);
    virtual void SkidorJumpDockToSprite2(OrboSprite* sprite, UAction action);
    virtual void SnagPounceOnSprite1(OrboSprite* sprite);
    virtual void SniffButt1(OrboSprite* pet);
    virtual void StealToyFromSprite1(OrboSprite* sprite);
    virtual void SuckleSprite1(OrboSprite* sprite);
    virtual void SwatSprite1(OrboSprite* sprite);
    virtual void ThrowSprite1(UAction action);
    virtual void TossSpriteWithPet2(OrboSprite* sprite, OrboSprite* pet);
    virtual void TugOfWarWithSprite1(OrboSprite* sprite);
    virtual void UserTugSprite1(OrboSprite* sprite);
    virtual void WaitAndWatchSprite3(OrboSprite* sprite, UAction action, vlbool flag);
    virtual void WrestlePet2(OrboSprite* pet, vlbool leader);
    virtual int GetDistanceToSprite1(OrboSprite* sprite);
    virtual XTPoint<int> GetSpriteLocation1(OrboSprite* sprite);
    virtual int GetAngleBetweenSprites2(OrboSprite* a, OrboSprite* b);
    virtual int GetDistanceFromPointToSprite2(XTPoint<int> point, OrboSprite* sprite);
    virtual int GetSpriteSpeed1(OrboSprite* sprite);
    virtual XTRect<int> GetSpriteDrawRect1(OrboSprite* sprite);
    virtual vlbool IsSpriteBeingHeldByAPetOrMouse1(OrboSprite* sprite);
    virtual vlbool IsSpriteBeingHeldByCursor1(OrboSprite* sprite);
    virtual vlbool IsSpriteBeingHeldBySprite2(OrboSprite* sprite, OrboSprite* holder);
    virtual vlbool IsSpriteBeingHeldByThisPetOrMouse2(OrboSprite* sprite, OrboSprite* holder);
    virtual OrboSprite* GetSpriteHoldingSprite1(OrboSprite* sprite);
    virtual OrboSprite* GetWhatThisSpriteIsHolding1(OrboSprite* sprite);
    virtual vlbool IsSpriteInShelf1(OrboSprite* sprite);
    virtual vlbool IsSpriteInContainer1(OrboSprite* sprite);
    virtual vlbool IsSpriteInStrongContainer1(OrboSprite* sprite);
    virtual vlbool IsSpriteInThisContainer2(OrboSprite* sprite, OrboSprite* container);
    virtual vlbool AmIAttachedToSprite1(OrboSprite* sprite);
    virtual EdgeName TryToTargetAnEdge6(EdgeName edge, vlbool flag, XTPoint<int>* point,
                                        int* lowAngle, int* highAngle, OrboSprite* sprite);
    virtual vlbool AmIOverlappingWithSprite1(OrboSprite* sprite);
    virtual int GetSpriteRotation1(OrboSprite* sprite);
    virtual PetState GetPetCurrentState1(OrboSprite* pet);
    virtual int GetPetBiorhythm2(PetSprite* pet, PetBiorhythm drive);
    virtual void SetPetBiorhythm3(PetSprite* pet, PetBiorhythm drive, int value);
    virtual XTPoint<int> GetPetBallLocation2(OrboSprite* pet, int ball);
    virtual void SetPetIAmCarrying(PetSprite* pet);
    virtual void ResetLocomoteVariables0();
    virtual void ResetDockingVariables0();
    virtual void ResetPickUpVariables0();
    virtual void GetPetGoalInfo5(OrboSprite* pet, PetGoalName* goal, PetPlanName* plan,
                                 OrboSprite** planTarget, OrboSprite** planSecond);

    // ---- Emotions and attitudes ------------------------------------------------------------
    virtual void InitPetAttitudeMemory();
    virtual AttitudeType* GetAttitudeTowardsSprite(OrboSprite* sprite, vlbool noFamiliarityStep);
    virtual RelationshipName GetRelationshipTowardsPet(OrboSprite* pet);
    virtual AttitudeType* CreateandGetPetAttitudeDefault(OrboSprite* sprite);
    virtual OrboSprite* GetFavoriteToy();
    virtual void GetFreshToyAttitude(OrboSprite* toy, int* like);
    virtual RelationshipName GetFreshPetAttitude(OrboSprite* pet);
    virtual void PrintAttitudes();
    virtual vlbool GetIfIKnowOfThisKindOfToy(OrboSprite* sprite);
    virtual void SetIKnowOfThisKindOfToy(OrboSprite* sprite);

    // ---- Core ------------------------------------------------------------------------------
    virtual vlbool AmINeverAfraid();

    // ---- Emotions and attitudes ------------------------------------------------------------
    virtual void InitEmotions();
    virtual void UpdateEmotions();
    virtual void ClearEmotion(int index);
    virtual void CopyEmotion(int from, int to);
    virtual void AddEmotion(EmotionName name, int strength, OrboSprite* sprite,
                            OrboSprite* sprite2);
    virtual void DeleteEmotion(int index);
    virtual int GetEmotionValueTowardsSprite(EmotionName name, OrboSprite* sprite);
    virtual int GetOverallEmotionValue(EmotionName name);
    virtual void PrintOutEmotions();
    virtual void DeleteAllEmotionsWithSprite(OrboSprite* sprite);
    virtual vlbool IFeelOKAbout(OrboSprite* sprite);

    // ---- Drives and per-frame handlers -----------------------------------------------------
    virtual void GotPlayedWith();

    // ---- Emotions and attitudes ------------------------------------------------------------
    virtual void EmotionHappy(EmotionType* emotion);
    virtual void EmotionSad(EmotionType* emotion);
    virtual void EmotionAnger(EmotionType* emotion);
    virtual void EmotionFear(EmotionType* emotion);
    virtual void EmotionJealous(EmotionType* emotion);
    virtual void EmotionShame(EmotionType* emotion);

    // ---- Events ----------------------------------------------------------------------------
    virtual void PushEvent(EventName event, OrboSprite* subject, OrboSprite* object,
                           int16_t value) override;
    virtual void ClearEventList();
    virtual void HandleEvents();
    virtual vlbool IsThisATrainableTreat(OrboSprite* sprite);
    virtual void EventBall(EventType* event, int strength);
    virtual void EventBasket(EventType* event, int strength);
    virtual void EventBottle(EventType* event, int strength);
    virtual void EventBowl(EventType* event, int strength);
    virtual void EventCamera(EventType* event, int strength);
    virtual void EventChewToy(EventType* event, int strength);
    virtual void EventCursor(EventType* event, int strength);
    virtual void EventDisciplineToy(EventType* event, int strength);
    virtual void EventFlyingToy(EventType* event, int strength);
    virtual void EventIngested(EventType* event, int strength);
    virtual void EventLoudNoise(EventType* event, int strength);
    virtual void EventMedicine(EventType* event, int strength);
    virtual void EventMouse(EventType* event, int strength);
    virtual void EventOverDisciplined(EventType* event, int strength);
    virtual void EventPaint(EventType* event, int strength);
    virtual void EventPet(EventType* event, int strength);
    virtual void EventPillow(EventType* event, int strength);
    virtual void EventRideableToy(EventType* event, int strength);
    virtual void EventSmellsGoodButCantEatIt(EventType* event, int strength);
    virtual void EventScratchingPost(EventType* event, int strength);
    virtual void EventSwatToy(EventType* event, int strength);
    virtual void EventTreat(EventType* event, int strength);
    virtual void EventTugToy(EventType* event, int strength);
    virtual void EventUnfamiliarSprite(EventType* event, int strength);
    virtual void DoGenericThrowReaction(EventType* event, int priority, int strength);

    // ---- Goals and the to-do list ----------------------------------------------------------
    virtual PetGoalType* GetCurrentGoalOf(PetGoalName name, OrboSprite* target, OrboSprite* second,
                                          int minPriority);
    virtual PetGoalType* GetCurrentActiveGoal();
    virtual void AddGoal(PetGoalName name, int priority, OrboSprite* target, OrboSprite* second,
                         int p1, int p2, int p3);
    virtual void InitGoals();
    virtual void UpdateGoals();
    virtual void PlanSuccess();
    virtual void PlanFailure();
    virtual void SetPlanStepStatus(PetPlanStatus status);
    virtual void ClearGoal(int slot);
    virtual void CopyGoal(int from, int to);
    virtual void DeleteGoal(int slot, vlbool print);
    virtual void PrintOutGoals();
    virtual void SetGoalProcessing(vlbool on);
    virtual void DeleteAllGoalsWithSprite(OrboSprite* sprite, vlbool force);
    virtual void DeleteAllGoalsBeyondIndex(int slot, vlbool force);
    virtual void TrimGoals(int priority, int keep);
    virtual void ResetToDoList();
    virtual void ToDoListAddGoal(int weight, PetGoalName name, int priority, OrboSprite* target,
                                 OrboSprite* second, int p1, int p2, int p3);
    virtual void AddGoalFromToDoList(vlbool force);
    virtual int PareDownToDoList();
    virtual vlbool AlreadyDoingSomethingOnToDoList();
    virtual vlbool MaybeAddPauseGoal();
    virtual void CleanUpAfterPreviousGoal();
    virtual void GenerateNewGoal();

    // ---- Relationship goals ----------------------------------------------------------------
    virtual void AddPetRelationshipGoal(OrboSprite* other, OrboSprite* second,
                                        RelationshipName relation, EventName event, vlbool forced);
    virtual vlbool AlreadyInvolvedWith(OrboSprite* other, EventName event, vlbool forced);
    virtual void AddNeutralRelationshipGoal(OrboSprite* other, OrboSprite* second, EventName event);
    virtual void AddBuddyRelationshipGoal(OrboSprite* other, OrboSprite* second, EventName event);
    virtual void AddEnemyRelationshipGoal(OrboSprite* other, OrboSprite* second, EventName event);
    virtual void AddParentRelationshipGoal(OrboSprite* other, OrboSprite* second, EventName event);
    virtual void AddChildRelationshipGoal(OrboSprite* other, OrboSprite* second, EventName event);
    virtual void AddTerrifiedRelationshipGoal(OrboSprite* other, OrboSprite* second,
                                              EventName event);
    virtual void AddDefaultInvitationResponseGoal(OrboSprite* other, OrboSprite* second,
                                                  EventName event);

    // ---- Body utilities --------------------------------------------------------------------
    virtual vlbool IsPetInAnAlignmentGoal(PetSprite* pet);

    // ---- Goals and the to-do list ----------------------------------------------------------
    virtual void FilterGoal(PetGoalName name, int* priority, OrboSprite* target,
                            OrboSprite* second);
    virtual vlbool WouldIRatherBeDoing(PetGoalName name, OrboSprite* target, OrboSprite* second,
                                       int requests, PetGoalName otherName, OrboSprite* otherTarget,
                                       OrboSprite* otherSecond);

    // ---- Relationship goals ----------------------------------------------------------------
    virtual void AddBreedSpecificRelationshipGoal(RelationshipName relation, OrboSprite* other,
                                                  OrboSprite* second, EventName event);

    // ---- Goals and the to-do list ----------------------------------------------------------
    virtual void AddBreedSpecificGoal();

    // ---- Relationship goals ----------------------------------------------------------------
    virtual vlbool AmIAParentToYou(OrboSprite* other);
    virtual vlbool AmIAChildToYou(OrboSprite* other);

    // ---- Goal handlers ---------------------------------------------------------------------
    virtual void GoalActNeglected(PetGoalType* goal);
    virtual void GoalAdoptionKitFaceoff(PetGoalType* goal);
    virtual void GoalAffection(PetGoalType* goal);
    virtual void GoalBringSpriteToSprite(PetGoalType* goal);
    virtual void GoalBringToyInShame(PetGoalType* goal);
    virtual void GoalBurySprite(PetGoalType* goal);
    virtual void GoalCarryPet(PetGoalType* goal);
    virtual void GoalCatFight(PetGoalType* goal);
    virtual void GoalChaseSprite(PetGoalType* goal);
    virtual void GoalChewOnSprite(PetGoalType* goal);
    virtual void GoalClimbWall(PetGoalType* goal);
    virtual void GoalComfortPet(PetGoalType* goal);
    virtual void GoalDefendToy(PetGoalType* goal);
    virtual void GoalDigUpSprite(PetGoalType* goal);
    virtual void GoalEat(PetGoalType* goal);
    virtual void GoalEmotional(PetGoalType* goal);
    virtual void GoalEnterPetDoor(PetGoalType* goal);
    virtual void GoalFaceToFace(PetGoalType* goal);
    virtual void GoalFollowSprite(PetGoalType* goal);
    virtual void GoalGoToOpenFullscreenArea(PetGoalType* goal);
    virtual void GoalGreetUser(PetGoalType* goal);
    virtual void GoalGroom(PetGoalType* goal);
    virtual void GoalFurclump(PetGoalType* goal);
    virtual void GoalIdle(PetGoalType* goal);
    virtual void GoalInBasket(PetGoalType* goal);
    virtual void GoalInvestigateSprite(PetGoalType* goal);
    virtual void GoalLonely(PetGoalType* goal);
    virtual void GoalLookAroundAtToys(PetGoalType* goal);
    virtual void GoalMarkTerritory(PetGoalType* goal);
    virtual void GoalMountSprite(PetGoalType* goal);
    virtual void GoalNaughty(PetGoalType* goal);
    virtual void GoalNudged(PetGoalType* goal);
    virtual void GoalPainted(PetGoalType* goal);
    virtual void GoalPause(PetGoalType* goal);
    virtual void GoalPlayFetch(PetGoalType* goal);
    virtual void GoalPlayWithSprite(PetGoalType* goal);
    virtual void GoalRideOnSprite(PetGoalType* goal);
    virtual void GoalRunAwayFromSprite(PetGoalType* goal);
    virtual void GoalScarePet(PetGoalType* goal);
    virtual void GoalSharpenClawsOnSprite(PetGoalType* goal);
    virtual void GoalSitOnSprite(PetGoalType* goal);
    virtual void GoalSleep(PetGoalType* goal);
    virtual void GoalSleepTogether(PetGoalType* goal);
    virtual void GoalSniffButt(PetGoalType* goal);
    virtual void GoalSnubSprite(PetGoalType* goal);
    virtual void GoalSprayed(PetGoalType* goal);
    virtual void GoalSpraySprite(PetGoalType* goal);
    virtual void GoalSSBringProp(PetGoalType* goal);
    virtual void GoalSSIdle(PetGoalType* goal);
    virtual void GoalStalkAttackSprite(PetGoalType* goal);
    virtual void GoalStealToy(PetGoalType* goal);
    virtual void GoalSuckleSprite(PetGoalType* goal);
    virtual void GoalTossSprite(PetGoalType* goal);
    virtual void GoalTrainTricks(PetGoalType* goal);
    virtual void GoalTugOnSprite(PetGoalType* goal);
    virtual void GoalWrestlePet(PetGoalType* goal);

    // ---- Plans -----------------------------------------------------------------------------
    virtual void PlanActNeglected(PetPlanType* plan);
    virtual void PlanAdoptionKitFaceoff(PetPlanType* plan);
    virtual void PlanAffectionToCursor(PetPlanType* plan);
    virtual void PlanAmbushPet(PetPlanType* plan);
    virtual void PlanBringSpriteToSprite(PetPlanType* plan);
    virtual void PlanBringToyInShame(PetPlanType* plan);
    virtual void PlanCaptureSprite(PetPlanType* plan);
    virtual void PlanCarryPet(PetPlanType* plan);
    virtual void PlanCatFight(PetPlanType* plan);
    virtual void PlanCatMoment(PetPlanType* plan);
    virtual void PlanChaseSprite(PetPlanType* plan);
    virtual void PlanChewOnSprite(PetPlanType* plan);
    virtual void PlanClimbWall(PetPlanType* plan);
    virtual void PlanComfortPet(PetPlanType* plan);
    virtual void PlanDefendToy(PetPlanType* plan);
    virtual void PlanDig(PetPlanType* plan);
    virtual void PlanEatCapturedSprite(PetPlanType* plan);
    virtual void PlanEatDrinkFromBowl(PetPlanType* plan);
    virtual void PlanEmotional(PetPlanType* plan);
    virtual void PlanEnterPetDoor(PetPlanType* plan);
    virtual void PlanFollowSprite(PetPlanType* plan);
    virtual void PlanGetFaceToFace(PetPlanType* plan);
    virtual void PlanGivingGifts(PetPlanType* plan);
    virtual void PlanGoToOpenFullscreenArea(PetPlanType* plan);
    virtual void PlanFurclump(PetPlanType* plan);
    virtual void PlanHideBehindSprite(PetPlanType* plan);
    virtual void PlanInBasket(PetPlanType* plan);
    virtual void PlanInvestigateSprite(PetPlanType* plan);
    virtual void PlanJumpToCeiling(PetPlanType* plan);
    virtual void PlanLonely(PetPlanType* plan);
    virtual void PlanLookAroundAtToys(PetPlanType* plan);
    virtual void PlanMarkTerritory(PetPlanType* plan);
    virtual void PlanMaltoscript(PetPlanType* plan);
    virtual void PlanMetascript(PetPlanType* plan);
    virtual void PlanMountSprite(PetPlanType* plan);

    // ---- Learning, tricks and mischief -----------------------------------------------------
    virtual void PlanNaughtyHideAllToys(PetPlanType* plan);
    virtual void PlanNaughtyMakeAMess(PetPlanType* plan);
    virtual void PlanNaughtyMetascript(PetPlanType* plan);

    // ---- Plans -----------------------------------------------------------------------------
    virtual void PlanNipAtPet(PetPlanType* plan);
    virtual void PlanNudged(PetPlanType* plan);
    virtual void PlanPainted(PetPlanType* plan);
    virtual void PlanPickUpSprite(PetPlanType* plan);
    virtual void PlanPlayFetch(PetPlanType* plan);
    virtual void PlanPlayWithCapturedSprite(PetPlanType* plan);
    virtual void PlanRideOnSprite(PetPlanType* plan);
    virtual void PlanRunAwayFromSprite(PetPlanType* plan);
    virtual void PlanScarePet(PetPlanType* plan);
    virtual void PlanSharpenClawsOnSprite(PetPlanType* plan);
    virtual void PlanSitOnSprite(PetPlanType* plan);
    virtual void PlanSleepOnSprite(PetPlanType* plan);
    virtual void PlanSleepTogether(PetPlanType* plan);
    virtual void PlanSnagHangFromSprite(PetPlanType* plan);
    virtual void PlanSniffButt(PetPlanType* plan);
    virtual void PlanSnubSprite(PetPlanType* plan);
    virtual void PlanSprayed(PetPlanType* plan);
    virtual void PlanSpraySprite(PetPlanType* plan);
    virtual void PlanSSBringProp(PetPlanType* plan);
    virtual void PlanSSIdle(PetPlanType* plan);
    virtual void PlanStalkAttackSprite(PetPlanType* plan);
    virtual void PlanStealToy(PetPlanType* plan);
    virtual void PlanSuckleSprite(PetPlanType* plan);
    virtual void PlanSwatSprite(PetPlanType* plan);
    virtual void PlanTossSprite(PetPlanType* plan);
    virtual void PlanTugOnSprite(PetPlanType* plan);
    virtual void PlanWrestlePet(PetPlanType* plan);

    // ---- Verbs, queries and action layering ------------------------------------------------
    virtual void MakeVocalSound(OrboSprite* sprite);
    virtual void MapAndPlayPetSound(PetSoundType type);
    virtual UAction MapPetSound(PetSoundType type);
    virtual void SetPurring(PurrLevel level);

    // ---- Learning, tricks and mischief -----------------------------------------------------
    virtual void PlanTrickBounceOnSprite(PetPlanType* plan);
    virtual void PlanTrickFetchSprite(PetPlanType* plan);
    virtual void PlanTrickPerformLeftOrRight(PetPlanType* plan);
    virtual void PlanTrickPerformMetascript(PetPlanType* plan);
    virtual void PlanTrickPreWait(PetPlanType* plan);
    virtual void PlanTrickSlideOnWall(PetPlanType* plan);
    virtual void PlanTrickToyBalance(PetPlanType* plan);
    virtual OrboSprite* FindABouncyBallishProp();
    virtual OrboSprite* FindAFetchProp();
    virtual OrboSprite* FindAFoodProp();
    virtual OrboSprite* FindBouncyBallishPropNearSprite(OrboSprite* sprite);

    // ---- The plan engine -------------------------------------------------------------------
    virtual void UpdatePlan(PetPlanType* plan);
    virtual void AdvanceToNextStep(PetPlanType* plan);
    virtual void MoveToPhase(PetPlanType* plan, PlanStepIndex phase);
    virtual void SetupGoToStep(PetPlanType* plan, PlanStepIndex index);

    // ---- Learning, tricks and mischief -----------------------------------------------------
    virtual void InitTrickMemory();
    virtual void GetTrickToDo(OrboSprite* treat, GestureType gesture, OrboSprite* sprite,
                              PetPlanName* plan, int* argument, int* target);
    virtual TrickMemoryType* GetRandomNewTrickForThisGesture(GestureType gesture);
    virtual void LearnTrick(vlbool reward);
    virtual int GetCurrentLearningRate(vlbool reward);
    virtual GestureType GetCurrentGesture();
    virtual void InitGeneralBehaviorMemory();
    virtual void GetNaughtyBehaviorToDo(PetPlanName* plan, int* first, int* second);
    virtual void LearnGeneralBehavior(GeneralBehaviorName behavior, vlbool reward, vlbool small);
    virtual void PrintGeneralBehaviorMemory();
    virtual void HandleDisciplined(OrboSprite* thing, OrboSprite* discipliner);
    virtual vlbool IKnowIShouldntBeDoingThis(GeneralBehaviorName behavior, OrboSprite* sprite);

    // ---- Verbs, queries and action layering ------------------------------------------------
    virtual int MapFromUBall(UBall ball) override;
    virtual int MapFromUNeutral(UNeutral neutral);
    virtual void PushUAction(UAction action);
    virtual void PushCatAction(int action);
    virtual void PushDogAction(int action);
    // Layered pushes give how often the action repeats (999: for ever) and its layer.
    virtual void PushLayeredUAction(UAction action, int repeat, int layer);
    virtual void PushCatLayeredAction(int action, int repeat, int layer);
    virtual void PushDogLayeredAction(int action, int repeat, int layer);

    // ---- Core ------------------------------------------------------------------------------
    virtual int MapBreedUAction(UAction action) = 0;

    // ---- Verbs, queries and action layering ------------------------------------------------
    virtual vlbool IsThisADogLieDownNeutral(int neutral);
    virtual UAction GetDefaultListenScriptFromTalk(UAction talk);
    virtual int GetMaltoDistanceReq(UAction talk);

    // ---- Core ------------------------------------------------------------------------------
    virtual int GetScriptDialogState();

    // ---- Body utilities --------------------------------------------------------------------
    virtual vlbool IsSafeToAttachSprite(OrboSprite* sprite, int sphere, int margin);
    virtual vlbool IsPositionSafeToAttachSprite(OrboSprite* sprite, int sphere, int margin);
    virtual void AttachSprite(OrboSprite* sprite, int petSphere, E3DToyAttach mode,
                              int spriteSphere, OrboSprite* partner, vlbool flag);
    virtual void DetachWithVelocity(int speed, int angle);
    virtual void DetachSprites();
    virtual void LookAtRandomPoint();
    virtual void LookForward();
    virtual void LookAtUser();
    virtual void EyesNormal();
    virtual void EyesClosed();
    virtual void EyesWideOpen();
    virtual void EyesSad();
    virtual void EyesMean();
    virtual void EyesPleased();
    virtual void EyesTired();

    // ---- Drives and per-frame handlers -----------------------------------------------------
    virtual void PetGetsTiredAndHungry(int energyCost, int foodCost);

    // ---- Body utilities --------------------------------------------------------------------
    virtual int PtToPtAngle(XTPoint<int>* p, XTPoint<int>* q);
    virtual void ResetEyelids();
    virtual vlbool ArePointsTooFarApart(XTPoint<int>* p, XTPoint<int>* q, int d);

    // ---- Core ------------------------------------------------------------------------------
    virtual vlbool AmIACat();
    virtual vlbool AmIADog();

    // ---- The mind record -------------------------------------------------------------------
    virtual void LoadPetBiorhythms();

    // ---- Drives and per-frame handlers -----------------------------------------------------
    // Loads what is absent: the breed model from path, the young model it names, the blend.
    virtual void LoadCordixFileStuff(std::unique_ptr<Cordix>& blend, std::unique_ptr<Cordix>& breed,
                                     std::unique_ptr<Cordix>& young, const char* path);
    virtual void UpdateCordixFileStuff(Cordix* working, Cordix* breed, Cordix* young);

    // ---- Core ------------------------------------------------------------------------------
    virtual void CreateHeadShot(ColorTypes colour);

    // ---- Body utilities --------------------------------------------------------------------
    virtual vlbool GetStrongestTerritoryMarking(XTPoint<int>* point);
    virtual void SetTerritoryMarking(XTPoint<int> point, int strength);
    virtual OrboSprite* GetHoleToBuryInto();
    virtual OrboSprite* GetHoleToDigUp();
    virtual XTPoint<int> GetNosePointIfFacingForward();
    virtual XTPoint<int> GetBallPointIfBallAlignsAt(int sphereA, int sphereB, XTPoint<int> point,
                                                    UAction action, int rotation);
    virtual XTPoint<int> ProjectPointGivenRotation(XTPoint<int> point, int angle, int forward,
                                                   int sideways, vlbool setFacing);

    // ---- Core ------------------------------------------------------------------------------
    virtual vlbool AmIAnAdult();

    // ---- Body utilities --------------------------------------------------------------------
    virtual vlbool AreWeNearPetDoor();
    virtual OrboSprite* GetBasketNearby();

    // ---- Core ------------------------------------------------------------------------------
    virtual void EnterBackyard();
    virtual int GetMyAdoptedPetIndex(vlbool flag);

    // ---- Body utilities --------------------------------------------------------------------
    virtual OrboSprite* GetNewSSProp();
    virtual void ReturnSSProp();
    virtual vlbool IsUserHoldingBrush();
    virtual OrboSprite* GetPillowWeWereDroppedOn();
    virtual vlbool AreWeAsleep();

    // ---- Core ------------------------------------------------------------------------------
    virtual void FailSafe();

    // ---- The mind record -------------------------------------------------------------------
    virtual void LoadKiboInfo();
    virtual void SaveKiboInfo(vlbool force);
    virtual void SavePetToDisk();

    // ---- Drives and per-frame handlers -----------------------------------------------------
    virtual int MapBiorhythmToRange(PetBiorhythm drive, int from, int to);

    // ---- Core ------------------------------------------------------------------------------
    virtual void ResetPet();

    // ---- Body utilities --------------------------------------------------------------------
    virtual OrboSprite* MyGet1OrboByAdj(OrboSprite* parent, int adjective, ...);
    // END PET OPERATIONS

    // ---- plan helpers ---------------------------------------------------------------------
    // The common tail of every plan handler, after its own step: unless the plan's type
    // changed inside the handler, phase 2 advances to the next step at once and phase 3
    // fails the plan.
    void FinishPlanStep(PetPlanType* plan, PetPlanName type);

    // ---- breed template --------------------------------------------------------------------
    // The highest draw of rand2(1, 16) that gives each relationship: neutral, buddy, enemy;
    // above it terrified.
    struct RelationshipBands {
        int neutral, buddy, enemy;
    };
    // A breed's bands for meeting a pet of its own species, a cat meeting a dog and a dog
    // meeting a cat.
    struct FreshPetBands {
        RelationshipBands sameSpecies, catMeetsDog, dogMeetsCat;
    };
    static constexpr FreshPetBands kPetClassFreshPetBands = {{6, 11, 15}, {2, 4, 14}, {6, 8, 15}};
    // The first relationship towards another pet: the other's own towards this pet when it
    // has one other than terrified, else a draw mapped by the bands.
    RelationshipName DrawFreshPetAttitude(OrboSprite* pet, const FreshPetBands& bands);

    // ---- goals, emotions and attitudes ----------------------------------------------------
    // A goal's or plan's number written as text, into one buffer each.
    static const char* GetGoalStringName(int goal);
    static const char* GetPlanStringName(int plan);
    SpriteRef hidingBehind;         // the cover the pet hides behind; none while it does not hide
    vlbool furclumpPending = false; // a cat with a clump of fur to cough up

    // ---- the pet's own state ------------------------------------------------------------
    // The body-state working variables.
    UAction stateAction = 0; // the action a verb hands to a body state
    int32_t stateLatch = 0;  // a per-state done flag
    XTPoint<int> targetPoint;
    int32_t jumpRotation = 0;

    std::unique_ptr<GlobalPetStateMachine> globalStateMachine;
    // The working model (a blend of the breed and young models by age), the breed model,
    // the young model, and the first blend.
    std::unique_ptr<Cordix> workingModel;
    std::unique_ptr<Cordix> breedModel;
    std::unique_ptr<Cordix> youngModel;
    std::unique_ptr<Cordix> firstBlend;
    std::unique_ptr<SliderWindow> sliderWindow;
    XBrain drives[kDriveCount];

    // Pet-wide scalars.
    int32_t bodyWidth = 130; // the nominal size that distances are measured in
    int32_t bodyHeight = 70;
    XTSmartPtr<PetSprite*> carrier;    // the pet that carries this one
    XTSmartPtr<PetSprite*> carriedPet; // the pet this one carries
    vlbool releasedByCarrier = false;
    std::unique_ptr<Sprite_Util> pointMarker; // "Utility 1": stands for a target point
    std::unique_ptr<Sprite_Util> jumpMarker;  // "Utility 2": marks a jump target
    vlbool cameOutByItself = false;
    vlbool petDoorFlag = false; // coming through the pet door: no grabbing, no events
    vlbool onStage = false;     // out through the pet door
    // Set when the pet starts to leave through the pet door, cleared once it has left; a
    // pet put away meanwhile leaves for good when the playpen comes back.
    vlbool leavingThroughDoor = false;
    uint32_t adoptionModelSeed = 0;
    int16_t requestedUniqueID = -1;
    int32_t lastPopFrame = -1;
    int32_t frameCounter = 0;
    vlbool screenSaverCopy = false; // made while the shell runs as screen saver: never saved
    vlbool savedAtShutDown = false; // the shell saved it as it ended: never saved again

    PetGoalType goals[kGoals];
    vlbool goalProcessing = false;
    std::unique_ptr<WatchWindow> watchWindows[2];
    KiboInfo kiboInfo;
    EventType events[kEvents];
    AttitudeType spareAttitude;
    EmotionType emotions[kEmotions];
    ToDoEntry toDo[kToDo];
    int32_t toDoCount = 0;

    vlbool tugFlag = false; // tugging a toy, against the user or another pet

    // Handler countdowns.
    int32_t driveCheckCountdown = 0;
    int32_t emotionCountdown = 0;
    int32_t fidgetCountdown = 0;

    // Frame-cycle scalars.
    int32_t giftCountdown = 0;
    vlbool painted = false;
    vlbool catnipEaten = false;
    vlbool untilLeftButtonUp = false;

    SpriteRef dirtSprite;  // the heap of earth the pet made
    SpriteRef tooClosePet; // the sprite that crowds the pet
    SpriteRef lastCatnip;  // the last object the pet ate from

    // ---- drives and per-frame handlers ----------------------------------------------------
    static constexpr int32_t kFramesPerDay = 24 * 3600 * kFramesPerSecond;
    static constexpr int kNoticedSprites = 300;
    static constexpr int32_t kNeverNoticed = -1000;
    int32_t ageClock = 0;          // frames since the last age step
    int32_t rememberedAge = -1;    // the model is rebuilt when the age differs
    int32_t rememberedWeight = -1; // the fatness is set when the weight differs
    int32_t blinkCountdown = 0;
    vlbool eyesClosed = false;
    int32_t savedLid = 0; // the lids' closure before the blink
    vlbool blinkSound = false;
    UAction postureLayerAction = 0; // re-played on layer 1 whenever it is idle
    vlbool pendingLayer = false;    // play the two layered actions that follow a pick-up
    vlbool justDropped = false;     // the first frame of the Dropped state
    // Read here, kept by other work: the Held state's drowsiness (0 to 100) and the petting
    // flag that the pet fell asleep while stroked.
    int32_t drowsiness = 0;
    vlbool sleepAfterPetting = false;
    // Social awareness: what the pet notices around it, and the short looks it spares.
    int32_t noticeRange = 300;
    int32_t diversionRange = 150;
    int32_t baseNoticeInterval = 70;
    int32_t noticeInterval = 70;
    SpriteRef diversionTarget;
    int32_t diversionDuration = 0; // frames
    SpriteRef lookBackSprite;      // looked at again once the diversion ends
    vlbool socialDiversionAllowed = false;
    NoticedSprite noticed[kNoticedSprites];

    // ---- events and petting ----------------------------------------------------------------
    static constexpr int kPettingModes = 40;
    static constexpr int kStrokedBalls = 3;
    static constexpr int kMaxPettingFuzz = 7;
    vlbool pettedWhileHeld = false; // the user wiggled over this pet while it was held
    // Destruction notices handled since the last event pass: the pass writes the goals out.
    vlbool destructionNoticed = false;
    // How deep the petting went, newest first.
    PettingMode pettingModes[kPettingModes] = {};
    // The last three stroked spheres, newest first (-1 for none), with their fuzz (0 to 7).
    int32_t strokedBalls[kStrokedBalls] = {-1, -1, -1};
    int32_t strokedFuzz[kStrokedBalls] = {};
    XTPoint<int> pettingCursorPoint{-1, -1}; // where the hand was at the last step
    vlbool recordPettingPoint = false;       // take the hand's point once the script runs low
    int32_t pettingFrames = 0;
    int32_t pettingActions = 0;
    PettingMode mayEndMode = 0; // the mode the MayEndPetting state started in
    vlbool pettingCursorToggle = false;
    PettingRegion pettingCursorRegion = 0;
    vlbool basketPetting = false; // stroked while sitting in a basket
    vlbool pointerSlowed = false; // this pet slowed the pointer for a stroke
    // The bout was cleaned up: the petting states wait for the resumed plan to move the pet.
    vlbool pettingEnded = false;

    // ---- learning: the trick a gesture asked for, read by the event handling ----------------
    int32_t pendingTrickFlavour = 0;
    int32_t pendingTrickGesture = 0;
    int32_t pendingTrickAlternative = -1; // -1: no trick pending

    // ---- learning ----
    static constexpr int kDisciplineHistory = 10;
    static constexpr int kOverDisciplineFrames = 420; // thirty seconds of the shell's frames
    // The shell frames of the last ten disciplines, newest first; -1 for none.
    int32_t disciplineFrames[kDisciplineHistory] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t disciplineBursts = 0; // bursts of ten disciplines within thirty seconds
    TrickMemoryType newTrick;     // the answer of GetRandomNewTrickForThisGesture
    // The toys a naughty plan works through, held so that a destroyed one reads as none.
    SpriteRef naughtyToys[40];
    int32_t naughtyToyCount = 0;
    // The behaviour's record says it is naughty; false for an index outside the table.
    bool IsNaughtyBehavior(GeneralBehaviorName behavior) const;
    // The common end of a plan: reinforce the plan's behaviour, then succeed.
    void PlanDone(PetPlanType* plan);
    // The first run of a trick plan for the training goal: takes prop (none fails), stores it
    // as targetSprite with how the trick can start in a3 (1 swat it out of its container, 2
    // pick it up first, 3 ready), reinforces the behaviour and succeeds. Holding props are
    // the ones the pet must hold for the trick.
    void RunTrickCheck(PetPlanType* plan, OrboSprite* prop, bool holdingProp);
    // The prop the trick was given by unique id in a2, else the one found.
    OrboSprite* TrickPropOrFound(PetPlanType* plan, OrboSprite* found);
    // A running trick step fails the plan when its target is gone or in a container, or
    // (handled props) held by the cursor, another pet or a mouse. True when it failed.
    bool TrickTargetLost(PetPlanType* plan, bool handledProp);
    // The opening the trick plans share: the plan runs; its checking run only takes the prop
    // (found by findProp, or the plan's own target without one) and says how the trick can
    // start; a performing run fails once its target is lost. True when the trick's own steps
    // are to run this frame.
    bool TrickStepsRun(PetPlanType* plan, OrboSprite* (PetSprite::*findProp)(), bool holdingProp,
                       bool handledProp);
    // The naughty plans' toy list: fills it with the toys under parent (null: every toy not
    // put away); answers how many.
    int GatherNaughtyToys(OrboSprite* parent);
    // The toy a naughty plan works on (its index in scratch 0). A destroyed one writes the
    // plan's warning and fails the plan: null and *failed set.
    OrboSprite* CurrentNaughtyToy(PetPlanType* plan, const char* planName, bool* failed);
    // The walk to a toy that a naughty plan bounces against, swats or pounces on.
    void WalkToNaughtyToy(OrboSprite* toy, bool stepping);

    // ---- verbs, the action layer and the body utilities ------------------------------------
    // What a verb hands its body state. The sprites are lasting references: one destroyed
    // since it was stored reads as none, which the states take as a verb given no sprite.
    SpriteRef targetSprite;  // the sprite the state acts on
    SpriteRef targetSprite2; // a second sprite: a holder, a partner, the sprite to watch
    SpriteRef locoTarget;    // where a walk goes; targetPoint when none
    int32_t stateFlag = 0;   // a per-state flag
    EdgeName jumpEdge = 0;
    int32_t contactValue = 0;         // the body state (or plan) the contact waits for
    vlbool contactPlanMode = false;   // contactValue names the partner's plan
    UAction maltoActions[2] = {0, 0}; // the talking and the listening action of a dialogue
    PurrLevel purrLevel = 0;          // 0 none, 1 soft, anything else loud
    BasketPeekType peekType = 0;      // how the pet sits in its basket
    // The sphere the held sprite hangs from (-1 when nothing is held), and the two values a
    // 3-D toy gave as it was attached: the toy's sphere and the angle it is held at.
    int32_t heldBall = -1;
    int32_t freeBalls[2] = {-1, 0};

    // Locomotion parameters, restored by ResetLocomoteVariables0.
    int32_t reachDistance = 130;
    int32_t facingMin = -128;
    int32_t facingMax = 128;
    int32_t facingTolerance = 128;
    ScreenArea requiredArea = 1;
    SpriteRef lookAtSprite;
    UAction playStartAction = 0;
    int32_t allowDiversion = 1;
    int32_t run = 0;
    int32_t runIfTargetMoves = 0;
    int32_t needStep = 0;
    int32_t needOverlap = 0;
    int32_t maxTargetSpeed = 10000; // -1 forbids arriving by distance
    int32_t centreDistance = 0;     // 0: distances run edge to edge
    PetSoundType locoSound = 0;
    int32_t gait = 0;
    int32_t blendAligned = 0;
    UAction catchAction = -1;
    int32_t headTrackMode = 0;
    XTPoint<int> targetOffset;
    int32_t targetBall = -1;
    int32_t mouthBall = -1;
    int32_t layeringAllowed = 1;
    UAction layerAction = 0; // 0: ask GetPostureLayerToDo
    UAction activeLayer = 0;
    UAction stepAction = 0;
    XTPoint<int> lastPos;
    XTPoint<int> prevPos;

    // Docking and picking up, restored by ResetDockingVariables0 and ResetPickUpVariables0.
    UAction dockAction = 1;    // whose first frame tells where a docking sphere would be
    int32_t attachOnDock = 0;  // a blend dock also grips the target
    int32_t dockTolerance = 2; // how far the dock point may drift during a bounce dock
    int32_t contactBall = -1;  // the pet's own sphere that touches the target
    int32_t dockBall = -1;     // the target's sphere; -1: its location
    int32_t dockAngle = -999;  // -999: face the target
    XTPoint<int> dockOffset;
    int32_t pickupBall = -1;
    E3DToyAttach attachMode = 0;
    int32_t rideDrift = 0;

    // ---- docking, carrying, eating ----
    vlbool ateWhole = false;          // swallowed a sprite whole
    vlbool ateFromHand = false;       // took food from the user's hand
    vlbool favouriteFoodFlag = false; // ate its favourite kind of food
    XTPoint<int> dockPoint;           // where the pet was sent, or where the bowl stood
    XTPoint<int> contactStart;        // the target's location as a contact dock started
    XTPoint<int> contactPoint;        // the target's dock sphere then
    XTPoint<int> scruffPoint;         // the young pet's scruff as a carry dock started
    int32_t basketSpot = 1;           // 1 centre, 2 left, 3 right in the basket
    // While set, a pet peeking from its basket keeps its eyes normal and looks out at the
    // user (a breed's own peek sets it); leaving the peek clears it.
    vlbool lookAtUserFlag = false;
    // The state has reported its step's outcome (each reports it once); a state whose sprite
    // was destroyed (or never given) has failed and reads the sprite no more.
    vlbool stepReported = false;
    void ReportStep(PetPlanStatus status);
    // True when sprite is gone; the step fails the first time.
    bool TargetLost(OrboSprite* sprite);
    // A dock held while the tracked point stays within drift of where it began: the step
    // fails once it drifts further and succeeds when the script ends.
    void HoldDockWithin(XTPoint<int> now, XTPoint<int> start, int drift);
    // The smoother that draws the contact sphere (or the basket's centre) in: 100 or 0.
    void SetContactSmoother(int value);
    // Enters the basket by itself (jumping in or dropped by the hand into it).
    void GetIntoBasket(OrboSprite* basket);

    // Reads the species' action table at path and checks it against the loaded scripts;
    // a damaged table raises error 9 naming it. InitPetSprite loads the species' own.
    void LoadActionTable(const char* path);
    // The script action a species-neutral action plays: the breed's for the breed range,
    // else the species table's; -1 for none.
    int32_t MapUAction(UAction action);
    std::shared_ptr<const UActionTable> actionTable;

    // ---- goal handlers ----
    // The pet carries sprite in its mouth.
    bool HoldsSprite(OrboSprite* sprite);
    // The goal becomes new again, and the goals run at once.
    void GoalNewAgain(PetGoalType* goal);
    // Fetch first: a target put away in a strong container ends the goal; otherwise stage 0
    // swats it out of its container, stage 1 picks it up (or snags it from the cursor),
    // stage 2 (held) runs the goal's own plan. At the end, success before stage 2 starts anew.
    void FetchFirstNew(PetGoalType* goal, PetPlanName own);
    void StartFetchStage(PetGoalType* goal, PetPlanName own);
    void FetchFirstEnd(PetGoalType* goal);
    // Retry: success is done; a failure starts anew up to three times, unless (with the
    // container test) the target went into a container.
    void RetryEnd(PetGoalType* goal, bool containerTest);
    // Swat the target out of an ordinary container (stage 0), then run plan (stage 1).
    void SwatOutThen(PetGoalType* goal, PetPlanName plan, int a1);
    // Food on the desktop, else anywhere not put away; null when there is none.
    OrboSprite* FindFoodToEat();
    // How a pet follows another: 1 (close, mostly for a dog) or 25.
    int FollowStyle();

    // ---- locomotion ----
    // What the step chooser of a walk weighs: the distance to the aim, the pet's screen
    // area, its neutral, the aim's speed and how far the pet's rotation is off the aim.
    struct StepContext {
        int distance = 0;
        ScreenArea area = 1;
        int32_t neutral = 0;
        int aimSpeed = 0;
        int turn = 0; // the aim's direction less the pet's rotation, -128..127
    };
    // The step it picks: the action (0: none), the turning speed (-1: unchanged), whether
    // the step may carry a posture layer, and the state the walk turns into instead (a spin
    // or a skid; none to take the step).
    struct StepChoice {
        UAction action = 0;
        int aimRate = -1;
        bool layering = false;
        PetState next = kStateNone;
    };
    StepChoice ChooseLocomotionStep(const StepContext& context);
    // The rules alone, before a spin, a trip or the dog's run variant changes the step.
    StepChoice ChooseStepByRules(const StepContext& context);
    // The lying set: universal neutrals 5, 8, 9 and 10.
    bool IsLyingNeutral(int32_t neutral);
    // The pet's rotation, -128..127, and the direction from its location to a point (0
    // when the two coincide).
    int MyRotation();
    int DirectionTo(XTPoint<int> point);
    // Where a moving sprite will be after frames.
    XTPoint<int> FuturePointOf(OrboSprite* sprite, int frames);
    // Whether the script has played everything queued, after a PopScript that gave flags.
    vlbool ScriptDone(int flags) { return (flags & 1) || GetStackRemaining() == 0; }
    // Pushes script elements (verb words with their operands) onto the main queue.
    void PushElements(std::initializer_list<int32_t> words);
    int32_t spinAngle = 0;
    int32_t spinDelta = 0;
    int32_t alignSeen = 0;
    int32_t alignBestDist = 10000;
    int32_t alignBestMouthDist = 10000;
    int32_t stepCount = 0;
    int32_t frameCount = 0; // updates of the walk so far
    int32_t blendAlignDone = 0;
    int32_t climbAction = 0;
    XTRect<int> savedRect;
    vlbool disturbed = false;
    vlbool onPost = false;

    // ---- general body states ----
    // Clips the pet's drawing to the door rectangle (margin: the clip depth), or stops.
    void ClipToDoor(bool on, int margin);
    // Moves the pet by as much as the door's centre moved since it was remembered.
    void FollowDoor();
    // Runs: the adult's run, or the young pet's.
    void PushRunAction();
    // The held pet's next action once the last has played.
    void ChooseHeldAction(bool nearDoor);
    // Looks at sprite when the script gives cue (the user's face for the cursor).
    void LookAtCue(int cue, OrboSprite* sprite);
    // A dig or fill cue at a hole: the hole changes and the heap of earth flies.
    void WorkTheHole(OrboSprite* hole, bool deeper);
    void CoughUpFurclump();
    // The extra fuzz of a sprayed pet's fur at a step (0 to 8).
    static int SprayedFuzz(int step);
    vlbool partnerDone = false;    // the partner of a paired script finished it
    vlbool releaseRequest = false; // a held pet is to drop
    int32_t heldCounter = 0;       // held actions since the last drowsiness check
    SpriteRef droppedOnPillow;
    vlbool doorSetupDone = false; // the pet waiting to come out has placed itself
    XTPoint<int> doorCentre;
    int32_t stateFlag2 = 0;
    int32_t stateFlag3 = 0;
    int32_t lookCountdown = 0;
    UAction momentAction = 1;
    int32_t momentSteps = 1;
    XTRect<int> lookBox;
    static constexpr int kLookToys = 40;
    SpriteRef toyList[kLookToys];
    int32_t toyCount = 0;
    int32_t toyIndex = 0;

    // ---- hunting and contact ----
    // The action one swat plays: by species, paw (0 left, 1 right), style (1 or 2) and the
    // target's height (1 to 8); leap stands for the chance of the cat's leaping swat at
    // height 7. -1 for a height outside the table.
    static int SwatActionFor(bool cat, int paw, int style, TargetHeight height, bool leap);
    // The cat's wait between swats, by height, paw and style (alternate picks the second of
    // a style-2 pair); the dog's by paw.
    static int SwatWaitActionFor(bool cat, int paw, int style, TargetHeight height, bool alternate);
    // The state's sprite is gone (destroyed, or never given): the step fails once and the
    // state reads it no more. True while it is gone.
    bool HuntTargetGone(OrboSprite* target);
    // The paw sphere that swats and the sphere a snag pounce grips with.
    int SwatPawBall();
    int SnagBall();
    UAction stalkAction = -1; // the cat's stalking step, chosen once per stalk
    int32_t swatPaw = 0;      // 0 left paw (UBall 6), 1 right paw (UBall 7)
    TargetHeight swatHeight = 0;
    int32_t swatStyle = 1;
    int32_t swatRetried = 0;
    SpriteRef bottle; // the milk bottle being suckled
    XTPoint<int> mountStart;
    XTPoint<int> sniffStart;
    int32_t contactRotation = 0;
    vlbool toBackWithBottle = false; // the suckling pet rolls onto its back

    // ---- paired fights and tugging ----
    // The partner of a pair or tug (targetSprite) as a pet, none once it is destroyed, and its
    // body state (kStateNone without one): a vanished partner reads as one that left the pair.
    PetSprite* PairPartner();
    int PairPartnerState();
    // In an exit handler: the state entered next lies outside the family.
    bool LeavingFamily(std::initializer_list<int> family);
    // The common clean-up of the pairs: once per engagement, a held partner is let go; with
    // report the stack is reset and the step succeeds.
    void CleanUpAfterPair(vlbool& engaged, vlbool report);
    // The other pet is drawn on top and this pet just below it, when this one is turned away.
    void DrawBelowPartner(OrboSprite* partner);
    // The slave copies the master's extra rotation of this frame.
    void FollowSway(int sway);
    // The pointer speed back after a tug with the user (once).
    void RestoreUserTugPointer();
    // The next action of a tug with the user once the last has played, by how far the hand
    // pulls beyond the toy and how far the toy is stretched.
    static UAction NextUserTugAction(UAction current, int pull, int stretch);
    int32_t pairDirection = 0;      // -1, 0 or 1: which way the master turns
    int32_t wrestleSway = 0;        // the master's extra rotation this frame; the slave copies it
    int32_t pairStrikes = 0;        // script ends the master spent wholly off the screen
    int32_t pairFrames = 0;         // frames of the nipper's current action
    vlbool catFightEngaged = false; // each family's clean-up runs once per engagement
    vlbool nipEngaged = false;
    vlbool wrestleEngaged = false;
    // Whether the pet held by the belly is kept at the reach its size gives (the wrestle's
    // holds) rather than on the hold point itself; a change glides it between the two.
    vlbool holdAtReach = false;
    vlbool switchLeads = false; // in a role switch, this pet becomes the master
    XTPoint<int> grabStart;     // the other pet's location as the nip turned to a wrestle
    vlbool userTugFlag = false; // tugging against the user: the pointer is slowed
    vlbool pointerSlowedForTug = false;
    vlbool userTugEnding = false;  // state 56 plays its last action
    vlbool userTugRestored = true; // EndUserTugToyTugging ran for this tug
    int32_t userTugSavedMode = 0;  // the toy's attach mode before the tug
    XTPoint<int> tugStart;         // the toy's location as the tug began (or last moved on)
    XTPoint<int> tugCurrent;
    XTPoint<int> tugDrawPoint; // where the toy was when the pet last followed it
    int32_t tugRotation = 0;   // the reference rotation of the tuggee
    SpriteRef tugToy;
    SpriteRef stealToy;

    // The operations still to be filled in that this pet has called (each traced once).
    std::unordered_set<const char*> pendingSaid;

    // ---- soak ----
    // Where the running chain of body states began: the plan and step whose entry (or
    // running phase) entered its first state; no plan when the user or an event began it.
    // A step status the chain reports from the body belongs to that step: one that reaches
    // another plan or step is counted, the latest described.
    struct StateChainOrigin {
        PetPlanName plan = kPlanNone;
        int32_t step = -1;
    };
    StateChainOrigin chainOrigin;
    int32_t misdirectedReports = 0;
    std::string lastMisdirectedReport;

private:
    // The breed's model text, young model and blend for the pet's age and colours.
    void InitModel(const char* modelPath);
    // Puts the pet off-screen as a screen-saver pet starts.
    void PlaceOffScreenForScreenSaver();
    // The head-shot square's side for the grab test, and whether the cursor is in it.
    vlbool CursorInGrabSquare() const;
    void GrabWithCursor();
    // The mind saved and the pet taken off the shelf or out of the adoption centre.
    void SaveBeforeDestruction();
    vlbool itsSavedBeforeDestruction = false;
    // How deep UpdatePlan calls itself within one frame.
    int itsPlanDepth = 0;
    int32_t itsPlanDepthFrame = -1;
    // ---- soak ----
    void NoteMisdirectedReport(PetPlanStatus status);
    // ---- plans A to C ----
    // How often each step of one plan was entered within the current outermost plan update
    // (a pass): a jump back into a step entered often already waits for the next update
    // instead of looping.
    static constexpr int kPassSteps = 32;
    const PetPlanType* itsPassPlan = nullptr; // only compared, never followed
    PetPlanName itsPassPlanType = kPlanNone;
    uint8_t itsStepEntries[kPassSteps] = {};
    void BeginPlanPass(const PetPlanType* plan);
    void NoteStepEntered(const PetPlanType* plan);
    int StepEntriesThisPass(const PetPlanType* plan, int step) const;
    // ---- goals ----
    // How deep UpdateGoals calls itself, and the frame (of frameCounter) in which it went
    // too deep and left the rest to the next frame.
    int itsGoalDepth = 0;
    int32_t itsGoalsDeferredFrame = -1;

    // ---- drives, per-frame handlers and the mind record -----------------------------------
    void SetFatnessForWeight(int weight);
    void RunDriveChecks();
    // A goal towards open space when the pet lies wholly under other programs' windows.
    void LookForOpenArea();
    void StartDiversion(OrboSprite* target);
    // Ends a diversion without looking anywhere.
    void ClearDiversion();
    // Reports a sprite that came near (event with the cursor as object) and may look at it.
    void NoticeSprite(OrboSprite* sprite, EventName event);
    // Fills a record that no pet has written yet.
    void InitNewKiboInfo();

    // ---- events and petting ----------------------------------------------------------------
    // Forgets a sprite being destroyed at once: the records naming it and what the mind holds.
    void ForgetDestroyedSprite(OrboSprite* sprite, int16_t id);
    // One record of the event pass, from the training step on.
    void HandleEvent(EventType* event);
    // The toy reactions of a toy subject, in their order.
    void HandleToyEvent(EventType* event);
    // The common start of most toy reactions: the priority of the event (25 or 75), or 0 when
    // nothing is to happen. A throw of a throwing reaction gets the generic throw reaction.
    int ToyReactionPriority(EventType* event, int strength, vlbool throwReaction,
                            std::initializer_list<int> activeEvents);
    // Whether this pet has been trained (drive 13 at 100).
    vlbool IsTrained();
    // The pet sits behind the shelf (or the adoption centre) and point lies in its rectangle.
    vlbool IsBehindPenAt(const XTPoint<int>& point);
    // What the hand holds, and whether it is nothing or a brush.
    OrboSprite* CursorHeldSprite();
    vlbool CursorHandFreeForPetting();
    // Slows the pointer for a stroke, or gives it back its speed.
    void SlowPointerForPetting();
    void RestorePointerAfterPetting();
    // The exit of a petting state: the pointer's speed back unless petting goes on.
    void LeavePettingState();
    // The next step of the Petting state once the script has played its action.
    void ChoosePettingStep();
    // The action of a step in the first light petting, by where and how fast the hand strokes.
    void PushModeTwoPettingAction(PettingRegion region, int movement);

    // ---- verbs, the action layer and the body utilities ------------------------------------
    // A verb's common tail: the script stack reset (type resetType) and the state entered.
    void EnterVerbState(PetState state, int resetType = 0);
    // The front-pose simulation of GetNosePointIfFacingForward and GetBallPointIfBallAlignsAt:
    // the points of the two spheres once action's first frame is posed at rotation (none
    // keeps the rotation); the pet is left as it was.
    std::pair<XTPoint<int>, XTPoint<int>>
    SimulateFrontPose(UAction action, std::optional<int> rotation, int sphereA, int sphereB);

    // ---- plan terms ------------------------------------------------------------------------
    // The standard check of a pet: it is in a container, held by the cursor, or out behind
    // the pet door. A sprite that is gone fails it too.
    bool FailsStandardCheck(OrboSprite* sprite);
    // Tells another pet of a social action: it hears event from this pet. Not a pet: nothing.
    void InvitePet(OrboSprite* other, EventName event);
    // A plan of paired play (a cat fight, a nip, a wrestle): the pet that starts it (a1 1)
    // leads from step 0, the other follows from step 10, and either side is done once the
    // pair's clean-up has cleared its engaged flag. With an invitation, the leader must stand
    // in the play stance (UN 16) and invites the other first.
    struct PairedPlay {
        vlbool PetSprite::*engaged;
        void (PetSprite::*play)(OrboSprite* pet, vlbool leader);
        std::optional<EventName> invitation;
        bool followerResumes; // the follower's step 10 is its resume point
    };
    void RunPairedPlayPlan(PetPlanType* plan, const PairedPlay& pair);
    // A plan of one step: step 0 does act, and its success ends the plan.
    void RunOneStepPlan(PetPlanType* plan, const std::function<void()>& act);
    // Plays action at the plan's target and second, letting the social awareness divert.
    void PlayPlanAction(PetPlanType* plan, UAction action);
    // The walk up to the cursor, and the bounce dock that brings the mouth to it.
    void WalkUpToCursor(OrboSprite* cursor);
    void NuzzleCursor(OrboSprite* cursor);
    // Keeps where sprite is in scratch[slot] and scratch[slot + 1]; whether it moved since.
    void NoteSpritePlace(PetPlanType* plan, OrboSprite* sprite, int slot);
    bool SpriteMovedSince(const PetPlanType* plan, OrboSprite* sprite, int slot);
    // playStartAction set with probability percent in 100, else cleared; the second form
    // only during the plan's first second, cleared after it.
    void PlayStartAt(int percent);
    void PlayStartInFirstSecond(const PetPlanType* plan, int percent);
    // The pet knows better than to carry out the plan's behaviour (a4) about sprite.
    bool KnowsBetter(const PetPlanType* plan, OrboSprite* about);
    // The pet holds sprite at its mouth ball.
    bool HoldsInMouth(OrboSprite* sprite);
    // Some sprite holds sprite.
    bool IsHeld(OrboSprite* sprite);
    // A random point of the screen.
    XTPoint<int> RandomScreenPoint();
    // Shows the banner sprite's event banner index at once; nothing when it has none such.
    void ShowEventBanner(int index);

public:
    // ---- plans defendToy to investigateSprite ----
    // Repeat, or go back to an earlier step: its entry runs at once. A body that answers the
    // step's verb at once would run the same entry again and again within one frame, so a
    // second jump back to one step in one frame waits for the next frame.
    void GoBackToStep(PetPlanType* plan, int step);
    // The walk of the digging plan away from the shelf, and its running check: once clear,
    // the pet is drawn below the shelf and the plan goes to next.
    void WalkClearOfShelf();
    void GoOnOnceClearOfShelf(PetPlanType* plan, int next);
    // The dock at the hole, its mouth ball and angle as the digging or filling step asks.
    void DockAtHole(OrboSprite* hole, int mouthUBall, int angle, int tolerance);
    // The toys given in the exchange of gifts running now; the plan's counter is its length.
    static constexpr int kGifts = 40;
    SpriteRef gifts[kGifts];
    // Where the last jump back went, so that a second one in a frame waits.
    int32_t backJumpFrame = -1;
    PetPlanName backJumpPlan = kPlanNone;
    int32_t backJumpStep = -1;

    // ---- plans sleepOnSprite to wrestlePet ----
    // The screen-saver walk to a point far beyond a random edge, and whether the pet's
    // drawing no longer touches the screen.
    void WalkOffTheScreen();
    bool IsOffTheScreen();
    // The walk up to a toy the user holds out, and the wait for it at the mouth: the plan
    // fails once the hand lets go, walks up again (step 0) once the toy is out of reach, and
    // goes to step begin once the toy is at the mouth and free. True when the plan moved.
    void WalkUpToHeldToy(OrboSprite* toy);
    bool WaitForToyAtMouth(PetPlanType* plan, OrboSprite* toy, bool free, int begin);

    // ---- paired talk ----
    // Which half of the dialogue this pet pushed as it began to talk: a partner arriving
    // while that half still waits behind its transitions must answer it, not talk too.
    UAction maltoPushed = 0;
};
