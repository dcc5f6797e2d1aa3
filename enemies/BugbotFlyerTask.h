// A beetle-like robot let out by the wooden door: it crawls up and down inside the solid tiles around the door,
// four short crawls with pauses, then opens its wings and swoops at the player until it leaves the screen. It
// passes through walls while it lives.
#pragma once

#include "core/Character.h"
#include "enemies/EnemyReaction.h"

#include <cstdint>

class BugbotFlyerTask : public Character {
public:
    // Built by the wooden door at the door's position. It raises the door's live count by 1 when it is filed and
    // lowers it once, at its knock-down or when it goes.
    BugbotFlyerTask(int x, int y, int32_t* liveCounter);
    ~BugbotFlyerTask() override;
    void Update() override;
    void Draw() override;

    int32_t Alpha = 0;
    uint8_t HardHit = 0;
    uint8_t GaugeCounted = 0;
    uint8_t Landed = 0;
    uint8_t ClearOfWalls = 0;
    int32_t Contact = 0, ContactRight = 0;
    int32_t* LiveCounter = nullptr;
    int32_t HopCount = 0;
    int32_t WingY = 0;
    int32_t WingOffset = 0;
    int32_t StateBeforeStun = 0;
    uint8_t Blocked = 0;
    int32_t BoxIndex = -1;

private:
    enum : int32_t { Materialise = 0, Crawl = 1, Pause = 2, OpenWings = 3, Fly = 4, Brake = 5 };
    EnemyReaction Reaction() { return {*this, HardHit, GaugeCounted, Alpha, BoxIndex}; }
    void EnterState(int next);
    void CrawlStep();
    // The crawl goes on only while both tiles ahead of its hit box are the plain solid tile.
    bool ProbeAhead();
    void FlyStep();
    void BrakeStep();
    bool HasCrossedPlayer() const;
    double CentreX() const { return PosX + 24; }
    FlameSpacing Flames;
};
