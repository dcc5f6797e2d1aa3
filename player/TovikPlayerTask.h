// The score-attack player: walks and jumps on the tiles, hooks onto the target the search light picks, swings
// around it, flings itself off, and with five gems turns into a dragon for a steered flight.
#pragma once

#include "core/Character.h"

#include <cstdint>

class OnlyCollisionTask;

class TovikPlayerTask : public Character {
public:
    // Both pointers null for the real player; the ending drives a scripted player through its own words.
    TovikPlayerTask(int32_t* inputWord, int32_t* prevInputWord);
    void Update() override;
    void Draw() override;

    enum : int { FirstFrame = -1, OnFoot = 0, OnRope = 1, Flight = 2, Dead = 20 };
    static constexpr int TrailLength = 12;

    int32_t MoveResult = 0;
    double MoveOutX = 0.0, MoveOutY = 0.0;
    int32_t BaseSrcX = 256;
    int32_t BaseSrcY = 176;
    uint8_t JumpEnded = 0;
    uint8_t OnGround = 1;
    int32_t AnimFrames = 0;
    int32_t JumpHoldFrames = 0;
    int32_t WalkFrames = 0;
    int32_t InvincibleFrames = 0;
    uint8_t CollisionOn = 1;
    uint8_t SearchOn = 1;
    int32_t AnchorX = -20000, AnchorY = -20000;
    double RopeLength = 0.0;
    double RopeAngle = 0.0;
    double SwingSpeed;
    double DragonSwingSpeed;
    double SwingTotal = 0.0;
    int32_t Dragon = 0;
    int32_t FlightOver = 1;
    int32_t RopeSrcX = 128;
    int32_t RopeDrawLength = 0;
    int32_t BounceRequest = 0;
    int32_t DragonShade = 255;
    int32_t DragonGlow = 255;
    double TrailX[TrailLength] = {}, TrailY[TrailLength] = {};
    int32_t BoundLeft, BoundRight, BoundTop, BoundBottom;
    OnlyCollisionTask* RopeColliders[3] = {};
    int32_t* InputWord;
    int32_t* PrevInputWord;
    uint8_t Scripted;

private:
    bool ActionHeld() const;
    bool ActionPressed() const;
    bool Held(int32_t bits) const;

    void TakeDamage();
    void BuildCompanions();
    void StepOnFoot();
    void StepOnRope();
    void StepFlight();
    void StepDead();
    void Move();
    bool LiftOntoRock();
    void TryAttach();
    void LetGo();
    void TransformIntoDragon();
    void StartFlight();
    void EndFlight();
    void UpdateRopeColliders();
    void Publish();
    void DrawSprite(int srcX, int srcY) const;
};
