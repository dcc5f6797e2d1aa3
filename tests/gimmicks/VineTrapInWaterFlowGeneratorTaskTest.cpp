/*
 * Tests the generator of kind 66 and the blocks it releases into a current. Each test builds a
 * TrapScene from generator records and steps the harness one frame at a time. It then finds a
 * freshly built block through NewBlocks and checks it against its update count. The checks cover
 * the generator's fields and release timing, the block's path and fields, burning by fed attacks,
 * thorns against a PlayerStandIn, the capped fall and the drawn pixels. A block found by NewBlocks
 * has not updated yet, so the next RunFrames(1) is its update 1.
 */
#include "gimmicks/VineTrapInWaterFlowGeneratorTask.h"

#include "core/TaskTables.h"
#include "effects/FireEffectTask.h"
#include "tests/gimmicks/GimmickScene.h"
#include "tests/gimmicks/PlayerStandIn.h"
#include "tests/gimmicks/TrapScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace {

// The record Kind that the map load turns into a generator; the first test expects the same value
// as TypeId.
constexpr int GeneratorKind = 66;

// A current at (x, 200) whose block rises to y 170, lands on the ledge at y 190 (the record's H less 8), is
// swept until its centre reaches slideToX and lands again on the floor at y 210.
std::string CurrentRecord(int x, int direction, int slideToX) {
    // Field use as the first test reads it back: W becomes SlideToX, H less 8 becomes LedgeY, P1
    // gives SlidesRight and P2 becomes FloorY.
    return TrapRecord(x, 200, slideToX, 198, GeneratorKind, direction, 210);
}

// Matches on the truncated PosX and returns null when no generator stands there, which the callers
// assert against.
VineTrapInWaterFlowGeneratorTask* GeneratorAt(Harness& h, int x) {
    for (auto* generator : h.Tasks<VineTrapInWaterFlowGeneratorTask>())
        if (int(generator->PosX) == x)
            return generator;
    return nullptr;
}

// The blocks built during the last frame: they have not been updated yet.
std::vector<VineTrapInWaterFlowTask*> NewBlocks(Harness& h) {
    // All three fields are zero only before a block's first update: by update 1 its ShadowAlpha is
    // already 4. So each block is reported in exactly one frame, its build frame.
    std::vector<VineTrapInWaterFlowTask*> blocks;
    for (auto* block : h.Tasks<VineTrapInWaterFlowTask>())
        if (block->Frame == 0 && block->State == 0 && block->ShadowAlpha == 0)
            blocks.push_back(block);
    return blocks;
}

// OtherType carries the attack id: in the burn test ids 16 and 17 burn a block and 12 does not.
HitRecord AttackRecord(int attackId) {
    HitRecord record;
    record.Kind = HitKindPlayerAttack;
    record.Power = 1;
    record.OtherType = attackId;
    return record;
}

// A flame whose Frame is 1 ran its first update in the last frame, so each flame is counted once.
int NewFlames(Harness& h, int layer) {
    int n = 0;
    for (FireEffectTask* fire : h.Tasks<FireEffectTask>())
        if (fire->Frame == 1 && fire->DrawLayer == layer)
            ++n;
    return n;
}

// A scene with one current sweeping right from x 200; stands before the frame of the block's first update.
class OneBlock {
public:
    // The record's H of 198 puts the ledge at 190. floorY and mapHeight let the fall test place
    // the floor at 342, 152 px below the ledge, on a taller map.
    explicit OneBlock(int slideToX, int floorY = 210, int mapHeight = 18)
        : Scene(32, mapHeight, {}, {TrapRecord(200, 200, slideToX, 198, GeneratorKind, 1, floorY)}) {
        EXPECT_TRUE(Scene.H.RunUntil([&] { return !NewBlocks(Scene.H).empty(); }, 200));
        // The kept block is the generator's first, not yet updated.
        Block = NewBlocks(Scene.H).front();
    }
    TrapScene Scene;
    VineTrapInWaterFlowTask* Block = nullptr;
};

} // namespace

