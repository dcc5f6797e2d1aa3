// Conveyor belts placed by a fixture map, met by a stand-in player through the real frame loop.
#include "gimmicks/BeltConveyorTask.h"

#include "core/PlayerState.h"
#include "core/Progress.h"
#include "tests/gimmicks/GimmickScene.h"
#include "tests/gimmicks/PlayerStandIn.h"

#include <gtest/gtest.h>

namespace {
// Belt 0 at (64, 160) runs right (P1 0); belt 1 at (64, 400) runs left (P1 1). Both 128 x 16.
constexpr int BeltY[2] = {160, 400};

// Each test gets its own harness running a map with two 128 x 16 belts of type 78, whose P1 values
// are 0 and 1.
class BeltConveyorTaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.WriteDataFile("map/belts.txt",
                        GimmickMapText(21, 40, 40, 0, 0, {}, {"64,160,128,16,78,0,0", "64,400,128,16,78,1,0"}));
        h.Start();
        ASSERT_TRUE(StartGimmickScene(h, "./map/belts.txt"));
    }

    // Finds a belt by its truncated PosY, which for each belt equals its entry in BeltY. Returns
    // nullptr if no belt sits at that height.
    BeltConveyorTask* Belt(int which) {
        for (BeltConveyorTask* belt : h.Tasks<BeltConveyorTask>())
            if (int(belt->PosY) == BeltY[which])
                return belt;
        return nullptr;
    }

    Harness h;
};
} // namespace

TEST_F(BeltConveyorTaskTest, MapRecordBuildsAnInvisibleTouchableReachingPastTheBeltsTopAndBottom) {
    struct Case {
        int Which;
        uint8_t Direction;
    };
    // The expected direction is the inverse of P1: belt 0, built with P1 0, reports 1, and belt 1
    // reports 0.
    for (const Case& c : {Case{0, 1}, Case{1, 0}}) {
        BeltConveyorTask* belt = Belt(c.Which);
        ASSERT_NE(belt, nullptr);
        EXPECT_EQ(belt->TypeId, 78);
        EXPECT_EQ(belt->TaskTable, TableTouchable);
        EXPECT_EQ(belt->DrawLayer, 0);
        EXPECT_EQ(belt->PosX, 64.0);
        EXPECT_EQ(belt->Width, 128);
        EXPECT_EQ(belt->Height, 16);
        EXPECT_EQ(belt->HitShape, ShapeBox);
        // The hit box reaches 4 px past each end (-4 and 128 + 8 = 136) and 16 px above and below
        // the belt (-16 and 16 + 32 = 48).
        EXPECT_EQ(belt->HitX, -4);
        EXPECT_EQ(belt->HitY, -16);
        EXPECT_EQ(belt->HitW, 136);
        EXPECT_EQ(belt->HitH, 48);
        EXPECT_EQ(belt->Direction, c.Direction);
    }
}

TEST_F(BeltConveyorTaskTest, CarriesAStandingPlayerAtPoint9AFrameAndAHangingOneTheOtherWay) {
    struct Case {
        int Which;
        int State;    // 0 standing on the belt, 3 hanging under it
        double Drift; // px per frame
    };
    const Case cases[] = {{0, 0, 0.9}, {0, 3, -0.9}, {1, 0, -0.9}, {1, 3, 0.9}};
    for (const Case& c : cases) {
        // Standing: the feet (y + 32) on the belt's top; hanging: 10 px below it.
        const double y = c.State == 0 ? BeltY[c.Which] - 32 : BeltY[c.Which] + 10;
        auto* player = new PlayerStandIn(100.0, y, c.State, c.State == 0);
        h.RunFrames(1);
        EXPECT_EQ(PushX, c.Drift) << "the belt pushes in the frame it is touched";
        EXPECT_EQ(player->PosX, 100.0);
        for (int n = 1; n <= 20; ++n) {
            h.RunFrames(1);
            EXPECT_EQ(PushX, c.Drift);
            EXPECT_NEAR(player->PosX, 100.0 + n * c.Drift, 1e-9) << "frame " << n;
        }
        player->DeadFlag = 1;
        h.RunFrames(1);
        PushX = 0.0;
    }
}

TEST_F(BeltConveyorTaskTest, PushesOnlyAPlayerOnItsTopOrInTheBandUnderItAndNobodyOnceHealthIsGone) {
    struct Case {
        const char* What;
        double X, Y;
        int State;
        bool OnGround;
        int Health;
        double Push;
    };
    // The standing cases put the feet, at y + 32, near the belt's top. The hanging cases place y
    // itself below the top.
    const double top = BeltY[0];
    // Worked window: standing feet are pushed when they are within 3.5 px of the top but not at 4
    // px. A hanging player is pushed from 5 to 23 px below the top, but not at 4 or 24 px.
    const Case cases[] = {
        {"standing, feet 3.5 px below the top", 100, top - 32 + 3.5, 0, true, 4, 0.9},
        {"standing, feet 3.5 px above the top", 100, top - 32 - 3.5, 0, true, 4, 0.9},
        {"standing, feet 4 px above the top", 100, top - 32 - 4, 0, true, 4, 0.0},
        {"standing, feet 4 px below the top", 100, top - 32 + 4, 0, true, 4, 0.0},
        {"on the belt's top but not on the ground", 100, top - 32, 0, false, 4, 0.0},
        {"on the belt's top in another state", 100, top - 32, 1, true, 4, 0.0},
        {"on the belt's top without health", 100, top - 32, 0, true, 0, 0.0},
        {"on the belt's top beyond its end", 200, top - 32, 0, true, 4, 0.0},
        {"hanging 5 px below the top", 100, top + 5, 3, false, 4, -0.9},
        {"hanging 4 px below the top", 100, top + 4, 3, false, 4, 0.0},
        {"hanging 23 px below the top", 100, top + 23, 3, false, 4, -0.9},
        {"hanging 24 px below the top", 100, top + 24, 3, false, 4, 0.0},
        {"hanging without health", 100, top + 10, 3, false, 0, 0.0},
    };
    for (const Case& c : cases) {
        auto* player = new PlayerStandIn(c.X, c.Y, c.State, c.OnGround);
        // Health is global, so it is set for each case and put back to 4 afterwards.
        Health = c.Health;
        PushX = 0.0;
        h.RunFrames(1);
        EXPECT_EQ(PushX, c.Push) << c.What;
        player->DeadFlag = 1;
        h.RunFrames(1);
        Health = 4;
    }
}
