// The guard flower and its emitter on a small stage map, driven through the real frame loop: the emitter's
// charge, the growth out of the bud toward the player's side, the bob and the side change, the aimed shot, and
// the cut stem.
#include "enemies/GuardFlowerTask.h"
#include "enemies/GuardFlowerGeneratorTask.h"

#include "core/CameraTask.h"
#include "core/MapObjectFactory.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/SolidBox.h"
#include "core/Sound.h"
#include "effects/FireEffectTask.h"
#include "enemies/EnemyBulletTask.h"
#include "platform/Headless.h"
#include "tests/core/FixtureFiles.h"
#include "tests/core/TestTasks.h"
#include "tests/enemies/StageEnemyFixture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {
using namespace StageEnemyFixture;

// The bud's top-left corner on the map. The emitter is built at this point, and its 16-px-square
// bud is drawn from here.
constexpr int BudX = 240, BudY = 100; // the flower's anchor is the bud's centre, (248, 108)
// Doubles, so the flower's PosX, PosY and AnchorY can be compared with EXPECT_EQ.
constexpr double AnchorX = BudX + 8, AnchorY = BudY + 8;

class GuardFlowerTest : public ::testing::Test {
protected:
    // Writes a ten-second charge sound before the map loads, so the SeCharge handle has something
    // to play. It then removes every camera task, so that only HoldView moves the view. The player
    // starts below the bud, so a new flower grows downward.
    void Start(const StageMapLayout& layout = {23, FlatFloor(), {}, {}}) {
        WriteOggVorbis(h.DataPath("se/charge.ogg").string(), 44100, 10 * 44100);
        StartStageMap(h, layout);
        // One frame runs after the cameras are flagged, so they are swept away before HoldView
        // sets the view they would otherwise overwrite.
        for (CameraTask* camera : h.Tasks<CameraTask>())
            camera->DeadFlag = 1;
        h.RunFrames(1);
        HoldView(0, 0);
        PlacePlayerCentre(AnchorX + 100, AnchorY + 120); // below the bud
    }

    // Sets both the scroll globals and the scene's camera fields, so every reader of the view sees
    // the same point.
    static void HoldView(int x, int y) {
        ScrollX = x;
        ScrollY = y;
        Current().CameraX = x;
        Current().CameraY = y;
    }

    // The tests place the player by its centre. A 16x32 body centred at (348, 228) has its
    // top-left at (340, 212).
    static void PlacePlayerCentre(double x, double y) {
        PlayerWidth = 16;
        PlayerHeight = 32;
        PlayerX = x - 8;
        PlayerY = y - 16;
    }

    // An emitter and the flower it grows after its 41 updates.
    GuardFlowerTask* GrownFlower() {
        // Kept in the fixture so that tests can read the emitter's LiveCount and flag it dead
        // between cases.
        Emitter = new GuardFlowerGeneratorTask(BudX, BudY);
        // A new emitter builds its flower on its 41st update, as the first test traces counter
        // step by counter step.
        h.RunFrames(41);
        GuardFlowerTask* flower = h.FindTask<GuardFlowerTask>();
        EXPECT_NE(flower, nullptr);
        return flower;
    }

    // A flower bobbing below the bud, at frame 1 of its bob.
    GuardFlowerTask* BobbingFlower() {
        GuardFlowerTask* flower = GrownFlower();
        // RunUntil gives up after 100 frames and reports whether the head reached its bob.
        EXPECT_TRUE(h.RunUntil([&] { return flower->State == GuardFlowerTask::Bob; }, 100));
        return flower;
    }

    Harness h;
    GuardFlowerGeneratorTask* Emitter = nullptr;
};

// A player attack of power 1. The tests pass 10 where they expect a knock-down and 20 where they
// expect a stun.
HitRecord Attack(int32_t id) {
    HitRecord record;
    record.Kind = HitKindPlayerAttack;
    record.Power = 1;
    record.OtherType = id;
    return record;
}
} // namespace