TEST(VineTrapInWaterFlowTest, GeneratorsReleaseABlockEvery180FramesAtTheirPhaseAndOtherRecordsStandIdle) {
    TrapScene scene(
        32, 18, {},
        {CurrentRecord(100, 0, 90), CurrentRecord(300, 1, 334), TrapRecord(450, 100, 0, 0, GeneratorKind, 2, 0)});
    struct Case {
        int X, Phase, Period;
        uint8_t SlidesRight;
        int SlideToX, LedgeY, FloorY;
    };
    // The third record, with P1 2, reads as Period 0, SlidesRight 0 and LedgeY -8 (its H of 0 less
    // 8), and releases nothing over the 400 frames.
    const Case cases[] = {{100, 10, 180, 0, 90, 190, 210}, {300, 100, 180, 1, 334, 190, 210}, {450, 0, 0, 0, 0, -8, 0}};
    for (const Case& c : cases) {
        auto* generator = GeneratorAt(scene.H, c.X);
        ASSERT_NE(generator, nullptr) << c.X;
        EXPECT_EQ(generator->TypeId, 66);
        EXPECT_EQ(generator->TaskTable, TableGeneral);
        EXPECT_EQ(generator->DrawLayer, 0);
        EXPECT_EQ(generator->Phase, c.Phase);
        EXPECT_EQ(generator->Period, c.Period);
        EXPECT_EQ(generator->SlidesRight, c.SlidesRight);
        EXPECT_EQ(generator->SlideToX, c.SlideToX);
        EXPECT_EQ(generator->LedgeY, c.LedgeY);
        EXPECT_EQ(generator->FloorY, c.FloorY);
    }
    std::vector<std::pair<int, int>> released; // (frame, x)
    // n counts frames since the scene was built; the generators' frame is n - 1.
    for (int n = 1; n <= 400; ++n) {
        scene.H.RunFrames(1);
        for (auto* block : NewBlocks(scene.H))
            released.emplace_back(n, int(block->PosX));
    }
    // The generators' first update is the scene's first frame, their frame 0.
    const std::vector<std::pair<int, int>> expected = {{11, 100}, {101, 300}, {191, 100}, {281, 300}, {371, 100}};
    EXPECT_EQ(released, expected);
}

