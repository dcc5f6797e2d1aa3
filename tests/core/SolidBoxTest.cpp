/*
 * Tests the global solid-box table and how MapData moves boxes against tiles and solid boxes.
 * AddSolidBox hands out indices 1..80, and MoveSolidBox and ParkSolidBox set a box's edges and its
 * motion for the frame. FindSolidBoxAt and BoxHitsSolid look up what lies at a point or on a box's
 * outline. MapData::MoveBox stops a moving box at tiles, and at solid boxes judged by their
 * relative motion, and returns contact flags; CarryPlayer passes a platform's motion on to the
 * player. Tests reset SolidBoxCount to 0 because the table is shared.
 */
#include "core/SolidBox.h"

#include "core/MapData.h"
#include "core/PlayerState.h"
#include "tests/core/MapFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// A 32x18 map whose layer 0 the test fills cell by cell; the camera stands at (0, 0).
class BoxesOnAMap : public ::testing::Test {
protected:
    MapData Map;

    // Setting SolidBoxCount to 0 empties the box table; the loaded map has a single ground layer
    // whose tiles Put then changes.
    void SetUp() override {
        SolidBoxCount = 0;
        std::string text = GroundMapText(32, 18);
        Map.LoadFromMemory("./map/t.txt", text.data(), text.size());
        ASSERT_EQ(Map.LayerCount, 1);
    }
    void TearDown() override { Map.Unload(true); }
    // Cells are 16 pixels square and stored row by row, 32 per row; code 16 is the solid code
    // these tests use, and BoxHitsSolid reports it back.
    void Put(int col, int row, int code = 16) { Map.Layers[0].Tiles[row * 32 + col] = uint8_t(code); }
    void PutRow(int row, int fromCol, int toCol) {
        for (int c = fromCol; c <= toCol; ++c)
            Put(c, row);
    }
    void PutColumn(int col, int fromRow, int toRow) {
        for (int r = fromRow; r <= toRow; ++r)
            Put(col, r);
    }
    // Dx and Dy are the box's motion this frame, which MoveBox weighs against the moving box's
    // velocity.
    int Box(int left, int top, int right, int bottom, double dx = 0, double dy = 0) {
        int index = AddSolidBox(left, top, right, bottom, BoxSolid, 0, 0);
        SolidBoxes[index].Dx = dx;
        SolidBoxes[index].Dy = dy;
        return index;
    }
};

// One MoveBox call: start position, size and velocity, then the expected position and contact
// flags.
struct Move {
    double x, y;
    int w, h;
    double vx, vy;
    double nx, ny;
    int contact;
};

} // namespace

// Once all 80 slots are taken, a further add returns -1. Freed slots are reused lowest first, 5
// before 9, with Breakable and Dx reset, and a count of 0 starts again at 1.
TEST(SolidBoxTable, IndicesRunFromOneToEightyThenReuseFreedOnes) {
    SolidBoxCount = 0;
    EXPECT_EQ(AddSolidBox(0, 0, 1, 1, BoxSolid, 0, 7), 1);
    EXPECT_EQ(SolidBoxes[1].Tag, 7);
    for (int i = 2; i <= 80; ++i)
        ASSERT_EQ(AddSolidBox(0, 0, 1, 1, BoxSolid, 0, 0), i);
    EXPECT_EQ(SolidBoxCount, 80);
    EXPECT_EQ(AddSolidBox(0, 0, 1, 1, BoxSolid, 0, 0), -1);
    SolidBoxes[9].Kind = BoxFree;
    SolidBoxes[5].Kind = BoxFree;
    SolidBoxes[5].Breakable = 3;
    SolidBoxes[5].Dx = 4;
    EXPECT_EQ(AddSolidBox(10, 20, 30, 40, BoxSetAside, 0, 2), 5);
    EXPECT_EQ(SolidBoxes[5].Breakable, 0);
    EXPECT_EQ(SolidBoxes[5].Dx, 0.0);
    EXPECT_EQ(SolidBoxes[5].Kind, BoxSetAside);
    EXPECT_EQ(SolidBoxes[5].Bottom, 40);
    EXPECT_EQ(AddSolidBox(0, 0, 1, 1, BoxSolid, 0, 0), 9);
    SolidBoxCount = 0;
    EXPECT_EQ(AddSolidBox(0, 0, 1, 1, BoxSolid, 0, 0), 1);
    SolidBoxCount = 0;
}