TEST_F(GuardFlowerTest, TheEmitterChargesThenGrowsAFlowerAtItsBudAbout40FramesAfterItIsNearTheView) {
    Start();
    // Built directly rather than by the factory. It still starts with Counter 140, so its first
    // update gives 141.
    auto* emitter = new GuardFlowerGeneratorTask(BudX, BudY);
    EXPECT_EQ(emitter->TypeId, 53);
    EXPECT_EQ(emitter->TaskTable, TableGeneral);
    h.RunFrames(1);
    // 141 is not above 140, so it is not charging yet. The glow has started at a twentieth of its
    // size.
    EXPECT_EQ(emitter->Counter, 141);
    EXPECT_EQ(emitter->Charging, 0);
    EXPECT_DOUBLE_EQ(emitter->GlowScale, 0.05);
    h.RunFrames(1);
    // The second update brings Counter to 142, and charging begins.
    EXPECT_EQ(emitter->Charging, 1) << "above 140";
    // Frames 3 to 40: the glow has reached full size, but no flower exists yet.
    h.RunFrames(38);
    EXPECT_TRUE(h.Tasks<GuardFlowerTask>().empty());
    EXPECT_DOUBLE_EQ(emitter->GlowScale, 1.0);
    h.RunFrames(1);
    auto* flower = h.FindTask<GuardFlowerTask>();
    ASSERT_NE(flower, nullptr) << "built in the emitter's 41st update, at Counter 180";
    // Growing the flower resets the emitter: the counter returns to 0, the glow is hidden and at
    // zero scale, and the live count is 1.
    EXPECT_EQ(emitter->LiveCount, 1);
    EXPECT_EQ(emitter->Charging, 0);
    EXPECT_EQ(emitter->Counter, 0);
    EXPECT_EQ(emitter->GlowShown, 0);
    EXPECT_EQ(emitter->GlowScale, 0.0);
    EXPECT_EQ(flower->TypeId, 52);
    EXPECT_EQ(flower->TaskTable, TableEnemy);
    // The flower holds the emitter's live count. The cut-flower test shows it dropping to 0 at the
    // knock-down.
    EXPECT_EQ(flower->LiveCounter, &emitter->LiveCount);
    EXPECT_EQ(flower->PosX, AnchorX);
    EXPECT_EQ(flower->PosY, AnchorY);
    EXPECT_EQ(flower->AnchorY, AnchorY);
    // The head is still inside the bud, so it has no hit shape. Its hook box is parked off the
    // map.
    EXPECT_EQ(flower->HitShape, ShapeNone);
    EXPECT_EQ(flower->HookX, -100);
    // While LiveCount stays at 1, 100 more frames build no second flower.
    h.RunFrames(100);
    EXPECT_EQ(h.Tasks<GuardFlowerTask>().size(), 1u) << "one flower at a time";
}

TEST_F(GuardFlowerTest, AnEmitterThatLeavesTheViewBeforeItChargesStartsAgainButOnceChargingItSpawnsAnyway) {
    Start();
    struct Case {
        int LeaveAfter; // updates run near the view
        bool Spawns;    // by its 41st update
    };
    // Its first update sees Counter 140, not above 140: a bud out of view then starts again. From its second
    // update on it is charging.
    const Case cases[] = {{0, false}, {1, true}};
    // Each case uses a fresh emitter under the view at (0, 0). It leaves the view after LeaveAfter
    // updates and then runs up to 41 updates in all.
    for (const Case& c : cases) {
        HoldView(0, 0);
        auto* emitter = new GuardFlowerGeneratorTask(BudX, BudY);
        h.RunFrames(c.LeaveAfter);
        HoldView(2000, 0); // the bud is 1760 px left of the view
        h.RunFrames(41 - c.LeaveAfter);
        EXPECT_EQ(emitter->LiveCount, c.Spawns ? 1 : 0) << c.LeaveAfter;
        // An emitter that was never charging falls back to Counter 0 when it is out of view.
        if (!c.Spawns) {
            EXPECT_EQ(emitter->Counter, 0) << c.LeaveAfter;
        }
        // Flags this case's flower and emitter, then runs one frame so that they are swept before
        // the next case.
        for (Character* task : h.Tasks<Character>())
            if (task->TaskTable == TableEnemy || task == emitter)
                task->DeadFlag = 1;
        h.RunFrames(1);
    }
}

// The pairs bracket each edge by one pixel: the last offset that still counts, then the first that
// does not. At Dx -111 the bud's right edge (x + 16) is 95 px left of the view, within 96 px,
// while -112 puts it 96 px away. Likewise Dy -79 leaves its bottom 63 px above the view.
TEST_F(GuardFlowerTest, AnEmitterCountsOnlyWithin96PxOfTheViewSidesAnd64PxOfItsTopAndBottom) {
    Start();
    struct Case {
        int Dx, Dy; // the bud's position less the view's, held for its first 41 updates
        bool Spawns;
    } cases[] = {
        {607, 100, true}, {608, 100, false}, {-111, 100, true}, {-112, 100, false},
        {100, 351, true}, {100, 352, false}, {100, -79, true},  {100, -80, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Dx << "," << c.Dy);
        // The view is moved rather than the bud, so the bud always lies at (240, 100).
        HoldView(BudX - c.Dx, BudY - c.Dy);
        auto* emitter = new GuardFlowerGeneratorTask(BudX, BudY);
        h.RunFrames(41);
        EXPECT_EQ(emitter->LiveCount, c.Spawns ? 1 : 0);
        for (Character* task : h.Tasks<Character>())
            if (task->TaskTable == TableEnemy || task == emitter)
                task->DeadFlag = 1;
        h.RunFrames(1);
    }
}

