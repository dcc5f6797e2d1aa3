#include "bosses/BossLifeGaugeTask.h"

#include "bosses/MagicGemFromBossTask.h"
#include "bosses/VanishingObjectTask.h"
#include "core/FrameState.h"
#include "core/Geometry.h"
#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/Sheets.h"
#include "core/Sound.h"
#include "effects/PopStrTask.h"
#include "effects/QuakeTask.h"
#include "platform/Headless.h"
#include "tests/bosses/BossScene.h"
#include "tests/core/FixtureFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::string> PopTexts(const Harness& h) {
    std::vector<std::string> texts;
    for (PopStrTask* pop : h.Tasks<PopStrTask>())
        texts.push_back(pop->PopText);
    return texts;
}

// The colour of pixel (x, y) of the fixture gauge sheet: it names the point.
uint32_t SheetColour(int x, int y) {
    return 0xFF000000u | uint32_t(x) << 16 | uint32_t(y) << 8 | 0x80u;
}

} // namespace

TEST(BossLifeGaugeTask, StartsFromItsBossAndFollowsItsHitPoints) {
    BossScene s;
    TestBoss* boss = s.StartBoss(44);
    BossLifeGaugeTask* gauge = s.Gauge();
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->TaskTable, TableGeneral);
    EXPECT_EQ(gauge->DrawLayer, 2);
    EXPECT_EQ(gauge->Persistent, 1);
    EXPECT_EQ(gauge->Graphic, GaugeSheet);
    EXPECT_EQ(BossFight, 1);
    EXPECT_EQ(gauge->GaugeStageValue, 21);
    EXPECT_EQ(gauge->BossHpRef[0], &boss->Hp);
    EXPECT_EQ(gauge->GuardRef[0], &boss->GuardMeter);
    EXPECT_EQ(gauge->BossMaxHp[0], 44);
    EXPECT_EQ(gauge->ShownHp[0], 44);
    EXPECT_EQ(gauge->BurstStartHp[0], 44);
    EXPECT_EQ(gauge->GuardArmed[0], 1);
    EXPECT_EQ(gauge->GemsDropped[0], 0);
    EXPECT_EQ(gauge->BossHpRef[1], nullptr) << "nothing fills the second slot";
    EXPECT_EQ(gauge->GuardRef[1], nullptr);
    EXPECT_EQ(gauge->GemsDropped[1], 1);
    EXPECT_EQ(gauge->GuardArmed[1], 0);
    EXPECT_EQ(gauge->GaugeAlpha, 255);
    EXPECT_EQ(gauge->GaugeShadow, 160);
    EXPECT_EQ(gauge->GaugeGlow, 255 - 8) << "its first update ran in the frame the boss built it";

    struct Step {
        int Loss; // taken from the boss before the frame
        int Shown, BurstStart, Trail, BurstDamage;
    };
    const Step steps[] = {
        {4, 40, 44, 251, 4}, {0, 40, 44, 247, 4}, {3, 37, 44, 251, 7}, {0, 37, 44, 247, 7}, {0, 37, 44, 243, 7},
    };
    for (const Step& step : steps) {
        boss->Hp -= step.Loss;
        s.Step();
        EXPECT_EQ(gauge->ShownHp[0], step.Shown);
        EXPECT_EQ(gauge->BurstStartHp[0], step.BurstStart);
        EXPECT_EQ(gauge->TrailAlpha[0], step.Trail);
        EXPECT_EQ(BossBurstDamage[0], step.BurstDamage);
    }
    EXPECT_EQ(boss->GuardMeter, 48) << "a burst of 7 leaves the guard standing";
    s.H().RunUntil([&] { return gauge->GaugeGlow == 0; }, 40);
    EXPECT_EQ(gauge->Frame, 32) << "the entrance glow is out after 32 updates";
}

