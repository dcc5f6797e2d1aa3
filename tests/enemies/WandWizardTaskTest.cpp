// The wand wizard and its magic shot on small ground maps, driven through the real frame loop.
#include "enemies/WandWizardTask.h"

#include "core/FrameState.h"
#include "core/MapObjectFactory.h"
#include "core/Progress.h"
#include "core/Scroll.h"
#include "core/Sheets.h"
#include "core/SolidBox.h"
#include "effects/FireEffectTask.h"
#include "effects/ShrinkGraphicEffectTask.h"
#include "enemies/EnemyMagicBulletTask.h"
#include "platform/Platform.h"
#include "tests/enemies/GroundMap.h"
#include "tests/enemies/StageEnemyFixture.h"
#include "tests/gimmicks/GimmickScene.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {
using namespace GroundMap;
using StageEnemyFixture::Strike;

// The floor of FloorRows has its top at y 256 and the wizard is 80 px tall, so StandY is 176. Its
// stunned box below ends at StandY + 80, on that floor.
constexpr double StandY = 256 - 80; // on the floor of FloorRows
constexpr double Pi = std::numbers::pi;

// Keeps only shots whose DeadFlag is clear, so a shot that burst or left the view is not counted
// even if Tasks returns it.
std::vector<EnemyMagicBulletTask*> Shots(const Harness& h) {
    std::vector<EnemyMagicBulletTask*> live;
    for (auto* shot : h.Tasks<EnemyMagicBulletTask>())
        if (!shot->DeadFlag)
            live.push_back(shot);
    return live;
}

// Runs until the wizard's cast state has seen its frame 1.
void RunToCast(Harness& h, WandWizardTask* wizard) {
    // Gives the wizard up to 200 frames to enter Cast, then runs one more frame. By then the
    // charge ring must already be at its radius of 30.
    ASSERT_TRUE(h.RunUntil([&] { return wizard->State == WandWizardTask::Cast; }, 200));
    h.RunFrames(1);
    ASSERT_EQ(wizard->ChargeRadius, 30);
}
} // namespace

// Spawned from a record, the wizard starts its wait at Frame 90 and casts at 150. The test follows
// it from frame 119 through the cast's 60 frames: the shot comes on cast frame 40, and Idle
// returns on frame 60.
TEST(WandWizardTask, MapPlacedWizardTurnsTowardThePlayerEvery40FramesAndCastsStraightAfterSixtyFrames) {
    Harness h;
    StartGroundMap(h, FloorRows(32));
    PlacePlayer(400.0, StandY + 48); // right of it, level with it
    // Record kind 39 at x 200 and y StandY, built through the factory the way a map would build
    // it.
    MapObjectData record = Record(39, 200, int(StandY));
    SpawnMapObject(record);
    auto* wizard = h.FindTask<WandWizardTask>();
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(wizard->TypeId, 39);
    EXPECT_EQ(wizard->TaskTable, TableEnemy);
    EXPECT_EQ(wizard->Flip, 0) << "the player's centre is right of its own";
    EXPECT_EQ(wizard->Frame, 90);
    // The hook point is (x + 24, y + 16), the same corner the stunned wizard's solid box starts
    // from in the stun test.
    EXPECT_EQ(wizard->HookX, 224);
    EXPECT_EQ(wizard->HookY, int(StandY) + 16);

    // Frames 90 to 149 of its wait: it looks toward the player at frame 120 only.
    h.RunFrames(29);
    // The player moves left of it just before frame 120, so the Flip change at 120 shows the look.
    // Moving back at once shows that it does not look again before the cast starts at 150.
    PlacePlayer(40.0, StandY + 48);
    h.RunFrames(1);
    EXPECT_EQ(wizard->Flip, 0) << "frame 119";
    h.RunFrames(1);
    EXPECT_EQ(wizard->Flip, 1) << "frame 120";
    PlacePlayer(400.0, StandY + 48);
    h.RunFrames(29);
    EXPECT_EQ(wizard->Flip, 1) << "frame 149";
    EXPECT_EQ(wizard->State, WandWizardTask::Idle);
    h.RunFrames(1);
    EXPECT_EQ(wizard->State, WandWizardTask::Cast);
    EXPECT_EQ(wizard->Flip, 0) << "it turns toward the player as it starts";

    // Cast frame 1 shows the raised-wand picture and a 30-px charge ring at (x + 41, y + 6).
    h.RunFrames(1);
    EXPECT_EQ(wizard->SrcX, 80);
    EXPECT_EQ(wizard->ChargeRadius, 30);
    EXPECT_EQ(wizard->ChargeX, 200 + 41);
    EXPECT_EQ(wizard->ChargeY, int(StandY) + 6);
    // Cast frames 2 to 39 fire nothing. The shot comes on frame 40, with the firing picture at
    // SrcX 160 and the ring gone.
    h.RunFrames(38);
    EXPECT_TRUE(Shots(h).empty());
    h.RunFrames(1);
    auto shots = Shots(h);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(wizard->SrcX, 160);
    EXPECT_EQ(wizard->SrcY, 0);
    EXPECT_EQ(wizard->ChargeRadius, 0);
    EXPECT_EQ(shots[0]->VelX, 3.5);
    EXPECT_EQ(shots[0]->VelY, 0.0);
    // The shot is built at x + 86 = 286, then moved 3.5 in the same frame, giving 289.5. Straight
    // shots start 30 px below the wizard's y.
    EXPECT_EQ(shots[0]->PosX, 200 + 86 + 3.5) << "built, then moved once";
    EXPECT_EQ(shots[0]->PosY, StandY + 30);
    EXPECT_EQ(shots[0]->BaseSrcX, 144);
    EXPECT_EQ(shots[0]->Angle, 0.0);
    // Nineteen more frames reach cast frame 59. The 60th returns it to Idle with its standing
    // picture.
    h.RunFrames(19);
    EXPECT_EQ(wizard->State, WandWizardTask::Cast) << "frame 59";
    h.RunFrames(1);
    EXPECT_EQ(wizard->State, WandWizardTask::Idle);
    EXPECT_EQ(wizard->SrcX, 0);
}

