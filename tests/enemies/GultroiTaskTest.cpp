// The turret on small ground maps, driven through the real frame loop.
#include "enemies/GultroiTask.h"

#include "core/FrameState.h"
#include "core/MapObjectFactory.h"
#include "core/Progress.h"
#include "core/Scroll.h"
#include "core/SolidBox.h"
#include "effects/FireEffectTask.h"
#include "enemies/EnemyBulletTask.h"
#include "tests/enemies/GroundMap.h"
#include "tests/enemies/StageEnemyFixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace {
using namespace GroundMap;
using StageEnemyFixture::SheetPixel;
using StageEnemyFixture::Strike;

// The turret is 64 px tall, as its stun box shows, so standing on the floor top at 256 it has y
// 192.
constexpr double StandY = 256 - 64; // on the floor of FloorRows

// The factory adds the turret as the last entry of the enemy table. If that entry is no turret,
// the cast gives null and the expectation fails.
GultroiTask* Spawn(int x, int y, int p1) {
    MapObjectData record = Record(69, x, y, p1);
    SpawnMapObject(record);
    auto* turret = dynamic_cast<GultroiTask*>(TaskTables[TableEnemy][TaskCounts[TableEnemy] - 1]);
    EXPECT_NE(turret, nullptr);
    return turret;
}

// The turret's bullets alive now.
std::vector<EnemyBulletTask*> Bullets(const Harness& h) {
    // Bullets flagged dead but not yet swept are left out.
    std::vector<EnemyBulletTask*> live;
    for (auto* bullet : h.Tasks<EnemyBulletTask>())
        if (!bullet->DeadFlag)
            live.push_back(bullet);
    return live;
}
} // namespace

// Frame starts at 60 and the charge begins at 150, which is 90 updates later. The bullet spawns 40
// updates into the charge.
TEST(GultroiTask, MapPlacedTurretFallsToTheGroundAndFiresNinetyFramesAfterItAppears) {
    struct Case {
        int p1;
        uint8_t flip;
        double bulletX; // from the turret's x
        double vx;
    } cases[] = {{0, 0, 52 + 3.5, 3.5}, {1, 1, -4 - 3.5, -3.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p1);
        Harness h;
        StartGroundMap(h, FloorRows(32));
        // Placed at y 40, 152 px above where it stands.
        GultroiTask* turret = Spawn(200, 40, c.p1);
        ASSERT_NE(turret, nullptr);
        EXPECT_EQ(turret->TypeId, 69);
        EXPECT_EQ(turret->Flip, c.flip);
        EXPECT_EQ(turret->DrawLayer, 14);
        EXPECT_EQ(turret->Frame, 60);
        EXPECT_EQ(turret->Power, 2);
        EXPECT_EQ(turret->HitY, 14);
        EXPECT_EQ(turret->HurtH, 54);

        // Placed in the air, it falls under gravity and stands on the floor long before its first shot.
        h.RunFrames(40);
        EXPECT_EQ(turret->PosY, StandY);
        EXPECT_EQ(turret->OnSurface, 1);
        EXPECT_EQ(turret->PosX, 200.0);

        h.RunFrames(50);
        EXPECT_EQ(turret->State, GultroiTask::Idle) << "frame 149 of its wait";
        h.RunFrames(1);
        ASSERT_EQ(turret->State, GultroiTask::Fire);
        // The charge radius starts at 30 and shrinks by one each update: 20 after ten more.
        h.RunFrames(1);
        EXPECT_EQ(turret->ChargeRadius, 30);
        EXPECT_EQ(turret->SrcX, 0);
        h.RunFrames(10);
        EXPECT_EQ(turret->ChargeRadius, 20);
        EXPECT_EQ(turret->LampX, 250) << "the lamp stays lit while it charges";
        h.RunFrames(28);
        EXPECT_TRUE(Bullets(h).empty());
        h.RunFrames(1);
        auto bullets = Bullets(h);
        ASSERT_EQ(bullets.size(), 1u);
        EXPECT_EQ(bullets[0]->Kind, 22);
        EXPECT_NEAR(bullets[0]->VelX, c.vx, 1e-9);
        EXPECT_NEAR(bullets[0]->VelY, 0.0, 1e-9);
        EXPECT_NEAR(bullets[0]->PosX, 200 + c.bulletX, 1e-9) << "built, then moved once";
        EXPECT_NEAR(bullets[0]->PosY, StandY + 16, 1e-9);
        // After the shot the muzzle is drawn from 64 and steps back by 16 every six frames to 112.
        EXPECT_EQ(turret->MuzzleY, 64) << "the muzzle recoils";
        EXPECT_EQ(turret->ChargeRadius, 0);
        const int muzzle[][2] = {{6, 80}, {6, 96}, {6, 112}};
        for (const auto& step : muzzle) {
            h.RunFrames(step[0]);
            EXPECT_EQ(turret->MuzzleY, step[1]);
        }
        // The Fire state lasts 60 updates. It then returns to Idle for 150 frames before the next
        // charge.
        h.RunFrames(1);
        EXPECT_EQ(turret->State, GultroiTask::Fire) << "frame 59";
        h.RunFrames(1);
        EXPECT_EQ(turret->State, GultroiTask::Idle);
        // Then 150 frames to the next charge.
        h.RunFrames(149);
        EXPECT_EQ(turret->State, GultroiTask::Idle);
        h.RunFrames(1);
        EXPECT_EQ(turret->State, GultroiTask::Fire);
    }
}