TEST(BossLifeGaugeTask, ABurstOfTwentyBreaksTheGuardAndAHitWithin64FramesExtendsTheBurst) {
    struct Hit {
        int FramesBefore; // frames run since the previous hit
        int Loss;
    };
    struct Case {
        const char* Name;
        std::vector<Hit> Hits;
        bool Breaks;
    };
    const Case cases[] = {
        {"19 at once", {{0, 19}}, false},
        {"20 at once", {{0, 20}}, true},
        {"10 and 10, 63 frames apart", {{0, 10}, {63, 10}}, true},
        {"10 and 10, 64 frames apart", {{0, 10}, {64, 10}}, false},
    };
    for (const Case& c : cases) {
        BossScene s;
        TestBoss* boss = s.StartBoss(60);
        BossLifeGaugeTask* gauge = s.Gauge();
        for (const Hit& hit : c.Hits) {
            s.Step(hit.FramesBefore);
            boss->Hp -= hit.Loss;
        }
        s.Step();
        EXPECT_EQ(boss->GuardMeter, c.Breaks ? 0 : 48) << c.Name;
        EXPECT_EQ(gauge->GuardArmed[0], c.Breaks ? 0 : 1) << c.Name;
        EXPECT_EQ(HitStopRequest, c.Breaks ? 3 : 0) << c.Name;
        EXPECT_EQ(s.H().Tasks<QuakeTask>().size(), c.Breaks ? 1u : 0u) << c.Name;
        EXPECT_EQ(s.H().Tasks<VanishingObjectTask>().empty(), !c.Breaks) << c.Name;
        if (!c.Breaks) {
            s.Step(70);
            EXPECT_TRUE(PopTexts(s.H()).empty()) << c.Name << ": a burst under 20 shows no number";
        }
    }
}

