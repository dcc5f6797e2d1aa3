// A metal ball dropped by its hatch: it materialises, hops three times toward the player, unfolds into a runner,
// runs, curls up again and bursts into six bullets. It passes through walls until it is clear of them.
#pragma once

#include "core/Character.h"
#include "enemies/EnemyReaction.h"

#include <cstdint>

class ChromeBeastTask : public Character {
public:
    // (x, y) is the hatch's centre, and the beast's position is the centre of its sprite. liveCounter counts it
    // until its knock-down.
    ChromeBeastTask(int x, int y, int32_t* liveCounter);
    ~ChromeBeastTask() override;
    void Update() override;
    void Draw() override;

    enum : int32_t { Materialise = 0, Airborne = 1, Grounded = 2, Unfold = 3, Run = 4, CurlUp = 5, Burst = 6 };

    double Scale = 0.3;
    int32_t Brightness = 0;
    int32_t Alpha = 255;
    uint8_t HardHit = 0;
    uint8_t GaugeCounted = 0;
    uint8_t Landed = 0;
    uint8_t Blink = 0;
    int32_t Contact = 0;
    int32_t* LiveCounter = nullptr;
    uint8_t ClearOfWalls = 0;
    double Angle = 0.0;
    int32_t Hops = 0;
    int32_t BoxIndex = -1;

private:
    EnemyReaction Reaction() { return {*this, HardHit, GaugeCounted, Alpha, BoxIndex}; }
    bool IsBall() const { return Height == BallSize; }
    // The body box and its hook from the top of the body: y - 24 as a ball, y - 32 as a runner.
    BoxOffsets BodyBox() const { return {-24, -Height / 2, 24, -Height / 2 + 48}; }
    void EnterState(int32_t next);
    void BecomeBall();
    void FacePlayer();
    void RunState();
    void Hop();
    void UnfoldOnFloor();
    void RunStep();
    void BurstNow();
    void Move();
    int FloorLineAt(int x, int y) const;
    FlameSpacing Flames;

    static constexpr int BallSize = 48;
    static constexpr int RunnerHeight = 64;
};
