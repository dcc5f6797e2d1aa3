// The armoured warrior of the second stage's first arena: it leaps between its two posts with big bullets, rises
// on jet wings with bullet fans, swoops, dives at the player, sweeps back and holds a ground barrage. A shield
// collider in front of its body takes hits for it.
#pragma once

#include "core/Character.h"

#include <cstdint>

class OnlyCollisionTask;

class WingedWarriorTask : public Character {
public:
    // The second argument is accepted for the builder's sake and has no effect.
    WingedWarriorTask(int x, int unused);
    ~WingedWarriorTask() override;
    void Draw() override;
    void Update() override;
    // A kept map switch removes the shield: forget it, whatever the new stage value and even when the switch
    // finds no map to go to.
    void KeptThroughSwitch() override;

    int32_t GraphicStage = 0;
    uint8_t GaugeBuilt = 0;
    uint8_t IgnoreHeavy = 0;
    uint8_t HeavyHit = 0;
    int32_t GuardFlashTimer = 0;
    int32_t ShadeGB = 255;
    int32_t GuardMeter = 48;
    int32_t GuardFlash = 0;
    int32_t GuardRow = 0;
    int32_t Contact = 0;
    uint8_t Falling = 1;
    int32_t NextState = 1;
    uint8_t HandCharge[2] = {};
    double ChargeAmount[2] = {};
    int32_t HandOffX[2] = {};
    int32_t HandOffY[2] = {};
    int32_t HoverY = 0;
    double VAccel = 0.0;
    uint8_t SweepRight = 0;
    int32_t DropCount = 0;
    OnlyCollisionTask* GuardCollider = nullptr;
    int32_t FrameTick = 0;
    int32_t GuardOffX = 2, GuardOffY = 18, GuardW = 60, GuardH = 48;
    double MoveOutX = 0.0, MoveOutY = 0.0;
    double SlideVel = 0.0;
    uint8_t ShieldHeavyLater = 0; // the shield's heavy hit of a frame in which the body's damage counted

    // Pose and wings.
    int32_t HeadSrcX = 96, HeadSrcY = 0;
    int32_t LeftArmSrcX = 192, RightArmSrcX = 192;
    int32_t LeftArmSrcY = 32, RightArmSrcY = 32;
    int32_t SkirtSrcX = 128, SkirtSrcY = 96;
    int32_t LegsSrcX = 192, LegsSrcY = 0;
    double WingAngle[2][4] = {};
    double WingOpen[2][4] = {};
    double WingRest[2][4] = {};
    double JointBaseX[2][3] = {};
    double JointBaseY[2][3] = {};
    double JointX[2][3] = {};
    double JointY[2][3] = {};
    int32_t WingSpread[2] = {};
    uint8_t PlumeOn[2] = {};
    int32_t PlumeSrcA[2] = {64, 64};
    int32_t PlumeSrcB[2] = {64, 64};
    uint8_t WingFold[2] = {};

private:
    enum : int {
        Fall = 0,
        Pose = 1,
        LeapAcross = 2,
        LeapToMiddle = 3,
        Spread = 4,
        Rise = 5,
        Swoop = 6,
        Sweep = 7,
        Dive = 8,
        ClimbAndSweep = 9,
        Return = 10,
        Barrage = 11,
        CoolDown = 12,
        Recover = 13,
        PressedDown = 20,
        Slide = 21,
        DefeatOnGround = 30,
        DefeatInAir = 31,
    };
    void EnterState(int next);
    void TakeDamage();
    void RunState();
    void RunFall();
    void RunLeap();
    void RunSwoop();
    void RunDive();
    void RunClimbAndSweep();
    void RunBarrage();
    void RunPressedDown();
    void RunSlide();
    void RunDefeat();
    void Fly();
    void FollowHands();
    void MoveWings();
    void ShareRecordsWithShield();

    double CentreX() const { return PosX + 32; }
    bool OnFloor() const { return (Contact & 1) != 0; }
    void SetArms(int left, int right);
    void ClearCharges();
    int HandX(int j) const;
    int HandY(int j) const;
    void FireHandBolt(int j);
    void FireDrop(int j);
    void FireFan();
    void FireBarrageShot();
    void SpawnPieces();

    // Wing poses: step toward the rest (fold) or the open pose by 1/n, optionally held at that pose.
    void FoldWings(int n, bool limit);
    void OpenWings(int n, bool limit);
    void RestWings();
    void ShrinkSpread();
    void GrowSpread();
};