TEST(BossLifeGaugeTask, ABreakSilencesEveryEffectShakesAndShattersTheFrameOnTheSameFrame) {
    ScoreAttackScene scene(BossScene::MapOf(21), [](Harness& h) {
        std::filesystem::create_directories(h.DataPath("se"));
        const char* names[] = {"select", "blast",   "swing",   "jump", "charge",  "shot", "damage", "swing2",
                               "dragon", "dragon2", "dragoff", "item", "recover", "time", "door",   "cursor"};
        for (const char* name : names)
            WriteOggVorbis(h.DataPath(std::string("se/") + name + ".ogg").string(), 44100, 44100);
    });
    auto* boss = new TestBoss(44, true);
    scene.Step(1);
    PlaySE(SeBlast);
    PlaySE(SeDoor);
    scene.Step(1);
    ASSERT_EQ(IsSoundPlaying(SeHandles[SeBlast]), 1);
    ASSERT_EQ(IsSoundPlaying(SeHandles[SeDoor]), 1);

    BossLifeGaugeTask* gauge = scene.H.FindTask<BossLifeGaugeTask>();
    boss->Hp -= 20;
    scene.Step(1);
    EXPECT_EQ(boss->GuardMeter, 0);
    for (int id = 0; id < SeCount; ++id)
        EXPECT_EQ(IsSoundPlaying(SeHandles[id]), 0) << id;
    EXPECT_EQ(HitStopRequest, 3);
    auto quakes = scene.H.Tasks<QuakeTask>();
    ASSERT_EQ(quakes.size(), 1u);
    EXPECT_EQ(quakes[0]->QuakeFrames, 40);
    EXPECT_EQ(quakes[0]->QuakeAmplitude, 4);
    EXPECT_EQ(quakes[0]->Persistent, 0);
    EXPECT_EQ(gauge->GuardArmed[0], 0);
    EXPECT_EQ(gauge->GuardRefill[0], 1) << "the break frame is the refill's first";
    EXPECT_EQ(gauge->SrcX, 128);
    EXPECT_EQ(gauge->TrailAlpha[0], 251) << "the guard still stood when the trail faded this frame";

    // Fragments in screen pixels, one layer behind the gauge, each after its first update (friction 0.9).
    auto fragments = scene.H.Tasks<VanishingObjectTask>();
    struct Piece {
        int X, Y, W, H, SrcX, SrcY;
        double VelX, VelY;
    };
    const int w = 450 - 3 * 22;
    const Piece pieces[] = {
        {484, 242, 16, 24, 48, 96, 0.0, -1.5},        {492, 250, 16, 16, 64, 96, 0.6, -1.25},
        {500, 250, 8, 16, 80, 96, 1.2, -1.0},         {468, 274, 16, 16, 64, 112, -0.5, 0.5},
        {476, 274, 16, 16, 80, 112, 0.5, 0.5},        {w, 256, 16, 16, 0, 112, -1.5, -0.5},
        {w + 8, 256, 16, 16, 8, 96, -1.0, -0.75},     {w + 16, 248, 18, 16, 24, 96, -0.5, -1.0},
        {w + 16, 256, 24, 16, 24, 112, -0.25, -0.75},
    };
    ASSERT_GT(fragments.size(), std::size(pieces));
    for (size_t i = 0; i < fragments.size(); ++i) {
        VanishingObjectTask* f = fragments[i];
        EXPECT_EQ(f->DrawLayer, 1) << i;
        EXPECT_EQ(f->VanishInWorld, 0) << i;
        EXPECT_EQ(f->Persistent, 0) << i;
        EXPECT_DOUBLE_EQ(f->VanishFriction, 0.9) << i;
        if (i < std::size(pieces)) {
            const Piece& p = pieces[i];
            EXPECT_DOUBLE_EQ(f->PosX, p.X + p.VelX) << i;
            EXPECT_DOUBLE_EQ(f->PosY, p.Y + p.VelY) << i;
            EXPECT_DOUBLE_EQ(f->VelX, p.VelX * 0.9) << i;
            EXPECT_DOUBLE_EQ(f->VelY, p.VelY * 0.9) << i;
            EXPECT_EQ(f->Width, p.W) << i;
            EXPECT_EQ(f->Height, p.H) << i;
            EXPECT_EQ(f->SrcX, p.SrcX) << i;
            EXPECT_EQ(f->SrcY, p.SrcY) << i;
            continue;
        }
        // The bar breaks into pieces laid along two runs either side of its middle.
        int x = int(f->PosX);
        bool inFirstRun = x >= 416 && x + f->Width <= 416 + 33 - 26;
        bool inSecondRun = x >= 416 + 33 + 26 && x + f->Width <= 490;
        EXPECT_TRUE(inFirstRun || inSecondRun) << i << " at " << x << " width " << f->Width;
        bool known = (f->Width == 24 && f->SrcX == 96 && f->SrcY == 96) ||
                     (f->Width == 16 && f->SrcX == 96 && f->SrcY == 104) ||
                     (f->Width == 8 && f->SrcX == 120 && f->SrcY == 104) ||
                     (f->Width == 4 && f->Height == 4 && f->SrcX == 124 && f->SrcY == 96);
        EXPECT_TRUE(known) << i;
        double vy = f->VelY / 0.9;
        double steps = (-vy - 0.5) / 0.1;
        EXPECT_NEAR(steps, std::round(steps), 1e-9) << i;
        EXPECT_GE(std::round(steps), 0) << i;
        EXPECT_LE(std::round(steps), 10) << i;
        EXPECT_DOUBLE_EQ(f->PosY, 260 + vy) << i;
    }

    scene.Step(1);
    EXPECT_EQ(Frozen, 1) << "the break's hit-stop";
    // A fragment stands still through the hit-stop, fades from its seventh update and is gone at its 21st.
    VanishingObjectTask* first = fragments[0];
    EXPECT_TRUE(scene.H.RunUntil([&] { return Frozen == 0; }, 10));
    EXPECT_DOUBLE_EQ(first->PosY, 242 - 1.5);
    for (int update = 2; update <= 20; ++update) {
        scene.Step(1);
        EXPECT_EQ(first->VanishAlpha, update <= 6 ? 255 : 255 - 17 * (update - 6)) << update;
        EXPECT_EQ(first->DeadFlag, 0) << update;
    }
    scene.Step(1);
    EXPECT_EQ(first->DeadFlag, 1);
    EXPECT_EQ(gauge->TrailAlpha[0], 255) << "held while the guard is down";
}

