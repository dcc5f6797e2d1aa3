// The boss of the stage-3 rail arena: a gear-shaped body running on a rail stretched between two wall columns.
// The rail is six solid boxes the player stands on; emitters along it fire beams up and down, its two joints drop
// charge beams to the floor, the body spits aimed bullets and a bouncing ring, and two doors release enemies on
// its signal.
#pragma once

#include "core/Character.h"

#include <cstdint>

class OnlyCollisionTask;
class RaiwallGearWallTask;

class RaiwallGearTask : public Character {
public:
    RaiwallGearTask();
    ~RaiwallGearTask() override;
    void Update() override;
    void Draw() override;

    static constexpr int EmitterCount = 12; // eleven on the rail; the last entry is only ever cleared
    static constexpr int RailBoxCount = 6;
    static constexpr int PieceCount = 12;

    int32_t SheetStage = 0;
    uint8_t GaugeBuilt = 0;
    int32_t GuardMeter = 48;
    int32_t GuardFlash = 0;
    int32_t BodyAlpha = 255;
    int32_t TintR = 255, TintG = 255, TintB = 255;
    int32_t WallSignal[2] = {-1, -1};
    uint8_t PartsBuilt = 0;
    int32_t HomeY = 0;
    int32_t RailSpan = 212;
    int32_t PieceWidth[PieceCount] = {48, 48, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32};
    int32_t JointOpen[2] = {};
    uint8_t RailActive = 0;
    int32_t RailBox[RailBoxCount] = {-1, -1, -1, -1, -1, -1};
    int32_t RailCentreShift = 0;
    int32_t ArmTimer[2] = {};
    int32_t ArmBeam[2] = {};
    unsigned BeamColour = 0;
    int32_t ArmWidth[2] = {};
    int32_t ArmX[2] = {};
    int32_t SideTimer[2] = {};
    int32_t SideBeam[2] = {};
    int32_t SideAnim[2] = {};
    OnlyCollisionTask* SideCollider[2] = {};
    int32_t EmitTimer[EmitterCount][2] = {};
    int32_t EmitBeam[EmitterCount][2] = {};
    int32_t EmitAnim[EmitterCount][2] = {};
    int32_t EmitX[EmitterCount] = {80, -1000, 160, 192, 224, 256, 288, 320, 352, -1000, 432, 0};
    OnlyCollisionTask* EmitCollider[EmitterCount] = {};
    double WheelAngle = 0.0;
    int32_t WheelSrcX = 0;
    int32_t WheelSrcX2 = 96;
    int32_t Side = -1;
    double ChargeGlow = 0.0;
    int32_t DoorSignal[2] = {};
    int32_t Cycle = 0;
    int32_t ShotTimer[2] = {-1, -1};
    int32_t ShotOffX[2] = {}, ShotOffY[2] = {};
    int32_t ShotClock = 0;
    uint8_t LeftRail = 1, RightRail = 1;
    double BodyAngle = 0.0;
    OnlyCollisionTask* ArmCollider[2] = {};
    double Scratch[2] = {};

    // The two walls built in the wait, so that whichever of boss and wall goes first unhooks the other.
    RaiwallGearWallTask* Walls[2] = {};

private:
    void EnterState(int next);
    void TakeDamage();
    void RunStates();
    bool LeftOfCentre() const;
    void PickSide();
    void StopAllBeams();
    void FireMouthBullets();
    void RunJointBeams();
    void RunEmitters();
    void RunSideBeams();
    void SetHitBox();
    void PlaceRail();
    void FreeRail();
    void TurnWheels();
    void Tint();
    void DrawJointBeam(int x, int y, int phase, int width) const;
    void DrawDiagonalBeam(int x, int y, int step, bool mirrored) const;
};