TEST(GultroiTask, TurretWhoseLedgeGoesAwayWhileItChargesFallsAndShootsFromWhereItIs) {
    Harness h;
    std::vector<std::string> rows = FloorRows(32);
    // Columns 10 to 13 of row 8 cover x 160 to 223, so the turret at x 160 lands with y 128 - 64.
    rows[8].replace(10, 4, "####"); // a ledge under it: top at y 128
    StartGroundMap(h, rows);
    auto* turret = new GultroiTask(160, 20, false);
    ASSERT_TRUE(h.RunUntil([&] { return turret->State == GultroiTask::Fire; }, 100));
    EXPECT_EQ(turret->PosY, 128.0 - 64);
    // 33 updates into the charge. The ledge is then cleared tile by tile, and six more updates
    // leave it falling at frame 39.
    h.RunFrames(33);
    for (int col = 10; col < 14; ++col)
        Current().Layers[0].SetTile(col * 16, 8 * 16, 0);
    h.RunFrames(6);
    ASSERT_EQ(turret->OnSurface, 0) << "nothing under its feet any more";
    ASSERT_GT(turret->VelY, 0.0);
    ASSERT_TRUE(Bullets(h).empty());
    double y = turret->PosY;
    h.RunFrames(1);
    auto bullets = Bullets(h);
    ASSERT_EQ(bullets.size(), 1u) << "the shot comes at frame 40 of the charge all the same";
    // The bullet's y comes from the turret's y before this update, truncated, plus 16.
    EXPECT_NEAR(bullets[0]->PosY, int(y) + 16, 1e-9);
    EXPECT_GT(turret->PosY, y) << "still falling";
    ASSERT_TRUE(h.RunUntil([&] { return turret->OnSurface != 0; }, 60));
    EXPECT_EQ(turret->PosY, StandY);
    EXPECT_EQ(turret->PosX, 160.0);
}

TEST(GultroiTask, TurretOutOfViewAtItsShotWaitsForTheViewAndFiresNinetyFramesAfterComingIntoIt) {
    Harness h;
    StartGroundMap(h, FloorRows(80));
    // x 700 on a 1280-px map, facing left. At its check at frame 150 the turret lies outside the
    // view.
    auto* turret = new GultroiTask(700, int(StandY), true);
    h.RunFrames(91);
    ASSERT_EQ(turret->State, GultroiTask::WaitForView);
    h.RunFrames(100);
    EXPECT_EQ(turret->State, GultroiTask::WaitForView) << "it waits as long as it takes";
    EXPECT_TRUE(Bullets(h).empty());

    PlacePlayer(600.0, 200.0); // the camera follows toward it
    // The turret runs before the camera: it sees the view of the previous frame.
    int seen = ScrollX, seenBefore = ScrollX;
    for (int i = 0; turret->State != GultroiTask::Idle && i < 100; ++i) {
        seenBefore = seen;
        seen = ScrollX;
        h.RunFrames(1);
    }
    ASSERT_EQ(turret->State, GultroiTask::Idle);
    // The hurt box starts 8 px right of x. It was right of the view's right edge one update
    // earlier and inside it on the last.
    EXPECT_LT(700 + 8, seen + 512) << "its hurt box just came into view";
    EXPECT_GE(700 + 8, seenBefore + 512);
    // Coming into view starts a fresh 90-frame wait, which ends in a charge.
    h.RunFrames(89);
    EXPECT_EQ(turret->State, GultroiTask::Idle);
    h.RunFrames(1);
    EXPECT_EQ(turret->State, GultroiTask::Fire);
}