TEST(BossLifeGaugeTask, TheWholeBrokenSpellIsReportedOnceWhenTheGuardReArms) {
    BossScene s;
    TestBoss* boss = s.StartBoss(60);
    BossLifeGaugeTask* gauge = s.Gauge();
    boss->Hp -= 20;
    s.Step();
    ASSERT_EQ(gauge->GuardArmed[0], 0);
    // More damage while the guard is down belongs to the same burst; it never breaks the guard again.
    s.Step(30);
    boss->Hp -= 6;
    s.Step();
    EXPECT_EQ(s.H().Tasks<QuakeTask>().size(), 1u);
    s.Step(200);
    EXPECT_EQ(gauge->TrailAlpha[0], 255);
    EXPECT_TRUE(PopTexts(s.H()).empty());

    // The meter gains a point on every eighth frame after the break: full on the 384th unfrozen one, which after
    // the break's four frozen frames is the 388th frame after the break.
    int framesAfterBreak = 30 + 1 + 200;
    while (gauge->GuardArmed[0] == 0 && framesAfterBreak < 500) {
        ASSERT_TRUE(PopTexts(s.H()).empty()) << framesAfterBreak;
        s.Step();
        ++framesAfterBreak;
    }
    EXPECT_EQ(framesAfterBreak, 388);
    EXPECT_EQ(boss->GuardMeter, 48);
    EXPECT_EQ(gauge->SrcX, 0);
    EXPECT_EQ(gauge->ReArmFlash[0], 255 - 17);
    EXPECT_EQ(gauge->BurstStartHp[0], 34) << "the reported burst is closed";
    auto pops = s.H().Tasks<PopStrTask>();
    ASSERT_EQ(pops.size(), 1u);
    PopStrTask* pop = pops[0];
    EXPECT_STREQ(pop->PopText, "26 DMG");
    EXPECT_EQ(pop->PosX, 514 - 30 * 3) << "just left of the gauge";
    EXPECT_DOUBLE_EQ(pop->PosY, 266 - 2.0 * 0.925) << "after its first update";
    EXPECT_EQ(pop->DrawLayer, 2);
    EXPECT_EQ(pop->PopAlpha, 255);
    EXPECT_EQ(pop->PopR, 80);
    EXPECT_EQ(pop->PopG, 0);
    EXPECT_EQ(pop->PopB, 0);
    EXPECT_EQ(pop->PopEdgeR, 255);
    EXPECT_EQ(pop->PopInWorld, 0);

    // The re-arm flash fades by 17 a frame, out after 15 frames.
    s.Step(13);
    EXPECT_EQ(gauge->ReArmFlash[0], 17);
    s.Step();
    EXPECT_EQ(gauge->ReArmFlash[0], 0);
    s.Step();
    EXPECT_EQ(gauge->ReArmFlash[0], 0);

    // The trail now fades out, and reports nothing more.
    s.Step(70 - 15);
    EXPECT_EQ(gauge->TrailAlpha[0], 0);
    EXPECT_EQ(s.H().Tasks<PopStrTask>().size(), 1u);
    // Once re-armed the boss takes single damage again.
    HitRecord hit;
    hit.Kind = HitKindPlayerAttack;
    hit.Power = 3;
    hit.OtherType = 15;
    Harness::FeedHit(boss, hit);
    s.Step();
    EXPECT_EQ(boss->Hp, 31);
}