// Each case keeps the player at one height until cast frame 20 has run, then at another for the 20
// frames up to the shot. The diagonal flag and the firing picture then show which height was read.
TEST(WandWizardTask, DiagonalCastIsChosenByThePlayersHeightAtFrame20NotAtTheShot) {
    struct Case {
        const char* name;
        double playerYAt20, playerYAfter;
        bool facesLeft;
        bool diagonal;
    } cases[] = {
        {"below at 20, level at the shot", StandY + 100, StandY, false, true},
        {"level at 20, below at the shot", StandY, StandY + 100, false, false},
        {"below at 20, facing left", StandY + 100, StandY, true, true},
        {"just not below at 20", StandY + 48, StandY + 100, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        StartGroundMap(h, FloorRows(32));
        // x 40 lies left of the wizard's centre at 240 and x 400 right of it, which decides its
        // facing at the cast.
        double playerX = c.facesLeft ? 40.0 : 400.0;
        PlacePlayer(playerX, c.playerYAt20);
        auto* wizard = new WandWizardTask(200, int(StandY));
        RunToCast(h, wizard);
        // RunToCast stopped after cast frame 1, so 19 more frames process frame 20 with the first
        // height.
        h.RunFrames(19);
        PlacePlayer(playerX, c.playerYAfter);
        // Twenty more frames reach cast frame 40, when the shot is fired.
        h.RunFrames(20);
        auto shots = Shots(h);
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(wizard->Diagonal, c.diagonal ? 1 : 0);
        // SrcY 80 is the downward-casting picture row and 0 the straight one.
        EXPECT_EQ(wizard->SrcY, c.diagonal ? 80 : 0);
        double side = c.facesLeft ? -1.0 : 1.0;
        if (c.diagonal) {
            // A diagonal shot splits its 3.5 speed over both axes: 3.5 × 0.70710678 ≈ 2.4748737 on
            // each, down and toward the facing side.
            EXPECT_EQ(shots[0]->VelX, side * 3.5 * 0.70710678);
            EXPECT_EQ(shots[0]->VelY, 2.4748737);
            // Diagonal shots start at x + 78 facing right or x + 2 facing left, and 62 px below y;
            // each is then moved once.
            EXPECT_DOUBLE_EQ(shots[0]->PosX, (c.facesLeft ? 202 : 278) + side * 3.5 * 0.70710678);
            EXPECT_DOUBLE_EQ(shots[0]->PosY, StandY + 62 + 2.4748737);
            EXPECT_EQ(shots[0]->BaseSrcX, 192);
            // The diagonal picture is turned by Pi/2 when it heads down-left and left unturned
            // when it heads down-right.
            EXPECT_EQ(shots[0]->Angle, c.facesLeft ? Pi / 2 : 0.0);
        } else {
            EXPECT_EQ(shots[0]->VelX, side * 3.5);
            // Straight shots start at x + 86, or at x − 6 = 194 facing left, then move one step.
            EXPECT_EQ(shots[0]->PosX, (c.facesLeft ? 194 : 286) + side * 3.5);
            EXPECT_EQ(shots[0]->BaseSrcX, 144);
        }
    }
}

// The shot's constructor picks the straight picture at 144 or the diagonal one at 192 from its
// velocity pair, along with a rotation in quarter turns. Its hit shape, sprite row and table stay
// the same for every pair.
TEST(WandWizardTask, MagicShotPicksItsSpriteAndRotationFromItsVelocity) {
    struct Case {
        double vy, vx;
        int baseSrcX;
        double angle;
    } cases[] = {
        {0.0, 3.5, 144, 0.0},      {0.0, -3.5, 144, Pi},      {3.5, 0.0, 144, Pi / 2},  {-3.5, 0.0, 144, -Pi / 2},
        {2.0, 2.4, 192, 0.0},      {-2.0, 2.0, 192, -Pi / 2}, {2.0, -2.0, 192, Pi / 2}, {-2.0, -2.0, 192, Pi},
        {0.0, -0.4, 192, -Pi / 2}, {0.0, 0.0, 192, -Pi / 2},  {1.0, 1.5, 144, 0.0},     {1.0, 1.5 - 1e-9, 192, 0.0},
    };
    // Axis-aligned speeds use the straight picture turned to face the motion, and the four
    // diagonals use 192 turned to each quadrant. The last two cases pin a boundary: vx 1.5 with vy
    // 1 is straight, and a hair less is diagonal. A zero or small pair falls to the diagonal
    // picture with −Pi/2.
    Harness h;
    StartGroundMap(h, FloorRows(32));
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.vx << ", " << c.vy);
        // The argument order is x, y, vy, vx, so the case's vy comes before vx.
        auto* shot = new EnemyMagicBulletTask(100, 100, c.vy, c.vx);
        EXPECT_EQ(shot->BaseSrcX, c.baseSrcX);
        EXPECT_EQ(shot->SrcY, 88);
        EXPECT_EQ(shot->Angle, c.angle);
        EXPECT_EQ(shot->HitShape, ShapeCircle);
        EXPECT_EQ(shot->HitW, 6);
        EXPECT_EQ(shot->TaskTable, TableEnemyShot);
        // Marked dead so that none of these shots stays live in the shared harness.
        shot->DeadFlag = 1;
    }
}

