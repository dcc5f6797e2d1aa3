// The light-sword man on small stage maps, driven through the real frame loop.
#include "enemies/LightSwordManTask.h"

#include "core/OnlyCollisionTask.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/SolidBox.h"
#include "effects/FireEffectTask.h"
#include "tests/core/FixtureFiles.h"
#include "tests/enemies/StageEnemyFixture.h"
#include "tests/gimmicks/GimmickScene.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
using namespace StageEnemyFixture;

constexpr int MaterialiseFrames = 29; // alpha 9 a frame passes 255 in its 29th update
constexpr int FloorY = 192;           // standing on the floor at y 256

class LightSwordManTaskTest : public ::testing::Test {
protected:
    // The scene's start resets the player's published state: the player stands far right and high above until a
    // test moves it.
    void Start(const StageMapLayout& layout) {
        StartStageMap(h, layout);
        PlayerX = 480;
        PlayerY = 0;
        Health = 4;
    }

    int FramesUntil(const std::function<bool()>& done, int maxFrames) {
        for (int n = 0; n < maxFrames; ++n) {
            if (done())
                return n;
            h.RunFrames(1);
        }
        ADD_FAILURE() << "not within " << maxFrames << " frames";
        return -1;
    }

    // A sword man materialised at (x, FloorY) facing the player, which then stands at (playerX, FloorY).
    LightSwordManTask* ReadyToAttack(int x, double playerX) {
        PlayerX = playerX;
        PlayerY = FloorY;
        auto* man = new LightSwordManTask(x, FloorY, &Live);
        h.RunFrames(MaterialiseFrames);
        EXPECT_EQ(man->State, LightSwordManTask::Patrol);
        return man;
    }

    Harness h;
    int32_t Live = 0;
};
} // namespace

TEST_F(LightSwordManTaskTest, MaterialisingSwordManCanBeHitFromAlphaFiftyFourButTouchesThePlayerOnlyWhenFullyThere) {
    Start({23, FlatFloor(), {}, {}});
    auto* man = new LightSwordManTask(200, FloorY, &Live);
    EXPECT_EQ(Live, 1);
    EXPECT_EQ(man->TypeId, 32);
    EXPECT_EQ(man->State, LightSwordManTask::Materialise);
    EXPECT_EQ(man->Flip, 0) << "the player is on its right";
    auto* body = new BodyProbe(190, 180, 80, 80);

    h.RunFrames(5);
    EXPECT_EQ(man->Alpha, 45);
    EXPECT_EQ(man->HitShape, ShapeNone);
    h.RunFrames(1);
    EXPECT_EQ(man->Alpha, 54);
    EXPECT_EQ(man->HitShape, ShapeBox);
    EXPECT_EQ(man->HitY, 16 - 1000000);
    EXPECT_EQ(man->HurtY, 8);
    h.RunFrames(MaterialiseFrames - 7);
    EXPECT_EQ(man->State, LightSwordManTask::Materialise);
    EXPECT_EQ(man->Alpha, 252);
    EXPECT_FALSE(body->TouchedEnemy);
    h.RunFrames(1);
    EXPECT_EQ(man->State, LightSwordManTask::Patrol);
    EXPECT_EQ(man->Alpha, 255);
    EXPECT_EQ(man->HitY, 16);
    EXPECT_EQ(man->Frame, 121);
    EXPECT_FALSE(body->TouchedEnemy);
    h.RunFrames(1);
    EXPECT_TRUE(body->TouchedEnemy);

    auto* other = new LightSwordManTask(300, FloorY, &Live);
    new AttackBox(10, 300, 200, 48, 56);
    h.RunFrames(6);
    EXPECT_EQ(other->State, LightSwordManTask::Materialise) << "no hit shape in the pass before alpha 54";
    h.RunFrames(1);
    EXPECT_EQ(other->State, LightSwordManTask::KnockedDown);
    EXPECT_EQ(Live, 1);
}