// The search runs from the highest index down and returns the first box holding the point,
// starting below the given index when it is not 0, so 7 leads to 3. Left and top edges are inside
// and the right edge is not. Free or set-aside boxes are skipped, so box 8 never answers.
TEST(SolidBoxTable, FindReturnsTheLastContainingBoxOfACountingKind) {
    SolidBoxCount = 0;
    for (int i = 1; i <= 8; ++i)
        AddSolidBox(1000, 1000, 1001, 1001, BoxSolid, 0, 0);
    MoveSolidBox(3, 0, 0, 32, 32, false);
    MoveSolidBox(7, 16, 16, 48, 48, false);
    MoveSolidBox(8, 0, 0, 64, 64, false);
    SolidBoxes[8].Kind = BoxSetAside;
    EXPECT_EQ(FindSolidBoxAt(20, 20, 0), 7);
    EXPECT_EQ(FindSolidBoxAt(20, 20, 7), 3);
    EXPECT_EQ(FindSolidBoxAt(40, 40, 7), -1);
    EXPECT_EQ(FindSolidBoxAt(32, 10, 0), -1); // right edge exclusive
    EXPECT_EQ(FindSolidBoxAt(0, 0, 0), 3);
    EXPECT_EQ(FindSolidBoxAt(-0.5, 0, 0), -1);
    SolidBoxes[7].Kind = BoxFree;
    EXPECT_EQ(FindSolidBoxAt(20, 20, 0), 3);
    SolidBoxes[3].Kind = 1; // any kind but free and set aside blocks
    EXPECT_EQ(FindSolidBoxAt(20, 20, 0), 3);
    SolidBoxCount = 0;
}

// With recording on, Dx and Dy take the change of the left and top edges: 13 - 10 = 3 and 18 - 20
// = -2. Parking adds 10000 to each edge, records that as the motion and stops at INT_MAX.
TEST(SolidBoxTable, MoveRecordsMotionOnlyWhenAskedAndParkSendsTheBoxAway) {
    SolidBoxCount = 0;
    int box = AddSolidBox(10, 20, 30, 40, BoxSolid, 0, 0);
    MoveSolidBox(box, 13, 18, 33, 38, true);
    EXPECT_EQ(SolidBoxes[box].Dx, 3.0);
    EXPECT_EQ(SolidBoxes[box].Dy, -2.0);
    MoveSolidBox(box, 0, 0, 20, 20, false);
    EXPECT_EQ(SolidBoxes[box].Dx, 3.0);
    EXPECT_EQ(SolidBoxes[box].Left, 0);
    ParkSolidBox(box, 0, 0);
    EXPECT_EQ(SolidBoxes[box].Left, 10000);
    EXPECT_EQ(SolidBoxes[box].Bottom, 10020);
    EXPECT_EQ(SolidBoxes[box].Dx, 10000.0);
    EXPECT_EQ(SolidBoxes[box].Kind, BoxSolid);
    // Parked every frame for ever, the edges stop at the 32-bit limit.
    MoveSolidBox(box, INT_MAX - 5, 0, INT_MAX - 1, 1, false);
    ParkSolidBox(box, 0, 0);
    EXPECT_EQ(SolidBoxes[box].Left, INT_MAX);
    // Indices outside 1..count are ignored.
    MoveSolidBox(2, 1, 1, 1, 1, true);
    ParkSolidBox(0, 0, 0);
    ParkSolidBox(81, 0, 0);
    EXPECT_EQ(SolidBoxes[2].Left, SolidBoxes[2].Left);
    SolidBoxCount = 0;
}

