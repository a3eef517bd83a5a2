#pragma once
// The four toys drawn as sphere models: the bone (kind 2), the stick (kind 19), the bottle
// (kind 12) and the tug toy (kind 23). They differ in the spheres a pet's mouth and the hand
// take, how they lie down and hang, and in what a holding pet does with them; their set-up
// loads the model with BallModelToy::LoadModel.

#include "playpen/BallModelToy.h"

class Sprite_Bone : public BallModelToy {
public:
    static constexpr const char* kFolder = "\\KboFiles\\Bone\\";
    static constexpr const char* kName = "Bone";
    Sprite_Bone();

protected:
    void SettlePose() override;
    void TakeOutPose() override;
    void DropPose() override;
};

class Sprite_Stic : public BallModelToy {
public:
    static constexpr const char* kFolder = "\\KboFiles\\Stic\\";
    static constexpr const char* kName = "Stic";
    // How the stick is shown rolled as it comes out of the shelf.
    static constexpr int kTakeOutRoll = -96;
    Sprite_Stic();

protected:
    void SettlePose() override;
    void TakeOutPose() override;
    void DropPose() override;
};

class Sprite_Milk : public BallModelToy {
public:
    static constexpr const char* kFolder = "\\KboFiles\\Milk\\";
    static constexpr const char* kName = "Milk";
    Sprite_Milk();

protected:
    void SettlePose() override;
    void TakeOutPose() override;
    void DropPose() override;
};

class Sprite_Tugs : public BallModelToy {
public:
    static constexpr const char* kFolder = "\\KboFiles\\Tugs\\";
    static constexpr const char* kName = "Tugs";
    static constexpr int kMaxStretch = 100;
    Sprite_Tugs();
    vlbool GetSnapToMouth() override { return itsSnapToMouth; }
    // Set by a module whose rope a pet takes by its mouth end.
    void SetSnapToMouth(vlbool b) { itsSnapToMouth = b; }

protected:
    void SettlePose() override;
    void TakeOutPose() override;
    void DropPose() override;

private:
    // Lies along its length, turned a little either way.
    void LieDown();

    vlbool itsSnapToMouth = false;
};