TEST(VineTrapInWaterFlowTest, ABlockRisesFallsOntoTheLedgeIsSweptAlongFallsAgainAndVanishes) {
    struct Current {
        int X, Direction, SlideToX;
    };
    // With the 48-px block's centre at x + 24, 114 is 10 px left of 124 and 334 is 10 px right of
    // 324.
    const Current currents[] = {{100, 0, 114}, {300, 1, 334}}; // 10 px each way from the block's centre
    TrapScene scene(
        32, 18, {},
        {CurrentRecord(currents[0].X, 0, currents[0].SlideToX), CurrentRecord(currents[1].X, 1, currents[1].SlideToX)});
    struct Step {
        int U; // the block's update
        int State;
        double DX, Y; // x from its start
        int ShadowAlpha, Height;
    };
    // Read as a trace: the block rises 1 px per update from y 200 to 170 by update 30, with its
    // shadow growing 4 per update to 120. It then falls (y unchecked) onto the ledge at update 44
    // and slides 1 px per update until update 54 while the shadow drops 10 per update to 60. It
    // falls again at 55 and lands on the floor at 69. From update 70 its Height shrinks 1 per
    // update and its shadow 12 per update.
    const Step steps[] = {
        {1, 0, 0, 199, 4, 32},    {29, 0, 0, 171, 116, 32}, {30, 1, 0, 170, 120, 32}, {43, 1, 0, -1, 120, 32},
        {44, 3, 0, 190, 110, 32}, {49, 3, 5, 190, 60, 32},  {54, 3, 10, 190, 60, 32}, {55, 2, 10, 190, 60, 32},
        {68, 2, 10, -1, 60, 32},  {69, 5, 10, 210, 60, 32}, {70, 5, 10, 210, 48, 31}, {74, 5, 10, 210, 0, 27},
        {100, 5, 10, 210, 0, 1},
    };
    for (const Current& c : currents) {
        ASSERT_TRUE(scene.H.RunUntil(
            [&] {
                auto blocks = NewBlocks(scene.H);
                return std::any_of(blocks.begin(), blocks.end(), [&](auto* b) { return int(b->PosX) == c.X; });
            },
            200));
        VineTrapInWaterFlowTask* block = nullptr;
        for (auto* b : NewBlocks(scene.H))
            if (int(b->PosX) == c.X)
                block = b;
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->TypeId, -1);
        EXPECT_EQ(block->TaskTable, TableEnemy);
        EXPECT_EQ(block->DrawLayer, 15);
        EXPECT_EQ(block->Power, 2);
        EXPECT_EQ(block->WaterY, 200);
        const double sign = c.Direction == 1 ? 1.0 : -1.0;
        int u = 0;
        for (const Step& s : steps) {
            // u carries over between steps, so each step only runs the frames up to its own
            // update.
            for (; u < s.U; ++u) {
                ASSERT_FALSE(block->DeadFlag) << "update " << u;
                scene.H.RunFrames(1);
            }
            EXPECT_EQ(block->State, s.State) << "update " << u;
            // The sign makes DX a leftward offset for direction 0.
            EXPECT_EQ(block->PosX, c.X + sign * s.DX) << "update " << u;
            // A Y of -1 marks a falling step whose exact y is not checked.
            if (s.Y >= 0) {
                EXPECT_NEAR(block->PosY, s.Y, 1e-9) << "update " << u;
            }
            EXPECT_EQ(block->ShadowAlpha, s.ShadowAlpha) << "update " << u;
            EXPECT_EQ(block->Height, s.Height) << "update " << u;
            if (u == 30) {
                EXPECT_EQ(block->WaterY, 288) << "out of the water nothing clips it";
            }
            if (u >= 70) {
                EXPECT_EQ(block->HitShape, ShapeNone);
            }
        }
        ASSERT_FALSE(block->DeadFlag);
        // Update 101: the vanishing runs from update 69 through 100.
        scene.H.RunFrames(1);
        EXPECT_TRUE(block->DeadFlag) << "gone after 32 frames of vanishing";
    }
}

