#include "bosses/BossLifeGaugeTask.h"

#include "bosses/MagicGemFromBossTask.h"
#include "bosses/VanishingObjectTask.h"
#include "core/FrameState.h"
#include "core/Geometry.h"
#include "core/MapData.h"
#include "core/Progress.h"
#include "core/Sheets.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "effects/PopStrTask.h"
#include "effects/QuakeTask.h"
#include "platform/Platform.h"

#include <algorithm>
#include <vector>

namespace {
enum Pass : int { ShadowPass = 0, NormalPass = 1, GlowPass = 2 };

constexpr double DegreesToRadians = TwoPi / 360.0;
constexpr double FragmentFriction = 0.9;
// No boss comes near this; it keeps the loops over pips and bar segments bounded for any maximum.
constexpr int MaxPips = 200;

// Every gauge alive, so that a boss deleted before its gauge is forgotten by it.
std::vector<BossLifeGaugeTask*>& LiveGauges() {
    static std::vector<BossLifeGaugeTask*> gauges;
    return gauges;
}
} // namespace

BossLifeGaugeTask::BossLifeGaugeTask(int32_t* hp, int maxHp, int32_t* guardMeter) : Character(-1, 0, 0) {
    Persistent = 1;
    Graphic = GaugeSheet;
    HitShape = ShapeNone;
    BossFight = 1;
    BossBurstDamage[0] = BossBurstDamage[1] = 0;
    GaugeStageValue = Current().StageValue;
    BossHpRef[0] = hp;
    BossMaxHp[0] = maxHp;
    GuardRef[0] = guardMeter;
    ShownHp[0] = BurstStartHp[0] = hp ? *hp : 0;
    GemsDropped[0] = ShownHp[0] <= 0;
    TrailAlpha[0] = 0;
    ReArmFlash[0] = 0;
    GaugeAlpha = 255;
    GaugeGlow = 255;
    GaugeShadow = 160;
    State = BossAlive;
    LiveGauges().push_back(this);
    TaskGoneHook = ForgetDeletedBoss;
    CharRegist(TableGeneral);
    DrawLayer = 2;
}

BossLifeGaugeTask::~BossLifeGaugeTask() {
    BossFight = 0;
    auto& gauges = LiveGauges();
    gauges.erase(std::remove(gauges.begin(), gauges.end(), this), gauges.end());
}

// The gauge holds plain pointers into its boss. A boss normally outlives the gauge on its own map, and the gauge
// lets go of it when the map changes; this covers a boss deleted first all the same (a boss that is not kept
// through a switch to a map of the same stage, one that ends before its gauge has faded), which would otherwise
// leave the gauge reading and writing freed memory.
void BossLifeGaugeTask::ForgetDeletedBoss(const Character* task) {
    for (BossLifeGaugeTask* gauge : LiveGauges())
        for (int s = 0; s < SlotCount; ++s)
            if (gauge->BossHpRef[s] == &task->Hp)
                gauge->ForgetBoss(s);
}

void BossLifeGaugeTask::ForgetBoss(int slot) {
    BossHpRef[slot] = nullptr;
    GuardRef[slot] = nullptr;
    ShownHp[slot] = 0;
}

void BossLifeGaugeTask::FrozenUpdate() {
    Update();
}

void BossLifeGaugeTask::Update() {
    int stage = Current().StageValue;
    if (stage != GaugeStageValue) {
        GaugeStageValue = stage;
        for (int s = 0; s < SlotCount; ++s)
            ForgetBoss(s);
    }

    switch (State) {
    case BossAlive:
        GaugeGlow = std::max(GaugeGlow - 8, 0);
        if (ShownHp[0] <= 0 && ShownHp[1] <= 0) {
            Frame = 0;
            State = BossDead;
        }
        break;
    case BossDead:
        for (int s = 0; s < SlotCount; ++s)
            if (GuardArmed[s]) {
                GuardArmed[s] = 0;
                ShatterFrame(s);
            }
        if (Frame > 120 && TrailAlpha[0] <= 0 && TrailAlpha[1] <= 0) {
            GaugeAlpha -= 15;
            if (GaugeAlpha <= 0)
                DeadFlag = 1;
        } else if (Frame == 20) {
            BossFight = 0;
        }
        break;
    default:
        break;
    }

    TakeBursts();
    if (!Frozen) {
        RunTrails();
        RefillGuards();
    }

    SrcX = GuardArmed[0] ? 0 : 128;
    for (int s = 0; s < SlotCount; ++s) {
        if (ReArmFlash[s] > 0)
            ReArmFlash[s] = std::max(ReArmFlash[s] - 17, 0);
        BossBurstDamage[s] = BurstStartHp[s] - ShownHp[s];
    }
    for (int s = 0; s < SlotCount; ++s)
        if (!GemsDropped[s] && ShownHp[s] <= 0)
            DropGems(s);

    ++Frame;
    DrawRegist();
}

