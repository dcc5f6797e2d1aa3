// One of the Dredger's two hands at the end of a jointed arm: the flat platform hand (kind 0) with three
// cannons and a turret, which the player can ride, or the claw (kind 1). It carries out the commands the body
// writes into its command word and writes -1 there when one is complete.
#pragma once

#include "core/Character.h"

#include <cstdint>

class OnlyCollisionTask;

class DredgerHandTask : public Character {
public:
    enum : int32_t { PlatformHand = 0, Claw = 1 };
    enum : int32_t {
        Idle = 0,
        Home = 1,
        StepOut = 2,
        Strike = 3,
        Return = 4,
        ToMiddle = 5,
        RiseAndSlam = 6,
        RiseBack = 7,
        ToLeftEdge = 8,
        RiseAndSlamThenFire = 9,
        Volleys = 10,
        Done = 11,
        Patrol = 12,
        Leap = 13,
        Prowl = 14,
        Settle = 15,
        Reset = 16,
        Hold = 17,
        Burst = 30,
    };
    static constexpr int ArmPoints = 10;

    // The anchor, the command word and the body's velocity copy are the body's own fields: the body outlives
    // its hands.
    DredgerHandTask(int x, int y, int kind, int flip, double* anchorX, double* anchorY, int32_t* commandWord,
                    double* bodyVelX, double* bodyVelY);
    ~DredgerHandTask() override;
    void Update() override;
    void Draw() override;

    int32_t HandKind = 0;
    int32_t* CommandWord = nullptr;
    double* AnchorXRef = nullptr;
    double* AnchorYRef = nullptr;
    double* BodyVelXRef = nullptr;
    double* BodyVelYRef = nullptr;
    double HandX = 0.0, HandY = 0.0;
    uint8_t FollowX = 1, FollowY = 1;
    double TurretAngle = 0.0;
    int32_t BoxIndex = -1;
    uint8_t SplashDone = 0;
    int32_t HandPhase = 0;
    double GlowAngle = 0.0;
    int32_t ShotTimer[4] = {};
    int32_t ShotX[4] = {}, ShotY[4] = {};
    double StrikeAccelX = 0.0, StrikeAccelY = 0.0;
    double ArmX[ArmPoints] = {}, ArmY[ArmPoints] = {};
    int32_t ArmShakeX[ArmPoints] = {}, ArmShakeY[ArmPoints] = {};
    OnlyCollisionTask* Collider = nullptr;

private:
    void TakeCommand();
    void RunState();
    void Finish();
    void EnterState(int32_t next);
    double HomeX() const;
    double HomeY() const;
    bool MoveHome(double speed);
    void RiseAndSlamStep(int32_t next);
    void VolleyStep();
    void FireVolleyShot(int i);
    void PlaceSprite();
    void PlatformBox();
    void ClawHazard();
    void EmergenceSplash();
    void PlaceMuzzles();
    void BurstApart();
    bool PlayerInWater() const;
};
