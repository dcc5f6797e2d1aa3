// Cloud setters placed by fixture maps, through the real frame loop.
#include "gimmicks/SetCloudTask.h"

#include "gimmicks/AcrossBgObjectTask.h"
#include "tests/gimmicks/GimmickScene.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
// The 21 strips in building order, before their first update.
struct Strip {
    // Each row gives where a strip is built and how it moves: after one update PosX is X + Speed,
    // BaseY equals Y, and PosY is a whole number within YJitter of Y. SrcX, SrcY, Width and Height
    // are its rectangle in the "cloud" sheet.
    double X, Y;
    int SrcX, SrcY, Width, Height;
    uint8_t Flip;
    int Layer;
    double Speed;
    int WrapBound, YJitter;
};
// Four bands by speed: four strips at -0.4 on layer 25; eight at -0.2 on layer 27, alternating
// SrcX 80 and 0 and y 80 and 96; four 200 wide at y 120; and five 144 wide at y 144, spaced 146
// apart. That makes 4 + 8 + 4 + 5 = 21.
const Strip Expected[21] = {
    {-96, 32, 0, 32, 144, 32, 0, 25, -0.4, -144, 4},    {64, 48, 0, 0, 144, 32, 0, 25, -0.4, -144, 4},
    {240, 32, 0, 32, 144, 32, 0, 25, -0.4, -144, 4},    {400, 48, 0, 0, 144, 32, 0, 25, -0.4, -144, 4},
    {-64, 80, 80, 64, 80, 24, 1, 27, -0.2, -96, 2},     {16, 96, 0, 64, 80, 24, 0, 27, -0.2, -96, 2},
    {96, 80, 80, 64, 80, 24, 0, 27, -0.2, -96, 2},      {168, 96, 0, 64, 80, 24, 1, 27, -0.2, -96, 2},
    {248, 80, 80, 64, 80, 24, 1, 27, -0.2, -96, 2},     {320, 96, 0, 64, 80, 24, 0, 27, -0.2, -96, 2},
    {400, 80, 80, 64, 80, 24, 0, 27, -0.2, -96, 2},     {472, 96, 0, 64, 80, 24, 1, 27, -0.2, -96, 2},
    {0, 120, 0, 96, 200, 24, 0, 27, -0.1, -290, 0},     {200, 120, 0, 96, 200, 24, 0, 27, -0.1, -290, 0},
    {400, 120, 0, 96, 200, 24, 0, 27, -0.1, -290, 0},   {600, 120, 0, 96, 200, 24, 0, 27, -0.1, -290, 0},
    {0, 144, 0, 128, 144, 16, 0, 27, -0.05, -224, 0},   {146, 144, 0, 128, 144, 16, 0, 27, -0.05, -224, 0},
    {292, 144, 0, 128, 144, 16, 0, 27, -0.05, -224, 0}, {438, 144, 0, 128, 144, 16, 0, 27, -0.05, -224, 0},
    {584, 144, 0, 128, 144, 16, 0, 27, -0.05, -224, 0},
};

// The strips in table order, which is building order while none has been deleted.
std::vector<AcrossBgObjectTask*> Strips(const Harness& h) {
    return h.Tasks<AcrossBgObjectTask>();
}
} // namespace