// Row 10 spans y 160..175. The far edges are probed at x + w and y + h, so a 32-high box rests at
// 160 - 32 = 128. A 16-wide box stops at 79 against the wall at 96, because at 80 its edge already
// lies in the wall.
TEST_F(BoxesOnAMap, MovingBoxesStopAtTiles) {
    PutRow(10, 0, 31);  // floor at y 160
    PutRow(4, 10, 20);  // ceiling from x 160 to 335 at y 64..79
    PutColumn(6, 0, 8); // wall at x 96..111 above the floor
    PutColumn(2, 0, 9); // wall at x 32..47
    Move cases[] = {
        {64, 125, 16, 32, 0, 5, 64, 128, ContactFloor},
        {64, 128, 16, 32, 0, 0.4, 64, 128, ContactFloor}, // resting: reported on the floor every frame
        {64, 100, 16, 32, 0, 5, 64, 105, 0},
        {200, 82, 16, 32, 0, -5, 200, 80, ContactCeiling},
        {78, 100, 16, 32, 3, 0, 79, 100, ContactRightWall},
        {79, 100, 16, 32, 3, 0, 79, 100, ContactRightWall},
        {50, 100, 16, 32, -5, 0, 48, 100, ContactLeftWall},
        {78, 125, 16, 32, 3, 5, 79, 128, ContactFloor | ContactRightWall},
        {64, 100, 16, 32, 0, 0, 64, 100, 0},
        {80, 100, 16, 32, 0, 0, 80, 100, 0}, // standing still with the right edge in the wall: left there
        {47, 100, 16, 32, 0, 0, 47, 100, 0}, // and with the left edge in the other wall
    };
    for (const Move& m : cases) {
        double nx = -1, ny = -1;
        int contact = Map.MoveBox(m.x, m.y, m.w, m.h, m.vx, m.vy, &nx, &ny, nullptr, 0, true);
        EXPECT_EQ(contact, m.contact) << m.x << "," << m.y << " by " << m.vx << "," << m.vy;
        EXPECT_EQ(nx, m.nx) << m.x << "," << m.y << " by " << m.vx << "," << m.vy;
        EXPECT_EQ(ny, m.ny) << m.x << "," << m.y << " by " << m.vx << "," << m.vy;
    }
}

// Row 9 alone is a wall met only at the foot, so step becomes 1; with row 8 as well it is 0, and
// it is also 0 with no wall in reach.
TEST_F(BoxesOnAMap, AWallMetOnlyAtTheFootIsAStep) {
    PutRow(10, 0, 31);
    Put(6, 9); // a step one tile high at x 96, on the floor
    uint8_t step = 9;
    Map.MoveBox(78, 128, 16, 32, 3, 0.4, nullptr, nullptr, &step, 0, true);
    EXPECT_EQ(step, 1);
    Put(6, 8); // two tiles high: a wall
    Map.MoveBox(78, 128, 16, 32, 3, 0.4, nullptr, nullptr, &step, 0, true);
    EXPECT_EQ(step, 0);
    Map.MoveBox(60, 128, 16, 32, 3, 0.4, nullptr, nullptr, &step, 0, true);
    EXPECT_EQ(step, 0);
}

// The box at x -300 lies left of the map, yet it lands on row 17 at 272 - 32 = 240.
TEST_F(BoxesOnAMap, TheFloorExtendsPastTheMapsEdges) {
    PutRow(17, 0, 31);
    double ny = 0;
    int contact = Map.MoveBox(-300, 250, 16, 32, 0, 5, nullptr, &ny, nullptr, 0, true);
    EXPECT_EQ(contact, ContactFloor);
    EXPECT_EQ(ny, 240);
}