// It attacks a player with health left who stands within 32 px of its height, on the side it faces and closer
// than 88 px.
TEST_F(LightSwordManTaskTest, SwordManAttacksOnlyAPlayerLevelWithItInFrontAndClose) {
    struct Case {
        double Dx, Dy;
        int32_t Health;
        bool Attacks;
    };
    const Case cases[] = {
        {87, 0, 4, true},  {88, 0, 4, false},  {1, 0, 4, true},    {0, 0, 4, false},    {-20, 0, 4, false},
        {40, 31, 4, true}, {40, 32, 4, false}, {40, -31, 4, true}, {40, -32, 4, false}, {40, 0, 0, false},
    };
    Start({23, FlatFloor(), {}, {}});
    for (const Case& c : cases) {
        LightSwordManTask* man = ReadyToAttack(200, 300); // faces right
        PlayerX = 200 + c.Dx;
        PlayerY = FloorY + c.Dy;
        Health = c.Health;
        h.RunFrames(1);
        EXPECT_EQ(man->State == LightSwordManTask::RaiseBlade, c.Attacks) << c.Dx << ", " << c.Dy << ", " << c.Health;
        man->DeadFlag = 1;
        h.RunFrames(1);
    }
}

// Raising the blade: 13 frames; the slash: the lunge and the slash colliders at its frame 28, the blade gone at
// frame 49; the recovery: back on patrol at its frame 21, and the next attack 121 frames later.
TEST_F(LightSwordManTaskTest, AttackRaisesTheBladeLungesOneStepSlashesAndRecovers) {
    Start({23, FlatFloor(), {}, {}});
    LightSwordManTask* man = ReadyToAttack(200, 260);
    h.RunFrames(1);
    ASSERT_EQ(man->State, LightSwordManTask::RaiseBlade);
    EXPECT_EQ(man->SrcX, 0);
    EXPECT_EQ(man->SrcY, 64);
    for (int blade : {3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 34}) {
        h.RunFrames(1);
        EXPECT_EQ(man->Blade, blade);
        EXPECT_EQ(man->State, LightSwordManTask::RaiseBlade);
    }
    h.RunFrames(1);
    ASSERT_EQ(man->State, LightSwordManTask::Slash);

    h.RunFrames(15);
    EXPECT_EQ(man->SrcX, 0);
    h.RunFrames(1);
    EXPECT_EQ(man->SrcX, 48) << "frame 16";
    h.RunFrames(11);
    EXPECT_EQ(man->PosX, 200.0);
    EXPECT_EQ(man->SwordBox, nullptr);
    h.RunFrames(1);
    EXPECT_EQ(man->SrcX, 96) << "frame 28";
    EXPECT_EQ(man->SlashFrame, 128);
    EXPECT_EQ(man->PosX, 208.0) << "one lunge of 8 px";
    EXPECT_EQ(man->VelX, 0.0);
    ASSERT_NE(man->SwordBox, nullptr);
    h.RunFrames(9);
    EXPECT_EQ(man->PosX, 208.0) << "a single step";
    EXPECT_EQ(man->SlashFrame, 320);
    EXPECT_EQ(man->Blade, 24);
    h.RunFrames(11);
    EXPECT_EQ(man->Blade, 2);
    EXPECT_EQ(man->State, LightSwordManTask::Slash);
    h.RunFrames(1);
    EXPECT_EQ(man->Blade, 0);
    EXPECT_EQ(man->State, LightSwordManTask::Recover);

    h.RunFrames(20);
    EXPECT_EQ(man->State, LightSwordManTask::Recover);
    h.RunFrames(1);
    EXPECT_EQ(man->State, LightSwordManTask::Patrol);
    EXPECT_EQ(man->SrcY, 0);
    EXPECT_EQ(man->SlashFrame, 0);
    PlayerX = man->PosX + 40;
    h.RunFrames(120);
    EXPECT_EQ(man->State, LightSwordManTask::Patrol);
    PlayerX = man->PosX + 40;
    h.RunFrames(1);
    EXPECT_EQ(man->State, LightSwordManTask::RaiseBlade);
}

