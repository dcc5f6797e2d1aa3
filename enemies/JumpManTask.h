// A hopping foot soldier: on the ground it looks about on a 90-frame rhythm, hops toward a player in front of
// it or leaps down through its floor at a player well below. It can also arrive carried, dropped or out of a
// waterfall, and then starts with a leap.
#pragma once

#include "core/Character.h"
#include "enemies/EnemyReaction.h"

#include <cstdint>

class JumpManTask : public Character {
public:
    // How it arrived (ArrivalKind).
    enum : int32_t { CarriedByHelicopter = 0, PlacedByMap = 1, Dropped = 2, DroppedLeapingAway = 3, PlacedHigh = 4 };
    enum : int32_t { Arrive = -1, Ground = 0, Hop = 1, LeapDown = 2 };

    // liveCounter (may be null) counts it until its knock-down; carrierVx/carrierVy (may be null) are the
    // velocity of whoever carries it.
    JumpManTask(int x, int y, int kind, int32_t* liveCounter, double* carrierVx, double* carrierVy,
                uint8_t fromWaterfall);
    ~JumpManTask() override;
    void Update() override;
    void Draw() override;

    int32_t ArrivalKind = 1;
    int32_t Alpha = 255;
    uint8_t OnSurface = 0;
    double JumpVx = 0.0;
    double JumpStartY = 0.0;
    uint8_t PassThrough = 0;
    int32_t Contact = 0;
    uint8_t FromWaterfall = 0;
    int32_t* LiveCounter = nullptr;
    double* CarrierVx = nullptr;
    double* CarrierVy = nullptr;
    uint8_t HardHit = 0;
    uint8_t GaugeCounted = 0;
    int32_t BoxIndex = -1;
    FlameSpacing Flames;

private:
    EnemyReaction Reaction() { return {*this, HardHit, GaugeCounted, Alpha, BoxIndex}; }
    void EnterState(int32_t next);
    void TakeHits();
    void RunState();
    void Arriving();
    void OnGround();
    void AimedLeap();
    void Move();
    void Look();
    bool FacesPlayer() const;
    bool BodyIsFree() const;
};
