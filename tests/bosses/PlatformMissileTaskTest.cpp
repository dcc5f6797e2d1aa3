// The RollingHead's platform missiles: fading in, stretching into a ridable bar, flying to the edge of the view
// and ending only when their solid box is taken away.
#include "bosses/PlatformMissileTask.h"

#include "core/FrameState.h"
#include "core/Progress.h"
#include "core/SolidBox.h"
#include "effects/FireEffectTask.h"
#include "screens/BlackOutOffTask.h"
#include "tests/bosses/PitScene.h"
#include "tests/enemies/StageEnemyFixture.h"
#include "tests/gimmicks/PlayerStandIn.h"

#include <gtest/gtest.h>

namespace {
class PlatformMissileTest : public ::testing::Test {
protected:
    PitScene pit;
};
} // namespace

TEST_F(PlatformMissileTest, FadesInStretchesIntoABarAndParksAtTheEdgeOfTheView) {
    struct Case {
        int LaunchX;
        double Flight;
        double StretchedX; // the bar keeps the end it was launched at
        double ParkedX;
    };
    // From x 6202 the bar's right end comes to lie exactly one pixel short of the view's edge before it parks.
    const Case cases[] = {{6200, 3.0, 6200, PitScene::ViewX + 512 - 80},
                          {6202, 3.0, 6202, PitScene::ViewX + 512 - 80},
                          {6200, -3.0, 6200 - 64, PitScene::ViewX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.LaunchX);
        auto* missile = new PlatformMissileTask(c.LaunchX, 300, 4.0, c.Flight);
        EXPECT_EQ(missile->Flip, c.Flight < 0 ? 1 : 0);
        pit.H.RunFrames(9);
        EXPECT_EQ(missile->Alpha, 234);
        EXPECT_EQ(missile->MissileBox, -1);
        pit.H.RunFrames(1);
        EXPECT_EQ(missile->Alpha, 255);
        EXPECT_EQ(missile->BoxActive, 0);
        pit.H.RunFrames(1);
        EXPECT_EQ(missile->Width, 20);
        ASSERT_GT(missile->MissileBox, 0);
        const SolidBox& box = SolidBoxes[missile->MissileBox];
        EXPECT_EQ(box.Top, 300) << "the box it takes is 16 high from the start";
        EXPECT_EQ(box.Bottom, 316);
        pit.H.RunFrames(15);
        EXPECT_EQ(missile->State, 2);
        EXPECT_EQ(missile->Width, 80);
        EXPECT_EQ(missile->PosX, c.StretchedX);
        double farthest = missile->PosX;
        ASSERT_TRUE(pit.H.RunUntil(
            [&] {
                farthest = c.Flight > 0 ? std::max(farthest, missile->PosX) : std::min(farthest, missile->PosX);
                return missile->State == 3;
            },
            100));
        EXPECT_EQ(missile->PosX, c.ParkedX);
        EXPECT_EQ(farthest, c.ParkedX) << "it never overshoots the edge";
        EXPECT_EQ(box.Left, int(c.ParkedX));
        EXPECT_EQ(box.Right, int(c.ParkedX) + 80);
        EXPECT_EQ(box.Top, 300);
        EXPECT_EQ(box.Bottom, 316);
        missile->DeadFlag = 1;
        pit.H.RunFrames(1);
        // Gone, it gives its box back.
        EXPECT_EQ(box.Kind, BoxFree);
    }
}

// Fading in it is a 32 x 32 ball; stretched it is a bar of 16-pixel pieces between two end caps, each cap darkened
// by a 16 x 16 exhaust drawn subtracting at half strength.
TEST(PlatformMissileDrawTest, TheBallFadesInAndTheBarIsDrawnPieceByPieceWithItsExhausts) {
    using StageEnemyFixture::SheetPixel;
    PitScene pit(31, PitScene::ViewX, {"head"});
    for (BlackOutOffTask* fade : pit.H.Tasks<BlackOutOffTask>())
        fade->DeadFlag = 1;
    auto* missile = new PlatformMissileTask(6200, 300, 4.0, 3.0); // screen (248, 108)
    pit.H.RunFrames(5);
    ASSERT_EQ(missile->Alpha, 130);
    struct Spot {
        int X, Y;
        uint32_t Colour;
    };
    const Spot ball[] = {{239, 100, 0xFF000000u}, {240, 99, 0xFF000000u},  {240, 100, 0xFF620821u},
                         {271, 100, 0xFF720821u}, {272, 100, 0xFF000000u}, {240, 103, 0xFF620A21u}};
    for (const Spot& s : ball)
        EXPECT_EQ(pit.H.Pixel(s.X, s.Y), s.Colour) << s.X << " " << s.Y;

    ASSERT_TRUE(pit.H.RunUntil([&] { return missile->State == 2; }, 40));
    ASSERT_EQ(missile->PosX, 6200.0);
    const Spot bar[] = {
        {248 + 40, 113, SheetPixel(480 + 8, 16 + 5)},       // the third piece
        {248 + 2, 110, 0xFF691120u},                        // the left exhaust over the left cap
        {248 + 2, 124, SheetPixel(448 + 10, 48 + 24)},      // the cap below the exhaust
        {248 + 80 - 14, 110, 0xFF711120u},                  // the right exhaust over the right cap
        {248 + 80 - 14, 124, SheetPixel(472 + 2, 48 + 24)}, // the right cap below it
    };
    for (const Spot& s : bar)
        EXPECT_EQ(pit.H.Pixel(s.X, s.Y), s.Colour) << s.X << " " << s.Y;
}