// The colliders exist after the updates of slash frames 28 to 30, so they meet the player in the next three
// collision passes; facing right the edges meet at the blade's tip, facing left they spread from it.
TEST_F(LightSwordManTaskTest, SlashCollidersHurtForThreeFramesAtTheBladeInFrontOfTheSwordMan) {
    struct Case {
        double PlayerX;
        int BoxX, UpperX, UpperY, LowerX, LowerY; // offsets from the sword man's position after the lunge
        int ProbeX, ProbeY;                       // a 4 x 4 body across the upper edge, clear of the box
    };
    const Case cases[] = {
        {260, 40, 80, 8, 80, 44, 102, 18},
        {140, -32, -68, 26, -68, 26, -66, 26},
    };
    for (const Case& c : cases) {
        Harness run;
        StartStageMap(run, {23, FlatFloor(), {}, {}});
        Health = 4;
        PlayerX = c.PlayerX;
        PlayerY = FloorY;
        auto* man = new LightSwordManTask(200, FloorY, nullptr);
        run.RunFrames(MaterialiseFrames + 1 + 13 + 28);
        ASSERT_EQ(man->State, LightSwordManTask::Slash);
        ASSERT_EQ(man->SlashFrame, 128);
        int x = int(man->PosX), y = int(man->PosY);
        EXPECT_EQ(x, c.PlayerX > 200 ? 208 : 192);
        auto colliders = run.Tasks<OnlyCollisionTask>();
        ASSERT_EQ(colliders.size(), 3u);
        OnlyCollisionTask* box = man->SwordBox;
        OnlyCollisionTask* upper = man->SwordEdgeUpper;
        OnlyCollisionTask* lower = man->SwordEdgeLower;
        EXPECT_EQ(box->TaskTable, TableEnemyShot);
        EXPECT_EQ(box->HitShape, ShapeBox);
        EXPECT_EQ(box->PosX, x + c.BoxX);
        EXPECT_EQ(box->PosY, y + 8);
        EXPECT_EQ(box->HitW, 40);
        EXPECT_EQ(box->HitH, 36);
        EXPECT_EQ(box->Power, 2);
        EXPECT_EQ(upper->HitShape, ShapeSegment);
        EXPECT_EQ(upper->PosX, x + c.UpperX);
        EXPECT_EQ(upper->PosY, y + c.UpperY);
        EXPECT_EQ(upper->HitW, 36);
        EXPECT_EQ(upper->HitH, 18);
        EXPECT_EQ(lower->PosX, x + c.LowerX);
        EXPECT_EQ(lower->PosY, y + c.LowerY);
        EXPECT_EQ(lower->HitW, 36);
        EXPECT_EQ(lower->HitH, -18);

        auto* body = new BodyProbe(x + c.ProbeX, y + c.ProbeY, 4, 4);
        std::vector<bool> touched;
        for (int n = 0; n < 5; ++n) {
            run.RunFrames(1);
            touched.push_back(body->TouchedShot);
            body->TouchedShot = false;
        }
        EXPECT_EQ(touched, (std::vector<bool>{true, true, true, false, false})) << c.PlayerX;
        EXPECT_EQ(man->SwordBox, nullptr);
        EXPECT_TRUE(run.Tasks<OnlyCollisionTask>().empty());
    }
}

TEST_F(LightSwordManTaskTest, StunOrHitDuringTheSlashRemovesTheCollidersAtOnce) {
    struct Case {
        int AttackId;
        int32_t State;
    };
    const Case cases[] = {{20, LightSwordManTask::Stunned}, {10, LightSwordManTask::KnockedDown}};
    Start({23, FlatFloor(), {}, {}});
    for (const Case& c : cases) {
        LightSwordManTask* man = ReadyToAttack(200, 260);
        h.RunFrames(1 + 13 + 29);
        ASSERT_NE(man->SwordBox, nullptr);
        OnlyCollisionTask* box = man->SwordBox;
        OnlyCollisionTask* upper = man->SwordEdgeUpper;
        OnlyCollisionTask* lower = man->SwordEdgeLower;
        Strike(man, c.AttackId);
        h.RunFrames(1);
        EXPECT_EQ(man->State, c.State);
        EXPECT_EQ(man->SwordBox, nullptr);
        EXPECT_EQ(man->SwordEdgeUpper, nullptr);
        EXPECT_EQ(man->SwordEdgeLower, nullptr);
        EXPECT_EQ(box->DeadFlag, 1);
        EXPECT_EQ(upper->DeadFlag, 1);
        EXPECT_EQ(lower->DeadFlag, 1);
        h.RunFrames(1);
        EXPECT_TRUE(h.Tasks<OnlyCollisionTask>().empty());
        man->DeadFlag = 1;
        h.RunFrames(1);
    }
}

