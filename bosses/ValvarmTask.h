// The boss of the helicopter's stage sequence: a ball that drops out of the hatch trailing an arm of six linked
// segments, fires volleys from the arm's tip, hops at the player and, beaten, bursts segment by segment and
// tells the helicopter through a shared word that the fight is over.
#pragma once

#include "core/Character.h"

#include <cstdint>

class OnlyCollisionTask;

class ValvarmTask : public Character {
public:
    // defeatSignal (may be null) is set to 1 when the boss has burst.
    ValvarmTask(int x, int y, int32_t* defeatSignal);
    ~ValvarmTask() override;
    void Update() override;
    void Draw() override;

    enum : int32_t {
        Appearing = 0,
        LeapingOut = 1,
        Aiming = 2,
        Hopping = 3,
        LeapingBack = 4,
        KnockedDown = 20,
        Sliding = 21,
        Bursting = 30,
    };
    // How the segments move: stay put, follow the body's trail, or hang like a rope.
    enum : int32_t { ArmStill = 0, ArmTrail = 1, ArmRope = 2 };
    static constexpr int ArmEntries = 20;
    static constexpr int Segments = 6;
    static constexpr int TrailLength = 55;
    static constexpr int GuardFull = 48;

    int32_t ValvarmGuard = GuardFull;
    int32_t* DefeatSignal = nullptr;
    double ArmX[ArmEntries] = {}, ArmY[ArmEntries] = {};
    double ArmJitterX[ArmEntries] = {}, ArmJitterY[ArmEntries] = {};
    int32_t ArmAlpha[ArmEntries] = {};
    int32_t ArmBright[ArmEntries][3] = {};
    double TrailX[TrailLength] = {}, TrailY[TrailLength] = {};
    int32_t ArmMode = ArmTrail;
    double ArmAngle = 0.0;
    double AimAngle = 0.0;
    int32_t VolleyCount = 0;
    uint8_t Charging = 0;
    int32_t ChargeTimer = 0;
    int32_t ArmTipX = 0, ArmTipY = 0;
    int32_t LookFlash = 0;
    int32_t StartX = 0, StartY = 0;
    uint8_t ShowSilhouette = 1;
    OnlyCollisionTask* SegmentColliders[Segments] = {};

private:
    void EnterState(int32_t next);
    void TakeHits();
    void Appear();
    void LeapOut();
    void AimAndFire();
    void Hop();
    void LeapBack();
    void KnockDown();
    void Slide();
    void Burst();
    void MoveArm();
    void RunColliders();
    void ForgetColliders();
    double PlayerCentreY() const;
};
