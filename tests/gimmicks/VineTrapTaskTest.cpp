#include "gimmicks/VineTrapTask.h"

#include "core/FrameState.h"
#include "core/PlayerState.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "effects/FireEffectTask.h"
#include "platform/Headless.h"
#include "tests/gimmicks/GimmickScene.h"
#include "tests/gimmicks/PlayerStandIn.h"
#include "tests/gimmicks/TrapScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

constexpr int VineKind = 54;

HitRecord AttackRecord(int attackId) {
    HitRecord record;
    record.Kind = HitKindPlayerAttack;
    record.Power = 1;
    record.OtherType = attackId;
    return record;
}

VineTrapTask* VineAt(Harness& h, int x, int y) {
    for (VineTrapTask* vine : h.Tasks<VineTrapTask>())
        if (int(vine->PosX) == x && int(vine->PosY) == y)
            return vine;
    return nullptr;
}

// The flames built during the last frame on a draw layer: a new flame has run its first update in that frame.
int NewFlames(Harness& h, int layer) {
    int n = 0;
    for (FireEffectTask* fire : h.Tasks<FireEffectTask>())
        if (fire->Frame == 1 && fire->DrawLayer == layer)
            ++n;
    return n;
}

bool FiledForDrawing(const IDraw* task) {
    for (int list = 0; list < DrawListCount; ++list)
        for (int i = 0; i < DrawCounts[list]; ++i)
            if (DrawLists[list][i] == task)
                return true;
    return false;
}

bool HurtByVine(const PlayerStandIn& player) {
    return std::any_of(player.Contacts.begin(), player.Contacts.end(), [](const HitRecord& r) {
        return r.Kind == HitKindEnemy && r.Power == 2 && r.OtherType == VineKind;
    });
}

// A log the vine rides: it moves by its velocity after the vine has read its height, as a platform of the
// effects' table does.
class TestLog : public Character {
public:
    explicit TestLog(double y) : Character(-1, 0, 0) {
        PosY = y;
        CharRegist(TableEffect);
    }
    void Update() override { PosY += VelY; }
};

} // namespace

TEST(VineTrapTest, AMapRecordBuildsAVineOnTheGroundWithItsThornsOutOfReach) {
    struct Case {
        int X, Y, W, P1, P2;
        int Segments;
        uint8_t DoubleRow, BurnsAtBossEnd;
    };
    const Case cases[] = {
        {100, 160, 64, 0, 0, 4, 0, 0},
        {200, 100, 40, 1, -3, 2, 1, 1},
        {300, 40, 8, 0, 1, 1, 0, 1}, // narrower than a segment: it still has one
    };
    std::vector<std::string> records;
    for (const Case& c : cases)
        records.push_back(TrapRecord(c.X, c.Y, c.W, 48, VineKind, c.P1, c.P2));
    TrapScene scene(32, 18, {}, records);
    for (const Case& c : cases) {
        VineTrapTask* vine = VineAt(scene.H, c.X, c.Y);
        ASSERT_NE(vine, nullptr) << c.X;
        EXPECT_EQ(vine->TypeId, 54);
        EXPECT_EQ(vine->TaskTable, TableEnemy);
        EXPECT_EQ(vine->DrawLayer, 18);
        EXPECT_EQ(vine->Hp, 1);
        EXPECT_EQ(vine->Power, 2);
        EXPECT_EQ(vine->Segments, c.Segments) << c.W;
        EXPECT_EQ(vine->DoubleRow, c.DoubleRow);
        EXPECT_EQ(vine->BurnsAtBossEnd, c.BurnsAtBossEnd);
        EXPECT_EQ(vine->RideSurface, nullptr);
        EXPECT_EQ(vine->ClipY, 288);
        EXPECT_EQ(vine->HitShape, ShapeBox);
        EXPECT_EQ(vine->HitX, 3);
        EXPECT_EQ(vine->HitY, -80000);
        EXPECT_EQ(vine->HitW, c.W - 6);
        EXPECT_EQ(vine->HitH, 22);
        EXPECT_EQ(vine->HurtW, c.W);
        EXPECT_EQ(vine->HurtH, 32);
        EXPECT_EQ(vine->HookX, -100);
    }
    // The narrow vine burns out like any other, its single segment being both of its ends.
    VineTrapTask* narrow = VineAt(scene.H, 300, 40);
    Harness::FeedHit(narrow, AttackRecord(16));
    scene.H.RunFrames(26);
    EXPECT_FALSE(narrow->DeadFlag);
    scene.H.RunFrames(1);
    EXPECT_TRUE(narrow->DeadFlag);
}