TEST(BossLifeGaugeTask, WhileTheWorldIsFrozenBurstsStartAndGuardsBreakButTrailsRefillsAndPopUpsWait) {
    {
        BossScene s;
        TestBoss* boss = s.StartBoss(60);
        BossLifeGaugeTask* gauge = s.Gauge();
        Frozen = 1;
        boss->Hp -= 20;
        s.Step();
        EXPECT_EQ(HitStopRequest, 3);
        HitStopRequest = 0; // no hit-stop of its own: the world stays frozen until the test thaws it
        EXPECT_EQ(boss->GuardMeter, 0) << "the break itself happens at once";
        EXPECT_EQ(gauge->TrailAlpha[0], 255);
        EXPECT_EQ(gauge->GuardArmed[0], 1) << "the frame shatters once the world runs again";
        EXPECT_TRUE(s.H().Tasks<VanishingObjectTask>().empty());
        s.Step(100);
        EXPECT_EQ(boss->GuardMeter, 0);
        EXPECT_EQ(gauge->TrailAlpha[0], 255);
        EXPECT_EQ(gauge->GuardRefill[0], 0);
        Frozen = 0;
        s.Step();
        EXPECT_EQ(gauge->GuardArmed[0], 0);
        EXPECT_FALSE(s.H().Tasks<VanishingObjectTask>().empty());
        EXPECT_EQ(boss->GuardMeter, 0);
        s.Step();
        EXPECT_EQ(boss->GuardMeter, 0);
        s.Step(6);
        EXPECT_EQ(boss->GuardMeter, 0);
        s.Step();
        EXPECT_EQ(boss->GuardMeter, 1) << "the meter's first point, on the eighth frame after the break";
    }

    // Without a guard meter bursts never break anything, and their number waits for the world too.
    BossScene t;
    TestBoss* plain = t.StartBoss(60, true, false);
    BossLifeGaugeTask* plainGauge = t.Gauge();
    plain->Hp -= 25;
    t.Step();
    EXPECT_EQ(plainGauge->TrailAlpha[0], 251);
    EXPECT_EQ(t.H().Tasks<QuakeTask>().size(), 0u);
    Frozen = 1;
    t.Step(100);
    EXPECT_EQ(plainGauge->TrailAlpha[0], 251);
    EXPECT_TRUE(PopTexts(t.H()).empty());
    Frozen = 0;
    t.Step(62);
    EXPECT_EQ(plainGauge->TrailAlpha[0], 3);
    EXPECT_TRUE(PopTexts(t.H()).empty());
    t.Step();
    EXPECT_EQ(PopTexts(t.H()), std::vector<std::string>{"25 DMG"});
}

