// The spike bullets of the spinning RollingHead: bursting on the floor, growing a spike and sliding along the
// slide tiles of layer 1, and ending with the enemy shots or off the view.
#include "bosses/SpikeBulletTask.h"

#include "core/FrameState.h"
#include "core/OnlyCollisionTask.h"
#include "core/TaskTables.h"
#include "effects/FireEffectTask.h"
#include "screens/BlackOutOffTask.h"
#include "tests/bosses/PitScene.h"
#include "tests/enemies/StageEnemyFixture.h"
#include "tests/player/ScoreAttackScene.h"

#include <gtest/gtest.h>
#include <set>

namespace {
// Dropped at x 6100 from above the floor (y 464), a bullet rests with its centre at y 459: its upper corners
// in the row at y 448, its lower corners in the floor row, over the columns at x 6080 and 6096.
constexpr double DropX = 6100, RestY = 459;

class SpikeBulletTest : public ::testing::Test {
protected:
    SpikeBulletTask* DropOnFloor(int number) {
        auto* spike = new SpikeBulletTask(int(DropX), 440, 0.0, 1.2, number);
        return pit.H.RunUntil([&] { return spike->Landed == 1; }, 40) ? spike : nullptr;
    }
    // The flames' centres (a flame is a 32 x 32 picture centred on its point).
    std::set<std::pair<int, int>> Flames() const {
        std::set<std::pair<int, int>> points;
        for (FireEffectTask* fire : pit.H.Tasks<FireEffectTask>())
            points.insert({int(fire->PosX) + 16, int(fire->PosY) + 16});
        return points;
    }
    static void SlideCodes(int row, int code) {
        PitScene::SetTileAt(1, 6080, row, code);
        PitScene::SetTileAt(1, 6096, row, code);
    }

    PitScene pit;
};
} // namespace

TEST_F(SpikeBulletTest, PlainBulletBurstsIntoOneFlameWhereItLands) {
    SpikeBulletTask* spike = DropOnFloor(0);
    ASSERT_NE(spike, nullptr);
    EXPECT_EQ(spike->PosY, RestY);
    EXPECT_EQ(spike->State, 0);
    pit.H.RunFrames(1);
    EXPECT_EQ(spike->DeadFlag, 1);
    EXPECT_EQ(Flames(), (std::set<std::pair<int, int>>{{int(DropX), int(RestY)}}));
}

TEST_F(SpikeBulletTest, GrowingBulletWithoutASlideTileBurstsInItsFirstSpikeFrameBeforeItsColliderExists) {
    SpikeBulletTask* spike = DropOnFloor(5);
    ASSERT_NE(spike, nullptr);
    pit.H.RunFrames(1);
    EXPECT_EQ(spike->State, 1);
    EXPECT_EQ(spike->DrawLayer, 22);
    pit.H.RunFrames(1);
    EXPECT_EQ(spike->DeadFlag, 1);
    EXPECT_EQ(spike->SpikeLength, 2);
    EXPECT_TRUE(pit.H.Tasks<OnlyCollisionTask>().empty());
    const int x = int(DropX), y = int(RestY);
    EXPECT_EQ(Flames(), (std::set<std::pair<int, int>>{{x, y}, {x, y - 13}, {x, y + 13}}));
}

TEST_F(SpikeBulletTest, SlideTileUnderACornerSendsTheSpikeSlidingAndItKeepsGoingOverPlainFloor) {
    struct Case {
        int UpperCode, LowerCode;
        double VelX;
    };
    // The upper corners decide first, the lower ones then override.
    const Case cases[] = {{0, 77, -0.9},   {0, 74, 0.9},  {93, 0, 0.9}, {106, 0, -0.9},
                          {74, 109, -0.9}, {90, 90, 0.9}, {109, 0, 0.9}};
    for (const Case& c : cases) {
        SlideCodes(448, c.UpperCode);
        SlideCodes(464, c.LowerCode);
        SpikeBulletTask* spike = DropOnFloor(12);
        ASSERT_NE(spike, nullptr);
        pit.H.RunFrames(2);
        EXPECT_EQ(spike->VelX, c.VelX) << c.UpperCode << '/' << c.LowerCode;
        pit.H.RunFrames(7);
        ASSERT_EQ(spike->SpikeLength, 16);
        ASSERT_NE(spike->SpikeCollider, nullptr);
        EXPECT_EQ(spike->SpikeCollider->TaskTable, TableEnemyShot);
        EXPECT_EQ(spike->SpikeCollider->Power, 2);
        EXPECT_EQ(spike->SpikeCollider->HitH, 32);
        // Well past the slide tiles, over plain floor.
        SlideCodes(448, 0);
        SlideCodes(464, 0);
        pit.H.RunFrames(30);
        EXPECT_EQ(spike->DeadFlag, 0);
        EXPECT_EQ(spike->VelX, c.VelX);
        EXPECT_EQ(spike->PosY, RestY);
        ClearEnemyShots = 1;
        pit.H.RunFrames(1);
        ClearEnemyShots = 0;
        // A grown spike bursts: three flames along it, and its collider ends with it.
        EXPECT_EQ(spike->DeadFlag, 1);
        EXPECT_EQ(Flames().size(), 3u);
        pit.H.RunFrames(2);
        EXPECT_TRUE(pit.H.Tasks<OnlyCollisionTask>().empty());
        EXPECT_TRUE(pit.H.Tasks<SpikeBulletTask>().empty());
    }
}

