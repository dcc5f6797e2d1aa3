// One-screen maps of gimmick records played through the real frame loop, and a stand-in player that rides
// them: it publishes the player's state the way a player body does and takes the platforms' push.
#pragma once

#include "core/Character.h"
#include "tests/harness/Harness.h"

#include <cstdint>
#include <string>
#include <vector>

// A record line "X,Y,W,H,Kind,P1,P2".
std::string MapRecord(int x, int y, int w, int h, int kind, int p1, int p2);

// Stands where the test puts it in the player's table, with its box as hit shape and body box, and publishes
// PlayerX/PlayerY, its size, state, ground flag and hand point every update. With TakePush it first moves by
// PushX/PushY against the solid boxes (as a player body moved by a platform would) and empties them.
struct RiderTask : Character {
    RiderTask(double x, double y, int w, int h, int state, bool onGround);
    void Update() override;
    void Publish() const;

    int32_t RiderState;
    int32_t RiderPrevState = 0;
    uint8_t OnGround;
    int32_t HandX = 0, HandY = 0;
    bool TakePush = true;
    double TakenX = 0.0, TakenY = 0.0; // the push taken in the last update
};

class PlatformScene {
public:
    // A 32 x 18 map with one empty ground layer (the camera never moves) holding the records as start objects, built
    // before the scene's first frame; the view records come into sight at once. Graphics are listed by name; the test
    // writes their files under "graphics/" beforehand when it looks at pixels.
    PlatformScene(const std::vector<std::string>& startRecords, const std::vector<std::string>& graphics = {},
                  const std::vector<std::string>& viewRecords = {}, bool startNow = true);
    void Start();

    Harness H;

private:
    std::vector<std::string> StartRecords, Graphics, ViewRecords;
};

// A sheet whose 16 x 4 blocks each carry their own opaque colour, so that a pixel names the source block it
// was drawn from.
void WriteBlockSheet(Harness& h, const std::string& name, int width, int height);
uint32_t BlockColour(int srcX, int srcY);