TEST(BossLifeGaugeTask, ABeatenBossDropsHalfTheHitPointsItsFinalBurstBeganWith) {
    struct Case {
        const char* Name;
        int Hp;
        std::vector<int> Losses; // one per burst, 70 frames apart
        int Gems;
    };
    const Case cases[] = {
        {"44 lost in one burst", 44, {44}, 22},
        {"a final burst from 9", 44, {19, 16, 9}, 4},
        {"overkill from 9", 44, {19, 16, 30}, 4},
        {"a final burst from 1", 44, {19, 19, 5, 1}, 0},
        {"already beaten when the gauge was built", 0, {}, 0},
    };
    for (const Case& c : cases) {
        BossScene s;
        TestBoss* boss = s.StartBoss(c.Hp);
        BossLifeGaugeTask* gauge = s.Gauge();
        EXPECT_EQ(gauge->GemsDropped[0], c.Hp <= 0 ? 1 : 0) << c.Name;
        for (size_t i = 0; i < c.Losses.size(); ++i) {
            if (i > 0)
                s.Step(70);
            boss->Hp -= c.Losses[i];
        }
        // The gems of the killing frame follow the game's random numbers: a speed, then a direction, per gem.
        SeedRandom(99);
        s.Step();
        auto gems = s.H().Tasks<MagicGemFromBossTask>();
        ASSERT_EQ(int(gems.size()), c.Gems) << c.Name;
        EXPECT_EQ(gauge->GemsDropped[0], 1) << c.Name;
        SeedRandom(99);
        for (int i = 0; i < c.Gems; ++i) {
            MagicGemFromBossTask* gem = gems[size_t(i)];
            double speed = 6 + PickRandom(7);
            double angle = PickRandom(359) * TwoPi / 360.0;
            EXPECT_EQ(gem->GemIndex, i) << c.Name;
            EXPECT_DOUBLE_EQ(gem->PosX, 232) << c.Name << " at the boss's gem point";
            EXPECT_DOUBLE_EQ(gem->PosY, 132) << c.Name;
            EXPECT_NEAR(gem->VelX, speed * std::sin(angle), 1e-9) << c.Name << " gem " << i;
            EXPECT_NEAR(gem->VelY, -speed * std::cos(angle), 1e-9) << c.Name << " gem " << i;
        }
        s.Step(5);
        EXPECT_EQ(int(s.H().Tasks<MagicGemFromBossTask>().size()), c.Gems) << c.Name << ": dropped once only";
    }
}

TEST(BossLifeGaugeTask, ADeadBossBreaksTheGuardClearsTheFightFlagAndTheGaugeFadesOnceTheLastBurstIsReported) {
    BossScene s;
    TestBoss* boss = s.StartBoss(44);
    BossLifeGaugeTask* gauge = s.Gauge();
    boss->Hp = 0;
    s.Step();
    EXPECT_EQ(gauge->State, 0) << "the step to its dead state comes on the next frame";
    EXPECT_EQ(gauge->ShownHp[0], 0);
    EXPECT_EQ(s.H().Tasks<MagicGemFromBossTask>().size(), 22u);
    EXPECT_EQ(gauge->GuardArmed[0], 1)
        << "the killing burst emptied the meter, but a dead boss's guard is not refilled";

    int bossFightCleared = -1, reported = -1, fadeStart = -1, dead = -1;
    for (int frame = 1; frame <= 200 && dead < 0; ++frame) {
        s.Step();
        if (frame == 1) {
            EXPECT_EQ(gauge->State, 1);
        }
        if (frame == 2) {
            EXPECT_EQ(gauge->GuardArmed[0], 0);
            EXPECT_FALSE(s.H().Tasks<VanishingObjectTask>().empty()) << "the standing guard shatters";
        }
        if (bossFightCleared < 0 && BossFight == 0)
            bossFightCleared = frame;
        if (reported < 0 && !PopTexts(s.H()).empty())
            reported = frame;
        if (fadeStart < 0 && gauge->GaugeAlpha < 255)
            fadeStart = frame;
        if (gauge->DeadFlag)
            dead = frame;
    }
    EXPECT_EQ(bossFightCleared, 21);
    // The killing burst of 44 broke the guard: four frozen frames, then 63 frames of fading trail.
    EXPECT_EQ(reported, 67);
    EXPECT_EQ(PopTexts(s.H()), std::vector<std::string>{"44 DMG"});
    EXPECT_EQ(fadeStart, 122);
    EXPECT_EQ(dead, 138) << "17 frames of fading, 15 a frame";
    s.Step();
    EXPECT_EQ(s.Gauge(), nullptr);
    EXPECT_EQ(BossFight, 0);
}

