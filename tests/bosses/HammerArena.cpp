/*
 * Builds the HammerLord test arena. The constructor writes the arena map, its empty layer, the
 * next map and a generated sheet into the harness's data files, then starts the harness and the
 * map scene. It then locks the scroll range on the camera and checks that one frame keeps the view
 * there. The static helpers place the player body, build a standing boss and feed it a player
 * attack, for tests to call between frames.
 */
#include "tests/bosses/HammerArena.h"

#include "bosses/HammerLordTask.h"
#include "core/FrameState.h"
#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "tests/core/FixtureFiles.h"
#include "tests/player/ScoreAttackScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
constexpr int MapW = 176, MapH = 18;
} // namespace

uint32_t HammerSheetColour(int x, int y) {
    return CommonSheetColour(x, y);
}

HammerArena::HammerArena() {
    H.WriteDataFile("map/arena.txt", "31," + std::to_string(MapW) + "," + std::to_string(MapH) +
                                         ",0,-1,\n"
                                         "2,arena,2112,0,0,0,next,0,0,0,0,\n"
                                         "1,hammer,\n"
                                         "0,0,\n"
                                         "1,22,\n"
                                         "chips,arena_0,20," +
                                         std::to_string(MapW) + "," + std::to_string(MapH) + ",12,0,\n");
    // One zero byte per tile of the 176 x 18 map, 3168 bytes in all.
    H.WriteDataFile("map/arena_0.lyr", std::string(size_t(MapW) * MapH, '\0'));
    H.WriteDataFile("map/next.txt", SimpleMapText(32, 64, 36, {"next,160,96,0,0"}));
    std::vector<uint32_t> pixels(512 * 512);
    // Each pixel takes the colour of its own point, so a screen pixel tells which sheet point was
    // drawn.
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x)
            pixels[size_t(y) * 512 + x] = HammerSheetColour(x, y);
    WritePng(H.DataPath("graphics/hammer.png").string(), 512, 512, pixels.data());
    H.Start();
    H.StartMapScene("./map/arena.txt", false);
    EXPECT_TRUE(Current().Valid);
    // The view locked on the arena, as the stage event leaves it for the fight.
    ScrollMinX = CameraX;
    // The range spans exactly 512 pixels from CameraX, so the view has nowhere to scroll.
    ScrollMaxX = CameraX + 512;
    PlacePlayer(2200, 0);
    H.RunFrames(1);
    // One frame must leave the scroll on the camera.
    EXPECT_EQ(ScrollX, CameraX);
}

void HammerArena::PlacePlayer(double x, double y, bool onGround) {
    PlayerX = x;
    PlayerY = y;
    PlayerWidth = 32;
    PlayerHeight = 64;
    PlayerOnGround = onGround ? 1 : 0;
    PlayerState = 0;
}

HammerLordTask* HammerArena::StandingBoss(double x, uint8_t flip, int state) {
    auto* boss = new HammerLordTask();
    boss->NextState = 0;
    boss->PosX = x;
    boss->PosY = 240 - boss->Height;
    boss->Flip = flip;
    boss->State = state;
    boss->Frame = 0;
    return boss;
}

void HammerArena::FeedAttackId(Character* task, int32_t id, int power) {
    HitRecord attack;
    attack.Kind = HitKindPlayerAttack;
    attack.Power = power;
    // The attack id travels in OtherType.
    attack.OtherType = id;
    Harness::FeedHit(task, attack);
}