TEST(VineTrapInWaterFlowTest, OnlyFireBurnsABlockAndNotWhileItRisesOrVanishes) {
    struct Case {
        int U; // the update that reads the attack
        int AttackId;
        bool Burns;
    };
    // Updates 35, 50 and 60 fall in the first fall, the slide and the second fall. Update 10 is
    // during the rise and update 80 during the vanishing; id 12 at 50 does not burn.
    const Case cases[] = {{10, 16, false}, {35, 17, true},  {50, 16, true},
                          {60, 16, true},  {80, 16, false}, {50, 12, false}};
    for (const Case& c : cases) {
        OneBlock one(234);
        VineTrapInWaterFlowTask* block = one.Block;
        // Stops one update short, so the fed hit is read in update c.U itself.
        for (int u = 1; u < c.U; ++u) {
            ASSERT_FALSE(block->DeadFlag) << u;
            one.Scene.H.RunFrames(1);
        }
        Harness::FeedHit(block, AttackRecord(c.AttackId));
        const double x = block->PosX, y = block->PosY;
        one.Scene.H.RunFrames(1);
        if (!c.Burns) {
            EXPECT_NE(block->State, 10) << c.U << " attack " << c.AttackId;
            EXPECT_EQ(block->Hp, 1) << c.U;
            continue;
        }
        EXPECT_EQ(block->State, 10) << c.U;
        EXPECT_EQ(block->Hp, 0);
        EXPECT_EQ(block->HitShape, ShapeNone);
        // A flame on every 4th frame of the burning, its first frame included.
        EXPECT_EQ(NewFlames(one.Scene.H, 14), 1);
        // The burning's first frame, already checked above, brought one flame.
        int flames = 1;
        for (int n = 2; n <= 25; ++n) {
            one.Scene.H.RunFrames(1);
            int now = NewFlames(one.Scene.H, 14);
            // Flames come in burning frames 1, 5, ..., 25, which is 7 in all, matching the total
            // checked after the loop.
            EXPECT_EQ(now, (n - 1) % 4 == 0 ? 1 : 0) << n;
            flames += now;
            ASSERT_FALSE(block->DeadFlag) << n;
            // Alpha falls 10 per frame, to 5 at frame 25; the block is dead after frame 26.
            EXPECT_EQ(block->Alpha, 255 - 10 * n);
            EXPECT_EQ(block->Tint, std::max(255 - 4 * n, 40));
        }
        EXPECT_EQ(block->PosX, x) << "a burning block stands still";
        EXPECT_EQ(block->PosY, y);
        one.Scene.H.RunFrames(1);
        flames += NewFlames(one.Scene.H, 14);
        EXPECT_TRUE(block->DeadFlag);
        EXPECT_EQ(flames, 7) << "a flame every 4th frame of the 26";
    }
}

TEST(VineTrapInWaterFlowTest, ThornsSpringOnceTheBlockIsOutOfTheWaterAndDropWhenItVanishes) {
    // Centre 224 to 264 is 40 px of sliding from update 44, then the second fall.
    OneBlock one(264); // swept 40 px: it lands on the floor at its update 99
    VineTrapInWaterFlowTask* block = one.Block;
    auto* player = new PlayerStandIn(block->PosX + 8, block->PosY + 4, 0, true);
    std::map<int, int> row, hitY, state;
    std::vector<int> hurt;
    for (int u = 1; u <= 100; ++u) {
        ASSERT_FALSE(block->DeadFlag) << u;
        // The player keeps up with the block.
        player->PosX = block->PosX + 8;
        player->PosY = block->PosY + 4;
        one.Scene.H.RunFrames(1);
        row[u] = block->SrcY;
        hitY[u] = block->HitY;
        state[u] = block->State;
        for (const HitRecord& r : player->Contacts)
            if (r.Kind == HitKindEnemy && r.Power == 2 && r.OtherType == -1)
                hurt.push_back(u);
    }
    EXPECT_EQ(row[29], 0) << "no thorns while it rises";
    EXPECT_EQ(block->ThornState, 1);
    // SrcY steps by 48 per thorn row. The first row shows when the rise ends at update 30, the
    // next 30 updates later and the last 8 after that, and it drops to row 0 once the block
    // vanishes at 99.
    const std::pair<int, int> rows[] = {{30, 48}, {59, 48}, {60, 96}, {67, 96}, {68, 144}, {98, 144}, {99, 0}};
    for (auto [u, expected] : rows)
        EXPECT_EQ(row[u], expected) << u;
    // HitY stays at -80000 until the thorns are fully up at update 68.
    EXPECT_EQ(hitY[67], -80000);
    EXPECT_EQ(hitY[68], 6);
    EXPECT_EQ(hitY[98], 6);
    EXPECT_EQ(state[98], 2);
    EXPECT_EQ(state[99], 5);
    EXPECT_EQ(hitY[99], -80000) << "a vanishing block's thorns are down";
    ASSERT_FALSE(hurt.empty());
    // Contacts lag the thorns by one frame, so hurting starts at 69. The box raised at 68 lasts to
    // 98, and its last contact comes at 99, giving 31 contacts.
    EXPECT_EQ(hurt.front(), 69);
    EXPECT_EQ(hurt.back(), 99);
    EXPECT_EQ(hurt.size(), 31u);
}