TEST(BossLifeGaugeTask, TheGaugeAndTheGemsLiveOnThroughTheKeptSwitchAndLetGoOfTheOldBoss) {
    BossScene s;
    TestBoss* boss = s.StartBoss(44);
    BossLifeGaugeTask* gauge = s.Gauge();
    boss->Hp = 0;
    s.Step(3);
    auto gems = s.H().Tasks<MagicGemFromBossTask>();
    ASSERT_EQ(gems.size(), 22u);
    MagicGemFromBossTask* gem = gems[5];
    // The frame that asks for the switch still moves the gem once more (its speed falls by 10 % first).
    double x = gem->PosX + gem->VelX * 0.9, y = gem->PosY + gem->VelY * 0.9;

    s.KeptSwitch();
    EXPECT_EQ(Current().StageValue, 31);
    ASSERT_EQ(s.Gauge(), gauge);
    EXPECT_EQ(s.H().Tasks<MagicGemFromBossTask>().size(), 22u);
    EXPECT_DOUBLE_EQ(gem->PosX, x + 160) << "moved with the view";
    EXPECT_DOUBLE_EQ(gem->PosY, y + 96);
    s.Step();
    EXPECT_EQ(gauge->GaugeStageValue, 31);
    EXPECT_EQ(gauge->BossHpRef[0], nullptr);
    EXPECT_EQ(gauge->GuardRef[0], nullptr);
    // The old boss may go now; the gauge never touches it again.
    boss->DeadFlag = 1;
    s.Step(2);

    // The new map's player stands at (300, 250); the gems set off for it one after another.
    PlayerX = 300;
    PlayerY = 250;
    PlayerWidth = 16;
    PlayerHeight = 32;
    ASSERT_TRUE(s.H().RunUntil([&] { return gem->State == MagicGemFromBossTask::Homing; }, 80));
    s.Step();
    double dx = 308 - gem->PosX, dy = 266 - gem->PosY;
    EXPECT_GT(gem->VelX * dx + gem->VelY * dy, 0.0) << "heading for the player";
    EXPECT_TRUE(s.H().RunUntil([&] { return gauge->DeadFlag != 0; }, 200));
}

TEST(BossLifeGaugeTask, ABossDeletedBeforeItsGaugeIsForgottenNotRead) {
    struct Case {
        const char* Name;
        bool KeptSwitchToTheSameStage; // else the boss ends itself on its own map
        int Hp;
    };
    const Case cases[] = {
        {"a boss not kept through a switch to a map of the same stage", true, 30},
        {"a beaten boss that ends before its gauge has faded", false, 0},
        {"a boss that ends while it still has hit points", false, 30},
    };
    for (const Case& c : cases) {
        BossScene s(21, 21);
        TestBoss* boss = s.StartBoss(30, c.KeptSwitchToTheSameStage ? false : true);
        BossLifeGaugeTask* gauge = s.Gauge();
        boss->Hp = c.Hp;
        s.Step();
        if (c.KeptSwitchToTheSameStage)
            s.KeptSwitch();
        else
            boss->DeadFlag = 1;
        s.Step(); // the boss is deleted here, before the gauge's update
        ASSERT_EQ(s.Gauge(), gauge) << c.Name;
        EXPECT_EQ(gauge->BossHpRef[0], nullptr) << c.Name;
        EXPECT_EQ(gauge->GuardRef[0], nullptr) << c.Name;
        EXPECT_EQ(gauge->ShownHp[0], 0) << c.Name;
        s.Step();
        EXPECT_EQ(gauge->State, 1) << c.Name;
        // A boss that vanished with hit points left is treated as the gauge treats one of an old map.
        EXPECT_EQ(s.H().Tasks<MagicGemFromBossTask>().size(), 15u) << c.Name;
        EXPECT_TRUE(s.H().RunUntil([&] { return gauge->DeadFlag != 0; }, 300)) << c.Name;
    }
}