TEST_F(LightSwordManTaskTest, SwordManWalksOffALedgeAndTurnsToThePlayerWhenItLands) {
    std::vector<std::string> rows(18, std::string(32, '.'));
    rows[12] = std::string(14, '#') + std::string(18, '.'); // a ledge at y 192 up to x 223
    rows[16] = rows[17] = std::string(32, '#');
    Start({23, rows, {}, {}});
    PlayerX = 480;
    PlayerY = 0;
    auto* man = new LightSwordManTask(150, 128, &Live);
    h.RunFrames(MaterialiseFrames);
    ASSERT_EQ(man->Flip, 0);
    PlayerX = 100; // behind it now; it keeps walking right
    int fall = FramesUntil([&] { return man->OnSurface == 0; }, 80);
    EXPECT_EQ(fall, 58) << "both feet (x + 16 and x + 32, plus the step) past x 223 from x 207";
    EXPECT_EQ(man->PosX, 208.0) << "that frame's step still taken";
    EXPECT_EQ(man->Flip, 0);
    ASSERT_GE(FramesUntil([&] { return man->OnSurface != 0; }, 60), 0);
    EXPECT_EQ(man->PosY, double(FloorY));
    EXPECT_EQ(man->Flip, 1) << "it lands facing the player";
}

TEST_F(LightSwordManTaskTest, SwordManTurnsAtAWallButNotTwiceWithinFortyFrames) {
    std::vector<std::string> rows = FlatFloor();
    for (int r = 12; r < 16; ++r) {
        rows[r][8] = '#';
        rows[r][12] = '#';
    }
    Start({23, rows, {}, {}});
    PlayerX = 0;
    Health = 0;
    auto* man = new LightSwordManTask(143, FloorY, &Live);
    h.RunFrames(MaterialiseFrames);
    std::vector<int> turns;
    uint8_t flip = man->Flip;
    for (int n = 1; n <= 100; ++n) {
        h.RunFrames(1);
        if (man->Flip != flip) {
            turns.push_back(n);
            flip = man->Flip;
        }
    }
    // The body box (x + 17, 14 px wide) meets the left wall after 17 frames; 33 px of walk to the right wall.
    ASSERT_GE(turns.size(), 2u);
    EXPECT_EQ(turns[0], 17);
    EXPECT_EQ(turns[1], turns[0] + 40);
}

TEST_F(LightSwordManTaskTest, HitKnocksTheSwordManDownAndItBurnsOutInFlames) {
    Start({23, FlatFloor(), {}, {}});
    LightSwordManTask* man = ReadyToAttack(200, 100);
    PlayerY = 0;
    Strike(man, 10);
    h.RunFrames(1);
    EXPECT_EQ(man->State, LightSwordManTask::KnockedDown);
    EXPECT_EQ(Live, 0);
    EXPECT_EQ(Gauge, 1);
    EXPECT_EQ(man->OnSurface, 0) << "knocked upward";
    EXPECT_EQ(man->SrcX, 144);
    EXPECT_EQ(man->SrcY, 64);
    ASSERT_GT(man->BoxIndex, 0);
    int index = man->BoxIndex;

    ASSERT_GE(FramesUntil([&] { return man->State == LightSwordManTask::BurnOut; }, 60), 0);
    h.RunFrames(15);
    EXPECT_EQ(man->SrcX, 144);
    h.RunFrames(1);
    EXPECT_EQ(man->SrcX, 272);
    EXPECT_EQ(man->DrawLayer, 16);
    EXPECT_EQ(man->Alpha, 247);
    h.RunFrames(11);
    EXPECT_EQ(SolidBoxes[index].Kind, BoxFree);
    auto flames = h.Tasks<FireEffectTask>();
    ASSERT_FALSE(flames.empty());
    for (FireEffectTask* flame : flames)
        EXPECT_EQ(flame->DrawLayer, 15) << "one layer below the burning body";
    ASSERT_GE(FramesUntil([&] { return man->DeadFlag != 0; }, 40), 0);
    h.RunFrames(1);
    EXPECT_TRUE(h.Tasks<LightSwordManTask>().empty());
    EXPECT_EQ(Live, 0);
}

