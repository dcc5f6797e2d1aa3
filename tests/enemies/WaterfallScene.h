// A stage map without tiles on which the waterfall enemies and the Dredger are driven through the real frame
// loop, with the camera held at a given point. No player task runs (stage 23 has no score attack): the tests
// publish the player's state themselves.
#pragma once

#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "screens/BlackOutOffTask.h"
#include "tests/enemies/StageEnemyFixture.h"
#include "tests/harness/Harness.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace WaterfallScene {

struct SceneSetup {
    int WidthTiles = 32, HeightTiles = 18;
    int CameraX = 0, CameraY = 0;
    int Stage = 23;
    bool WithNextMap = false;          // a second sub-map, of stage 24, for the switch a beaten boss asks for
    std::vector<std::string> Graphics; // names in the map's graphics list, each a coordinate sheet
};

// Starts the scene; the camera stays where the sub-map puts it, since every scroll lock is set.
inline void Start(Harness& h, const SceneSetup& setup) {
    std::string size = std::to_string(setup.WidthTiles) + "," + std::to_string(setup.HeightTiles);
    std::string subMaps = "1\nscene," + std::to_string(setup.CameraX) + "," + std::to_string(setup.CameraY) + ",0,0\n";
    if (setup.WithNextMap) {
        subMaps = "2\nscene," + std::to_string(setup.CameraX) + "," + std::to_string(setup.CameraY) +
                  ",0,0\nnext,160,96,0,0\n";
        h.WriteDataFile("map/next.txt", SimpleMapText(setup.Stage + 1, 64, 36, {"next,160,96,0,0"}));
    }
    std::string graphics = std::to_string(setup.Graphics.size()) + "\n";
    for (const std::string& name : setup.Graphics) {
        graphics += name + "\n";
        // A sheet the test wrote itself (one with see-through holes, say) is kept.
        if (!std::filesystem::exists(h.DataPath("graphics/" + name + ".png")))
            StageEnemyFixture::WriteCoordinateSheet(h, name);
    }
    h.WriteDataFile("map/scene.txt",
                    std::to_string(setup.Stage) + "," + size + ",15,-1\n" + subMaps + graphics + "0,0\n0,20\n");
    h.Start();
    h.StartMapScene("./map/scene.txt", false);
    ASSERT_TRUE(Current().Valid);
    for (BlackOutOffTask* fade : h.Tasks<BlackOutOffTask>())
        fade->DeadFlag = 1;
    h.RunFrames(1);
    ASSERT_EQ(ScrollX, setup.CameraX);
    ASSERT_EQ(ScrollY, setup.CameraY);
}

// A 32 x 48 player body at (x, y) in the given state, standing on the ground.
inline void PlacePlayer(double x, double y, int state = 0) {
    PlayerX = x;
    PlayerY = y;
    PlayerWidth = 32;
    PlayerHeight = 48;
    PlayerState = state;
    PlayerPrevState = state;
    PlayerOnGround = 1;
    PlayerVelX = 0.0;
}

// A player attack of the given id that lands on the task's next update, as the collision pass would write it.
inline void Strike(Character* task, int attackId, int power = 1) {
    HitRecord record;
    record.Kind = HitKindPlayerAttack;
    record.Power = power;
    record.OtherType = attackId;
    ASSERT_TRUE(Harness::FeedHit(task, record));
}

} // namespace WaterfallScene
