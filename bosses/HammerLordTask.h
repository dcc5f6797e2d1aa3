// The boss of the first stage: an armoured warrior with a hammer as tall as itself. It hops in, ignites the
// hammer and slams it so that fire runs along the floor, drags the hammer back to the wall, leaps at the player
// and launches charge orbs. The cold hammer head is a block to stand on; the burning one hurts.
#pragma once

#include "core/Character.h"

#include <cstdint>

class OnlyCollisionTask;

class HammerLordTask : public Character {
public:
    HammerLordTask();
    ~HammerLordTask() override;
    void Draw() override;
    void Update() override;
    // A switch that keeps the tasks deletes the head's hazard, even when it finds no map to go to.
    void KeptThroughSwitch() override;
    // A switch that goes through is about to empty the solid-box table: the boss lets go of its box before the
    // next map can hand its place to another.
    void Shift(int dx, int dy) override;

    int32_t GraphicStage = 0;
    int32_t LegsSrcX = 400, LegsSrcY = 64;
    int32_t NextState = -1;
    int32_t GuardMeter = 48;
    int32_t GuardFlash = 0;
    int32_t GuardRow = 0;
    int32_t JumpKind = 0;
    int32_t JumpTargetX = 0, JumpTargetY = 0;
    int32_t JumpCount = 0;
    double HammerX = 0.0, HammerY = 0.0;
    int32_t HammerState = 0;
    int32_t PrevHammerState = 0;
    int32_t BurnAlpha = 0;
    int32_t FlareAlpha = 0;
    uint8_t ChargeGlow = 0;
    int32_t HammerBoxX = 0, HammerBoxY = 0, HammerBoxW = 0, HammerBoxH = 0;
    OnlyCollisionTask* HammerCollider = nullptr;
    int32_t OrbTimer[2] = {-1, -1};
    int32_t OrbX[2] = {}, OrbY[2] = {};
    int32_t ShadeGB = 255;
    int32_t PillarStop = 0;
    uint8_t BoxActive = 1;
    int32_t BoxIndex = -1;

    // The pose, told by SrcX.
    enum : int { PoseRaised = 0, PoseSwing = 80, PoseDrag = 192 };

private:
    enum : int {
        StartOrCharge = 0,
        Jump = 1,
        Charge = 2,
        Slam = 3,
        DragBack = 4,
        Recover = 5,
        Orbs = 6,
        PressedDown = 20,
        Slide = 21,
        Defeat = 30,
    };
    void EnterState(int next);
    void SetPose(int pose);
    void SetLegs(int x, int y);
    void FacePlayer();
    double CentreX() const;
    void TakeDamage();
    void RunState();
    void UpdateJump();
    void UpdateSlam();
    void UpdateDragBack();
    void UpdateRecover();
    void UpdatePressedDown();
    void UpdateSlide();
    void UpdateDefeat();
    void LaunchOrb();
    void PlaceHammer();
    void UpdateHeadBox();
    void ParkHeadBox();
    void UpdateHeadHazard();
    void UpdateOrbs();
    void ReleasePillars();
    void PutOutHammer();
    void RaiseLyingHammer();
    void ThrowPieces();
    void DrawBodyPass(int pass, int nf);
    void DrawDragPieces(int nf);
    void DrawFrontPass(int nf);
    void DrawHammer(int nf);
};