TEST_F(LightSwordManTaskTest, StunnedSwordManStandsAsABoxForSixtyFramesThenResumesItsPatrolReadyToAttack) {
    Start({23, FlatFloor(), {}, {}});
    LightSwordManTask* man = ReadyToAttack(200, 480);
    PlayerY = 0;
    h.RunFrames(5);
    double x = man->PosX;
    Strike(man, 20);
    h.RunFrames(1);
    EXPECT_EQ(man->State, LightSwordManTask::Stunned);
    EXPECT_EQ(man->SrcX, 144);
    EXPECT_EQ(man->SrcY, 64);
    EXPECT_EQ(man->Power, 0);
    ASSERT_GT(man->BoxIndex, 0);
    int index = man->BoxIndex;
    EXPECT_EQ(SolidBoxes[index].Left, int(x) + 8);
    EXPECT_EQ(SolidBoxes[index].Top, FloorY);
    EXPECT_EQ(SolidBoxes[index].Right, int(x) + 40);
    EXPECT_EQ(SolidBoxes[index].Bottom, FloorY + 64);
    h.RunFrames(59);
    EXPECT_EQ(man->State, LightSwordManTask::Stunned);
    EXPECT_EQ(man->PosX, x);
    PlayerX = x + 40;
    PlayerY = FloorY;
    h.RunFrames(1);
    EXPECT_EQ(man->State, LightSwordManTask::Patrol);
    EXPECT_EQ(man->Power, 2);
    EXPECT_EQ(man->SrcX, 0);
    EXPECT_EQ(SolidBoxes[index].Kind, BoxFree);
    h.RunFrames(1);
    EXPECT_EQ(man->State, LightSwordManTask::RaiseBlade) << "back on patrol at frame 120";
}

TEST_F(LightSwordManTaskTest, SwordManWhoseBoxIsTakenOverDiesAtOnceAndReleasesItsCount) {
    Start({23, FlatFloor(), {}, {}});
    LightSwordManTask* man = ReadyToAttack(200, 480);
    Strike(man, 20);
    h.RunFrames(1);
    ASSERT_GT(man->BoxIndex, 0);
    SolidBoxes[man->BoxIndex].Kind = BoxSolid;
    h.RunFrames(1);
    EXPECT_EQ(man->State, LightSwordManTask::BoxLost);
    EXPECT_EQ(man->DeadFlag, 1);
    EXPECT_EQ(Gauge, 1);
    EXPECT_EQ(Live, 1);
    h.RunFrames(1);
    EXPECT_EQ(Live, 0);
}

TEST_F(LightSwordManTaskTest, ConveyorTilesCarryTheSwordManOnlyOnStagesThirtyToThirtyNine) {
    struct Case {
        int Stage;
        char Belt;
        double StepPerFrame; // patrolling right at 1 px a frame plus the belt
    };
    const Case cases[] = {{30, 'L', 0.1}, {39, 'R', 1.9}, {29, 'R', 1.0}};
    for (const Case& c : cases) {
        Harness run;
        std::vector<std::string> belts(18, std::string(32, '.'));
        belts[16] = std::string(32, c.Belt);
        StartStageMap(run, {c.Stage, FlatFloor(), belts, {}});
        PlayerX = 480;
        PlayerY = 0;
        auto* man = new LightSwordManTask(100, FloorY, nullptr);
        run.RunFrames(MaterialiseFrames + 1);
        double x = man->PosX;
        run.RunFrames(10);
        EXPECT_NEAR(man->PosX - x, 10 * c.StepPerFrame, 1e-6) << c.Stage << " " << c.Belt;
    }
}

