// The stage-3 pit boss: a huge head that rolls back and forth along the pit and, between rolls, launches
// platform missiles from its crown, spits split bullets, dashes along a high or a low track, or spins with its
// jaw open scattering spike bullets. Its defeat clears the screen but switches no map.
#pragma once

#include "core/Character.h"

#include <cstdint>

class RollingHeadTask : public Character {
public:
    RollingHeadTask();
    ~RollingHeadTask() override;
    void Update() override;
    void Draw() override;

    int32_t SheetStage = 0;
    uint8_t GaugeBuilt = 0;
    int32_t GuardMeter = 48;
    int32_t GuardFlash = 0;
    int32_t BodyAlpha = 255;
    int32_t TintR = 255, TintG = 255, TintB = 255;
    int32_t GuardRow = 0;
    uint8_t Whole = 1;
    double Angle = 0.0;
    int32_t ProbeResult = 0;
    uint8_t BreakBoxes = 1;
    int32_t HomeY = 344;
    int32_t CrownOpen = 0;
    int32_t JawOpen = 0;
    uint8_t SpikeCharge = 0;
    double Mouth[2] = {};
    uint8_t SpikeDue = 0;
    int32_t SpikeIndex = -1;
    int32_t AttackTable[13] = {1, 1, 1, 1, 0, 1, 1, 0, 1, 1, 0, 0, 1};
    int32_t TableIndex = 0;
    int32_t AttackCount = 0;
    int32_t RollDir = 1;
    int32_t TurnsLeft = 1;
    uint8_t DownFlag = 0;
    uint8_t LaunchDue = 1;
    int32_t RollSoundClock = 0;
    uint8_t SplitDue[2] = {};
    double SplitGlow[2] = {};
    int32_t SplitOffX[2] = {-48, 48};
    int32_t SplitOffY[2] = {-24, -24};
    double SpikeVel[2] = {};

private:
    enum : int {
        Settle = 0,
        Roll = 1,
        Choose = 2,
        SplitShot = 3,
        Missiles = 4,
        CloseCrown = 5,
        Dash = 6,
        Resettle = 7,
        Drop = 8,
        FastRoll = 9,
        BrakeAtCentre = 10,
        SpikeSpin = 11,
        Recover = 13,
        Knocked = 20,
        Slide = 21,
        Dying = 30,
    };
    void EnterState(int next);
    void TakeDamage();
    bool LeftOfCentre() const;
    void SetTilt();
    void RunSettle();
    void RunRoll();
    void RunChoose();
    void RunSplitShot();
    void RunMissiles();
    void RunCloseCrown();
    void RunDash();
    void RunDrop();
    void RunBrakeAtCentre();
    void RunSpikeSpin();
    void RunKnocked();
    void RunSlide();
    void RunDying();
    void StartDying();
    void ForgetAttacks();
    void Unwind(double tiltStep);
    void LaunchMissile();
    void BreakSolidBoxes();
    void LeaveSpikes();
    void UpdateLooks();
    void DrawBody();
};
