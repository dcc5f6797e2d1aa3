// Damage zones placed by a fixture map, met by a stand-in player and by the real player through the frame loop.
#include "gimmicks/DamageZoneTask.h"

#include "core/FrameState.h"
#include "core/Progress.h"
#include "player/TovikPlayerTask.h"
#include "tests/gimmicks/GimmickScene.h"
#include "tests/gimmicks/PlayerStandIn.h"

#include <gtest/gtest.h>

namespace {
// Zone A at (200, 100) 64 x 64, shape kind 0; zone B at (200, 300) 64 x 64, shape kind 1 (its corner point).
class DamageZoneTaskTest : public ::testing::Test {
protected:
    // A failed ASSERT_TRUE inside this void helper returns only from the helper, so the calling
    // test goes on running with whatever the scene holds.
    void StartScene(const std::vector<std::string>& records) {
        h.WriteDataFile("map/zones.txt", GimmickMapText(21, 40, 40, 0, 0, {}, records));
        h.Start();
        ASSERT_TRUE(StartGimmickScene(h, "./map/zones.txt"));
    }

    // The contacts a stand-in at (x, y) receives in one frame.
    std::vector<HitRecord> ContactsAt(double x, double y) {
        auto* player = new PlayerStandIn(x, y, 0, true);
        h.RunFrames(1);
        std::vector<HitRecord> contacts = player->Contacts;
        player->DeadFlag = 1;
        h.RunFrames(1);
        return contacts;
    }

    Harness h;
};
} // namespace

TEST_F(DamageZoneTaskTest, MapRecordBuildsAnInvisibleEnemyShotOfPower2) {
    // The last field 2 gives a zone EndsWithBoss 1, and 0 gives 0. Zone B's height of 48 does not
    // show in its hit box.
    StartScene({"200,100,64,64,46,0,0", "200,300,64,48,46,1,2"});
    auto zones = h.Tasks<DamageZoneTask>();
    ASSERT_EQ(zones.size(), 2u);
    struct Expected {
        int ShapeKind;
        uint8_t EndsWithBoss;
        int HitX, HitY, HitW, HitH;
    };
    // A kind 0 zone of 64 x 64 is inset 4 px on every side, so 64 - 8 = 56. A kind 1 zone has an
    // empty box at its own corner.
    const Expected expected[2] = {{0, 0, 4, 4, 56, 56}, {1, 1, 0, 0, 0, 0}};
    for (int i = 0; i < 2; ++i) {
        DamageZoneTask* zone = zones[size_t(i)];
        // Indexing by ShapeKind keeps the check independent of the order in which the zones come
        // out.
        const Expected& e = expected[zone->ShapeKind];
        EXPECT_EQ(zone->TypeId, 46);
        EXPECT_EQ(zone->TaskTable, TableEnemyShot);
        EXPECT_EQ(zone->DrawLayer, 0);
        EXPECT_EQ(zone->Power, 2);
        EXPECT_EQ(zone->EndsWithBoss, e.EndsWithBoss);
        EXPECT_EQ(zone->HitShape, ShapeBox);
        EXPECT_EQ(zone->HitX, e.HitX);
        EXPECT_EQ(zone->HitY, e.HitY);
        EXPECT_EQ(zone->HitW, e.HitW);
        EXPECT_EQ(zone->HitH, e.HitH);
    }
}