TEST(VineTrapTest, ThornsSpringOnATouchRiseThirtyFramesLaterAndHurtOnlyWhileFullyUp) {
    TrapScene scene(32, 18, {}, {TrapRecord(100, 160, 64, 48, VineKind, 0, 0)},
                    [](Harness& h) { WriteOggVorbis(h.DataPath("se/shot.ogg").string(), 44100, 44100); });
    VineTrapTask* vine = scene.H.FindTask<VineTrapTask>();
    ASSERT_NE(vine, nullptr);
    scene.H.RunFrames(5);
    EXPECT_EQ(vine->State, 0);

    auto* player = new PlayerStandIn(110, 160, 0, true);
    scene.H.RunFrames(1); // the touch
    EXPECT_EQ(vine->State, 1);
    EXPECT_EQ(vine->SrcY, 48);
    EXPECT_EQ(vine->FlashAlpha, 255 - 17);
    EXPECT_EQ(HeadlessSoundPosition(SeHandles[SeShot]), 735);

    std::map<int, int> row, hitY;
    std::vector<int> hurt;
    for (int n = 1; n <= 203; ++n) {
        if (n == 190)
            player->PosX = -1000; // gone before the cycle ends
        scene.H.RunFrames(1);
        row[n] = vine->SrcY;
        hitY[n] = vine->HitY;
        if (HurtByVine(*player))
            hurt.push_back(n);
        EXPECT_EQ(vine->State, n <= 202 ? 1 : 0) << n;
    }
    const std::pair<int, int> rows[] = {{1, 48},   {29, 48},  {30, 96},  {37, 96},  {38, 144}, {141, 144},
                                        {142, 96}, {147, 96}, {148, 48}, {153, 48}, {154, 0},  {202, 0}};
    for (auto [n, expected] : rows)
        EXPECT_EQ(row[n], expected) << n;
    EXPECT_EQ(hitY[37], -80000);
    EXPECT_EQ(hitY[38], 6);
    EXPECT_EQ(hitY[141], 6);
    EXPECT_EQ(hitY[142], -80000);
    // The collision pass sees this frame's thorns in the next frame.
    ASSERT_FALSE(hurt.empty());
    EXPECT_EQ(hurt.front(), 39);
    EXPECT_EQ(hurt.back(), 142);
    EXPECT_EQ(hurt.size(), 104u);

    // Back at rest it waits for a new touch.
    scene.H.RunFrames(30);
    EXPECT_EQ(vine->State, 0);
    player->PosX = 110;
    scene.H.RunFrames(1);
    EXPECT_EQ(vine->State, 1);
    EXPECT_EQ(vine->SrcY, 48);
}

TEST(VineTrapTest, OnlyFireAttacksBurnItStartingInTheSegmentUnderThePlayer) {
    struct Case {
        int AttackId;
        double PlayerCentreX;
        bool Burns;
        int BurnStart;
    };
    // Segments of the 64-px vine at x 100: 100, 116, 132 and 148.
    const Case cases[] = {
        {10, 120, false, -1}, {-1, 120, false, -1}, {12, 120, false, -1}, {20, 120, false, -1}, {16, 90, true, 0},
        {17, 116, true, 1},   {16, 131.5, true, 1}, {16, 148, true, 3},   {17, 149, true, 3},   {16, 400, true, 3},
    };
    std::vector<std::string> records;
    for (size_t i = 0; i < std::size(cases); ++i)
        records.push_back(TrapRecord(100, int(24 * i), 64, 48, VineKind, 0, 0));
    TrapScene scene(32, 18, {}, records);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        VineTrapTask* vine = VineAt(scene.H, 100, int(24 * i));
        ASSERT_NE(vine, nullptr);
        TrapScene::PlacePlayer(c.PlayerCentreX - 16, -1000);
        Harness::FeedHit(vine, AttackRecord(c.AttackId));
        scene.H.RunFrames(1);
        EXPECT_EQ(vine->State, c.Burns ? 2 : 0) << c.AttackId << " at " << c.PlayerCentreX;
        EXPECT_EQ(vine->Hp, c.Burns ? 0 : 1);
        EXPECT_EQ(vine->HitShape, c.Burns ? ShapeNone : ShapeBox);
        EXPECT_EQ(vine->DrawLayer, c.Burns ? 17 : 18);
        EXPECT_EQ(vine->BurnStart, c.BurnStart) << c.PlayerCentreX;
    }
}

