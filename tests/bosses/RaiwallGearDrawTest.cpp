#include "bosses/RaiwallGearTask.h"

#include "core/TaskTables.h"
#include "tests/bosses/RaiwallArena.h"

#include <gtest/gtest.h>

namespace {
// A boss on its rail, standing still: no beams, no bullets (the player stands below the mouth).
RaiwallGearTask* QuietBoss(RaiwallArena& arena) {
    RaiwallGearTask* boss = arena.FightingBoss();
    boss->State = 7; // recentring: nothing moves before its frame 10
    boss->Frame = 20;
    boss->VelX = boss->VelY = 0.0;
    boss->ArmTimer[0] = boss->ArmTimer[1] = 0;
    boss->SideTimer[0] = boss->SideTimer[1] = 0;
    arena.Step();
    return boss;
}
} // namespace

TEST(RaiwallGearDraw, TheRightHalfAloneDrawsOnlyItsEndBesideTheBody) {
    struct Case {
        const char* Name;
        uint8_t LeftRail;
        bool EndAtWall, EndBesideBody;
    };
    const Case cases[] = {
        {"both halves", 1, true, false},
        {"the left half burst", 0, false, true},
    };
    for (const Case& c : cases) {
        RaiwallArena arena(AddRaiwallSheet);
        RaiwallGearTask* boss = QuietBoss(arena);
        ASSERT_NE(boss->Graphic, 0);
        boss->LeftRail = c.LeftRail;
        arena.Step();
        int x = int(boss->PosX) - ScrollX;
        int y = int(boss->PosY) - ScrollY;
        // The right end (56, 32, 56 x 64): at the wall from R - 48, or at x + 98 beside the body. Its bottom rows
        // lie below the rail pieces, the wheels and the clamps.
        int wallEnd = 8528 - 48 - ScrollX;
        EXPECT_EQ(arena.H().Pixel(wallEnd + 20, y + 16 + 60) == RaiwallColour(56 + 20, 32 + 60), c.EndAtWall) << c.Name;
        EXPECT_EQ(arena.H().Pixel(x + 98 + 40, y + 16 + 60) == RaiwallColour(56 + 40, 32 + 60), c.EndBesideBody)
            << c.Name;
        // The left end (0, 32) from L - 8 goes with the left half.
        int leftEnd = 8112 - 8 - ScrollX;
        EXPECT_EQ(arena.H().Pixel(leftEnd + 4, y + 16 + 60) == RaiwallColour(4, 32 + 60), c.LeftRail == 1) << c.Name;
    }
}

TEST(RaiwallGearDraw, EmittersOneAndNineNeverShowABeamWhateverTheirPhase) {
    RaiwallArena arena(AddRaiwallSheet);
    RaiwallGearTask* boss = QuietBoss(arena);
    for (int i : {1, 2, 9})
        boss->EmitTimer[i][1] = 61; // the downward beams start firing
    arena.Step();
    int y = int(boss->PosY) - ScrollY;
    ASSERT_EQ(boss->EmitBeam[1][1], 2);
    ASSERT_EQ(boss->EmitBeam[9][1], 2);
    ASSERT_EQ(boss->EmitBeam[2][1], 2);
    // Screen x 96 + 32 i; the beam (16 x 80) hangs from y + 64.
    const uint32_t empty = arena.H().Pixel(200, 250);
    EXPECT_EQ(arena.H().Pixel(96 + 32 * 2, y + 100), RaiwallColour(4 * 16 + 8, 176 + 36)) << "emitter 2 fires";
    EXPECT_EQ(arena.H().Pixel(96 + 32 * 1, y + 100), empty);
    EXPECT_EQ(arena.H().Pixel(96 + 32 * 9, y + 100), empty);
}

TEST(RaiwallGearDraw, AJointBeamFallsToTheFloorWhateverTheRailsHeight) {
    for (double height : {32.0, 112.0}) {
        RaiwallArena arena(AddRaiwallSheet);
        RaiwallGearTask* boss = QuietBoss(arena);
        boss->PosY = height;
        boss->ArmTimer[0] = 140; // fires in the next update
        arena.Step();
        ASSERT_EQ(boss->ArmBeam[0], 2);
        int beamX = boss->ArmX[0] - ScrollX;
        const uint32_t empty = arena.H().Pixel(200, 280);
        EXPECT_NE(arena.H().Pixel(beamX, 255), empty) << height;
        EXPECT_EQ(arena.H().Pixel(beamX, 256), empty) << height << ": the floor stops it";
        EXPECT_NE(arena.H().Pixel(beamX, int(height) + 48 + 2), empty) << height << ": from under the joint";
    }
}

// The body's standing row (y 32 of the sheet, 80 x 88) at the position, and the right side beam's first picture
// (32, 208, 24 x 48) from (x + 70, y + 77) in the frame the beam fires.
TEST(RaiwallGearDraw, TheBodyAndTheRightSideBeamComeFromTheirPlacesOnTheSheet) {
    RaiwallArena arena(AddRaiwallSheet);
    RaiwallGearTask* boss = QuietBoss(arena);
    boss->SideTimer[1] = 61;
    arena.Step();
    ASSERT_EQ(boss->SideBeam[1], 2);
    ASSERT_EQ(boss->SideAnim[1], 0);
    ASSERT_EQ(boss->BodyAngle, 0.0);
    ASSERT_EQ(boss->GuardFlash, 0);
    const int x = int(boss->PosX) - ScrollX, y = int(boss->PosY) - ScrollY;
    ASSERT_EQ(boss->SrcX, 128);
    struct Spot {
        int Dx, Dy;
        uint32_t Colour;
    };
    const Spot spots[] = {
        {10, 0, RaiwallColour(128 + 10, 32)},
        {10, 87, RaiwallColour(128 + 10, 32 + 87)},
        {10, 88, 0xFF000000u},
        {72, 76, RaiwallColour(128 + 72, 32 + 76)},
        {72, 77, RaiwallColour(32 + 2, 208)},
        {72, 124, RaiwallColour(32 + 2, 208 + 47)},
        {72, 125, 0xFF000000u},
    };
    for (const Spot& s : spots)
        EXPECT_EQ(arena.H().Pixel(x + s.Dx, y + s.Dy), s.Colour) << s.Dx << " " << s.Dy;
}
