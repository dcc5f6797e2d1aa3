// The base of every game object (a task) and the contact record the collision pass writes into it.
#pragma once

#include <cstdint>

// Anything that can stand in a draw list: tasks and map layers alike.
class IDraw {
public:
    virtual ~IDraw() = default;
    virtual void Draw() = 0;
};

enum HitKind : int32_t {
    HitKindNone = 0,
    HitKindPlayer = 2,
    HitKindEnemy = 4,
    HitKindPlayerAttack = 5,
    HitKindEnemyShot = 6,
};

struct HitRecord {
    int32_t Kind = 0;
    int32_t Power = 0;
    uint8_t Continuous = 0;
    int32_t OtherType = -1;
    double PointX = 0.0;
    double PointY = 0.0;
};

enum HitShapeKind : int32_t { ShapeNone = 0, ShapeBox = 1, ShapeCircle = 2, ShapeSegment = 3 };

constexpr int HitRecordCount = 12;

class Character;
// Called by every task's destructor with the task going away, its Character fields still readable, when set: a
// task that holds a plain pointer into another task's fields drops it there instead of keeping it dangling.
extern void (*TaskGoneHook)(const Character* task);

class Character : public IDraw {
public:
    Character(int typeId, int x, int y);
    ~Character() override;

    void Draw() override;
    virtual void Update() {}
    virtual void FrozenUpdate();
    virtual void Shift(int dx, int dy);
    // Heard by every task that a switch keeping the tasks lets live, right after the tasks without the persist
    // flag were deleted, whether or not the switch then finds a map to go to (Shift is only heard when it does):
    // a task that points at tasks without the persist flag drops those pointers here.
    virtual void KeptThroughSwitch() {}

    // Files the task in a task table; false when the table was full and the task was refused.
    bool CharRegist(uint8_t table);
    // 0 filed (or no room anywhere), 2 dead, 3 layer out of range.
    int DrawRegist();
    void DrawHitShape(unsigned colour);

    // The shape test of the collision pass: a's hit shape against b's.
    static bool HitTest(const Character& a, const Character& b);
    // Turns this frame's records of player attacks into Damage, KnockX/KnockY, StunTimer and hit-stop requests,
    // then moves them to PrevHits. The first argument has no effect; the result is 1 for a knockback hit (or,
    // with returnHeavy, for a heavy hit) counted this frame.
    uint8_t ProcessDamage(int unused, uint8_t* stoneFlag, int impactMode, int32_t* meter, uint8_t ignoreHeavy,
                          uint8_t returnHeavy, uint8_t centreAtPosition);
    // Raises the kill gauge once when a gauge-charging attack is among the records ProcessDamage just moved.
    bool CountGaugeHit();

    uint8_t TaskTable = 255;
    int32_t TaskSlot = -1;
    int32_t State = 0;
    int32_t DrawLayer = 0;
    int32_t HitShape = ShapeBox;
    int32_t SrcX = 0, SrcY = 0;
    int32_t HitX = 0, HitY = 0;
    int32_t HitW = 0, HitH = 0;
    int32_t HurtX = 0, HurtY = 0, HurtW = 0, HurtH = 0;
    uint8_t Flip = 0;
    int32_t FlashTimer = 0;
    int32_t Graphic = 0;
    double VelX = 0.0, VelY = 0.0;
    double AuxX = 0.0, AuxY = 0.0;
    double KnockX = 0.0, KnockY = 0.0;
    uint8_t DrawRegistered = 0;
    int32_t TypeId;
    uint8_t DeadFlag = 0;
    double PosX, PosY;
    int32_t Width = 0, Height = 0;
    int32_t Hp = 1;
    int32_t Power = 0;
    int32_t Damage = 0;
    int32_t Frame = 0;
    int32_t HitCooldown = 0;
    int32_t HookX = -100, HookY = -100;
    int32_t HookSize = 0;
    int32_t StunTimer = 0;
    uint8_t Persistent = 0;
    HitRecord Hits[HitRecordCount];
    HitRecord PrevHits[HitRecordCount];
};
