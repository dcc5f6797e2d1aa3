// A one-screen stage map drawn as text for the tests of the walking enemies, with a stand-in for the player's
// body and for a player attack, driven through the real frame loop.
#pragma once

#include "core/Character.h"
#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/TaskTables.h"
#include "screens/BlackOutOffTask.h"
#include "tests/harness/Harness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// Named apart so that these generic helper names never meet another test file's.
namespace StageEnemyFixture {

// 32 x 18 cells, one character a cell. Ground layer: '#' is the plain solid tile (16), anything else empty.
// Belt layer (layer 1): 'R' tile 74 (pushes right), 'L' tile 77 (pushes left), anything else empty. Rows left
// out are empty.
struct StageMapLayout {
    int Stage = 23; // below 20 the stage start would begin the score attack with its own player
    std::vector<std::string> Ground;
    std::vector<std::string> Belts;
    std::vector<std::string> Graphics; // names in the map's graphics list ("./graphics/<name>.png")
};

inline std::string LayerBytes(const std::vector<std::string>& rows, char on, int code, char on2 = 0, int code2 = 0) {
    std::string tiles(32 * 18, '\0');
    for (size_t row = 0; row < rows.size() && row < 18; ++row)
        for (size_t col = 0; col < rows[row].size() && col < 32; ++col) {
            char c = rows[row][col];
            if (c == on)
                tiles[row * 32 + col] = char(code);
            else if (on2 && c == on2)
                tiles[row * 32 + col] = char(code2);
        }
    return tiles;
}

// Loads the map as the current scene, without the fade-in that would hide it; the game then stands before the
// scene's first frame.
inline void StartStageMap(Harness& h, const StageMapLayout& layout) {
    std::string text = std::to_string(layout.Stage) + ",32,18,0,-1\n1\nstage,0,0,0,0\n";
    text += std::to_string(layout.Graphics.size()) + "\n";
    for (const std::string& name : layout.Graphics)
        text += name + "\n";
    text += "0,0\n2,20\nchip,ground,15,32,18,12,0\nchip,belts,16,32,18,12,0\n";
    h.WriteDataFile("map/stage.txt", text);
    h.WriteDataFile("map/ground.lyr", LayerBytes(layout.Ground, '#', 16));
    h.WriteDataFile("map/belts.lyr", LayerBytes(layout.Belts, 'R', 74, 'L', 77));
    if (!h.Running())
        h.Start();
    h.StartMapScene("./map/stage.txt", false);
    ASSERT_TRUE(Current().Valid);
    ASSERT_EQ(Current().StageValue, layout.Stage);
    for (BlackOutOffTask* fade : h.Tasks<BlackOutOffTask>())
        fade->DeadFlag = 1;
}

// A 512 x 512 sheet whose every pixel tells where it came from (see SheetPixel), at "./graphics/<name>.png".
void WriteCoordinateSheet(Harness& h, const std::string& name);
// The colour of sheet pixel (x, y): never black, so the colour key keeps it.
inline uint32_t SheetPixel(int x, int y) {
    return 0xFF000000u | uint32_t(x & 255) << 16 | uint32_t(y & 255) << 8 | 0x40u | uint32_t(x >> 8) |
           uint32_t(y >> 8) << 1;
}

// Rows 16 and 17 solid: the floor's top is at y 256.
inline std::vector<std::string> FlatFloor() {
    std::vector<std::string> rows(18, std::string(32, '.'));
    rows[16] = rows[17] = std::string(32, '#');
    return rows;
}

// Stands where the player's body would be: a box in the player's table that keeps whether an enemy's hit
// shape met it in this frame's collision pass.
class BodyProbe : public Character {
public:
    BodyProbe(int x, int y, int w, int h) : Character(-1, x, y) {
        HitShape = ShapeBox;
        HitW = w;
        HitH = h;
        CharRegist(TablePlayer);
    }
    void Update() override {
        TouchedEnemy = false;
        for (HitRecord& record : Hits) {
            TouchedEnemy = TouchedEnemy || record.Kind == HitKindEnemy;
            TouchedShot = TouchedShot || record.Kind == HitKindEnemyShot;
            record = HitRecord{};
        }
    }
    bool TouchedEnemy = false;
    bool TouchedShot = false; // kept until the test clears it
};

// A player attack: a box of the given attack id in the player attacks' table, for as long as it lives.
class AttackBox : public Character {
public:
    AttackBox(int id, int x, int y, int w, int h) : Character(id, x, y) {
        HitShape = ShapeBox;
        HitW = w;
        HitH = h;
        Power = 1;
        CharRegist(TablePlayerAttack);
    }
};

// A player attack that lands on the task's next update, as the collision pass would write it.
inline void Strike(Character* enemy, int attackId, int power = 1) {
    HitRecord record;
    record.Kind = HitKindPlayerAttack;
    record.Power = power;
    record.OtherType = attackId;
    ASSERT_TRUE(Harness::FeedHit(enemy, record));
}

} // namespace StageEnemyFixture