TEST_F(GuardFlowerTest, TheEmitterDrawsItsBudItsGrowingGlowAndWhileChargingABlinkOverIt) {
    // Stage 23 with a flat floor and enemy7 as its only graphic. The coordinate sheet lets any
    // screen pixel be matched to the sheet texel it came from.
    StageMapLayout layout{23, FlatFloor(), {}, {"enemy7"}};
    WriteCoordinateSheet(h, "enemy7");
    Start(layout);
    auto* emitter = new GuardFlowerGeneratorTask(BudX, BudY);
    h.RunFrames(1);
    // The bud (240, 48); the glow at scale 0.05 covers no more than its centre.
    EXPECT_EQ(h.Pixel(BudX + 1, BudY + 2), SheetPixel(241, 50));
    EXPECT_EQ(h.Pixel(BudX + 14, BudY + 13), SheetPixel(254, 61));
    // Past the bud's 16 px only the black background shows.
    EXPECT_EQ(h.Pixel(BudX + 16, BudY + 2), 0xFF000000u) << "16 px wide";
    // By its 20th update the glow is at full size and the emitter is charging.
    h.RunFrames(19);
    ASSERT_DOUBLE_EQ(emitter->GlowScale, 1.0);
    ASSERT_EQ(emitter->Charging, 1);
    // The glow (240, 32) at full size over the bud; on two frames of four the same glow is added over it.
    auto doubled = [](uint32_t c) {
        uint32_t out = 0xFF000000u;
        for (int shift : {0, 8, 16})
            out |= std::min<uint32_t>(2 * ((c >> shift) & 255), 255) << shift;
        return out;
    };
    for (int i = 0; i < 4; ++i) {
        h.RunFrames(1);
        // The blink is drawn when Frame % 4 is 0 or 1, which is two frames in every four.
        bool blink = emitter->Frame % 4 <= 1;
        for (auto [dx, dy] : {std::pair{1, 2}, std::pair{14, 13}, std::pair{8, 8}}) {
            uint32_t glow = SheetPixel(240 + dx, 32 + dy);
            EXPECT_EQ(h.Pixel(BudX + dx, BudY + dy), blink ? doubled(glow) : glow) << emitter->Frame << " " << dx;
        }
    }
}