TEST(VineTrapTest, BurnsOneSegmentEveryEightFramesBothWaysAndDiesOnceBothEndsAreOut) {
    TrapScene scene(32, 18, {}, {TrapRecord(100, 160, 80, 48, VineKind, 0, 0)});
    VineTrapTask* vine = scene.H.FindTask<VineTrapTask>();
    ASSERT_NE(vine, nullptr);
    // Thorns up first.
    TrapScene::PlacePlayer(104, 160);
    ASSERT_TRUE(scene.H.RunUntil([&] { return vine->SrcY == 144; }, 100));
    Harness::FeedHit(vine, AttackRecord(17));
    scene.H.RunFrames(1); // burning frame 0, under the player's centre x 120: segment 1
    ASSERT_EQ(vine->State, 2);
    ASSERT_EQ(vine->BurnStart, 1);
    EXPECT_EQ(vine->SrcY, 96) << "the raised thorns drop a row every 5th frame";
    EXPECT_EQ(vine->Tint, 251);

    for (int n = 1; n <= 50; ++n) {
        scene.H.RunFrames(1);
        int flames = 0;
        for (int j = 0; j < 5; ++j) {
            int k = std::abs(j - 1);
            int burnt = n - 8 * k; // frames of burning, this one included
            int expected = burnt <= 0 ? 255 : std::max(255 - 10 * burnt, 0);
            EXPECT_EQ(vine->SegmentAlpha[j], expected) << "segment " << j << " frame " << n;
            if (burnt > 0 && 255 - 10 * (burnt - 1) > 0 && (n + 3 * k) % 10 == 0)
                ++flames;
        }
        EXPECT_EQ(NewFlames(scene.H, 16), flames) << n;
        EXPECT_EQ(vine->Tint, std::max(251 - 4 * n, 40)) << n;
        ASSERT_EQ(vine->DeadFlag, n == 50 ? 1 : 0) << n;
        if (n == 5) {
            EXPECT_EQ(vine->SrcY, 48);
        }
        if (n >= 10) {
            EXPECT_EQ(vine->SrcY, 0);
        }
    }
}

TEST(VineTrapTest, BurnsOnTheFrameAfterABossFightEndsOnlyWhenPlacedWithP2) {
    TrapScene scene(32, 18, {},
                    {TrapRecord(100, 100, 64, 48, VineKind, 0, 1), TrapRecord(100, 200, 64, 48, VineKind, 0, 0)});
    VineTrapTask* atBossEnd = VineAt(scene.H, 100, 100);
    VineTrapTask* plain = VineAt(scene.H, 100, 200);
    ASSERT_NE(atBossEnd, nullptr);
    ASSERT_NE(plain, nullptr);
    BossFight = 1;
    scene.H.RunFrames(10);
    EXPECT_EQ(atBossEnd->State, 0);
    BossFight = 0;
    scene.H.RunFrames(1);
    EXPECT_EQ(atBossEnd->State, 2);
    EXPECT_EQ(atBossEnd->Hp, 0);
    EXPECT_EQ(plain->State, 0);
    EXPECT_EQ(plain->Hp, 1);
}