TEST_F(PlatformMissileTest, CarriesARiderOnlyWhileTheBarMovesAndThePlayerHasHealth) {
    struct Case {
        int Health;
        double Carried; // over the 10 frames of flight
    };
    const Case cases[] = {{4, 30.0}, {0, 0.0}};
    for (const Case& c : cases) {
        auto* missile = new PlatformMissileTask(6200, 300, 4.0, 3.0);
        ASSERT_TRUE(pit.H.RunUntil([&] { return missile->State == 2; }, 40));
        Health = c.Health;
        auto* rider = new PlayerStandIn(6210, 300 - 32, 0, true);
        pit.H.RunFrames(1); // the rider's first push comes with the bar's first move under it
        const double start = rider->PosX;
        pit.H.RunFrames(10);
        EXPECT_EQ(rider->PosX - start, c.Carried) << c.Health;
        ASSERT_TRUE(pit.H.RunUntil([&] { return missile->State == 3; }, 100));
        pit.H.RunFrames(1);
        const double parked = rider->PosX;
        pit.H.RunFrames(10);
        EXPECT_EQ(rider->PosX, parked);
        missile->DeadFlag = 1;
        rider->DeadFlag = 1;
        pit.H.RunFrames(1);
        Health = 4;
    }
}

TEST_F(PlatformMissileTest, ClearingShotsFreesTheBoxAtOnceAndTheBarBurnsOutOnTheNextFrame) {
    auto* missile = new PlatformMissileTask(6200, 300, 4.0, 3.0);
    ASSERT_TRUE(pit.H.RunUntil([&] { return missile->State == 2; }, 40));
    // A missile still fading in owns no box and is no shot: clearing the shots leaves it alone.
    auto* fading = new PlatformMissileTask(6000, 250, 4.0, -3.0);
    const int box = missile->MissileBox;
    ClearEnemyShots = 1;
    pit.H.RunFrames(1);
    EXPECT_EQ(SolidBoxes[box].Kind, BoxFree);
    EXPECT_EQ(missile->DeadFlag, 0);
    EXPECT_TRUE(pit.H.Tasks<FireEffectTask>().empty());
    ClearEnemyShots = 0;
    pit.H.RunFrames(1);
    EXPECT_EQ(missile->DeadFlag, 1);
    // One flame for each 16-pixel piece of the 80-pixel bar.
    EXPECT_EQ(pit.H.Tasks<FireEffectTask>().size(), 5u);
    EXPECT_EQ(fading->DeadFlag, 0);
    ASSERT_TRUE(pit.H.RunUntil([&] { return fading->MissileBox > 0; }, 20));
}

TEST_F(PlatformMissileTest, WithTheBoxTableFullItRetriesEveryFrameUntilABoxIsFree) {
    for (int i = 0; i < SolidBoxMax; ++i)
        ASSERT_GT(AddSolidBox(0, 0, 16, 16, BoxSolid, 0, 0), 0);
    auto* missile = new PlatformMissileTask(6200, 300, 4.0, 3.0);
    pit.H.RunFrames(20);
    EXPECT_EQ(missile->BoxActive, 1);
    EXPECT_EQ(missile->MissileBox, -1);
    EXPECT_EQ(missile->Width, 16 + 4 * 10); // 10 frames of fading in, 10 of stretching
    SolidBoxes[37].Kind = BoxFree;
    pit.H.RunFrames(1);
    EXPECT_EQ(missile->MissileBox, 37);
    EXPECT_EQ(SolidBoxes[37].Left, 6200);
    EXPECT_EQ(SolidBoxes[37].Right, 6200 + 16 + 4 * 11);
}