TEST(VineTrapInWaterFlowTest, FallsNoFasterThanFivePixelsAFrame) {
    OneBlock one(234, 342, 24); // the floor 152 px below the ledge
    VineTrapInWaterFlowTask* block = one.Block;
    // State 2 is the fall from the ledge.
    ASSERT_TRUE(one.Scene.H.RunUntil([&] { return block->State == 2; }, 100));
    // Falling frame j: 0.2 j up to 5, from the 25th on; 65 px after 25 frames, then 5 a frame.
    for (int j = 1; j <= 42; ++j) {
        one.Scene.H.RunFrames(1);
        ASSERT_EQ(block->State, 2) << j;
        EXPECT_NEAR(block->VelY, std::min(0.2 * j, 5.0), 1e-9) << j;
    }
    // The speeds 0.2 to 5.0 over frames 1 to 25 sum to 65 px, and the 17 frames at 5 add 85,
    // giving y 340. Frame 43 would pass 342, so the block lands there with zero speed.
    EXPECT_NEAR(block->PosY, 190 + 65 + 5 * 17, 1e-9);
    one.Scene.H.RunFrames(1);
    EXPECT_EQ(block->State, 5);
    EXPECT_EQ(block->PosY, 342.0);
    EXPECT_EQ(block->VelY, 0.0);
}

TEST(VineTrapInWaterFlowTest, ARisingBlockIsHiddenBelowTheWaterLineUntilItIsOut) {
    const uint32_t white = 0xFFFFFFFFu;
    TrapScene scene(32, 18, {"vine"}, {CurrentRecord(200, 1, 234)},
                    [](Harness& h) { WritePlainSheet(h, "vine", 256, 256, 0xFFFFFFFFu); });
    ASSERT_TRUE(scene.H.RunUntil([&] { return !NewBlocks(scene.H).empty(); }, 200));
    VineTrapInWaterFlowTask* block = NewBlocks(scene.H).front();
    // Ten updates lift the block from 200 to 190, still crossing the water line.
    scene.H.RunFrames(10);
    ASSERT_EQ(block->PosY, 190.0);
    EXPECT_EQ(scene.H.Pixel(210, 195), white);
    EXPECT_NE(scene.H.Pixel(210, 205), white) << "under the water line at y 200";
    // Update 30: the block is fully out at y 170, and its bottom row is 209.
    scene.H.RunFrames(20);
    ASSERT_EQ(block->PosY, 170.0);
    EXPECT_EQ(scene.H.Pixel(210, 205), white);
    EXPECT_EQ(scene.H.Pixel(210, 211), 0xFF000000u) << "its 40 rows end at 210";
}