// A burst is the damage taken from the first hit after a quiet spell until the trail has faded out.
void BossLifeGaugeTask::TakeBursts() {
    for (int s = 0; s < SlotCount; ++s) {
        if (!BossHpRef[s])
            continue;
        int hp = *BossHpRef[s];
        if (hp < ShownHp[s]) {
            if (TrailAlpha[s] <= 0)
                BurstStartHp[s] = ShownHp[s];
            if (GuardRef[s] && GuardArmed[s] && BurstStartHp[s] - hp >= GuardBreakBurst) {
                *GuardRef[s] = 0;
                StopAllSE();
                RequestHitStop(3);
                new QuakeTask(40, 0, 4, 0);
            }
            TrailAlpha[s] = 255;
        }
        ShownHp[s] = hp;
    }
}

void BossLifeGaugeTask::RunTrails() {
    for (int s = 0; s < SlotCount; ++s) {
        if (TrailAlpha[s] <= 0)
            continue;
        // While the guard is down the whole broken spell counts as one burst.
        if (BossHpRef[s] && ShownHp[s] > 0 && !GuardArmed[s]) {
            TrailAlpha[s] = 255;
            continue;
        }
        TrailAlpha[s] -= 4;
        if (TrailAlpha[s] <= 0) {
            TrailAlpha[s] = 0;
            PopDamage(std::min(BurstStartHp[s], BurstStartHp[s] - ShownHp[s]), s);
        }
    }
}

void BossLifeGaugeTask::RefillGuards() {
    for (int s = 0; s < SlotCount; ++s) {
        if (!GuardRef[s] || !BossHpRef[s] || ShownHp[s] <= 0 || *GuardRef[s] >= GuardFull)
            continue;
        if (GuardArmed[s]) {
            // The meter was emptied this frame (or while frozen): the guard breaks now. The break frame counts
            // as the refill's first, so the meter's first point comes eight frames later and the guard stands
            // again 384 frames after it broke.
            GuardArmed[s] = 0;
            GuardRefill[s] = 0;
            ShatterFrame(s);
        } else if (GuardRefill[s] % 8 == 0) {
            *GuardRef[s] += 1;
            if (*GuardRef[s] >= GuardFull) {
                GuardArmed[s] = 1;
                ReArmFlash[s] = 255;
                PopDamage(std::min(BurstStartHp[s], BurstStartHp[s] - ShownHp[s]), s);
                BurstStartHp[s] = ShownHp[s];
            }
        }
        GuardRefill[s] += 1;
    }
}

// The hit points the boss had when its final burst began decide the reward.
void BossLifeGaugeTask::DropGems(int slot) {
    GemsDropped[slot] = 1;
    int count = BurstStartHp[slot] / 2;
    for (int i = 0; i < count; ++i) {
        double speed = 6 + PickRandom(7);
        double angle = PickRandom(359) * DegreesToRadians;
        Vec2 velocity = RotatePoint(0.0, -speed, 0.0, 0.0, angle);
        new MagicGemFromBossTask(BossDeathX[slot], BossDeathY[slot], velocity.X, velocity.Y, i);
    }
}

void BossLifeGaugeTask::PopDamage(int damage, int slot) {
    if (damage < GuardBreakBurst)
        return;
    char text[32];
    FormatString(text, sizeof text, "%d DMG", damage);
    new PopStrTask(514 - (BossMaxHp[slot] / 2) * 3, 266, text, 0, DrawLayer, 255, 80, 0, 0, 255, 0, 0, -2.0, 0);
}