TEST_F(GuardFlowerTest, TheHeadGrowsOutOfTheBudTowardThePlayersSideAndCanTouchOnlyHalfWayOut) {
    struct Case {
        const char* Side;
        double PlayerCentreY;
        int TouchableAt; // the flower's update (counted from 0) that lowers its hit box into reach
        int BobAt;       // the update that starts the bob
        double BobY;     // where that update leaves it
    };
    // The head's path depends on the side. Grown upward it becomes touchable five updates sooner
    // and starts its bob 11 updates sooner, at 55 px above the anchor. Grown downward it bobs 88
    // px below the anchor.
    const Case cases[] = {
        {"below", AnchorY + 120, 26, 41, AnchorY + 88},
        {"above", AnchorY - 120, 21, 30, AnchorY - 55},
    };
    Start();
    for (const Case& c : cases) {
        PlacePlayerCentre(AnchorX + 100, c.PlayerCentreY);
        // A body over the whole column the head grows along.
        auto* body = new BodyProbe(int(AnchorX) - 4, int(AnchorY) - 120, 8, 240);
        GuardFlowerTask* flower = GrownFlower();
        ASSERT_NE(flower, nullptr);
        std::vector<int> srcX;
        int touchedAt = -1;
        // Updates are counted from the flower's first update after GrownFlower returns, up to and
        // including the one that starts the bob.
        for (int update = 0; update <= c.BobAt; ++update) {
            h.RunFrames(1);
            srcX.push_back(flower->SrcX);
            // At update 12 the flower has a box hit shape, but its HitY sits far off the map, so
            // nothing can touch it yet. It also sets a 48-px hook box and chooses its side from
            // the player's centre.
            if (update == 12) {
                EXPECT_EQ(flower->HitShape, ShapeBox) << c.Side;
                EXPECT_EQ(flower->HitY, -1000000) << c.Side;
                EXPECT_EQ(flower->HookSize, 48) << c.Side;
                EXPECT_EQ(flower->Below, c.PlayerCentreY > AnchorY) << c.Side;
            }
            if (update < 12) {
                EXPECT_EQ(flower->PosY, AnchorY) << c.Side << " " << update;
            }
            // HitY stays parked until update TouchableAt and is -14 from then on.
            if (update == c.TouchableAt - 1) {
                EXPECT_EQ(flower->HitY, -1000000) << c.Side;
            }
            if (update == c.TouchableAt) {
                EXPECT_EQ(flower->HitY, -14) << c.Side;
            }
            if (body->TouchedEnemy && touchedAt < 0)
                touchedAt = update;
        }
        EXPECT_EQ(touchedAt, c.TouchableAt + 1) << c.Side << ": seen by the next frame's collision pass";
        // The growth sprite moves 48 px along the sheet every four updates: 0 at update 3, then
        // 48, 96, 144 and 192 at update 16.
        EXPECT_EQ(srcX[3], 0);
        EXPECT_EQ(srcX[4], 48);
        EXPECT_EQ(srcX[8], 96);
        EXPECT_EQ(srcX[12], 144);
        EXPECT_EQ(srcX[16], 192);
        EXPECT_EQ(flower->State, GuardFlowerTask::Bob) << c.Side;
        EXPECT_DOUBLE_EQ(flower->PosY, c.BobY) << c.Side;
        // The 48-px hook box is centred on the head, so its top is 24 px above the head's y.
        EXPECT_EQ(flower->HookY, int(c.BobY) - 24) << c.Side;
        // Each case grows its own flower from a new emitter, so all three tasks go before the next
        // case.
        flower->DeadFlag = Emitter->DeadFlag = body->DeadFlag = 1;
        h.RunFrames(1);
    }
}

TEST_F(GuardFlowerTest, TheHeadBobsAboutItsLevelAndCrossesFastToThePlayersNewSide) {
    Start();
    GuardFlowerTask* flower = BobbingFlower();
    ASSERT_NE(flower, nullptr);
    double low = 1e9, high = -1e9;
    // For 300 frames the head swings above and below its level, never faster than the bob's 0.5 px
    // per frame.
    for (int n = 0; n < 300; ++n) {
        h.RunFrames(1);
        low = std::min(low, flower->PosY);
        high = std::max(high, flower->PosY);
        EXPECT_LE(std::fabs(flower->VelY), 0.5 + 1e-9);
    }
    EXPECT_LT(low, AnchorY + 88);
    EXPECT_GT(high, AnchorY + 88);
    EXPECT_EQ(flower->Below, 1);

    // The player goes above the bud: at the next frame that is a multiple of 20 the head turns and crosses.
    PlacePlayerCentre(AnchorX + 100, AnchorY - 120);
    // Side checks fall 20 frames apart, so the change must come within 21 frames.
    ASSERT_TRUE(h.RunUntil([&] { return flower->Below == 0; }, 21));
    // Frame has already moved past the frame of the check, so the check fell one frame earlier.
    EXPECT_EQ((flower->Frame - 1) % 20, 0);
    // The speed limit is raised to 2.5 for the crossing.
    EXPECT_EQ(flower->SpeedLimit, 2.5);
    double fastest = 0.0;
    // Records the fastest upward speed until the limit falls back to 0.5. That happens once the
    // head has gone more than a pixel past the upper level of AnchorY - 55 seen in the growth
    // test.
    ASSERT_TRUE(h.RunUntil(
        [&] {
            fastest = std::max(fastest, -flower->VelY);
            return flower->SpeedLimit == 0.5;
        },
        200));
    EXPECT_DOUBLE_EQ(fastest, 2.5);
    EXPECT_LT(flower->PosY, AnchorY - 56);
    EXPECT_DOUBLE_EQ(flower->VelY, -0.45) << "slowed to 0.5 toward its level, then turning";
    EXPECT_EQ(flower->Stem, 1);
}