TEST_F(LightSwordManTaskTest, RaisedBladeAndSlashAreDrawnOnTheSideTheSwordManFaces) {
    struct Case {
        double PlayerX;
        int BladeX, SlashX; // screen offsets of the blade and the slash image from the sword man
    };
    const Case cases[] = {{260, 32, -32}, {140, 0, -80}};
    WriteCoordinateSheet(h, "enemy1");
    Start({23, FlatFloor(), {}, {"enemy1"}});
    for (const Case& c : cases) {
        LightSwordManTask* man = ReadyToAttack(200, c.PlayerX);
        bool left = man->Flip != 0;
        h.RunFrames(13);
        ASSERT_EQ(man->State, LightSwordManTask::RaiseBlade);
        ASSERT_EQ(man->Blade, 34);
        int x = int(man->PosX), y = int(man->PosY);
        // The blade (192 or 208, 98 - 34, 16 x 46) stands on the hilt, 8 px above the sprite's top.
        int bladeSrcX = man->Frame % 6 < 3 ? 192 : 208;
        EXPECT_EQ(h.Pixel(x + c.BladeX + 3, y - 8 + 2), SheetPixel(bladeSrcX + (left ? 12 : 3), 64 + 2));
        h.RunFrames(1 + 28);
        ASSERT_EQ(man->SlashFrame, 128);
        x = int(man->PosX);
        // The slash image (160, 128, 160 x 64), mirrored when facing left.
        EXPECT_EQ(h.Pixel(x + c.SlashX + 2, y + 2), SheetPixel(160 + (left ? 157 : 2), 128 + 2)) << c.PlayerX;
        h.RunFrames(9);
        ASSERT_EQ(man->SlashFrame, 320);
        // The last image is the thin (160, 352, 160 x Blade) strip half-way down.
        EXPECT_EQ(h.Pixel(x + c.SlashX + 2, y + 32 + 2), SheetPixel(160 + (left ? 157 : 2), 352 + 2)) << c.PlayerX;
        man->DeadFlag = 1;
        h.RunFrames(1);
    }
}

// Knocked straight up, nothing moves it sideways: its fall still comes from the move against the map, so it
// comes to rest on the floor rather than by its last fall speed inside it.
TEST_F(LightSwordManTaskTest, SwordManKnockedStraightUpLandsOnTheFloorInsteadOfSinkingIntoIt) {
    Start({23, FlatFloor(), {}, {}});
    LightSwordManTask* man = ReadyToAttack(200, 480);
    PlayerY = 0;
    HitRecord record;
    record.Kind = HitKindPlayerAttack;
    record.Power = 1;
    record.OtherType = 13; // knock-back velocity given by the attack: (0, -4.3)
    record.PointX = 0.0;
    record.PointY = -4.3;
    ASSERT_TRUE(Harness::FeedHit(man, record));
    h.RunFrames(1);
    ASSERT_EQ(man->State, LightSwordManTask::KnockedDown);
    EXPECT_EQ(man->OnSurface, 0);
    EXPECT_LT(man->PosY, double(FloorY));
    ASSERT_GE(FramesUntil([&] { return man->OnSurface != 0; }, 60), 0);
    EXPECT_EQ(man->PosY, double(FloorY));
    EXPECT_EQ(man->PosX, 200.0);
    h.RunFrames(5);
    EXPECT_EQ(man->PosY, double(FloorY));
}

// A black texel of either slash image lets what is behind it show: here a grey backdrop.
TEST_F(LightSwordManTaskTest, SlashImageIsSeeThroughWhereItsSheetIsBlack) {
    std::vector<uint32_t> pixels(512 * 512);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x)
            pixels[size_t(y) * 512 + x] = SheetPixel(x, y);
    pixels[size_t(130) * 512 + 162] = 0xFF000000u; // the first slash image's texel (2, 2)
    pixels[size_t(354) * 512 + 162] = 0xFF000000u; // the last, thin image's texel (2, 2)
    WritePng(h.DataPath("graphics/enemy1.png").string(), 512, 512, pixels.data());
    Start({23, FlatFloor(), {}, {"enemy1"}});
    new Backdrop(200, 200, 200);
    const uint32_t grey = 0xFFC8C8C8u;
    LightSwordManTask* man = ReadyToAttack(200, 260); // faces right: the slash stands 32 px left of it
    h.RunFrames(13 + 1 + 28);
    ASSERT_EQ(man->SlashFrame, 128);
    const int x = int(man->PosX), y = int(man->PosY);
    EXPECT_EQ(h.Pixel(x - 32 + 2, y + 2), grey);
    EXPECT_EQ(h.Pixel(x - 32 + 3, y + 2), SheetPixel(163, 130));
    h.RunFrames(9);
    ASSERT_EQ(man->SlashFrame, 320);
    ASSERT_EQ(int(man->PosX), x);
    EXPECT_EQ(h.Pixel(x - 32 + 2, y + 32 + 2), grey);
    EXPECT_EQ(h.Pixel(x - 32 + 3, y + 32 + 2), SheetPixel(163, 354));
}
