// A small walking robot let out by the enemy doors: on a floor it patrols and lobs two arched bullets at a
// player who comes near; hanging from a ceiling it patrols upside down and drops on a player passing below,
// turning over in the fall and walking on as a floor walker.
#pragma once

#include "core/Character.h"
#include "enemies/EnemyReaction.h"

#include <cstdint>

class CeilingWalkerTask : public Character {
public:
    // variant 0 walks a floor, 1 hangs from a ceiling; liveCounter (may be null) is the releaser's live count.
    CeilingWalkerTask(int x, int y, int variant, int32_t* liveCounter);
    ~CeilingWalkerTask() override;
    void Update() override;
    void Draw() override;

    enum : int32_t {
        Materialise = 0,
        Walk = 1,
        CurlUp = 2,
        Fall = 3,
        Unfold = 4,
        Attack = 5,
        KnockedDown = EnemyKnockedDown,
        BurnOut = EnemyBurnOut,
        Stunned = EnemyStunned,
        BoxLost = EnemyBoxLost,
    };

    int32_t Variant;
    int32_t Appearing = 0;
    int32_t Alpha = 0;
    uint8_t OnSurface = 1;
    int32_t Contact = 0;
    int32_t FootRight = 0, FootLeft = 0;
    int32_t TurnTimer = 40;
    double Angle;
    int32_t* LiveCounter = nullptr;
    uint8_t Rotated = 0;
    int32_t WalkFrame = -1;
    int32_t StateBeforeStun = 0;
    uint8_t HardHit = 0;
    uint8_t GaugeCounted = 0;
    uint8_t Charging = 0;
    double BeltVx = 0.0;
    int32_t BoxIndex = -1;
    FlameSpacing Flames;

private:
    EnemyReaction Reaction() { return {*this, HardHit, GaugeCounted, Alpha, BoxIndex}; }
    bool OnCeiling() const { return Variant != 0; }
    bool LowPose() const;
    int BoxBottom() const { return OnCeiling() ? 48 : 64; }
    // The top of the body box that moves against the map, as an offset from y.
    int BodyTop() const { return OnCeiling() ? 0 : 8; }
    // The height of the foot probes: just below its floor, or just above its ceiling.
    int FootProbeY() const;
    void EnterState(int32_t next, int32_t frame = 0);
    void FacePlayer();
    void Turn(bool movedLeft);
    void TakeHits();
    void RunState();
    void Move();
    void RideConveyor();
    void SetPoseBoxes();
    void Lob();
};