TEST_F(GuardFlowerTest, ItChargesAtFrame50OfEach160AndFiresOneAimedBulletAtFrame90OnlyWhenOnScreen) {
    Start();
    struct Case {
        int ViewX;
        bool Fires;
    };
    // It must lie within (view x - 32, view x + 544) at frame 50: its x is 248.
    const Case cases[] = {{0, true}, {-400, false}, {-295, true}, {-296, false}, {279, true}, {280, false}};
    for (const Case& c : cases) {
        // The flower grows and reaches its bob under the view at (0, 0). Only then is the view
        // moved to the case's x.
        HoldView(0, 0);
        GuardFlowerTask* flower = BobbingFlower();
        ASSERT_NE(flower, nullptr);
        HoldView(c.ViewX, 0);
        h.RunFrames(49); // from frame 1 of its bob
        ASSERT_EQ(flower->Frame, 50);
        // The sound is stopped right before frame 50, so its position only advances if this update
        // starts it. The earlier position is kept only for the failure message.
        int64_t before = HeadlessSoundPosition(SeHandles[SeCharge]);
        StopSoundPlayback(SeHandles[SeCharge]);
        h.RunFrames(1); // the update at frame 50
        // A fired charge sets the timer to 60, and the timer counts down to 0 by frame 80. When
        // nothing fires it stays at -1.
        EXPECT_EQ(flower->ChargeTimer, c.Fires ? 60 : -1) << c.ViewX;
        EXPECT_EQ(HeadlessSoundPosition(SeHandles[SeCharge]) == 735, c.Fires) << c.ViewX << " " << before;
        h.RunFrames(30); // frames 51 to 80
        EXPECT_EQ(flower->ChargeTimer, c.Fires ? 0 : -1) << c.ViewX;
        h.RunFrames(9);
        EXPECT_TRUE(h.Tasks<EnemyBulletTask>().empty()) << c.ViewX;
        h.RunFrames(1); // frame 90
        std::vector<EnemyBulletTask*> bullets = h.Tasks<EnemyBulletTask>();
        ASSERT_EQ(bullets.size(), c.Fires ? 1u : 0u) << c.ViewX;
        if (c.Fires) {
            EXPECT_EQ(flower->ChargeTimer, -1);
            // Toward the player's centre x and a third of its height: (348, 108 + 120 - 16 + 10).
            double dx = 348 - int(flower->PosX), dy = 222 - int(flower->PosY);
            double len = std::hypot(dx, dy);
            // The bullet moves at speed 3 along the unit vector toward that point.
            EXPECT_NEAR(bullets[0]->VelX, 3.0 * dx / len, 1e-9);
            EXPECT_NEAR(bullets[0]->VelY, 3.0 * dy / len, 1e-9);
            EXPECT_EQ(bullets[0]->Flip, 0) << "the flower is left of the player";
        }
        h.RunFrames(70);
        // 70 more frames add no second bullet in the same 160-frame cycle.
        EXPECT_LE(h.Tasks<EnemyBulletTask>().size(), 1u) << "one shot a cycle";
        // Also flags the shots, so that no bullet from this case is counted in the next.
        for (Character* task : h.Tasks<Character>())
            if (task->TaskTable == TableEnemy || task->TaskTable == TableEnemyShot || task == Emitter)
                task->DeadFlag = 1;
        h.RunFrames(1);
    }
}

TEST_F(GuardFlowerTest, ACutFlowerFreesItsEmitterAtOnceBurstsItsStemFallsAndBurnsOut) {
    Start();
    GuardFlowerTask* flower = BobbingFlower();
    ASSERT_NE(flower, nullptr);
    // Ten frames into the bob, the head's hurt box is in reach.
    h.RunFrames(10);
    // FeedHit only queues the hit. The flower acts on it in the next frame's update.
    Harness::FeedHit(flower, Attack(10));
    h.RunFrames(1);
    // The frame of the knock-down, used to time the emitter's next flower.
    const int64_t knockedDownAt = h.Frame();
    EXPECT_EQ(flower->State, EnemyKnockedDown);
    EXPECT_EQ(flower->Hp, 0);
    EXPECT_EQ(flower->HitShape, ShapeNone);
    EXPECT_EQ(Emitter->LiveCount, 0) << "the emitter counts from the knock-down";
    EXPECT_EQ(flower->LiveCounter, nullptr);
    // The knocked-down sprite is at (96, 48) on the sheet.
    EXPECT_EQ(flower->SrcX, 96);
    EXPECT_EQ(flower->SrcY, 48);
    EXPECT_GT(flower->BoxIndex, 0) << "a knock-back hit makes it a block";
    EXPECT_EQ(flower->Stem, 1);
    // The stem holds for the first nine frames of the knock-down. On the tenth it bursts into six
    // fire effects.
    h.RunFrames(8); // frame 9 of the knock-down
    EXPECT_EQ(flower->Stem, 1);
    EXPECT_TRUE(h.Tasks<FireEffectTask>().empty());
    h.RunFrames(1);
    EXPECT_EQ(flower->Stem, 0);
    EXPECT_EQ(h.Tasks<FireEffectTask>().size(), 6u);
    EXPECT_EQ(flower->ClearOfWalls, 1);
    ASSERT_TRUE(h.RunUntil([&] { return flower->State == EnemyBurnOut; }, 200));
    EXPECT_EQ(flower->Landed, 1);
    EXPECT_DOUBLE_EQ(flower->PosY, 256 - 24) << "its 44-px fall box rests on the floor at 256";
    ASSERT_TRUE(h.RunUntil([&] { return h.Tasks<GuardFlowerTask>().empty(); }, 200));
    // The emitter counted again from the knock-down, from 0 up to 180.
    ASSERT_TRUE(h.RunUntil([&] { return Emitter->LiveCount == 1; }, 200));
    // 180 frames is the emitter's SpawnTime, counted from Counter 0 at the knock-down.
    EXPECT_EQ(h.Frame() - knockedDownAt, 180);
}

