// Maps for the stage-event tests: a stage value, a size, a start camera, a number of layers (each of its own
// file, empty unless the test fills it) and the records, played through the real frame loop with a stand-in
// player that the test moves by hand. No camera task runs: the view moves only as the events move it. The
// records are built, before their first update, when the scene is made.
#pragma once

#include "core/MapData.h"
#include "tests/gimmicks/PlatformScene.h"
#include "tests/harness/Harness.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct EventMap {
    int Stage = 11;
    int Width = 40, Height = 18; // tiles
    int CameraX = 0, CameraY = 0;
    int LayerCount = 1;
    int LayerList = 15; // the draw list every layer is drawn in (a higher list lies further back)
    std::vector<std::string> StartRecords;
    std::vector<std::string> Graphics;
    std::map<int, std::vector<uint8_t>> LayerTiles; // by layer; the others are empty
    std::vector<std::string> WhiteSheets;           // graphics written as plain white 256 x 256 sheets
    std::vector<std::string> CoordinateSheets;      // graphics whose every pixel tells where it came from
    bool WhiteChips = false;                        // every layer's tiles drawn plain white
    std::function<void(Harness&)> MoreFiles;        // writes further data files before the game starts
};

class EventScene {
public:
    explicit EventScene(const EventMap& map);

    // Puts the stand-in player at (x, y) (its box 48 x 48) in a state; it publishes the player's globals.
    void PlacePlayer(double x, double y, int state = 0);

    Harness H;
    RiderTask* Player = nullptr;
};

// The record line of an event of the given kind.
std::string EventRecord(int kind, int p1 = 0, int p2 = 0);