TEST(VineTrapTest, ARidingVineWaitsUnseenBelowItsClipLineUntilItsLogMovesDownAndSinksAwayNearItsLowerLimit) {
    const uint32_t white = 0xFFFFFFFFu;
    TrapScene scene(32, 18, {"vine"}, {}, [](Harness& h) { WritePlainSheet(h, "vine", 256, 256, 0xFFFFFFFFu); });
    auto* log = new TestLog(200);
    // Like a log's vine: 32 px below the log's y, double row, clip line 250, lower limit 300 (+ 32 - 36).
    auto* vine = new VineTrapTask(100, 232, 64, true, false, &log->PosY, 250, 300);
    EXPECT_EQ(vine->RideOffset, 32.0);
    EXPECT_EQ(vine->LowerLimit, 296);
    EXPECT_EQ(vine->PrevY, 288.0) << "the map's height";
    TrapScene::PlacePlayer(110, 232); // on the vine all along

    log->VelY = -1.0; // rising
    scene.H.RunFrames(10);
    EXPECT_EQ(vine->PosY, 224.0) << "the log's y before its move, + 32 + 1";
    EXPECT_EQ(vine->Waiting, 1);
    EXPECT_EQ(vine->State, 0) << "a waiting vine ignores touches";
    EXPECT_EQ(scene.H.Pixel(110, 240), white);
    EXPECT_NE(scene.H.Pixel(110, 260), white) << "nothing is drawn below the clip line while it waits";

    log->VelY = 0.0; // a log that stops does not wake it
    scene.H.RunFrames(2);
    EXPECT_EQ(vine->PosY, 223.0);
    EXPECT_EQ(vine->Waiting, 1);
    log->VelY = 0.5;
    scene.H.RunFrames(1);
    EXPECT_EQ(vine->Waiting, 1);
    scene.H.RunFrames(1); // the first frame its y grows
    EXPECT_EQ(vine->PosY, 223.5);
    EXPECT_EQ(vine->Waiting, 0);
    EXPECT_EQ(vine->State, 0);
    EXPECT_EQ(scene.H.Pixel(110, 260), white);
    scene.H.RunFrames(1);
    EXPECT_EQ(vine->State, 1) << "now a touch springs its thorns";

    // It sinks once its bottom passes 296, when the log's y passes 215.
    ASSERT_TRUE(scene.H.RunUntil([&] { return vine->State == 5; }, 100));
    EXPECT_EQ(log->PosY, 216.0);
    EXPECT_EQ(vine->PosY, 248.5);
    EXPECT_EQ(vine->Sinking, 1);
    EXPECT_EQ(vine->Hp, 0);
    EXPECT_EQ(vine->HitShape, ShapeNone);
    EXPECT_TRUE(FiledForDrawing(vine));
    // It blinks two frames in four, darkens, fades and slides down half a pixel a frame until gone.
    const bool filed[] = {false, false, true, true, false, false, true, true};
    for (int k = 1; k <= 63; ++k) {
        scene.H.RunFrames(1);
        ASSERT_FALSE(vine->DeadFlag) << k;
        if (k <= 8) {
            EXPECT_EQ(FiledForDrawing(vine), filed[k - 1]) << k;
        }
        EXPECT_EQ(vine->Tint, std::max(255 - 8 * k, 0));
        EXPECT_EQ(vine->SegmentAlpha[3], 255 - 4 * k);
        EXPECT_EQ(vine->PosY, 248.5 + 0.5 * k);
    }
    scene.H.RunFrames(1);
    EXPECT_TRUE(vine->DeadFlag);
    EXPECT_EQ(vine->PosY, 280.0);
}

namespace {
// The soft glow of one channel d drawn over itself at parameter p, as the compositor rounds it.
uint32_t SoftGlowChannel(uint32_t d, uint32_t p) {
    auto div255 = [](uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; };
    return d + div255(div255(d * p) * (255 - d));
}
uint32_t SoftGlowOverItself(uint32_t pixel, uint32_t p) {
    return 0xFF000000u | SoftGlowChannel(pixel >> 16 & 0xFF, p) << 16 | SoftGlowChannel(pixel >> 8 & 0xFF, p) << 8 |
           SoftGlowChannel(pixel & 0xFF, p);
}
} // namespace