TEST_F(GuardFlowerTest, AFlowerCutWhileItGrowsGoesOnThroughItsGrowthFramesAsItFalls) {
    Start();
    GuardFlowerTask* flower = GrownFlower();
    ASSERT_NE(flower, nullptr);
    // Fourteen updates after it is built the flower is on the 144 growth frame, and its hurt box
    // is in reach.
    h.RunFrames(14); // the hurt box is in reach from its 13th update
    ASSERT_EQ(flower->SrcX, 144);
    Harness::FeedHit(flower, Attack(10));
    h.RunFrames(1);
    ASSERT_EQ(flower->State, EnemyKnockedDown);
    // The growth frames go on after the cut: 192 four frames later, then the same fallen sprite a
    // cut bobbing flower shows.
    EXPECT_EQ(flower->SrcX, 144);
    EXPECT_EQ(flower->SrcY, 0);
    h.RunFrames(4);
    EXPECT_EQ(flower->SrcX, 192) << "at frame 4 of its knock-down";
    EXPECT_EQ(flower->SrcY, 0);
    h.RunFrames(1);
    EXPECT_EQ(flower->SrcX, 96);
    EXPECT_EQ(flower->SrcY, 48);
}

TEST_F(GuardFlowerTest, AStunnedFlowerHangsAsABlockKeepsItsStemAndBobsAgainOnTheSideOfThePlayer) {
    Start();
    GuardFlowerTask* flower = BobbingFlower();
    ASSERT_NE(flower, nullptr);
    // Frame 60 lies inside the charge that begins at frame 50, so the timer is running when the
    // stun lands.
    ASSERT_TRUE(h.RunUntil([&] { return flower->Frame == 60; }, 100));
    ASSERT_GT(flower->ChargeTimer, 0);
    Harness::FeedHit(flower, Attack(20));
    h.RunFrames(1);
    ASSERT_EQ(flower->State, EnemyStunned);
    // The stun cancels the charge, so no shot comes from this cycle.
    EXPECT_EQ(flower->ChargeTimer, -1);
    ASSERT_GT(flower->BoxIndex, 0);
    const SolidBox& box = SolidBoxes[flower->BoxIndex];
    EXPECT_EQ(box.Kind, BoxSetAside);
    // The stun box is 48 px square, centred on the head, and kept aside while the flower hangs.
    EXPECT_EQ(box.Left, int(flower->PosX) - 24);
    EXPECT_EQ(box.Top, int(flower->PosY) - 24);
    EXPECT_EQ(box.Right, int(flower->PosX) + 24);
    EXPECT_EQ(box.Bottom, int(flower->PosY) + 24);
    EXPECT_EQ(Emitter->LiveCount, 1) << "a stun is no knock-down";
    double y = flower->PosY;
    // The player moves above the bud during the stun. The flower only acts on this once the stun
    // ends.
    PlacePlayerCentre(AnchorX + 100, AnchorY - 120);
    ASSERT_TRUE(h.RunUntil([&] { return flower->State != EnemyStunned; }, 100));
    EXPECT_EQ(flower->PosY, y) << "it hung still";
    EXPECT_EQ(flower->State, GuardFlowerTask::Bob);
    EXPECT_EQ(flower->Below, 0) << "the player is above the bud now";
    EXPECT_EQ(flower->Stem, 1);
    // After the stun the flower is dangerous again with Power 2, and it has given back its solid
    // box.
    EXPECT_EQ(flower->Power, 2);
    EXPECT_EQ(flower->BoxIndex, -1);
}

