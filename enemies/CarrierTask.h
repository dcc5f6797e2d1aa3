// A flying carrier that brings a jumping man onto the screen, and the invisible area that sends carriers while
// the player stands in it.
#pragma once

#include "core/Character.h"
#include "enemies/EnemyReaction.h"

#include <cstdint>

class CarrierTask : public Character {
public:
    enum : int32_t { FlyIn = 0, FlyAway = 1, HoverAndDrop = 2 };

    // cargo: 0 a jumper on board, any other value none. liveCounter is its generator's count, which the jumpers
    // it drops hold; first skips the random part of its stopping distances.
    CarrierTask(int x, int y, int cargo, int32_t* liveCounter, bool first);
    ~CarrierTask() override;
    void Update() override;
    void Draw() override;

    int32_t Alpha = 255;
    int32_t Contact = 0;
    uint8_t HardHit = 0;
    uint8_t GaugeCounted = 0;
    uint8_t Landed = 0;
    int32_t Cargo = 0; // -1 once dropped
    int32_t RotorY = 96;
    int32_t* LiveCounter = nullptr;
    uint8_t Braking = 0;
    int32_t StopDistX = 80;
    int32_t StopDistY = 64;
    int32_t StopExtra = 0;
    int32_t BoxIndex = -1;
    FlameSpacing Flames;

private:
    EnemyReaction Reaction() { return {*this, HardHit, GaugeCounted, Alpha, BoxIndex}; }
    void EnterState(int32_t next);
    void RunState();
    void FlyingIn();
    void DropJumper(int kind);
    void Move();
    void Look();
    bool OffScreen() const;
};

class CarrierGenerateTask : public Character {
public:
    // The rectangle (x, y, w, h) the player must stand in; carrierKind 0 sends jumpers, fixedSide 0 lets it
    // choose each carrier's side.
    CarrierGenerateTask(int x, int y, int w, int h, int carrierKind, int fixedSide);
    void Update() override;

    int32_t CarrierKind = 0;
    int32_t FixedSide = 0;
    int32_t LiveLimit = 6;
    int32_t LiveCount = 0; // jumpers dropped by its carriers that live
    int32_t Period = 240;
    int32_t Phase = 40;
    int32_t PhaseJitter = 0;

private:
    bool PlayerInside() const;
    void ChooseSide(bool first);
};
