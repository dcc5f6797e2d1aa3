// A small score-attack map written by the test, run headless with a real player on it.
#pragma once

#include "player/TovikPlayerTask.h"
#include "tests/harness/Harness.h"

#include <cstdint>
#include <functional>
#include <vector>

// One screen (32 x 18 tiles), so the camera stays at (0, 0) and map points are screen points.
struct PlayerMap {
    static constexpr int Width = 32, Height = 18;
    std::vector<uint8_t> Ground = std::vector<uint8_t>(Width * Height, 0); // layer 0, the collision layer
    std::vector<uint8_t> Hooks = std::vector<uint8_t>(Width * Height, 0);  // layer 1, where hook tiles are looked for
    int StartX = 64, StartY = 160; // the player's start, top-left of its 32 x 32 sprite

    void SetGround(int column, int row, uint8_t code = 16) { Ground[row * Width + column] = code; }
    void SetHook(int column, int row, uint8_t code = 0x22) { Hooks[row * Width + column] = code; }
    // A solid floor whose top lies at row * 16, across the whole map.
    void Floor(int row);
};

// An enemy that stands where the test puts it, with a hook point, and empties its own records. It dies once
// it has run `lifetime` updates (never when negative).
struct StillEnemy : Character {
    StillEnemy(int x, int y, int w, int h, int power, int typeId, int hookX, int hookY, int lifetime = -1);
    void Update() override;
    int Lifetime;
};

class PlayerScene {
public:
    // Starts the game, switches to the map and builds the real player before the scene's first frame. Files the
    // test writes before the start (a common sheet...) go in beforeStart.
    explicit PlayerScene(const PlayerMap& map, const std::function<void(Harness&)>& beforeStart = {});

    // Runs one frame holding the given input word; returns the player.
    TovikPlayerTask& Step(int32_t word);
    // Runs frames holding the word until done() holds after one; false when maxFrames ran without it.
    bool StepUntil(int32_t word, const std::function<bool()>& done, int maxFrames);

    Harness H;
    TovikPlayerTask* Player = nullptr;
};