TEST(BossLifeGaugeTask, DrawsItsFrameAndMeterFromTheirPlacesInTheSheet) {
    BossScene s;
    int sheet = CreateOffscreenImage(256, 256, 1);
    int w = 0, h = 0;
    auto* texels = const_cast<uint32_t*>(HeadlessImagePixels(sheet, &w, &h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            texels[y * w + x] = SheetColour(x, y);
    GaugeSheet = sheet;
    TestBoss* boss = s.StartBoss(44);
    BossLifeGaugeTask* gauge = s.Gauge();
    ASSERT_TRUE(s.Scene.WaitForFadeIn());
    gauge->GaugeShadow = 0;
    gauge->GaugeGlow = 0;
    s.Step();
    // n = 22: the meter's frame starts at x0 = 421 and its fill ends at 473.
    struct Probe {
        int X, Y;
        uint32_t Colour;
    };
    const Probe armed[] = {
        {505, 285, SheetColour(37, 43)},           // frame head, guard standing
        {430, 263, SheetColour(100 - 48 + 5, 11)}, // the full meter's fill, right-aligned
        {472, 263, SheetColour(99, 11)},
        {423, 263, SheetColour(48 + 2, 3)}, // the meter's frame left of the fill
        // Below the pips, the bar's 6-px segments from (88, 32), 3 px apart leftward from x 472, each drawn over
        // the right half of the one before it.
        {477, 277, SheetColour(88 + 5, 32 + 11)}, // segment 0
        {474, 277, SheetColour(88 + 5, 32 + 11)}, // segment 1, at 469
        {470, 277, SheetColour(88 + 4, 32 + 11)}, // segment 2, at 466
        {440, 277, SheetColour(88 + 4, 32 + 11)}, // segment 12, at 436
    };
    for (const Probe& p : armed)
        EXPECT_EQ(s.H().Pixel(p.X, p.Y), p.Colour) << p.X << "," << p.Y;

    // A running burst drains the fill toward the 20 that would break the guard: 10 of 20 leave 24 px.
    boss->Hp -= 10;
    s.Step();
    EXPECT_EQ(s.H().Pixel(460, 263), SheetColour(100 - 24 + 11, 11));
    EXPECT_NE(s.H().Pixel(440, 263), SheetColour(100 - 48 + 15, 11)) << "the rest only faintly";

    s.Step(70);
    boss->Hp -= 20;
    s.Step();
    const int64_t breakFrame = s.H().Frame();
    ASSERT_TRUE(s.H().RunUntil([] { return Frozen == 0; }, 10));
    s.Step();
    EXPECT_EQ(gauge->SrcX, 128);
    EXPECT_EQ(s.H().Pixel(505, 285), SheetColour(128 + 37, 48 + 43)) << "frame head, guard broken";

    // While the guard is down the fill blinks red two frames in four, counted from the break. The break's
    // hit-stop holds the refill for four frames; the meter's first point comes on the eighth frame after them,
    // its second eight frames later. The fill's rightmost columns are 227 and 226 of the broken picture.
    auto red = [](uint32_t colour) { return colour & 0xFFFF0000u; };
    const uint32_t frame227 = SheetColour(128 + 48 + 51, 3), frame226 = SheetColour(128 + 48 + 50, 3);
    const uint32_t fill227 = SheetColour(227, 11), fill226 = SheetColour(226, 11);
    struct Blink {
        int FramesAfterBreak;
        uint32_t At472, At471;
    };
    const Blink blinks[] = {
        {11, frame227, frame226},     {12, fill227, frame226}, {13, red(fill227), frame226},
        {14, red(fill227), frame226}, {15, fill227, frame226}, {16, fill227, frame226},
        {17, red(fill227), frame226}, {20, fill227, fill226},  {21, red(fill227), red(fill226)},
    };
    for (const Blink& b : blinks) {
        s.Step(int(breakFrame + b.FramesAfterBreak - s.H().Frame()));
        EXPECT_EQ(s.H().Pixel(472, 263), b.At472) << b.FramesAfterBreak;
        EXPECT_EQ(s.H().Pixel(471, 263), b.At471) << b.FramesAfterBreak;
    }
    ReleaseHandle(sheet);
    GaugeSheet = 0;
}