void BossLifeGaugeTask::ShatterFrame(int slot) {
    struct Piece {
        int X, Y, W, H, SrcX, SrcY;
        double VelX, VelY;
    };
    int n = BossMaxHp[slot] / 2;
    int layer = DrawLayer - 1;
    auto build = [&](const Piece& p) {
        new VanishingObjectTask(p.X, p.Y, p.VelX, p.VelY, FragmentFriction, Graphic, p.SrcX, p.SrcY, p.W, p.H, 0,
                                layer);
    };
    const Piece head[] = {
        {484, 242, 16, 24, 48, 96, 0.0, -1.5}, {492, 250, 16, 16, 64, 96, 0.6, -1.25},
        {500, 250, 8, 16, 80, 96, 1.2, -1.0},  {468, 274, 16, 16, 64, 112, -0.5, 0.5},
        {476, 274, 16, 16, 80, 112, 0.5, 0.5},
    };
    for (const Piece& p : head)
        build(p);
    int w = 450 - 3 * n;
    if (w > 0) {
        const Piece cap[] = {
            {w, 256, 16, 16, 0, 112, -1.5, -0.5},
            {w + 8, 256, 16, 16, 8, 96, -1.0, -0.75},
            {w + 16, 248, 18, 16, 24, 96, -0.5, -1.0},
            {w + 16, 256, 24, 16, 24, 112, -0.25, -0.75},
        };
        for (const Piece& p : cap)
            build(p);
    }
    int a = 482 - 3 * n;
    int c = (482 - a) / 2;
    BreakBar(a, a + c - 26);
    BreakBar(a + c + 26, 490);
}

// Fills the run from..to with pieces of the bar, largest first in a random mix.
void BossLifeGaugeTask::BreakBar(int from, int to) {
    int layer = DrawLayer - 1;
    auto lay = [&](int& x, int w, int h, int srcX, int srcY) {
        double vy = -0.5 - 0.1 * PickRandom(10);
        uint8_t flip = PickRandom(1) == 1;
        new VanishingObjectTask(x, 260, 0.0, vy, FragmentFriction, Graphic, srcX, srcY, w, h, flip, layer);
        x += w;
    };
    int x = from;
    while (x < to) {
        int r = PickRandom(2);
        if (r != 0 && x + 24 <= to)
            lay(x, 24, 8, 96, 96);
        if (r != 1 && x + 16 <= to)
            lay(x, 16, 8, 96, 104);
        if (r != 2 && x + 8 <= to)
            lay(x, 8, 8, 120, 104);
        if (to - x >= 4 && to - x <= 7)
            lay(x, 4, 4, 124, 96);
        x += 1;
    }
}

void BossLifeGaugeTask::Draw() {
    if (GaugeAlpha < 1 || DeadFlag)
        return;
    if (GaugeShadow > 0) {
        SetBrightness(41, 0, 57);
        SetBlendMode(BlendAlpha, GaugeShadow * GaugeAlpha / 255);
        DrawPass(ShadowPass);
        SetBrightness(255, 255, 255);
    }
    SetBlendMode(BlendAlpha, GaugeAlpha);
    DrawPass(NormalPass);
    if (GaugeGlow > 0) {
        SetBlendMode(BlendAdd, GaugeGlow * GaugeAlpha / 255);
        DrawPass(GlowPass);
    }
    SetBrightness(255, 255, 255);
    SetBlendMode(BlendNone, 0);
}

