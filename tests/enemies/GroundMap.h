// A stage map of any width with one ground layer drawn as text, for the enemies that stand and fall on it; no
// player task runs (stage 23 has no score attack), so the tests publish the player's state themselves.
#pragma once

#include "core/MapData.h"
#include "core/PlayerState.h"
#include "screens/BlackOutOffTask.h"
#include "tests/harness/Harness.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace GroundMap {

// A floor two rows thick across the whole width: its top at y 256.
inline std::vector<std::string> FloorRows(int width) {
    std::vector<std::string> rows(18, std::string(size_t(width), '.'));
    rows[16] = rows[17] = std::string(size_t(width), '#');
    return rows;
}

// The player's published body, standing still.
inline void PlacePlayer(double x, double y) {
    PlayerX = x;
    PlayerY = y;
    PlayerWidth = 32;
    PlayerHeight = 32;
    PlayerVelX = 0.0;
}

// Loads the map as the current scene without its fade-in; the game then stands before the scene's first frame.
// rows: one string a row of 16 px cells, '#' the plain solid tile (16), anything else empty; the map is as wide
// as the longest row and 18 rows high. scrollLock: the map's scroll-lock bits; graphics: its graphics list.
inline void StartGroundMap(Harness& h, const std::vector<std::string>& rows, int scrollLock = 0,
                           const std::vector<std::string>& graphics = {}, int stage = 23) {
    size_t width = 0;
    for (const std::string& row : rows)
        width = std::max(width, row.size());
    std::string tiles(width * 18, '\0');
    for (size_t row = 0; row < rows.size() && row < 18; ++row)
        for (size_t col = 0; col < rows[row].size(); ++col)
            if (rows[row][col] == '#')
                tiles[row * width + col] = char(16);
    std::string w = std::to_string(width);
    std::string text = std::to_string(stage) + "," + w + ",18," + std::to_string(scrollLock) +
                       ",-1\n1\nground,0,0,0,0\n" + std::to_string(graphics.size()) + "\n";
    for (const std::string& name : graphics)
        text += name + "\n";
    text += "0,0\n1,20\nchip,ground,15," + w + ",18,12,0\n";
    h.WriteDataFile("map/ground.txt", text);
    h.WriteDataFile("map/ground.lyr", tiles);
    if (!h.Running())
        h.Start();
    PlacePlayer(0.0, 200.0);
    h.StartMapScene("./map/ground.txt", false);
    ASSERT_TRUE(Current().Valid);
    ASSERT_EQ(Current().ScrollLock, scrollLock);
    for (BlackOutOffTask* fade : h.Tasks<BlackOutOffTask>())
        fade->DeadFlag = 1;
    PlacePlayer(0.0, 200.0);
}

// A map object record as the factory sees it.
inline MapObjectData Record(int kind, int x, int y, int p1 = 0, int p2 = 0) {
    MapObjectData record;
    record.Kind = kind;
    record.X = x;
    record.Y = y;
    record.P1 = p1;
    record.P2 = p2;
    return record;
}

} // namespace GroundMap
