// How the enemies that stand on the ground (the turret, the wand wizard) meet the floor after a knock-down,
// driven through the real frame loop.
#include "enemies/StandingEnemy.h"

#include "enemies/EnemyReaction.h"
#include "enemies/GultroiTask.h"
#include "enemies/WandWizardTask.h"
#include "tests/enemies/GroundMap.h"
#include "tests/enemies/StageEnemyFixture.h"

#include <functional>

using namespace GroundMap;

// On the frame it lands, the feet are probed as well: a body whose probes, 3 px below its bottom before the move,
// still find nothing under either foot loses its footing again at once and, knocked down, its sideways speed.
// So it rests a frame's slide short and starts burning a frame later than if it had kept that footing.
TEST(StandingEnemy, AKnockedDownBodyProbesItsFeetOnTheFrameItLands) {
    struct Case {
        const char* Name;
        std::function<Character*()> Build; // at (200, 20), in the air above the floor at 256
        int StrikeAfter;                   // frames of its fall before the hit
        int FramesToBurn;                  // from the hit to state 11
        double RestX;
        double RestY;
    } cases[] = {
        {"turret", [] { return new GultroiTask(200, 20, false); }, 5, 46, 296.68212148147444, 256 - 64},
        {"wand wizard", [] { return new WandWizardTask(200, 20); }, 0, 44, 294.7247883451235, 256 - 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Harness h;
        StartGroundMap(h, FloorRows(32));
        PlacePlayer(100.0, 200.0); // knocked away to the right
        Character* enemy = c.Build();
        h.RunFrames(c.StrikeAfter);
        StageEnemyFixture::Strike(enemy, 10);
        int frames = 0;
        while (enemy->State != EnemyBurnOut && frames < 100) {
            h.RunFrames(1);
            ++frames;
        }
        EXPECT_EQ(frames, c.FramesToBurn);
        EXPECT_DOUBLE_EQ(enemy->PosX, c.RestX);
        EXPECT_EQ(enemy->PosY, c.RestY);
    }
}
