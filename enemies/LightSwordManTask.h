// A foot soldier with a light sword, let out by the enemy doors: it patrols a floor and, when the player stands
// level with it and close in front, raises a growing blade, lunges one step and slashes through three invisible
// colliders that live for three frames.
#pragma once

#include "core/Character.h"
#include "enemies/EnemyReaction.h"

#include <cstdint>

class OnlyCollisionTask;

class LightSwordManTask : public Character {
public:
    // liveCounter (may be null) is the releaser's live count.
    LightSwordManTask(int x, int y, int32_t* liveCounter);
    ~LightSwordManTask() override;
    void Update() override;
    void Draw() override;

    enum : int32_t {
        Materialise = -1,
        Patrol = 0,
        RaiseBlade = 1,
        Slash = 2,
        Recover = 3,
        KnockedDown = EnemyKnockedDown,
        BurnOut = EnemyBurnOut,
        Stunned = EnemyStunned,
        BoxLost = EnemyBoxLost,
    };

    int32_t Alpha = 0;
    uint8_t OnSurface = 1;
    int32_t Contact = 0;
    int32_t TurnTimer = 40;
    int32_t* LiveCounter = nullptr;
    int32_t Blade = 0;
    int32_t SlashFrame = 0;
    double BeltVx = 0.0;
    int32_t FootLeft = 0, FootRight = 0;
    uint8_t HardHit = 0;
    OnlyCollisionTask* SwordBox = nullptr;
    OnlyCollisionTask* SwordEdgeUpper = nullptr;
    OnlyCollisionTask* SwordEdgeLower = nullptr;
    uint8_t GaugeCounted = 0;
    int32_t BoxIndex = -1;
    FlameSpacing Flames;

private:
    EnemyReaction Reaction() { return {*this, HardHit, GaugeCounted, Alpha, BoxIndex}; }
    bool AttackPose() const { return SrcY == 64; }
    void EnterState(int32_t next, int32_t frame = 0);
    void FacePlayer();
    void TakeHits();
    void RunState();
    void Move();
    void RideConveyor();
    void SetSprite();
    void PlaceSlashColliders();
    void RemoveSlashColliders();
};