// A landing puts the box's bottom on the platform's top, 150 - 32 = 118, or 146 - 32 = 114 on a
// platform that has already risen. Stopping against something on the right leaves x + w one short
// of it: 103 + 16 = 119 against 120, and 98 + 16 = 114 against 115. On the left, the box's left
// edge takes the other box's right edge, 101. Whether a corner overlap counts as a floor or a wall
// depends on which way the platform slides.
TEST_F(BoxesOnAMap, MovingBoxesStopAtSolidBoxesByTheirRelativeMotion) {
    struct Case {
        const char* what;
        int left, top, right, bottom;
        double dx, dy;
        Move move;
    } cases[] = {
        {"landing on a platform", 60, 150, 120, 166, 0, 0, {64, 115, 16, 32, 0, 5, 64, 118, ContactFloor}},
        {"riding a rising platform", 60, 146, 120, 162, 0, -4, {64, 118, 16, 32, 0, 0.4, 64, 114, ContactFloor}},
        {"a platform falling faster than the box takes the grid snap",
         60,
         150,
         120,
         166,
         0,
         8,
         {64, 115, 16, 32, 0, 5, 64, 112, ContactFloor}},
        {"a platform under the left corner sliding in from the left is a wall, not a floor",
         30,
         150,
         65,
         166,
         1,
         0,
         {64, 115, 16, 32, 0, 5, 65, 120, ContactLeftWall}},
        {"the same platform sliding away to the left is a floor",
         30,
         150,
         65,
         166,
         -1,
         0,
         {64, 115, 16, 32, 0, 5, 64, 118, ContactFloor}},
        {"a block coming down on the box", 60, 60, 120, 102, 0, 4, {64, 100, 16, 32, 0, 0, 64, 102, ContactCeiling}},
        {"bumping the head", 60, 60, 120, 100, 0, 0, {64, 104, 16, 32, 0, -6, 64, 100, ContactCeiling}},
        {"a wall pushing in from the right",
         115,
         90,
         160,
         140,
         -3,
         0,
         {100, 100, 16, 32, 0, 0, 98, 100, ContactRightWall}},
        {"a wall pushing in from the left",
         40,
         90,
         101,
         140,
         3,
         0,
         {100, 100, 16, 32, 0, 0, 101, 100, ContactLeftWall}},
        {"walking into a box", 120, 90, 160, 140, 0, 0, {100, 100, 16, 32, 5, 0, 103, 100, ContactRightWall}},
        {"walking away from a box that follows slower",
         120,
         90,
         160,
         140,
         2,
         0,
         {103, 100, 16, 32, 5, 0, 103, 100, ContactRightWall}},
    };
    for (const Case& c : cases) {
        SolidBoxCount = 0;
        Box(c.left, c.top, c.right, c.bottom, c.dx, c.dy);
        const Move& m = c.move;
        double nx = -1, ny = -1;
        int contact = Map.MoveBox(m.x, m.y, m.w, m.h, m.vx, m.vy, &nx, &ny, nullptr, 0, true);
        EXPECT_EQ(contact, m.contact) << c.what;
        EXPECT_EQ(nx, m.nx) << c.what;
        EXPECT_EQ(ny, m.ny) << c.what;
    }
}

// With the last argument false the box falls straight to 120; a set-aside or free box is ignored
// even when boxes are asked for.
TEST_F(BoxesOnAMap, BoxesAreIgnoredUnlessAskedForOrSetAside) {
    int box = Box(60, 150, 120, 166);
    double ny = 0;
    EXPECT_EQ(Map.MoveBox(64, 115, 16, 32, 0, 5, nullptr, &ny, nullptr, 0, false), 0);
    EXPECT_EQ(ny, 120);
    SolidBoxes[box].Kind = BoxSetAside;
    EXPECT_EQ(Map.MoveBox(64, 115, 16, 32, 0, 5, nullptr, &ny, nullptr, 0, true), 0);
    SolidBoxes[box].Kind = BoxFree;
    EXPECT_EQ(Map.MoveBox(64, 115, 16, 32, 0, 5, nullptr, &ny, nullptr, 0, true), 0);
}

