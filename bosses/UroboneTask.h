// The bone serpent of the stage-2 forest arena: its head drags a body of 60 segments that spirals around two
// pillars, passing in front of or behind them. It fires turning lasers from the view's centre, bullets from its
// tail and lasers while it hovers; where the body lies along the top or the bottom it is a platform.
#pragma once

#include "core/Character.h"

#include <cstdint>

class OnlyCollisionTask;

class UroboneTask : public Character {
public:
    static constexpr int SegmentCount = 60;

    explicit UroboneTask(int x);
    ~UroboneTask() override;
    void Draw() override;
    void Update() override;
    // A kept map switch removes the colliders: forget them, whatever the new stage value and even when the
    // switch finds no map to go to.
    void KeptThroughSwitch() override;
    // A switch that goes through empties the solid-box table with the old map: the serpent lets go of its body box
    // before the next map can hand its place to another.
    void Shift(int dx, int dy) override;

    int32_t SheetStage = 0;
    uint8_t GaugeBuilt = 0;
    double HeadAngle = 0.0;
    int32_t TintR = 255, TintG = 255, TintB = 255;
    int32_t JawLine[4][2] = {};
    uint8_t LaserArmed = 0;
    OnlyCollisionTask* JawCollider[2] = {};
    OnlyCollisionTask* RibCollider[3] = {};
    OnlyCollisionTask* TailCollider = nullptr;
    int32_t GuardMeter = 48;
    int32_t GuardFlash = 0;
    int32_t BodyBox = -1;
    double BodyDx = 0.0;
    double SegX[SegmentCount] = {};
    double SegY[SegmentCount] = {};
    double SegLastX[SegmentCount] = {};
    int32_t SegState[SegmentCount] = {};
    int32_t SegLayer[SegmentCount] = {};
    uint8_t SegFacing[SegmentCount] = {};
    uint8_t SegCrossed[SegmentCount] = {};
    int32_t BodyAnim = 0;
    uint8_t LaserStance = 0;
    uint8_t TailShort = 0;
    uint8_t BodySquash = 0;
    uint8_t BobUp = 0;
    int32_t HoverFloor = 0;
    int32_t ArenaLeft = 6232, ArenaRight = 6584;
    int32_t NextStop = 1;
    int32_t TurnCount = 0;
    uint8_t AtEdge = 0;
    int32_t LaserCount = 0;
    uint8_t NoColliders = 0;
    int32_t ProbeResult = 0;
    uint8_t ShotArmed = 0;
    double Scratch[4] = {};

    enum : int { Dragged = 0, Carried = 1, Falling = 2 };

private:
    enum : int {
        Swim = 0,
        SpiralDown = 1,
        SpiralUp = 2,
        VerticalLasers = 3,
        Brake = 4,
        Hover = 5,
        Hop = 6,
        Resume = 10,
        Knocked = 20,
        SlideAway = 21,
        Flee = 30,
        ShedBody = 31,
        Settle = 32,
        DeathFlight = 33,
    };
    void EnterState(int next);
    void RunState();
    void RunSwim();
    void RunSpiral();
    void RunVerticalLasers();
    void RunHover();
    void RunHop();
    void RunResume();
    void RunKnocked();
    void RunSlide();
    void StartDefeat();
    void RunFlee();
    void RunShedBody();
    void RunSettle();
    void RunDeathFlight();
    void DeathEffects();
    void PlaceHeadShapes();
    void MoveSegments();
    void PlaceBodyColliders();
    void MoveBodyPlatform();
    void ForgetColliders();
    void ParkBodyBox();
    void PlayLaserSound();

    double HeadCentreX() const { return PosX + 48; }
    double HeadCentreY() const { return PosY + 40; }
    double ViewCentre() const;

    void DrawHead();
    void DrawSegmentPass(int layer);
    void DrawSegment(int i);
    void DrawPillars();
    void DrawChargeGlow();
};
