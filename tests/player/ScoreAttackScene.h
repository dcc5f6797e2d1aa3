// A small map written by the test into the harness's data folder, with sheets whose every pixel names its source
// point, run headless. The map has no stage start of its own (stage value 21 by default): each test builds the
// score-attack tasks it needs between frames, and may give the map another stage value once the scene runs.
#pragma once

#include "tests/harness/Harness.h"

#include <cstdint>
#include <functional>
#include <vector>

struct SceneMap {
    int Width = 32, Height = 18; // one screen: the camera stays at (0, 0), so map points are screen points
    int Stage = 21;
    int StartX = 0, StartY = 0;  // the player's start (sub-map 0's offset from the camera at (0, 0))
    std::vector<uint8_t> Ground; // layer 0, Width x Height codes; empty means all 0

    void SetGround(int column, int row, uint8_t code = 16);
};

// The colour of pixel (x, y) of the fixture common sheet (512 x 512): it names the point and is never black,
// so the colour key leaves it opaque.
uint32_t CommonSheetColour(int x, int y);
// Writes the fixture common sheet again with black, the colour key's see-through colour, where seeThrough(x, y)
// holds: for what shows through a sprite. Meant for the scene's beforeStart.
void WriteCommonSheet(Harness& h, const std::function<bool(int, int)>& seeThrough);
// The same for the map graphic "etc" (64 x 64), told apart from the common sheet by its blue channel.
uint32_t EtcSheetColour(int x, int y);
// The colour of every pixel of the glyph of code c in the fixture sheet of font 0.
uint32_t GlyphColour(int code);

// The tasks of a kind that are not dead; dead ones stay in their table until the next frame's sweep.
template <class T> std::vector<T*> Alive(const Harness& h) {
    std::vector<T*> alive;
    for (T* task : h.Tasks<T>())
        if (!task->DeadFlag)
            alive.push_back(task);
    return alive;
}

// A contact as the collision pass writes it, seen by the task's next update: a player attack with power 1, or
// the player's body touching a pick-up.
void FeedAttack(Character* task, int power = 1);
void FeedPlayerTouch(Character* task);

class ScoreAttackScene {
public:
    // Starts the game, switches to the map and runs the scene's first frame, in which the stage start looks at the
    // stage value.
    explicit ScoreAttackScene(const SceneMap& map = SceneMap{},
                              const std::function<void(Harness&)>& beforeStart = nullptr);
    // Runs n frames; false when the game ended before.
    bool Step(int n = 1);
    // Runs frames until the scene's fade-in from black is over, so that pixels show what the tasks drew.
    bool WaitForFadeIn();

    Harness H;
};