// A shot fired right from x 100 meets column 10 on its 16th update. Each case puts one kind of
// obstacle there and checks whether the shot bursts into a flame or flies on.
TEST(WandWizardTask, MagicShotStopsOnlyAtThePlainSolidTileAndAtSolidBoxesOtherThanAStunnedEnemys) {
    struct Case {
        const char* name;
        int tile;    // in column 10 (x 160 to 175), 0 for none
        int boxKind; // a solid box over column 10, 0 for none
        bool stops;
    } cases[] = {
        {"plain solid tile", 16, 0, true},
        {"another solid code", 5, 0, false},
        {"hook tile", 0x22, 0, false},
        {"solid box", 0, BoxSolid, true},
        {"stunned enemy's box", 0, BoxSetAside, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        StartGroundMap(h, FloorRows(32));
        if (c.tile)
            for (int row = 0; row < 16; ++row)
                Current().Layers[0].SetTile(160, row * 16, c.tile);
        if (c.boxKind) {
            // A box over the same column, from x 160 to 176 at full height. An index of 0 would
            // mean it was not added.
            ASSERT_GT(AddSolidBox(160, 0, 176, 256, c.boxKind, 0, 1), 0);
        }
        auto* shot = new EnemyMagicBulletTask(100, 100, 0.0, 3.5);
        // Its probes reach 4 px ahead: x + 4 meets the column at x = 156, on its 16th update.
        h.RunFrames(15);
        // After 15 updates x is 152.5, and its probe at 156.5 is still short of 160, so nothing
        // has happened yet.
        ASSERT_FALSE(shot->DeadFlag);
        EXPECT_TRUE(h.Tasks<FireEffectTask>().empty());
        h.RunFrames(1);
        EXPECT_EQ(shot->PosX, 156.0);
        EXPECT_EQ(shot->DeadFlag != 0, c.stops);
        auto fires = h.Tasks<FireEffectTask>();
        ASSERT_EQ(fires.size(), c.stops ? 1u : 0u);
        if (c.stops) {
            EXPECT_EQ(fires[0]->PosX, 156.0 - 16) << "a flame centred where it burst";
            EXPECT_EQ(fires[0]->PosY, 100.0 - 16);
            EXPECT_EQ(fires[0]->DrawLayer, 17);
        } else {
            // One more frame shows that a shot which was not stopped flies on rather than bursting
            // late.
            h.RunFrames(1);
            EXPECT_FALSE(shot->DeadFlag);
        }
    }
}

// One shot flies right from x 500 off the view's right side. A second shows that the cleared-shots
// signal bursts a shot into fire, where leaving the view makes none.
TEST(WandWizardTask, MagicShotLeavesATrailEveryOtherFrameAndVanishesWithoutFireOffScreenOrBurstsWhenShotsAreCleared) {
    Harness h;
    StartGroundMap(h, FloorRows(32));
    auto* shot = new EnemyMagicBulletTask(500, 100, 0.0, 3.5);
    h.RunFrames(1);
    auto trail = h.Tasks<ShrinkGraphicEffectTask>();
    ASSERT_EQ(trail.size(), 1u);
    // The trail copy is at x 503 while the shot has moved to 503.5. It uses the shot's current
    // 24-px picture, added on layer 18.
    EXPECT_EQ(trail[0]->PosX, 503.0);
    EXPECT_EQ(trail[0]->Graphic, CommonSheet);
    EXPECT_EQ(trail[0]->SrcX, 144);
    EXPECT_EQ(trail[0]->SrcY, 88);
    EXPECT_EQ(trail[0]->Width, 24);
    EXPECT_EQ(trail[0]->DrawLayer, 18);
    EXPECT_EQ(trail[0]->ShrinkBlend, BlendAdd);
    h.RunFrames(1);
    EXPECT_EQ(h.Tasks<ShrinkGraphicEffectTask>().size(), 1u) << "none on odd frames";
    // Five updates in, the picture has moved on by one 24-px step.
    h.RunFrames(3);
    EXPECT_EQ(shot->SrcX, 144 + 24) << "frame 4: the second picture";
    // x > ScrollX + 544 at x 545.5 on its 13th update.
    h.RunFrames(8);
    // After thirteen updates, 500 + 13 × 3.5 = 545.5, which is past 544. The shot is gone, and no
    // flame was made for it.
    EXPECT_TRUE(shot->DeadFlag);
    EXPECT_TRUE(h.Tasks<FireEffectTask>().empty());

    auto* cleared = new EnemyMagicBulletTask(100, 100, 0.0, 3.5);
    h.RunFrames(1);
    // Raised for one frame only, then lowered so that later shots are not cleared as well.
    ClearEnemyShots = 1;
    h.RunFrames(1);
    ClearEnemyShots = 0;
    EXPECT_TRUE(cleared->DeadFlag);
    EXPECT_EQ(h.Tasks<FireEffectTask>().size(), 1u);
}

// The wizard starts on a ledge in row 8, columns 12 to 15 (x 192 to 255, top at y 128). The ledge
// tiles are then removed while it stands there.
TEST(WandWizardTask, WizardThatLosesItsFloorWhileAliveFallsAndGoesOnCasting) {
    Harness h;
    std::vector<std::string> rows = FloorRows(32);
    rows[8].replace(12, 4, "####"); // a ledge under it: top at y 128
    StartGroundMap(h, rows);
    PlacePlayer(400.0, 200.0);
    // y 128 − 80 puts its 80-px body on top of the ledge.
    auto* wizard = new WandWizardTask(180, 128 - 80);
    h.RunFrames(5);
    ASSERT_EQ(wizard->OnSurface, 1);
    ASSERT_EQ(wizard->PosY, 128.0 - 80);
    // Clears the four ledge tiles while the wizard stands on them.
    for (int col = 12; col < 16; ++col)
        Current().Layers[0].SetTile(col * 16, 8 * 16, 0);
    h.RunFrames(1);
    EXPECT_EQ(wizard->OnSurface, 0);
    ASSERT_TRUE(h.RunUntil([&] { return wizard->OnSurface != 0; }, 60));
    // It lands on the floor at StandY without moving sideways and without losing Hp.
    EXPECT_EQ(wizard->PosY, StandY) << "it fell to the floor under gravity";
    EXPECT_EQ(wizard->PosX, 180.0);
    EXPECT_EQ(wizard->Hp, 1);
    ASSERT_TRUE(h.RunUntil([&] { return !Shots(h).empty(); }, 200)) << "and casts from there";
    // A shot y of StandY + 30 shows the cast is made from where it landed.
    EXPECT_EQ(Shots(h)[0]->PosY, StandY + 30);
}

// A strike of 20 stuns the wizard mid-cast. After it recovers, a strike of 10 knocks it down, and
// the knockdown leads to a burn-out and removal.
TEST(WandWizardTask, StunnedWizardStandsAsAPlatformAndAKnockedDownOneBurnsOut) {
    Harness h;
    StartGroundMap(h, FloorRows(32));
    PlacePlayer(40.0, StandY + 48);
    auto* wizard = new WandWizardTask(200, int(StandY));
    RunToCast(h, wizard);
    // Struck on cast frame 1, long before the shot at frame 40.
    Strike(wizard, 20);
    h.RunFrames(1);
    ASSERT_EQ(wizard->State, EnemyStunned);
    EXPECT_EQ(wizard->SrcX, 0);
    EXPECT_EQ(wizard->SrcY, 80);
    EXPECT_EQ(wizard->ChargeRadius, 0);
    ASSERT_GT(wizard->BoxIndex, 0);
    // The stunned wizard's solid box spans x 224 to 256 and StandY + 16 to StandY + 80. It is 32
    // by 64 and starts at its hook point.
    const SolidBox& box = SolidBoxes[wizard->BoxIndex];
    EXPECT_EQ(box.Left, 224);
    EXPECT_EQ(box.Top, int(StandY) + 16);
    EXPECT_EQ(box.Right, 256);
    EXPECT_EQ(box.Bottom, int(StandY) + 80);
    ASSERT_TRUE(h.RunUntil([&] { return wizard->State != EnemyStunned; }, 200));
    EXPECT_EQ(wizard->State, WandWizardTask::Idle);
    EXPECT_EQ(wizard->SrcY, 0);
    EXPECT_EQ(wizard->HitShape, ShapeBox);
    EXPECT_TRUE(Shots(h).empty()) << "the stun cut the cast short";

    Strike(wizard, 10);
    h.RunFrames(1);
    ASSERT_EQ(wizard->State, EnemyKnockedDown);
    EXPECT_EQ(wizard->SrcX, 0);
    EXPECT_EQ(wizard->SrcY, 80);
    // The knockdown adds one to Gauge. The check after removal shows the burn-out adds nothing
    // more.
    EXPECT_EQ(Gauge, 1);
    ASSERT_TRUE(h.RunUntil([&] { return wizard->State == EnemyBurnOut; }, 60));
    // Sixteen frames into the burn-out it shows the picture at (80, 80) on layer 16.
    h.RunFrames(16);
    EXPECT_EQ(wizard->SrcX, 80);
    EXPECT_EQ(wizard->SrcY, 80);
    EXPECT_EQ(wizard->DrawLayer, 16);
    ASSERT_TRUE(h.RunUntil([&] { return wizard->DeadFlag != 0; }, 60));
    EXPECT_EQ(Gauge, 1);
}

// The view is moved just before the wizard's frame-150 check. Each pair of cases sits one pixel
// apart at one of the view's four edges: the first casts, the second waits for the view.
TEST(WandWizardTask, WizardCastsOnlyWhenItsHurtBoxOverlapsTheViewAtItsCheck) {
    struct Case {
        int Dx, Dy; // the wizard's position less the view's at the frame it looks
        bool Casts;
    } cases[] = {
        {487, 100, true}, {488, 100, false}, {-55, 100, true}, {-56, 100, false},
        {100, 263, true}, {100, 264, false}, {100, -77, true}, {100, -78, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Dx << "," << c.Dy);
        Harness h;
        StartGroundMap(h, FloorRows(32));
        auto* wizard = new WandWizardTask(200, int(StandY));
        // Spawned at Frame 90, sixty frames bring it to its check at 150.
        h.RunFrames(60);
        ASSERT_EQ(wizard->Frame, 150);
        // The camera runs after the enemies: the wizard sees this view on its next update.
        ScrollX = 200 - c.Dx;
        ScrollY = int(StandY) - c.Dy;
        h.RunFrames(1);
        EXPECT_EQ(wizard->State, c.Casts ? WandWizardTask::Cast : WandWizardTask::WaitForView);
    }
}

// The player's centre is its x plus 16, so each case places it 16 px left of the wanted centre. A
// centre of 240.5 facing right shows the comparison uses the fractional value.
TEST(WandWizardTask, WizardFacesRightOnlyWhenThePlayersCentreIsRightOfItsOwn) {
    struct Case {
        double PlayerCentre; // the wizard stands at x 200: its centre is 240
        uint8_t Flip;
    } cases[] = {{241.0, 0}, {240.0, 1}, {240.5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.PlayerCentre);
        Harness h;
        StartGroundMap(h, FloorRows(32));
        PlacePlayer(c.PlayerCentre - 16, StandY);
        auto* wizard = new WandWizardTask(200, int(StandY));
        EXPECT_EQ(wizard->Flip, c.Flip);
    }
}

// After a failed check the wizard waits in WaitForView. Once back in view it goes to Idle and
// waits a full 60 frames again before casting.
TEST(WandWizardTask, WizardThatWaitedForTheViewCastsSixtyFramesAfterComingIntoIt) {
    Harness h;
    StartGroundMap(h, FloorRows(32));
    auto* wizard = new WandWizardTask(200, int(StandY));
    h.RunFrames(60);
    ScrollX = 200 - 600; // its hurt box is right of the view at its check
    h.RunFrames(1);
    ASSERT_EQ(wizard->State, WandWizardTask::WaitForView);
    // Back in view at once: the camera puts the view back before the next update.
    h.RunFrames(1);
    ASSERT_EQ(wizard->State, WandWizardTask::Idle);
    // Fifty-nine frames in Idle still wait; the sixtieth starts the cast.
    h.RunFrames(59);
    EXPECT_EQ(wizard->State, WandWizardTask::Idle);
    h.RunFrames(1);
    EXPECT_EQ(wizard->State, WandWizardTask::Cast);
}

// A knocked-down wizard is thrown away from the player and must stop short of the wall in column
// 16.
TEST(WandWizardTask, KnockedDownWizardBlinksAndStopsAgainstAWallWithItsFourteenPixelBody) {
    Harness h;
    std::vector<std::string> rows = FloorRows(32);
    for (int row = 0; row < 16; ++row)
        rows[row][16] = '#'; // a wall whose left side is at x 256
    StartGroundMap(h, rows);
    auto* wizard = new WandWizardTask(200, int(StandY));
    h.RunFrames(5);
    // The player is at x 100, left of the wizard, so the knock sends it right toward the wall.
    PlacePlayer(100.0, StandY);
    Strike(wizard, 10);
    h.RunFrames(1);
    ASSERT_EQ(wizard->State, EnemyKnockedDown);
    std::vector<int> layers;
    for (int i = 0; i < 8; ++i) {
        layers.push_back(wizard->DrawLayer);
        h.RunFrames(1);
    }
    // It is drawn on layer 16 for two frames, then hidden on layer 0 for two, repeating.
    EXPECT_EQ(layers, (std::vector<int>{16, 16, 0, 0, 16, 16, 0, 0}));
    // Up to 100 frames are allowed for the knockdown to end in the burn-out, by which time it has
    // stopped.
    ASSERT_TRUE(h.RunUntil([&] { return wizard->State == EnemyBurnOut; }, 100));
    // Knocked right at 2.8 px a frame, it stops where its body box (x + 33, 14 px wide) would next enter the
    // wall: three steps on, its box ending at 255.4.
    EXPECT_NEAR(wizard->PosX, 200 + 3 * 2.8, 1e-9);
}

// With the player left or right, the wizard's straight-cast flash is drawn just past its right
// side at x + 80 or 16 px before its left at x − 16. The flash is mirrored when it faces left.
TEST(WandWizardTask, TheWandFlashesBesideTheWizardOnTheSideItCastsTo) {
    struct Case {
        bool Left;
        int FlashX; // from its x
        int Mirror; // sheet column of the flash's first drawn column
    } cases[] = {{false, 80, 0}, {true, -16, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Left);
        Harness h;
        // The coordinate sheet lets each drawn pixel be matched, through SheetPixel, with the
        // sheet column and row it came from.
        StageEnemyFixture::WriteCoordinateSheet(h, "enemy4");
        StartGroundMap(h, FloorRows(32), 0, {"enemy4"});
        PlacePlayer(c.Left ? 20.0 : 400.0, StandY + 48);
        auto* wizard = new WandWizardTask(200, int(StandY));
        // SrcX 160 is the firing picture, the frame on which the flash is checked.
        ASSERT_TRUE(h.RunUntil([&] { return wizard->SrcX == 160; }, 200));
        const int x = int(wizard->PosX), y = int(wizard->PosY);
        // The straight-cast flash (240, 0) 16 x 48, mirrored when it faces left.
        EXPECT_EQ(h.Pixel(x + c.FlashX, y + 5), StageEnemyFixture::SheetPixel(240 + c.Mirror, 5));
        EXPECT_EQ(h.Pixel(x + c.FlashX + 15, y + 40), StageEnemyFixture::SheetPixel(240 + 15 - c.Mirror, 40));
    }
}

// Over a grey backdrop. With the shot's sprite rows see-through (black in the sheet) only its dark halo shows:
// the 32-px square at (80, 64) shrunk to 0.7 and taken off at half strength.
TEST(WandWizardTask, MagicShotSpriteIsSeeThroughWhereItsSheetIsBlackOverAHaloShrunkToSevenTenths) {
    Harness h;
    // Rows 88 to 111 and columns 144 to 239, all four 24-px shot pictures, are written
    // see-through. Only the halo beneath them can then change the backdrop.
    std::vector<std::pair<int, int>> holes;
    for (int y = 88; y < 112; ++y)
        for (int x = 144; x < 240; ++x)
            holes.push_back({x, y});
    WriteCoordinateSheet(h, "common", 256, 256, holes);
    StageEnemyFixture::StartStageMap(h, {23, {}, {}, {}});
    const uint32_t grey = 0xFFC8C8C8u;
    new Backdrop(200, 200, 200);
    // With no velocity the shot stays at (300, 150), the centre of the halo.
    new EnemyMagicBulletTask(300, 150, 0.0, 0.0); // still
    h.RunFrames(1);
    // With the view at the origin, screen and map coordinates are equal.
    ASSERT_EQ(ScrollX, 0);
    ASSERT_EQ(ScrollY, 0);
    auto halo = [&](int dx, int dy) {
        // Each screen pixel samples the square at its centre, scaled by 1/0.7 about texel 16. For
        // example, dx 0 reads 0.5/0.7 + 16 = 16.7 (texel 16), dx 9 reads 29.57 (texel 29), and dx
        // −10 reads 2.43 (texel 2).
        const int u = int((dx + 0.5) * (1.0 / 0.7) + 16.0), v = int((dy + 0.5) * (1.0 / 0.7) + 16.0);
        // The texel is taken off the grey at a strength of 128 out of 255, about half.
        return Subtracted(grey, SheetTexel(80 + u, 64 + v), 128);
    };
    for (auto [dx, dy] : {std::pair{-10, 0}, {9, 0}, {0, -10}, {0, 9}, {-10, -10}, {9, 9}, {0, 0}, {5, -7}})
        EXPECT_EQ(h.Pixel(300 + dx, 150 + dy), halo(dx, dy)) << dx << "," << dy;
    // Its outermost pixels sample the square's edge texels (which one rounding decides), the next are untouched.
    for (auto [dx, dy] : {std::pair{-11, 0}, {10, 0}, {0, -11}, {0, 10}})
        EXPECT_NE(h.Pixel(300 + dx, 150 + dy), grey) << dx << "," << dy;
    // The shrunk square is 32 × 0.7 = 22.4 px across, so nothing is drawn from −12 and 11 outward.
    for (auto [dx, dy] : {std::pair{-12, 0}, {11, 0}, {0, -12}, {0, 11}})
        EXPECT_EQ(h.Pixel(300 + dx, 150 + dy), grey) << dx << "," << dy;
}

// Its 24-px sprite over everything else, brightened by a second additive pass four frames in eight.
TEST(WandWizardTask, MagicShotDrawsItsPictureDoubledByAnAdditivePassEveryOtherFourFrames) {
    using StageEnemyFixture::SheetPixel;
    Harness h;
    StageEnemyFixture::WriteCoordinateSheet(h, "common");
    StageEnemyFixture::StartStageMap(h, {23, {}, {}, {}});
    auto* shot = new EnemyMagicBulletTask(100, 150, 0.0, 3.5); // straight right: angle 0
    // The look of the second additive pass: each colour channel doubled and capped at 255, with
    // alpha full.
    auto doubled = [](uint32_t texel) {
        uint32_t out = 0xFF000000u;
        for (int shift : {16, 8, 0})
            out |= std::min(255u, 2 * (texel >> shift & 0xFF)) << shift;
        return out;
    };
    struct Look {
        int Frames;
        int SrcX;
        bool Doubled;
    };
    // The picture follows the frame it updated on, the pass the frame it was counted to: a frame apart.
    const Look looks[] = {{1, 144, true},  {3, 144, true}, {4, 144, false}, {5, 168, false},
                          {7, 168, false}, {8, 168, true}, {9, 144, true},  {12, 144, false}};
    // run counts the frames already run, so each look runs only the difference.
    int run = 0;
    for (const Look& l : looks) {
        h.RunFrames(l.Frames - run);
        run = l.Frames;
        const int x = int(shot->PosX);
        // The shot keeps moving 3.5 a frame whatever picture or pass it shows.
        ASSERT_EQ(x, int(100 + 3.5 * l.Frames));
        for (auto [dx, dy] : {std::pair{-12, -12}, {11, -12}, {-12, 11}, {11, 11}, {2, -3}}) {
            // The sprite is centred on the shot. Screen offset (dx, dy) reads the sheet at (SrcX +
            // 12 + dx, 100 + dy), row 100 being the middle of rows 88 to 111.
            const uint32_t texel = SheetPixel(l.SrcX + 12 + dx, 100 + dy);
            EXPECT_EQ(h.Pixel(x + dx, 150 + dy), l.Doubled ? doubled(texel) : texel)
                << l.Frames << ": " << dx << "," << dy;
        }
        // Column 24 belongs to the next picture and must not appear at x + 12.
        EXPECT_NE(h.Pixel(x + 12, 150), SheetPixel(l.SrcX + 24, 100)) << "nothing of the sheet past its right edge";
    }
}

// It goes silently once more than 32 px past the view's left or top edge.
TEST(WandWizardTask, MagicShotLeavesOnlyPast32PixelsOutsideTheViewsLeftAndTopEdges) {
    struct Case {
        double Vx, Vy;
    } cases[] = {{-4.0, 0.0}, {0.0, -4.0}};
    Harness h;
    StartGroundMap(h, FloorRows(32));
    for (const Case& c : cases) {
        auto* shot = new EnemyMagicBulletTask(0, 0, c.Vy, c.Vx); // from the view's corner, 4 px a frame outward
        h.RunFrames(8);
        ASSERT_EQ(ScrollX, 0);
        ASSERT_EQ(ScrollY, 0);
        // After 8 frames the moving coordinate is −32, exactly 32 px out, and the other is 0, so
        // the sum is −32 and the shot still lives.
        EXPECT_EQ(shot->PosX + shot->PosY, -32.0);
        EXPECT_FALSE(shot->DeadFlag) << c.Vx;
        // The ninth frame takes it to −36, and it is removed without a flame.
        h.RunFrames(1);
        EXPECT_TRUE(shot->DeadFlag) << c.Vx;
        EXPECT_TRUE(h.Tasks<FireEffectTask>().empty());
        h.RunFrames(1);
    }
}