TEST_F(GuardFlowerTest, TheFactoryPlacesTheEmitterAndAMapSwitchDeletesItWithItsFlower) {
    // Both values of StartMapScene's keep argument must clear the emitter and its flower.
    for (bool keep : {false, true}) {
        Harness scene;
        StartStageMap(scene, {});
        scene.WriteDataFile("map/next.txt", SimpleMapText(23, 32, 18, {"next,0,0,0,0"}));
        MapObjectData record;
        record.Kind = 53;
        record.X = 200;
        record.Y = 96;
        // Kind 53 makes the factory build an emitter at the record's point.
        SpawnMapObject(record);
        auto* emitter = scene.FindTask<GuardFlowerGeneratorTask>();
        ASSERT_NE(emitter, nullptr);
        EXPECT_EQ(emitter->PosX, 200.0);
        EXPECT_EQ(emitter->DrawLayer, 19);
        // These are the 96 and 64 px margins tested above. With Counter starting at 140 and
        // SpawnTime 180, a placed emitter grows its first flower 40 frames after its first update.
        EXPECT_EQ(emitter->MarginX, 96);
        EXPECT_EQ(emitter->MarginY, 64);
        EXPECT_EQ(emitter->SpawnTime, 180);
        EXPECT_EQ(emitter->Counter, 140);
        // 42 frames gives one more than the 41 updates needed, so the flower exists before the
        // switch.
        scene.RunFrames(42);
        ASSERT_EQ(emitter->LiveCount, 1);
        scene.StartMapScene("./map/next.txt", keep);
        EXPECT_TRUE(scene.Tasks<GuardFlowerTask>().empty()) << keep;
        EXPECT_TRUE(scene.Tasks<GuardFlowerGeneratorTask>().empty()) << keep;
        // The new map keeps running with the emitter and flower gone.
        scene.RunFrames(2);
    }
}

TEST_F(GuardFlowerTest, TheStemIsDrawnInSevenPiecesFromTheBudToTheHead) {
    StageMapLayout layout{23, FlatFloor(), {}, {"enemy7"}};
    WriteCoordinateSheet(h, "enemy7");
    Start(layout);
    GuardFlowerTask* flower = BobbingFlower();
    ASSERT_NE(flower, nullptr);
    // Bobbing starts at y 196, so the stem spans the 88 px from the anchor at 108 down to the
    // head.
    ASSERT_DOUBLE_EQ(flower->PosY, AnchorY + 88);
    // Piece i is centred i sevenths of the way down: piece 3 at y 108 + 37.7, piece 5 at 108 + 62.9.
    EXPECT_EQ(h.Pixel(248, 145), SheetPixel(248, 24));
    EXPECT_EQ(h.Pixel(248, 170), SheetPixel(248, 24));
    EXPECT_EQ(h.Pixel(248 - 8, 145 - 8), SheetPixel(240, 16));
    // The head over it, its sprite centred on its position.
    EXPECT_EQ(h.Pixel(248 - 20, 196 - 20), SheetPixel(flower->SrcX + 4, flower->SrcY + 4));
}

TEST_F(GuardFlowerTest, APlayerLevelWithTheBudMakesTheHeadChangeNeitherSide) {
    Start();
    GuardFlowerTask* flower = BobbingFlower();
    ASSERT_NE(flower, nullptr);
    ASSERT_EQ(flower->Below, 1);
    // A player exactly level with the anchor is neither above nor below it, so the head keeps its
    // side.
    PlacePlayerCentre(AnchorX + 100, AnchorY);
    // 41 frames cover two 20-frame side checks.
    h.RunFrames(41);
    EXPECT_EQ(flower->Below, 1) << "not above the bud";
    PlacePlayerCentre(AnchorX + 100, AnchorY - 120);
    ASSERT_TRUE(h.RunUntil([&] { return flower->Below == 0; }, 21));
    PlacePlayerCentre(AnchorX + 100, AnchorY);
    h.RunFrames(41);
    EXPECT_EQ(flower->Below, 0) << "not below the bud";
}