TEST(GultroiTask, KnockedDownTurretStaysWithin16PixelsOfTheViewWhileAHorizontalLockHolds) {
    struct Case {
        const char* name;
        int lock;
        int x;
        double playerX; // the side it is knocked away from
        double limit;   // where it ends, at most this far out
        bool clamped;
    } cases[] = {
        {"left, locked", LockLeft | LockRight, 0, 100.0, -16.0, true},
        {"right, locked", LockRight, 464, 300.0, 512 + 16 - 48, true},
        {"left, only vertical lock", LockDown | LockUp, 0, 100.0, -16.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        StartGroundMap(h, FloorRows(32), c.lock);
        auto* turret = new GultroiTask(c.x, int(StandY), false);
        // One frame after placing the player lets the view settle at ScrollX 0 before the strike.
        h.RunFrames(2);
        PlacePlayer(c.playerX, StandY);
        h.RunFrames(1);
        ASSERT_EQ(ScrollX, 0);
        Strike(turret, 10);
        h.RunFrames(1);
        ASSERT_EQ(turret->State, EnemyKnockedDown);
        double outmost = turret->PosX;
        // Tracks the turret's outermost x over up to 30 frames, or until it dies.
        for (int i = 0; i < 30 && !turret->DeadFlag; ++i) {
            h.RunFrames(1);
            outmost = c.x == 0 ? std::min(outmost, turret->PosX) : std::max(outmost, turret->PosX);
        }
        if (c.clamped)
            EXPECT_EQ(outmost, c.limit);
        else
            EXPECT_LT(outmost, c.limit);
    }
}

TEST(GultroiTask, KnockedDownTurretBlinksLandsAndBurnsOutCountingForTheGaugeOnce) {
    Harness h;
    StartGroundMap(h, FloorRows(32));
    auto* turret = new GultroiTask(200, int(StandY), false);
    h.RunFrames(5);
    // The player on its left, so the knock-down sends it right and upward.
    PlacePlayer(100.0, StandY);
    Strike(turret, 10);
    h.RunFrames(1);
    ASSERT_EQ(turret->State, EnemyKnockedDown);
    EXPECT_EQ(turret->Hp, 0);
    EXPECT_EQ(turret->HitShape, ShapeNone);
    EXPECT_EQ(turret->SrcX, 96);
    EXPECT_EQ(turret->OnSurface, 0) << "knocked upward off the floor";
    EXPECT_EQ(Gauge, 1);
    ASSERT_GT(turret->BoxIndex, 0) << "a knock-back hit turns it into a platform";
    int box = turret->BoxIndex;
    std::vector<int> layers;
    // Over four frames the draw layer goes 16, 0, 0, 16.
    for (int i = 0; i < 4; ++i) {
        h.RunFrames(1);
        layers.push_back(turret->DrawLayer);
    }
    EXPECT_EQ(layers, (std::vector<int>{16, 0, 0, 16})) << "it blinks";
    ASSERT_TRUE(h.RunUntil([&] { return turret->State == EnemyBurnOut; }, 60));
    EXPECT_EQ(turret->PosY, StandY);
    EXPECT_EQ(turret->VelX, 0.0) << "it stops where it lands";
    // It keeps the knocked-down sprite for 15 more frames. It then switches to 192, with its alpha
    // starting below 255.
    h.RunFrames(15);
    EXPECT_EQ(turret->SrcX, 96);
    h.RunFrames(1);
    EXPECT_EQ(turret->SrcX, 192);
    EXPECT_EQ(turret->DrawLayer, 16);
    EXPECT_EQ(turret->Alpha, 247);
    // Eleven frames later the platform box has been freed, and fire effects are burning.
    h.RunFrames(11);
    EXPECT_EQ(turret->BoxIndex, -1);
    EXPECT_EQ(SolidBoxes[box].Kind, BoxFree);
    EXPECT_GT(h.Tasks<FireEffectTask>().size(), 0u);
    ASSERT_TRUE(h.RunUntil([&] { return turret->DeadFlag != 0; }, 40));
    // Its death adds nothing more to the gauge beyond the knock-down's one.
    EXPECT_EQ(Gauge, 1);
}

TEST(GultroiTask, StunnedTurretHangsStillInMidFallAndFallsOnWithItsOldSpeedAfterwards) {
    Harness h;
    StartGroundMap(h, FloorRows(32));
    // Starting at y 0, eight frames of falling give it a downward speed above 2.
    auto* turret = new GultroiTask(200, 0, false);
    h.RunFrames(8);
    ASSERT_EQ(turret->OnSurface, 0);
    double vy = turret->VelY;
    ASSERT_GT(vy, 2.0);
    Strike(turret, 20);
    h.RunFrames(1);
    ASSERT_EQ(turret->State, EnemyStunned);
    double x = turret->PosX, y = turret->PosY;
    ASSERT_GT(turret->BoxIndex, 0);
    const SolidBox& box = SolidBoxes[turret->BoxIndex];
    EXPECT_EQ(box.Kind, BoxSetAside);
    // The stun box is 32 px wide and 64 tall, from x + 8 to x + 40, matching the hurt box the view
    // test brackets.
    EXPECT_EQ(box.Left, int(x) + 8);
    EXPECT_EQ(box.Top, int(y));
    EXPECT_EQ(box.Right, int(x) + 40);
    EXPECT_EQ(box.Bottom, int(y) + 64);
    EXPECT_EQ(turret->SrcX, 96);
    // A stunned turret has Power 0, so it does not hurt while it hangs.
    EXPECT_EQ(turret->Power, 0);
    EXPECT_EQ(turret->VelY, vy) << "its velocity is kept for after the stun";
    int boxIndex = turret->BoxIndex;
    ASSERT_TRUE(h.RunUntil([&] { return turret->State != EnemyStunned; }, 200));
    EXPECT_EQ(turret->State, GultroiTask::Idle);
    EXPECT_EQ(turret->SrcX, 0);
    EXPECT_EQ(turret->Power, 2);
    EXPECT_EQ(turret->HitShape, ShapeBox);
    EXPECT_EQ(SolidBoxes[boxIndex].Kind, BoxFree);
    EXPECT_EQ(turret->PosX, x);
    // Its first update after the stun moves it by the stored speed.
    EXPECT_DOUBLE_EQ(turret->PosY, y + vy) << "it moves on at the speed it had";
    ASSERT_TRUE(h.RunUntil([&] { return turret->OnSurface != 0; }, 60));
    EXPECT_EQ(turret->PosY, StandY);
}

TEST(GultroiTask, TurretDrawsItsMuzzleLampAndChargeFlashOnTheSideItFaces) {
    struct Case {
        bool left;
        int muzzleX, lampX, flashX; // from its screen x
    } cases[] = {{false, 40, 13, 52}, {true, -8, 30, -4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        Harness h;
        StageEnemyFixture::WriteCoordinateSheet(h, "enemy7");
        StartGroundMap(h, FloorRows(32), 0, {"enemy7"});
        const int x = 200, y = int(StandY);
        auto* turret = new GultroiTask(x, y, c.left);
        h.RunFrames(1);
        // Muzzle (240, 112) 16x16 at (x + muzzleX, y + 8), mirrored when facing left.
        int mx = c.left ? 15 - 3 : 3;
        EXPECT_EQ(h.Pixel(x + c.muzzleX + 3, y + 8 + 5), SheetPixel(240 + mx, 112 + 5));
        // Lamp (LampX, 128) 5x4 at (x + lampX, y + 11).
        int lx = c.left ? 4 - 1 : 1;
        EXPECT_EQ(h.Pixel(x + c.lampX + 1, y + 11 + 2), SheetPixel(turret->LampX + lx, 128 + 2));
        ASSERT_TRUE(h.RunUntil([&] { return turret->ChargeRadius == 30; }, 200));
        // The white flash: additive at 255 - 9 x 30 < 0 -> 0 at radius 30: nothing yet; at radius 20, alpha 75.
        h.RunFrames(10);
        ASSERT_EQ(turret->ChargeRadius, 20);
        uint32_t lit = h.Pixel(x + c.flashX, y + 16);
        // A point 25 px further out and 25 px higher is about 35 px from the flash centre, outside
        // radius 20.
        uint32_t outside = h.Pixel(x + c.flashX + (c.left ? -25 : 25), y + 16 - 25);
        EXPECT_NE(lit, 0xFF000000u) << "the flash lights the background";
        EXPECT_EQ(outside, 0xFF000000u);
    }
}

TEST(GultroiTask, TurretFiresOnlyWhenItsHurtBoxOverlapsTheViewAtItsCheck) {
    struct Case {
        int Dx, Dy; // the turret's position less the view's at the frame it looks
        bool Fires;
    } cases[] = {
        {503, 100, true}, {504, 100, false}, {-39, 100, true}, {-40, 100, false},
        {100, 279, true}, {100, 280, false}, {100, -61, true}, {100, -62, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Dx << "," << c.Dy);
        Harness h;
        StartGroundMap(h, FloorRows(32));
        auto* turret = new GultroiTask(200, int(StandY), false);
        // After 90 frames Frame is 150, so the next update is the view check.
        h.RunFrames(90);
        ASSERT_EQ(turret->Frame, 150);
        // The camera runs after the enemies: the turret sees this view on its next update.
        ScrollX = 200 - c.Dx;
        ScrollY = int(StandY) - c.Dy;
        h.RunFrames(1);
        // With the 32-px hurt box from x + 8 to x + 40 and a 512-px view, Dx 503 puts the box's
        // left edge at view x + 511, inside the view, and 504 puts it at 512, just out. Dx -39
        // leaves its right edge one pixel inside the view's left edge, and -40 leaves it exactly
        // on it.
        EXPECT_EQ(turret->State, c.Fires ? GultroiTask::Fire : GultroiTask::WaitForView);
    }
}

TEST(GultroiTask, TurretStandsWhileEitherFootIsOverTheGround) {
    // A gap in the floor from x 224 to 255; the feet are 16 and 32 px right of x, 3 px below the sprite.
    struct Case {
        const char* Name;
        int X;
        bool Stands;
    } cases[] = {
        {"left foot on the ledge's last pixel", 207, true},
        {"left foot past it", 208, false},
        {"right foot on the far ledge's first pixel", 224, true},
        {"right foot short of it", 223, false},
    };
    // The feet sit at x + 16 and x + 32. At X 207 they fall on 223 (the ledge's last pixel) and
    // 239. At 208 they fall on 224 and 240, both in the gap. At 224 the right foot reaches 256 on
    // the far ledge. At 223 the feet fall on 239 and 255, both in the gap.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Harness h;
        std::vector<std::string> rows = FloorRows(32);
        // Both floor rows lose columns 14 and 15, so the gap goes all the way down.
        rows[16].replace(14, 2, "..");
        rows[17].replace(14, 2, "..");
        StartGroundMap(h, rows);
        auto* turret = new GultroiTask(c.X, int(StandY), false);
        h.RunFrames(10);
        EXPECT_EQ(turret->PosY == StandY, c.Stands) << turret->PosY;
        EXPECT_EQ(turret->OnSurface != 0, c.Stands);
    }
}

TEST(GultroiTask, KnockedDownTurretNoLongerShowsItsLamp) {
    Harness h;
    StageEnemyFixture::WriteCoordinateSheet(h, "enemy7");
    StartGroundMap(h, FloorRows(32), 0, {"enemy7"});
    auto* turret = new GultroiTask(200, int(StandY), false);
    h.RunFrames(5);
    PlacePlayer(100.0, StandY);
    Strike(turret, 10);
    h.RunFrames(1);
    ASSERT_EQ(turret->State, EnemyKnockedDown);
    // A frame on which it is shown without its hit flash: the knocked-down body (96, 96) where the lamp was.
    ASSERT_TRUE(h.RunUntil([&] { return turret->FlashTimer == 0 && turret->DrawLayer == 16; }, 20));
    const int x = int(turret->PosX), y = int(turret->PosY);
    // These pixels sit inside the lamp's place for a right-facing turret, at x + 13 and y + 11.
    // They now show the body sprite at (96, 96).
    EXPECT_EQ(h.Pixel(x + 14, y + 12), SheetPixel(96 + 14, 96 + 12));
    EXPECT_EQ(h.Pixel(x + 16, y + 13), SheetPixel(96 + 16, 96 + 13));
}