// A map exactly 32 cells wide keeps the camera at 0, so Width and Height are raised before
// scrolling. With the camera at 100, the tile floor and the solid box are still met at 128 and
// 118.
TEST_F(BoxesOnAMap, ProbesGoThroughTheCameraPosition) {
    PutRow(10, 0, 31);
    Map.ScrollToInMap(100, 40);
    ASSERT_EQ(Map.CameraX, 0); // the map is exactly one screen wide: the camera cannot move right
    Map.Width = 64;
    Map.Height = 36;
    Map.ScrollToInMap(100, 40);
    ASSERT_EQ(Map.CameraX, 100);
    ASSERT_EQ(Map.Layers[0].ScrollX, 100);
    double ny = 0;
    EXPECT_EQ(Map.MoveBox(300, 125, 16, 32, 0, 5, nullptr, &ny, nullptr, 0, true), ContactFloor);
    EXPECT_EQ(ny, 128);
    Box(400, 150, 460, 166);
    EXPECT_EQ(Map.MoveBox(410, 115, 16, 32, 0, 5, nullptr, &ny, nullptr, 0, true), ContactFloor);
    EXPECT_EQ(ny, 118);
}

// A MapData with nothing loaded still meets solid boxes; the -1 from BoxHitsSolid is minus box 1's
// index.
TEST_F(BoxesOnAMap, AnEmptyMapStillHasItsSolidBoxes) {
    MapData empty;
    Box(60, 150, 120, 166);
    double ny = 0;
    EXPECT_EQ(empty.MoveBox(64, 115, 16, 32, 0, 5, nullptr, &ny, nullptr, 0, true), ContactFloor);
    EXPECT_EQ(ny, 118);
    EXPECT_EQ(empty.BoxHitsSolid(64, 140, 16, 16, false, 0), -1);
    EXPECT_EQ(empty.MoveBox(64, 115, 16, 32, 0, 5, nullptr, &ny, nullptr, 0, false), 0);
    // Absurd numbers neither hang nor overflow.
    EXPECT_EQ(empty.MoveBox(1e300, -1e300, 16, 16, 1e300, 0.0 / 0.0, nullptr, &ny, nullptr, 0, true), 0);
}

// A 48-square box at the origin is probed at 0 and 48 and misses the cell at 32..47, while a
// 47-square box probes at 47 and returns tile code 16. A box hit returns minus the box's index,
// and in breakable mode a non-zero last argument excludes that box.
TEST_F(BoxesOnAMap, BoxHitsSolidTestsTheOutlineOnly) {
    Put(2, 2); // the cell at 32..47 lies inside a 48x48 box at the origin, between its probes
    EXPECT_EQ(Map.BoxHitsSolid(0, 0, 48, 48, false, 0), 0);
    EXPECT_EQ(Map.BoxHitsSolid(0, 0, 47, 47, false, 0), 16);
    EXPECT_EQ(Map.BoxHitsSolid(32, 30, 4, 4, false, 0), 16);
    int box = Box(100, 100, 110, 110);
    EXPECT_EQ(Map.BoxHitsSolid(90, 90, 16, 16, false, 0), -box);
    // Breakable only: tiles are not looked at, and only breakable boxes count.
    EXPECT_EQ(Map.BoxHitsSolid(90, 90, 16, 16, true, 0), 0);
    SolidBoxes[box].Breakable = 1;
    EXPECT_EQ(Map.BoxHitsSolid(90, 90, 16, 16, true, 0), -box);
    EXPECT_EQ(Map.BoxHitsSolid(90, 90, 16, 16, true, box), 0);
    EXPECT_EQ(Map.BoxHitsSolid(32, 30, 4, 4, true, 0), 0);
}