TEST_F(GuardFlowerTest, TheChargeIsAFilledWhiteCircleThatGrowsFaintAsItWidens) {
    StageMapLayout layout{23, FlatFloor(), {}, {"enemy7"}};
    WriteCoordinateSheet(h, "enemy7");
    Start(layout);
    GuardFlowerTask* flower = BobbingFlower();
    ASSERT_NE(flower, nullptr);
    // Waits for the start of a charge, when the circle is at its widest.
    ASSERT_TRUE(h.RunUntil([&] { return flower->ChargeTimer == 60; }, 200));
    const int x = int(flower->PosX), y = int(flower->PosY);
    // Radius 40 at alpha 15: lit well inside its rim, beside the head; dark past the rim.
    EXPECT_EQ(h.Pixel(x + 30, y), 0xFF0F0F0Fu);
    EXPECT_EQ(h.Pixel(x - 30, y), 0xFF0F0F0Fu);
    EXPECT_EQ(h.Pixel(x + 42, y), 0xFF000000u);
    h.RunFrames(15); // t 30: radius 20, alpha 135, all under the head
    ASSERT_EQ(flower->ChargeTimer, 30);
    // At radius 20, a point 30 px out lies outside the circle and stays black.
    EXPECT_EQ(h.Pixel(x + 30, y), 0xFF000000u);
}

// With the enemies' table full the flower it grows is refused; the bud keeps charging and grows one the first
// frame there is room.
TEST_F(GuardFlowerTest, AnEmitterWhoseFlowerFindsTheEnemyTableFullTriesAgainEachFrame) {
    Start();
    std::vector<ShapeTask*> fillers;
    // Fills the enemy table with off-map tasks that have no hit shape, until its count reaches
    // TaskTableSize.
    while (TaskCounts[TableEnemy] < TaskTableSize)
        fillers.push_back(new ShapeTask(TableEnemy, -5000, -5000, ShapeNone, 0, 0, 0, 0));
    auto* emitter = new GuardFlowerGeneratorTask(BudX, BudY);
    // Five frames past the 41st update. Every attempt in that time is refused, and the emitter
    // stays charging.
    h.RunFrames(41 + 5);
    EXPECT_TRUE(h.Tasks<GuardFlowerTask>().empty());
    EXPECT_EQ(emitter->LiveCount, 0);
    EXPECT_EQ(emitter->Charging, 1);
    fillers.back()->DeadFlag = 1;
    h.RunFrames(2); // the sweep makes room; the next try is taken
    EXPECT_EQ(h.Tasks<GuardFlowerTask>().size(), 1u);
    EXPECT_EQ(emitter->LiveCount, 1);
    EXPECT_EQ(emitter->Charging, 0);
}

// The blink adds the glow's own texels, not mirrored: on a sheet whose channels stay below half strength the
// added pixel is exactly twice the texel.
TEST_F(GuardFlowerTest, TheEmittersBlinkAddsTheGlowTexelByTexel) {
    // Red and green hold x and y masked to seven bits, and blue is 0x20, so every channel stays
    // below 0x80. Doubling the 24 colour bits then doubles each channel without carrying into the
    // next, and distinct texels would expose a mirrored draw.
    auto dim = [](int x, int y) { return 0xFF000020u | uint32_t(x & 0x7F) << 16 | uint32_t(y & 0x7F) << 8; };
    std::vector<uint32_t> pixels(256 * 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            pixels[size_t(y) * 256 + x] = dim(x, y);
    // Written in place of the coordinate sheet, before the map loads enemy7.
    WritePng(h.DataPath("graphics/enemy7.png").string(), 256, 256, pixels.data());
    Start({23, FlatFloor(), {}, {"enemy7"}});
    auto* emitter = new GuardFlowerGeneratorTask(BudX, BudY);
    h.RunFrames(20);
    ASSERT_DOUBLE_EQ(emitter->GlowScale, 1.0);
    int blinks = 0;
    for (int i = 0; i < 4; ++i) {
        h.RunFrames(1);
        // The blink shows only while the emitter is charging and Frame % 4 is 0 or 1.
        const bool blink = emitter->Charging && emitter->Frame % 4 <= 1;
        blinks += blink;
        for (auto [dx, dy] : {std::pair{0, 0}, {15, 0}, {3, 9}, {12, 15}}) {
            const uint32_t glow = dim(240 + dx, 32 + dy);
            EXPECT_EQ(h.Pixel(BudX + dx, BudY + dy), blink ? 0xFF000000u | 2 * (glow & 0xFFFFFFu) : glow)
                << emitter->Frame << ": " << dx << "," << dy;
        }
    }
    // Four frames in a row hold exactly two blink frames.
    EXPECT_EQ(blinks, 2);
}