TEST(VineTrapInWaterFlowTest, DrawsItsShadowAroundItTheBlockOverItAndSqueezesItWhileItVanishes) {
    TrapScene scene(32, 18, {"vine"}, {CurrentRecord(200, 1, 234)}, [](Harness& h) {
        WriteCoordinateSheet(h, "vine", 256, 256, {{165, 5}});
    });
    auto* backdrop = new Backdrop(250, 250, 250);
    const uint32_t behind = backdrop->Colour;
    ASSERT_TRUE(scene.H.RunUntil([&] { return !NewBlocks(scene.H).empty(); }, 200));
    VineTrapInWaterFlowTask* block = NewBlocks(scene.H).front();

    // Rising at (200, 190), its shadow at 40 around it; the block's see-through texel shows the shadow.
    scene.H.RunFrames(10);
    ASSERT_EQ(block->ShadowAlpha, 40);
    EXPECT_EQ(scene.H.Pixel(193, 185), Subtracted(behind, SheetTexel(161, 195), 40)) << "shadow";
    EXPECT_EQ(scene.H.Pixel(201, 191), SheetTexel(161, 1)) << "block";
    EXPECT_EQ(scene.H.Pixel(205, 195), Subtracted(behind, SheetTexel(173, 205), 40)) << "see-through texel";

    // Swept along the ledge: the shadow reaches 8 px left, 8 px above and 8 px right of it, down to its foot.
    ASSERT_TRUE(scene.H.RunUntil([&] { return block->State == 3; }, 100));
    for (int n = 0; n < 3; ++n) {
        scene.H.RunFrames(1);
        ASSERT_EQ(block->State, 3);
        const int x = int(block->PosX), y = int(block->PosY), shadow = block->ShadowAlpha;
        // The shadow box spans x - 8 to x + 55 and y - 8 to y + 39, the block's 48 px plus 8 on
        // each side, ending at its foot. The probes one pixel beyond each edge show the backdrop.
        EXPECT_EQ(scene.H.Pixel(x - 8, y + 39), Subtracted(behind, SheetTexel(160, 239), shadow));
        EXPECT_EQ(scene.H.Pixel(x - 8, y + 40), behind);
        EXPECT_EQ(scene.H.Pixel(x - 9, y), behind);
        EXPECT_EQ(scene.H.Pixel(x + 55, y - 8), Subtracted(behind, SheetTexel(223, 192), shadow));
        EXPECT_EQ(scene.H.Pixel(x + 56, y), behind);
        EXPECT_EQ(scene.H.Pixel(x + 47, y + 39), SheetTexel(207, 39)) << "the block's 40 rows";
    }

    // Vanishing: the 48 x 32 picture squeezed into its lowest rows.
    ASSERT_TRUE(scene.H.RunUntil([&] { return block->State == 5 && block->Height == 16; }, 200));
    const int x = int(block->PosX), y = int(block->PosY);
    EXPECT_EQ(scene.H.Pixel(x + 5, y + 15), behind);
    EXPECT_EQ(scene.H.Pixel(x + 6, y + 16), SheetTexel(166, 1));
    EXPECT_EQ(scene.H.Pixel(x + 47, y + 31), SheetTexel(207, 31));
    EXPECT_EQ(scene.H.Pixel(x + 48, y + 31), behind);
    EXPECT_EQ(scene.H.Pixel(x - 1, y + 20), behind) << "no shadow any more";
}

TEST(VineTrapInWaterFlowTest, AFallThatReachesTheLedgeExactlyLandsInThatFrame) {
    struct Case {
        int Drop;       // from y 170, where the block stops rising, to the ledge
        int FallFrames; // its landing frame
    };
    // Steps of 0.2, 0.4, ... add up to exactly 2, 3 and 9 px; 20 px are passed in the 14th frame.
    for (const Case& c : {Case{2, 4}, Case{3, 5}, Case{9, 9}, Case{20, 14}}) {
        // H is 178 + Drop, so the ledge lies at 170 + Drop, Drop below where the rise ends.
        TrapScene scene(32, 18, {}, {TrapRecord(200, 200, 260, 178 + c.Drop, GeneratorKind, 1, 280)});
        ASSERT_TRUE(scene.H.RunUntil([&] { return !NewBlocks(scene.H).empty(); }, 200));
        VineTrapInWaterFlowTask* block = NewBlocks(scene.H).front();
        ASSERT_TRUE(scene.H.RunUntil([&] { return block->State == 1; }, 100));
        int frames = 0;
        // The cap of 50 frames ends the loop if the block never leaves state 1.
        while (block->State == 1 && frames < 50) {
            scene.H.RunFrames(1);
            ++frames;
        }
        EXPECT_EQ(frames, c.FallFrames) << c.Drop;
        EXPECT_EQ(block->State, 3) << c.Drop;
        // Landing puts the block exactly on the ledge with zero speed, in the frame that reaches
        // it.
        EXPECT_EQ(block->PosY, 170.0 + c.Drop) << c.Drop;
        EXPECT_EQ(block->VelY, 0.0) << c.Drop;
    }
}
