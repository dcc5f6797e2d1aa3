/*
 * Checks how map object kinds give type ids and how SpawnMapObject dispatches records through the
 * global MapObjectBuilders table. The FactoryTable fixture replaces every entry with RecordBuild,
 * which copies each record it receives into Built. TearDown puts the saved entries back, so the
 * real table is restored after each test.
 */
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
    // There is one entry per kind from FirstMapKind to LastMapKind, indexed by kind minus
    // FirstMapKind.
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
        // A record is marked spawned whatever its kind, even one that never reaches the table.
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
    // A null entry is skipped: the record is still marked, but nothing is built.
    MapObjectBuilders[50 - FirstMapKind] = nullptr;
    MapObjectData record;
    record.Kind = 50;
    SpawnMapObject(record);
    EXPECT_EQ(record.Spawned, 1);
    EXPECT_TRUE(Built.empty());
}