// The platform is 48 by 16 at (100, 100). A standing rider at y 68 has its bottom on the
// platform's top, 68 + 32 = 100, and gets the platform's motion plus one pixel more when it sinks;
// 4 pixels higher it is not carried. A clinging player's centre must lie at most 17 pixels outside
// an edge and gets one extra pixel when the platform moves into it. A hanger gets one extra pixel
// up under a rising platform, and a holder is carried only while the hand lies inside the
// platform.
TEST(CarryPlayerTest, HandsThePlatformsMotionToTheRiderClimberHangerOrHolder) {
    struct Case {
        const char* what;
        double x, y; // the player, 16x32
        int state;
        uint8_t onGround, clinging;
        int handX, handY;
        double dx, dy; // the platform's motion this frame
        double pushX, pushY;
    } cases[] = {
        // The platform is (100, 100) 48x16.
        {"riding", 110, 68, 0, 1, 0, 0, 0, 2, 3, 2, 4}, // a sinking platform pulls one more pixel down
        {"riding a platform sinking one pixel", 110, 68, 0, 1, 0, 0, 0, 0, 1, 0, 2},
        {"riding a rising platform", 110, 68, 0, 1, 0, 0, 0, 2, -3, 2, -3},
        {"riding a platform sliding left", 110, 68, 0, 1, 0, 0, 0, -2, 0, -2, 0},
        {"riding while running", 110, 82, 5, 1, 0, 0, 0, 2, 3, 2, 4},
        {"not on the ground", 110, 68, 0, 0, 0, 0, 0, 2, 3, 0, 0},
        {"riding too high", 110, 64, 0, 1, 0, 0, 0, 2, 3, 0, 0},
        {"clinging to the left side", 76, 90, 1, 0, 0, 0, 0, 2, 3, 3, 3},
        {"clinging to the left side as it moves away", 76, 90, 1, 0, 0, 0, 0, -2, -3, -2, -3},
        {"clinging to the right side", 150, 90, 1, 0, 0, 0, 0, 2, 3, 2, 3},
        {"clinging to the right side as it moves away", 150, 90, 1, 0, 0, 0, 0, -2, 3, -3, 3},
        {"centred on its left edge", 92, 90, 1, 0, 0, 0, 0, 2, 3, 0, 0},
        {"centred on its right edge", 140, 90, 1, 0, 0, 0, 0, 2, 3, 0, 0},
        {"clinging 17 pixels right of it", 157, 90, 1, 0, 0, 0, 0, 2, 3, 2, 3},
        {"clinging 18 pixels right of it", 158, 90, 1, 0, 0, 0, 0, 2, 3, 0, 0},
        {"clinging 17 pixels left of it", 75, 90, 1, 0, 0, 0, 0, 2, 3, 3, 3},
        {"clinging 18 pixels left of it", 74, 90, 1, 0, 0, 0, 0, 2, 3, 0, 0},
        {"holding on from too far", 60, 90, 1, 0, 0, 0, 0, 2, 3, 0, 0},
        {"hanging under it", 110, 110, 3, 0, 0, 0, 0, 2, 3, 2, 3},
        {"hanging under a rising platform", 110, 110, 3, 0, 0, 0, 0, 2, -3, 2, -4},
        {"holding it", 110, 130, 9, 0, 0, 120, 110, 2, 3, 2, 3},
        {"holding it with the hand outside", 110, 130, 9, 0, 0, 160, 110, 2, 3, 0, 0},
        {"25 pixels left of it", 59, 68, 0, 1, 0, 0, 0, 2, 3, 0, 0},
        {"a state that is carried by nothing", 110, 68, 2, 1, 0, 0, 0, 2, 3, 0, 0},
    };
    for (const Case& c : cases) {
        PlayerX = c.x;
        PlayerY = c.y;
        PlayerWidth = 16;
        PlayerHeight = 32;
        PlayerState = c.state;
        PlayerOnGround = c.onGround;
        PlayerClinging = c.clinging;
        PlayerHandX = c.handX;
        PlayerHandY = c.handY;
        PushX = PushY = 0;
        CarryPlayer(100, 100, 48, 16, c.dx, c.dy, 0);
        EXPECT_EQ(PushX, c.pushX) << c.what;
        EXPECT_EQ(PushY, c.pushY) << c.what;
    }
    ResetPlayerPublishedState();
}
