// The big helicopter. On the first stage's opening map (stage value 10) it is the actor of a scripted sequence:
// it drops the Valvarm, waits for its defeat, sweeps the sky with harmless shots, whites out the screen, takes
// the game to the next map and flies off. On the map after it (stage value 11) it is itself a boss that patrols,
// fires charged shots, drops soldiers and, beaten, crashes through into the next map and breaks apart there.
#pragma once

#include "core/Character.h"

#include <cstdint>

class SiliusBladerTask : public Character {
public:
    // (x, y) is the map record's corner; the body's centre lies 212 right and 104 below it. On any stage value
    // but 10 and 11 the task files itself nowhere and does nothing.
    SiliusBladerTask(int x, int y);
    ~SiliusBladerTask() override;
    void Update() override;
    void Draw() override;

    // Whether a helicopter built on a map of this stage value takes part in the game at all.
    static bool ActsOnStage(int stageValue);

    enum : int32_t { SequenceMode = 0, BossMode = 1 };
    static constexpr int GuardFull = 48;

    int32_t HeliMode = 0;
    int32_t HeliStageValue = 0;
    double HeliTilt = 0.0;
    uint8_t HeliWrecked = 0;
    uint8_t HeliHasGun = 1;
    double GunAngle = 0.0;
    int32_t GunLook = 0;
    int32_t GunGlow = 0;
    int32_t GunSweepDir = 0;
    int32_t HatchFrame = -64;
    int32_t HatchTimer = 0;
    int32_t RotorFrame = 0;
    int32_t HasRotor = 1;
    int32_t HeliShade = 0;
    double HeliScale = 1.0;
    int32_t MuzzleX = 0, MuzzleY = 0;
    uint8_t FireRequest = 0;
    int32_t ChargeGlow = 0;
    int32_t GunLightAlpha = 0;
    int32_t HeliPhase = 0; // the Valvarm writes 1 here when it is beaten
    int32_t JumpManCount = 0;
    int32_t SkidBox = 0, TailBox = 0; // above 0: the index of the solid box
    int32_t HeliGuard = GuardFull;
    int32_t GuardFlash = 0;
    int32_t HeliGroundY = 0;
    int32_t ShakeOffX = 0, ShakeOffY = 0;
    uint8_t RotorSpinning = 1;
    uint8_t ReleaseBoxes = 0;

private:
    // The stage sequence's states.
    enum : int32_t { WaitingForLock = 0, OpeningHatch = 1, Fighting = 2, Sweeping = 3, WhitingOut = 4, FlyingAway = 5 };
    // The boss's states.
    enum : int32_t {
        Entrance = 0,
        Patrol = 1,
        Recovering = 3,
        KnockedDown = 20,
        Burning = 30,
        FallingInNextMap = 31,
        WreckBurning = 32,
        HeavyCrash = 33,
        HeavyFallInNextMap = 34,
        AfterHeavyCrash = 35,
        Resting = 36,
    };
    void EnterState(int32_t next);
    void RunSequence();
    void SequenceBob();
    void SequenceSweep();
    void RunBoss();
    void BossTakeHits();
    void BossPatrol();
    void BossAim();
    void BossAttackCycle();
    void BossKnockedDown();
    void BossBurning();
    void BossFallingInNextMap();
    void BossWreckBurning();
    void BossAfterHeavyCrash();
    void BossAfterState();
    void RunHatch();
    void SwitchToNextMap();
    void BreakFloor();
    void BreakRotor();
    void CrashAtBottom();
    void RunGun();
    void RunGuardLook();
    void RunBoxes();
    bool PlayerAboveSkids() const;

    int32_t EffectDx = 0, EffectDy = 0; // the last scattered effect's offset, to keep the next one apart
};

// Builds the helicopter in the role its map's stage value gives it; on a map where it has none, nothing.
void SpawnSiliusBlader(int x, int y);