TEST(VineTrapTest, DrawsItsEndAndMiddleSegmentsFromTheirOwnColumnsAndItsSecondRowFromRow192) {
    // A double-row vine of four segments at (100, 40) and a single-row vine of five at (100, 160).
    TrapScene scene(32, 18, {"vine"},
                    {TrapRecord(100, 40, 64, 48, VineKind, 1, 0), TrapRecord(100, 160, 80, 48, VineKind, 0, 0)},
                    [](Harness& h) { WriteCoordinateSheet(h, "vine", 256, 256); });
    scene.H.RunFrames(1);
    struct Probe {
        int X, Y, SrcX, SrcY;
    };
    const Probe probes[] = {
        // first row: the first segment from column 0, middle ones from 16 (odd) and 32 (even), the odd last
        // segment from 48
        {105, 50, 5, 10},
        {121, 50, 21, 10},
        {137, 50, 37, 10},
        {153, 50, 53, 10},
        {163, 71, 63, 31},
        // the second row, 32 px lower from row 192, drawn over the first
        {105, 80, 5, 200},
        {121, 100, 21, 220},
        {153, 119, 53, 239},
        // five segments: an odd middle one from 16 and the even last one from 128
        {137, 170, 37, 10},
        {153, 170, 21, 10},
        {164, 207, 128, 47},
        {179, 160, 143, 0},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(scene.H.Pixel(p.X, p.Y), SheetTexel(p.SrcX, p.SrcY)) << p.X << "," << p.Y;
    for (auto [x, y] : {std::pair{99, 50}, {164, 50}, {105, 120}, {105, 208}, {180, 170}})
        EXPECT_EQ(scene.H.Pixel(x, y), 0xFF000000u) << x << "," << y;

    // A touch: the first row shows the sprung thorns under a soft glow of 238, the second row stays plain.
    TrapScene::PlacePlayer(110, 40);
    scene.H.RunFrames(1);
    VineTrapTask* vine = VineAt(scene.H, 100, 40);
    ASSERT_EQ(vine->FlashAlpha, 238);
    EXPECT_EQ(scene.H.Pixel(105, 50), SoftGlowOverItself(SheetTexel(5, 58), 238));
    EXPECT_EQ(scene.H.Pixel(153, 60), SoftGlowOverItself(SheetTexel(53, 68), 238));
    EXPECT_EQ(scene.H.Pixel(105, 100), SheetTexel(5, 220));
    EXPECT_EQ(scene.H.Pixel(105, 170), SheetTexel(5, 10)) << "the other vine was not touched";
    TrapScene::PlacePlayer(-1000, -1000);
    scene.H.RunFrames(13);
    EXPECT_EQ(vine->FlashAlpha, 17);
    EXPECT_EQ(scene.H.Pixel(105, 50), SoftGlowOverItself(SheetTexel(5, 58), 17));
    scene.H.RunFrames(1);
    EXPECT_EQ(scene.H.Pixel(105, 50), SheetTexel(5, 58)) << "the glow is gone";
}

TEST(VineTrapTest, BurningDarkensItFourLevelsAFrameDownToForty) {
    // Ten segments burning from the first: the last one is whole until frame 73, so it shows the brightness.
    TrapScene scene(32, 18, {"vine"}, {TrapRecord(100, 100, 160, 48, VineKind, 0, 0)},
                    [](Harness& h) { WritePlainSheet(h, "vine", 256, 256, 0xFFFFFFFFu); });
    VineTrapTask* vine = scene.H.FindTask<VineTrapTask>();
    ASSERT_NE(vine, nullptr);
    TrapScene::PlacePlayer(84, -1000); // centre x 100: the first segment
    Harness::FeedHit(vine, AttackRecord(16));
    scene.H.RunFrames(1);
    ASSERT_EQ(vine->BurnStart, 0);
    for (int n = 1; n <= 70; ++n) {
        scene.H.RunFrames(1);
        const int tint = std::max(251 - 4 * n, 40);
        ASSERT_EQ(vine->Tint, tint) << n;
        ASSERT_EQ(scene.H.Pixel(249, 110), WhiteOverBlack(tint)) << n;
    }
}

TEST(VineTrapTest, AVineManyScreensWideDrawsOnlyTheSegmentsInView) {
    // A million pixels wide, from 496 px left of the view.
    TrapScene scene(32, 18, {"vine"}, {TrapRecord(-496, 100, 1000000, 48, VineKind, 0, 0)},
                    [](Harness& h) { WriteCoordinateSheet(h, "vine", 256, 256); });
    scene.H.RunFrames(1);
    const int64_t before = HeadlessImageDrawCalls();
    scene.H.RunFrames(1);
    EXPECT_LE(HeadlessImageDrawCalls() - before, 40) << "about a screenful of 16-px segments";
    // The segments in view are those a narrow vine would show there.
    EXPECT_EQ(scene.H.Pixel(0, 110), SheetTexel(16, 10)) << "segment 31";
    EXPECT_EQ(scene.H.Pixel(5, 110), SheetTexel(21, 10));
    EXPECT_EQ(scene.H.Pixel(500, 147), SheetTexel(36, 47)) << "segment 62";
    EXPECT_EQ(scene.H.Pixel(511, 110), SheetTexel(47, 10));
}

TEST(VineTrapTest, ATouchNeedsThePlayersBoxStrictlyInsideTheThornStripsReach) {
    struct Case {
        double X, Y; // the 32 x 32 player box over the 64-px vine at (100, 160)
        bool Springs;
    };
    const Case cases[] = {
        {150, 160, true}, {151, 160, false}, {78, 160, true},  {77, 160, false},
        {110, 151, true}, {110, 150, false}, {110, 179, true}, {110, 180, false},
    };
    for (const Case& c : cases) {
        TrapScene scene(32, 18, {}, {TrapRecord(100, 160, 64, 48, VineKind, 0, 0)});
        VineTrapTask* vine = scene.H.FindTask<VineTrapTask>();
        ASSERT_NE(vine, nullptr);
        TrapScene::PlacePlayer(c.X, c.Y);
        scene.H.RunFrames(1);
        EXPECT_EQ(vine->State, c.Springs ? 1 : 0) << c.X << "," << c.Y;
        EXPECT_EQ(vine->SrcY, c.Springs ? 48 : 0) << c.X << "," << c.Y;
    }
}
