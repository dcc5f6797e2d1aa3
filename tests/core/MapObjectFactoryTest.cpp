#include "core/MapObjectFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<MapObjectData> Built;

void RecordBuild(const MapObjectData& record) {
    Built.push_back(record);
}

// Puts a recording builder in the table for every kind, and restores the table afterwards.
class FactoryTable : public ::testing::Test {
protected:
    MapObjectBuilder Saved[LastMapKind - FirstMapKind + 1];
    void SetUp() override {
        Built.clear();
        for (int i = 0; i <= LastMapKind - FirstMapKind; ++i) {
            Saved[i] = MapObjectBuilders[i];
            MapObjectBuilders[i] = RecordBuild;
        }
    }
    void TearDown() override {
        for (int i = 0; i <= LastMapKind - FirstMapKind; ++i)
            MapObjectBuilders[i] = Saved[i];
        Built.clear();
    }
};

} // namespace

TEST(MapObjectTypes, KindsAreTypeIdsExceptTheTwoSharedOnes) {
    struct Case {
        int kind, typeId;
    } cases[] = {{30, 30}, {48, 48}, {49, 48}, {50, 50}, {60, 60}, {61, 60}, {62, 62}, {79, 79}};
    for (const Case& c : cases)
        EXPECT_EQ(MapObjectTypeId(c.kind), c.typeId) << c.kind;
}

TEST_F(FactoryTable, EveryRecordIsMarkedSpawnedAndOnlyMapKindsReachTheTable) {
    int kinds[] = {-5, 0, 29, 30, 50, 79, 80, 1 << 20};
    for (int kind : kinds) {
        Built.clear();
        MapObjectData record;
        record.Kind = kind;
        record.P1 = 7;
        SpawnMapObject(record);
        EXPECT_EQ(record.Spawned, 1) << kind;
        bool mapKind = kind >= FirstMapKind && kind <= LastMapKind;
        ASSERT_EQ(Built.size(), mapKind ? 1u : 0u) << kind;
        if (mapKind) {
            EXPECT_EQ(Built[0].Kind, kind);
            EXPECT_EQ(Built[0].P1, 7);
        }
    }
}

TEST_F(FactoryTable, AnEmptyEntryBuildsNothing) {
    MapObjectBuilders[50 - FirstMapKind] = nullptr;
    MapObjectData record;
    record.Kind = 50;
    SpawnMapObject(record);
    EXPECT_EQ(record.Spawned, 1);
    EXPECT_TRUE(Built.empty());
}

TEST_F(FactoryTable, ViewRecordsSpawnOnceWhenWithin64PixelsOfTheView) {
    MapData map;
    std::string text = "0,200,100,0,0\n1\ns,1000,500,0,0\n0\n1,8\n"
                       "0,0,10,10,31,0,0\n"        // a start record: never offered by the view test
                       "927,520,10,10,31,1,0\n"    // right edge 63 pixels left of the view
                       "926,520,10,10,31,2,0\n"    // 64 pixels left
                       "1575,520,10,10,31,3,0\n"   // left edge 63 pixels right of the view's right edge
                       "1576,520,10,10,31,4,0\n"   // 64 pixels right
                       "1100,427,10,10,31,5,0\n"   // bottom 63 above the view
                       "1100,851,10,10,31,6,0\n"   // 63 below its bottom edge
                       "1100,852,10,10,31,7,0\n"   // 64 below
                       "1100,520,10,10,-31,8,0\n"; // negative kinds are skipped
    map.LoadFromMemory("./map/v.txt", text.data(), text.size());
    ASSERT_EQ(map.CameraX, 1000);
    ASSERT_EQ(map.ViewObjectCount, 8);
    SpawnViewObjects(map);
    std::vector<int> spawned;
    for (const MapObjectData& record : Built)
        spawned.push_back(record.P1);
    EXPECT_EQ(spawned, (std::vector<int>{1, 3, 5, 6}));
    EXPECT_EQ(map.Objects[0].Spawned, 0);
    EXPECT_EQ(map.Objects[2].Spawned, 0);
    EXPECT_EQ(map.Objects[8].Spawned, 0);
    Built.clear();
    SpawnViewObjects(map);
    EXPECT_TRUE(Built.empty());
    map.ScrollToInMap(400, 500);
    SpawnViewObjects(map);
    ASSERT_EQ(Built.size(), 1u);
    EXPECT_EQ(Built[0].P1, 2);
}

TEST(MapObjectView, FarRecordsDoNotOverflowTheTest) {
    MapObjectData record;
    record.X = INT32_MAX - 5;
    record.W = 100;
    record.H = 10;
    EXPECT_TRUE(MapObjectNearView(record, INT32_MAX - 500, 0));
    EXPECT_FALSE(MapObjectNearView(record, 0, 0));
    record.X = INT32_MIN;
    record.W = -10;
    EXPECT_FALSE(MapObjectNearView(record, 0, 0));
}
