// A small flying robot held up by a spinning rotor: it hovers for 40 frames, then flies for 40 frames in one of
// three directions around the diagonal toward the player, and so on. It passes through walls while it lives.
#pragma once

#include "core/Character.h"
#include "enemies/EnemyReaction.h"

#include <cstdint>

class GyrobitTask : public Character {
public:
    // Built by a door at (door x + 16, door y + 12). It raises the door's live count by 1 when it is filed and
    // lowers it once, at its knock-down or when it goes.
    GyrobitTask(int x, int y, int32_t* liveCounter);
    ~GyrobitTask() override;
    void Update() override;
    void Draw() override;

    // Of the three candidate points (base, turned clockwise, turned counter-clockwise) the one strictly nearer to
    // the player than both others; any tie goes to the last.
    static int NearestCandidate(const double distances[3]);

    int32_t Alpha = 0;
    uint8_t HardHit = 0;
    uint8_t GaugeCounted = 0;
    uint8_t Landed = 0;
    uint8_t ClearOfWalls = 0;
    int32_t Contact = 0;
    int32_t* LiveCounter = nullptr;
    uint8_t FlownOnce = 0;
    int32_t RotorY = 96;
    double Distances[3] = {};
    int32_t BoxIndex = -1;

private:
    enum : int32_t { Materialise = 0, HoverAndFly = 1 };
    EnemyReaction Reaction() { return {*this, HardHit, GaugeCounted, Alpha, BoxIndex}; }
    void ChooseDirection();
    bool FarOffScreen() const;
    bool OffScreen() const;
    FlameSpacing Flames;
};