// One pass over the pieces of slot 0. The shadow and glow passes take the frame from 128 px lower in the sheet
// and leave out the pips, the meter's fill and the flashes.
void BossLifeGaugeTask::DrawPass(int pass) {
    bool normal = pass == NormalPass;
    int b = normal ? 0 : 128;
    int passAlpha = pass == ShadowPass ? GaugeShadow * GaugeAlpha / 255
                    : pass == GlowPass ? GaugeGlow * GaugeAlpha / 255
                                       : GaugeAlpha;
    int passBlend = pass == GlowPass ? BlendAdd : BlendAlpha;
    bool armed = GuardArmed[0] != 0;
    bool flash = normal && armed && ReArmFlash[0] > 0;
    int n = BossMaxHp[0] / 2;
    int e = 3 * std::max(0, n - 2);
    int d = 3 * std::max(1, n - 1);
    int u = 479 - e;
    int m = e / 2;
    int x0 = u + m - 28;
    auto rect = [&](int x, int y, int srcX, int srcY, int w, int h) {
        DrawImageRect(x, y, srcX, srcY, w, h, Graphic, 1, 0);
    };

    rect(468, 242, SrcX, (armed ? 0 : 48) + b, 42, 48);
    if (flash) {
        SetBlendMode(BlendAdd, ReArmFlash[0] * GaugeAlpha / 255);
        rect(476, 242, 128, 96, 32, 32);
        rect(468, 274, 160, 96, 32, 16);
        SetBlendMode(passBlend, passAlpha);
    }
    int segments = std::min(n - 2, MaxPips);
    for (int j = 0; j < segments; ++j)
        rect(472 - 3 * j, 266, SrcX + 88, normal ? 32 : 160, 6, 13);
    rect(454 - e, 266, SrcX + 88, normal ? 64 : 192, 24, 18);

    if (normal) {
        auto pips = [&](int value, int srcX, int srcY, int halfSrcX) {
            int whole = std::min(value / 2, MaxPips);
            for (int j = 0; j < whole; ++j)
                rect(475 - 3 * j, 268, srcX, srcY, 8, 8);
            if (value > 0 && value % 2 == 1 && value / 2 <= MaxPips)
                rect(475 - 3 * (value / 2), 268, halfSrcX, srcY, 8, 8);
        };
        if (TrailAlpha[0] > 0) {
            SetBrightness(255, 0, 0);
            SetBlendMode(BlendAlpha, TrailAlpha[0] * GaugeAlpha / 255);
            pips(BurstStartHp[0], 96, 40, 104);
            SetBrightness(255, 255, 255);
            SetBlendMode(BlendAlpha, GaugeAlpha);
        }
        pips(ShownHp[0], SrcX + 96, 32, SrcX + 104);
    }

    if (armed) {
        rect(447 - d, 248, SrcX + 48, normal ? 72 : 200, 40, 24);
        rect(447 - d, 256, SrcX + 48, normal ? 16 : 144, 32, 24);
        if (flash) {
            SetBlendMode(BlendAdd, ReArmFlash[0]);
            rect(447 - d, 248, 192, 96, 40, 24);
            SetBlendMode(passBlend, passAlpha);
        }
    } else {
        rect(447 - d, 256, SrcX + 48, 48 + b, 40, 24);
    }

    DrawConnectors(0, b);
    if (flash) {
        SetBlendMode(BlendAdd, ReArmFlash[0] * GaugeAlpha / 255);
        DrawConnectors(16, b);
        SetBlendMode(passBlend, passAlpha);
    }

    rect(x0, 260, SrcX + 48, b, 56, 8);
    if (normal)
        DrawMeterFill(x0);
    if (flash) {
        SetBlendMode(BlendAdd, ReArmFlash[0]);
        rect(x0, 260, 48, 128, 56, 8);
        SetBlendMode(passBlend, passAlpha);
    }
}

// The six short pieces at y 262 that join the frame head, the guard head and the meter; t 16 picks their flash.
void BossLifeGaugeTask::DrawConnectors(int t, int b) {
    bool armed = GuardArmed[0] != 0;
    int n = BossMaxHp[0] / 2;
    int e = 3 * std::max(0, n - 2);
    int d = 3 * std::max(1, n - 1);
    int u = 479 - e;
    int m = e / 2;
    int r1 = (armed ? 20 : 28) + b;
    int r2 = (armed ? 16 : 24) + b;
    DrawImageRect(478 - e, 262, SrcX + t + 96, r1, 5, 4, Graphic, 1, 0);
    DrawImageRect(u + m - 28, 262, SrcX + t + 107, r1, 5, 4, Graphic, 1, 0);
    DrawImageRect(u + m + 23, 262, SrcX + t + 96, r2, 8, 4, Graphic, 1, 0);
    DrawImageRect(484, 262, SrcX + t + 106, r2, 6, 4, Graphic, 1, 0);
    DrawImageRectStretched(486 - d, 262, u + m - 28, 266, SrcX + t + 102, r2, 4, 4, Graphic, 1);
    DrawImageRectStretched(u + m + 31, 262, 484, 266, SrcX + t + 102, r2, 4, 4, Graphic, 1);
}

// The meter's fill, right-aligned in its frame: blinking red while the guard is down, and while a burst runs
// under a standing guard, shortened by how close the burst has come to breaking it.
void BossLifeGaugeTask::DrawMeterFill(int x0) {
    int fill = GuardRef[0] ? std::clamp(*GuardRef[0], 0, GuardFull) : 0;
    auto drawFill = [&](int f) {
        if (f > 0)
            DrawImageRect(x0 + 52 - f, 260, SrcX + 100 - f, 8, f, 8, Graphic, 1, 0);
    };
    if (!GuardArmed[0]) {
        int blink = GuardRefill[0] % 4;
        if (blink == 2 || blink == 3)
            SetBrightness(255, 0, 0);
        drawFill(fill);
        SetBrightness(255, 255, 255);
    } else if (TrailAlpha[0] > 0) {
        SetBlendMode(BlendAlpha, (255 - TrailAlpha[0]) * GaugeAlpha / 255);
        drawFill(fill);
        SetBlendMode(BlendAlpha, GaugeAlpha);
        int drained = (BurstStartHp[0] - ShownHp[0]) * GuardFull / GuardBreakBurst;
        drawFill(std::clamp(fill - drained, 0, fill));
    } else {
        drawFill(fill);
    }
}