TEST(SetCloudTaskTest, FillsTheSkyWithFourBandsAtTheirFixedHeightsAndEndsAfterOneFrame) {
    struct Case {
        const char* Record;
        uint8_t Follows, Persistent;
    };
    // The second field differs in each case, yet the setter's PosY reads 0 after its frame every
    // time; fields six and seven become each strip's FollowsScrollY and Persistent, and 2 there
    // yields 0, not 1.
    const Case cases[] = {{"0,900,16,16,30,0,0", 0, 0}, {"0,-50,16,16,30,1,1", 1, 1}, {"0,0,16,16,30,2,2", 0, 0}};
    for (const Case& c : cases) {
        Harness h;
        // A 200 x 144 sheet just covers every strip: the widest rectangle is 200, and the lowest
        // ends at 128 + 16 = 144.
        WritePlainSheet(h, "cloud", 200, 144, 0xFFFFFFFFu);
        h.WriteDataFile("map/sky.txt", GimmickMapText(21, 40, 30, 0, 0, {"cloud"}, {c.Record}));
        h.Start();
        ASSERT_TRUE(StartGimmickScene(h, "./map/sky.txt"));
        auto* setter = h.FindTask<SetCloudTask>();
        ASSERT_NE(setter, nullptr);
        EXPECT_EQ(setter->TypeId, 30);
        EXPECT_EQ(setter->PosX, 0.0);
        EXPECT_EQ(setter->DrawLayer, 0);
        EXPECT_TRUE(Strips(h).empty()) << "nothing before its first update";

        // One frame both kills the setter and builds every strip, and BgObjectCount must agree
        // with the number of strip tasks.
        h.RunFrames(1);
        EXPECT_TRUE(setter->DeadFlag);
        EXPECT_EQ(setter->PosY, 0.0);
        auto strips = Strips(h);
        ASSERT_EQ(strips.size(), 21u) << c.Record;
        EXPECT_EQ(BgObjectCount, 21);
        for (size_t i = 0; i < strips.size(); ++i) {
            const AcrossBgObjectTask& s = *strips[i];
            const Strip& e = Expected[i];
            // Filed after the setter in the general table, each strip has had its first update already.
            EXPECT_DOUBLE_EQ(s.PosX, e.X + e.Speed) << "strip " << i;
            EXPECT_EQ(s.BaseY, e.Y) << "strip " << i;
            // A band with YJitter 0 must sit exactly on Y; the others may move up to that many
            // whole pixels on their first update.
            EXPECT_LE(std::fabs(s.PosY - e.Y), e.YJitter) << "strip " << i;
            EXPECT_EQ(s.PosY, std::floor(s.PosY)) << "strip " << i;
            EXPECT_EQ(s.SrcX, e.SrcX) << "strip " << i;
            EXPECT_EQ(s.SrcY, e.SrcY) << "strip " << i;
            EXPECT_EQ(s.Width, e.Width) << "strip " << i;
            EXPECT_EQ(s.Height, e.Height) << "strip " << i;
            EXPECT_EQ(s.Flip, e.Flip) << "strip " << i;
            EXPECT_EQ(s.DrawLayer, e.Layer) << "strip " << i;
            EXPECT_EQ(s.VelX, e.Speed) << "strip " << i;
            EXPECT_EQ(s.WrapBound, e.WrapBound) << "strip " << i;
            EXPECT_EQ(s.YJitter, e.YJitter) << "strip " << i;
            EXPECT_EQ(s.FollowsScrollY, c.Follows) << "strip " << i;
            EXPECT_EQ(s.Persistent, c.Persistent) << "strip " << i;
            // Strips carry no map type, live in the general table and draw from the setter's
            // sheet.
            EXPECT_EQ(s.TypeId, -1);
            EXPECT_EQ(s.TaskTable, TableGeneral);
            EXPECT_NE(s.Graphic, 0);
            EXPECT_STREQ(s.GraphicName, "cloud");
        }
    }
}

TEST(SetCloudTaskTest, SecondSetterAddsNoStrips) {
    Harness h;
    // Two setter records in the same map; after two frames both are gone and there are still 21
    // strips, so the later setter built none.
    h.WriteDataFile("map/sky.txt", GimmickMapText(21, 40, 30, 0, 0, {}, {"0,0,16,16,30,0,0"}, {"0,0,16,16,30,0,0"}));
    h.Start();
    ASSERT_TRUE(StartGimmickScene(h, "./map/sky.txt"));
    h.RunFrames(2);
    EXPECT_EQ(Strips(h).size(), 21u);
    EXPECT_EQ(BgObjectCount, 21);
    EXPECT_TRUE(h.Tasks<SetCloudTask>().empty()) << "the view record's setter has come and gone";
}

TEST(SetCloudTaskTest, PersistentStripsSurviveAKeptSwitchAndTheNextMapsSetterAddsNone) {
    struct Case {
        uint8_t Persistent;
    };
    // With Persistent 1, map a's strips must outlive the switch; with 0, they must be replaced by
    // the 21 that map b's setter builds.
    for (const Case& c : {Case{1}, Case{0}}) {
        Harness h;
        const std::string record = "0,0,16,16,30,0," + std::to_string(c.Persistent);
        h.WriteDataFile("map/a.txt", GimmickMapText(21, 40, 30, 0, 0, {}, {record}));
        h.WriteDataFile("map/b.txt", GimmickMapText(31, 40, 30, 0, 0, {}, {"0,0,16,16,30,0,0"}));
        h.Start();
        ASSERT_TRUE(StartGimmickScene(h, "./map/a.txt"));
        h.RunFrames(1);
        auto before = Strips(h);
        ASSERT_EQ(before.size(), 21u);

        // The true argument asks for the kept switch named in the test; map b's own setter then
        // runs in the next frame.
        h.StartMapScene("./map/b.txt", true);
        h.RunFrames(1);
        auto after = Strips(h);
        ASSERT_EQ(after.size(), 21u) << "kept, or built anew";
        EXPECT_EQ(BgObjectCount, 21);
        // Kept strips have drifted since the first map; otherwise the new map's setter built fresh ones.
        for (AcrossBgObjectTask* strip : after)
            EXPECT_EQ(strip->Frame > 1, c.Persistent == 1);
    }
}
