/*
 * Writes a one-screen, two-layer map from a PlayerMap, starts the game on it and adds the real
 * player. The player is then driven frame by frame with a held input word. StillEnemy gives that
 * player a fixed target, with a hook point, in the enemy table.
 */
#include "tests/player/PlayerScene.h"

#include "core/Input.h"
#include "core/TaskTables.h"

#include <gtest/gtest.h>

#include <string>

void PlayerMap::Floor(int row) {
    for (int column = 0; column < Width; ++column)
        SetGround(column, row);
}

PlayerScene::PlayerScene(const PlayerMap& map, const std::function<void(Harness&)>& beforeStart) {
    // Stage value 21: not a score-attack map, so the stage start builds neither a player of its own nor the
    // butterflies' generator, and the test's player is alone on the map.
    std::string text = "21," + std::to_string(PlayerMap::Width) + "," + std::to_string(PlayerMap::Height) +
                       ",0,-1\n"
                       "1,test,0,0," +
                       std::to_string(map.StartX) + "," + std::to_string(map.StartY) +
                       "\n"
                       "0\n"
                       "0,0\n"
                       "2,1\n"
                       "tiles,ground,2,32,18,12,0\n"
                       "tiles,hooks,3,32,18,12,0\n";
    // The map text names two tile layers, ground and hooks. Their files hold one byte code per
    // tile, in PlayerMap's row * Width + column order.
    H.WriteDataFile("map/test.txt", text);
    H.WriteDataFile("map/ground.lyr", map.Ground.data(), map.Ground.size());
    H.WriteDataFile("map/hooks.lyr", map.Hooks.data(), map.Hooks.size());
    // beforeStart runs after the map files are written and before Start, so any files it writes
    // are in the data folder when the game starts reading it.
    if (beforeStart)
        beforeStart(H);
    H.Start();
    H.StartMapScene("./map/test.txt", false);
    // The player is built only after the map scene has been started.
    Player = new TovikPlayerTask(nullptr, nullptr);
}

TovikPlayerTask& PlayerScene::Step(int32_t word) {
    H.SetInputWord(word);
    H.RunFrames(1);
    return *Player;
}

bool PlayerScene::StepUntil(int32_t word, const std::function<bool()>& done, int maxFrames) {
    H.SetInputWord(word);
    for (int i = 0; i < maxFrames; ++i) {
        // RunFrames returns fewer than the one frame asked for when the game has ended, and that
        // stops the loop with false.
        if (H.RunFrames(1) != 1)
            return false;
        if (done())
            return true;
    }
    return false;
}

StillEnemy::StillEnemy(int x, int y, int w, int h, int power, int typeId, int hookX, int hookY, int lifetime)
    : Character(typeId, x, y), Lifetime(lifetime) {
    // One width and height serve as both the box that hits and the box that can be hurt.
    HitW = HurtW = w;
    HitH = HurtH = h;
    Power = power;
    HookX = hookX;
    HookY = hookY;
    // Registering in the enemy table is what lets the collision pass pair this enemy with the
    // player.
    CharRegist(TableEnemy);
}

void StillEnemy::Update() {
    for (auto& hit : Hits)
        hit = HitRecord{};
    if (++Frame == Lifetime)
        DeadFlag = 1;
}