TEST_F(DamageZoneTaskTest, KindZeroHurtsInsideItsFourPixelBorderAndOtherKindsOnlyAtTheirCorner) {
    StartScene({"200,100,64,64,46,0,0", "200,300,64,64,46,1,0"});
    // The stand-in's body box is (x + 8, y + 8) 16 x 24.
    struct Case {
        const char* What;
        double X, Y;
        bool Hurt;
    };
    // Zone A's inset spans x 204..260 and y 104..160, and edges that only meet do not count. At x
    // 180 the body's right edge is 180 + 24 = 204, so there is no contact; at 181 the body reaches
    // 205. For zone B's corner (200, 300), x 190 puts the body at 198..214, which holds 200
    // strictly inside; x 192 puts its left edge on 200.
    const Case cases[] = {
        {"kind 0: body's right edge on the inset's left edge", 180, 120, false},
        {"kind 0: body 1 px into the inset", 181, 120, true},
        {"kind 0: body's top on the inset's bottom edge", 220, 152, false},
        {"kind 0: body 1 px into the inset from below", 220, 151, true},
        {"kind 0: body over the right-hand border only", 252, 120, false},
        {"kind 1: corner point strictly inside the body", 190, 290, true},
        {"kind 1: corner point on the body's left edge", 192, 290, false},
        {"kind 1: corner point on the body's top edge", 190, 292, false},
        {"kind 1: body well inside the rectangle", 220, 320, false},
    };
    for (const Case& c : cases) {
        std::vector<HitRecord> contacts = ContactsAt(c.X, c.Y);
        ASSERT_EQ(contacts.size(), c.Hurt ? 1u : 0u) << c.What;
        if (c.Hurt) {
            EXPECT_EQ(contacts[0].Kind, HitKindEnemyShot) << c.What;
            EXPECT_EQ(contacts[0].Power, 2) << c.What;
            EXPECT_EQ(contacts[0].OtherType, 46) << c.What;
        }
    }
}

TEST_F(DamageZoneTaskTest, TakesTwoHealthFromTheRealPlayer) {
    StartScene({"96,96,48,96,46,0,0"});
    // The player starts at the sub-map's camera position plus its offset, here (0, 0); it is moved into the zone.
    auto* player = new TovikPlayerTask(nullptr, nullptr);
    // The zone's inset spans x 100..140 and y 100..188. At (104, 104) the body box spans 112..128
    // by 112..136, well inside it.
    player->PosX = 104;
    player->PosY = 104;
    EXPECT_EQ(Health, 4);
    // Three frames of contact take 2 health, the power of one hit.
    h.RunFrames(3);
    EXPECT_EQ(Health, 2);
}

TEST_F(DamageZoneTaskTest, ZoneThatEndsWithTheBossIsHarmlessFromTheFrameAfterTheFightHasGone) {
    StartScene({"200,100,64,64,46,0,2", "200,300,64,64,46,0,0"});
    auto* player = new PlayerStandIn(220, 120, 0, true);
    auto* other = new PlayerStandIn(220, 320, 0, true);
    auto zones = h.Tasks<DamageZoneTask>();
    ASSERT_EQ(zones.size(), 2u);
    // The zone with the flag is picked by its field rather than by position.
    DamageZoneTask* leaving = zones[0]->EndsWithBoss ? zones[0] : zones[1];

    h.RunFrames(5);
    EXPECT_EQ(leaving->State, 0) << "it waits for a boss fight";
    ClearEnemyShots = 1;
    h.RunFrames(1);
    EXPECT_FALSE(leaving->DeadFlag) << "clearing the enemy shots leaves it alone";
    // Reset so that the boss-fight steps below run without it.
    ClearEnemyShots = 0;

    BossFight = 1;
    h.RunFrames(30);
    EXPECT_EQ(leaving->State, 1);
    EXPECT_EQ(player->Contacts.size(), 1u);

    BossFight = 0;
    h.RunFrames(1);
    EXPECT_TRUE(leaving->DeadFlag);
    // In the frame it sees the fight gone, the zone still touches the player and also marks itself
    // dead. It is removed one frame later.
    EXPECT_EQ(player->Contacts.size(), 1u) << "it still touched in the frame it saw the fight gone";
    h.RunFrames(1);
    EXPECT_TRUE(player->Contacts.empty());
    EXPECT_EQ(h.Tasks<DamageZoneTask>().size(), 1u);
    EXPECT_EQ(other->Contacts.size(), 1u) << "a zone without the flag stays";
}
