// Every enemy a door releases holds a place in the door's live count only once it is filed: one the full enemy
// table refuses never runs, and would keep the door shut for the rest of the map.
#include "enemies/CeilingWalkerTask.h"
#include "enemies/LightSwordManTask.h"
#include "tests/enemies/StageEnemyFixture.h"

#include <functional>
#include <vector>

namespace {
using namespace StageEnemyFixture;

struct Case {
    const char* Name;
    std::function<Character*(int32_t*)> Release;
};

TEST(ReleasedEnemyCount, AWalkingEnemyTheFullTableRefusesHoldsNoPlaceInTheCount) {
    const Case cases[] = {
        {"ceiling walker", [](int32_t* live) { return new CeilingWalkerTask(200, 100, 0, live); }},
        {"light-sword man", [](int32_t* live) { return new LightSwordManTask(200, 100, live); }},
    };
    for (const Case& c : cases) {
        Harness h;
        StartStageMap(h, {});
        int32_t live = 0;
        std::vector<Character*> fillers;
        while (TaskCounts[TableEnemy] < TaskTableSize) {
            auto* filler = new Character(-1, 0, 0);
            filler->CharRegist(TableEnemy);
            fillers.push_back(filler);
        }
        Character* refused = c.Release(&live);
        EXPECT_EQ(refused->TaskTable, 255) << c.Name;
        EXPECT_EQ(live, 0) << c.Name;
        for (Character* filler : fillers)
            filler->DeadFlag = 1;
        h.RunFrames(1);
        Character* filed = c.Release(&live);
        EXPECT_EQ(filed->TaskTable, TableEnemy) << c.Name;
        EXPECT_EQ(live, 1) << c.Name;
    }
}
} // namespace
