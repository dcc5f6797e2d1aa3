/*
 * Builds a headless trap scene for tests. It writes a map file from the test's records, lets the
 * test add its own files, and then starts the harness and loads that map. It then locks scrolling
 * in all four directions and parks the player box. TrapRecord formats one comma-separated record
 * line.
 */
#include "tests/gimmicks/TrapScene.h"

#include "core/MapData.h"
#include "core/PlayerState.h"
#include "tests/gimmicks/GimmickScene.h"

#include <sstream>

std::string TrapRecord(int x, int y, int w, int h, int kind, int p1, int p2) {
    std::ostringstream line;
    line << x << ',' << y << ',' << w << ',' << h << ',' << kind << ',' << p1 << ',' << p2;
    return line.str();
}

TrapScene::TrapScene(int widthTiles, int heightTiles, const std::vector<std::string>& graphics,
                     const std::vector<std::string>& startObjects, const std::function<void(Harness&)>& beforeStart) {
    // Stage value 21: the stage start builds no player of its own.
    H.WriteDataFile("map/traps.txt", GimmickMapText(21, widthTiles, heightTiles, 0, 0, graphics, startObjects));
    // Runs after the map file is written and before Start, so files the callback writes are in
    // place when the scene loads.
    if (beforeStart)
        beforeStart(H);
    H.Start();
    StartGimmickScene(H, "./map/traps.txt"); // a sheet the test did not write loads as nothing
    Current().ScrollLock = LockLeft | LockRight | LockUp | LockDown;
    // Negative coordinates put the player box outside the map, so no trap reacts until a test
    // moves it.
    PlacePlayer(-1000, -1000);
}

void TrapScene::PlacePlayer(double x, double y) {
    PlayerX = x;
    PlayerY = y;
    PlayerWidth = 32;
    PlayerHeight = 32;
    PlayerState = 0;
    PlayerOnGround = 1;
}
