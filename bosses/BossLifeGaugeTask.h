// A boss's life gauge in the lower right of the screen, and the guard meter behind it: hits on the boss are
// grouped into bursts, a burst of 20 breaks the guard (the boss then takes double damage) until the meter has
// refilled, and when the boss's hit points run out the gauge releases its gems.
#pragma once

#include "core/Character.h"

#include <cstdint>

class BossLifeGaugeTask : public Character {
public:
    // hp and guardMeter point at the boss's own Hp and guard meter; maxHp is its hit points now.
    BossLifeGaugeTask(int32_t* hp, int maxHp, int32_t* guardMeter);
    ~BossLifeGaugeTask() override;
    void Update() override;
    // Bursts go on being counted through a hit-stop; Update itself holds back what must wait.
    void FrozenUpdate() override;
    void Draw() override;

    static constexpr int SlotCount = 2;
    static constexpr int GuardFull = 48;
    static constexpr int GuardBreakBurst = 20;

    int32_t GaugeAlpha = 255;
    int32_t GaugeGlow = 255;
    int32_t GaugeShadow = 160;
    int32_t GaugeStageValue = 0;
    int32_t* BossHpRef[SlotCount] = {};
    int32_t BossMaxHp[SlotCount] = {};
    int32_t* GuardRef[SlotCount] = {};
    int32_t GuardArmed[SlotCount] = {1, 0};
    int32_t GuardRefill[SlotCount] = {};
    int32_t ShownHp[SlotCount] = {};
    int32_t TrailAlpha[SlotCount] = {};
    int32_t BurstStartHp[SlotCount] = {};
    int32_t GemsDropped[SlotCount] = {0, 1};
    int32_t ReArmFlash[SlotCount] = {};

private:
    enum : int { BossAlive = 0, BossDead = 1 };
    void ForgetBoss(int slot);
    void TakeBursts();
    void RunTrails();
    void RefillGuards();
    void DropGems(int slot);
    void ShatterFrame(int slot);
    void BreakBar(int from, int to);
    void PopDamage(int damage, int slot);
    void DrawPass(int pass);
    void DrawConnectors(int t, int b);
    void DrawMeterFill(int x0);
    static void ForgetDeletedBoss(const Character* task);
};