// Each corner reads its own tile: a slide tile under one corner alone (the column at x 6080 lies under the left
// corners, the one at x 6096 under the right ones) sets the slide.
TEST_F(SpikeBulletTest, ASlideTileUnderASingleCornerSetsTheSlide) {
    struct Case {
        int X, Row, Code;
        double VelX;
    };
    const Case cases[] = {{6080, 448, 74, -0.9}, {6096, 448, 77, 0.9}, {6080, 464, 77, -0.9}, {6096, 464, 74, 0.9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.X << " " << c.Row);
        PitScene::SetTileAt(1, c.X, c.Row, c.Code);
        SpikeBulletTask* spike = DropOnFloor(12);
        ASSERT_NE(spike, nullptr);
        pit.H.RunFrames(2);
        EXPECT_EQ(spike->VelX, c.VelX);
        EXPECT_EQ(spike->DeadFlag, 0);
        PitScene::SetTileAt(1, c.X, c.Row, 0);
        spike->DeadFlag = 1;
        pit.H.RunFrames(2);
    }
}

// Grown, the spike is drawn as its 16 x 16 body between a cap above and the same cap turned upside down below, each
// 16 pixels out; nothing beyond them.
TEST(SpikeBulletDrawTest, TheGrownSpikeIsItsBodyBetweenTwoCaps) {
    using StageEnemyFixture::SheetPixel;
    PitScene pit(31, PitScene::ViewX, {"head"});
    for (BlackOutOffTask* fade : pit.H.Tasks<BlackOutOffTask>())
        fade->DeadFlag = 1;
    for (int x = 6000; x < 6240; x += 16)
        PitScene::SetTileAt(0, x, 400, 16);
    PitScene::SetTileAt(1, 6080, 400, 74); // under the lower corners: it slides right over the ledge
    PitScene::SetTileAt(1, 6096, 400, 74);
    auto* spike = new SpikeBulletTask(6100, 380, 0.0, 1.2, 12);
    ASSERT_TRUE(pit.H.RunUntil([&] { return spike->SpikeLength == 16; }, 60));
    ASSERT_EQ(spike->GlowAlpha, 0);
    const int x = int(spike->PosX) - PitScene::ViewX - 8, y = int(spike->PosY) - PitScene::ViewY - 8;
    struct Spot {
        int Dx, Dy;
        uint32_t Colour;
    };
    const Spot spots[] = {
        {2, 2, SheetPixel(464 + 2, 2)},   {15, 2, SheetPixel(464 + 15, 2)}, {16, 2, 0xFF000000u},
        {2, -16, SheetPixel(496 + 2, 0)}, {2, -1, SheetPixel(496 + 2, 15)}, {2, -17, 0xFF000000u},
        {2, 16, SheetPixel(496 + 2, 15)}, {2, 31, SheetPixel(496 + 2, 0)},  {2, 32, 0xFF000000u},
    };
    for (const Spot& s : spots)
        EXPECT_EQ(pit.H.Pixel(x + s.Dx, y + s.Dy), s.Colour) << s.Dx << " " << s.Dy;
}

TEST_F(SpikeBulletTest, SlidingSpikeFallsOffALedgeAndBurstsWhereItLandsWithoutASlideTile) {
    // A ledge at y 400 from x 6000 to 6111, a right-hand slide tile under the drop point.
    for (int x = 6000; x < 6112; x += 16)
        PitScene::SetTileAt(0, x, 400, 16);
    SlideCodes(400, 74);
    auto* spike = new SpikeBulletTask(int(DropX), 380, 0.0, 1.2, 9);
    ASSERT_TRUE(pit.H.RunUntil([&] { return spike->VelX > 0.0; }, 40));
    ASSERT_TRUE(pit.H.RunUntil([&] { return spike->Landed == 0; }, 40));
    const double edgeX = spike->PosX;
    EXPECT_GT(edgeX, 6111.0);
    pit.H.RunFrames(1);
    EXPECT_EQ(spike->VelX, 0.0);
    ASSERT_TRUE(pit.H.RunUntil([&] { return spike->DeadFlag == 1; }, 60));
    EXPECT_EQ(spike->PosX, edgeX);
    EXPECT_EQ(spike->PosY, RestY);
    EXPECT_EQ(Flames().size(), 3u);
}

TEST_F(SpikeBulletTest, ClearingShotsPutsOutABulletWhoseSpikeHasNotGrownWithOneFlame) {
    SpikeBulletTask* flying = new SpikeBulletTask(6300, 300, 0.0, 0.0, 1);
    pit.H.RunFrames(1);
    ClearEnemyShots = 1;
    pit.H.RunFrames(1);
    ClearEnemyShots = 0;
    EXPECT_EQ(flying->DeadFlag, 1);
    EXPECT_EQ(Flames(), (std::set<std::pair<int, int>>{{6300, 300}}));
}

TEST_F(SpikeBulletTest, LeavingTheViewDiesSilentlyBurstOrNot) {
    for (uint8_t burst : {0, 1}) {
        auto* spike = new SpikeBulletTask(6100, PitScene::ViewY - 32, 0.0, -1.2, 3);
        spike->Burst = burst;
        pit.H.RunFrames(1);
        EXPECT_EQ(spike->DeadFlag, 1) << int(burst);
        EXPECT_TRUE(pit.H.Tasks<FireEffectTask>().empty()) << int(burst);
        pit.H.RunFrames(1);
    }
}
