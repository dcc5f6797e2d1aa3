/*
 * Builds the one-screen gimmick maps and the rider that stands in for the player. PlatformScene
 * writes the map text and an all-empty ground layer into the harness's data folder, then starts
 * the map keeping its tasks. RiderTask copies its box, state, ground flag and hand point into the
 * player globals on construction and on every update, and takes the PushX/PushY that platforms
 * leave, moving against the solid boxes. BlockColour and WriteBlockSheet give each 16 x 4 source
 * block its own colour so that a drawn pixel names the block it came from.
 */
#include "tests/gimmicks/PlatformScene.h"

#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/TaskTables.h"
#include "tests/core/FixtureFiles.h"

#include <sstream>

std::string MapRecord(int x, int y, int w, int h, int kind, int p1, int p2) {
    std::ostringstream line;
    line << x << ',' << y << ',' << w << ',' << h << ',' << kind << ',' << p1 << ',' << p2;
    return line.str();
}

RiderTask::RiderTask(double x, double y, int w, int h, int state, bool onGround)
    : Character(-1, 0, 0), RiderState(state), OnGround(onGround ? 1 : 0) {
    PosX = x;
    PosY = y;
    Width = w;
    Height = h;
    HitW = w;
    HitH = h;
    CharRegist(TablePlayer);
    // Publishing at once sets the player globals before any frame runs, even when the rider is
    // built after the scene has started.
    Publish();
}

void RiderTask::Update() {
    TakenX = PushX;
    TakenY = PushY;
    // Each push is taken once and cleared, and platforms that update later in the frame write the
    // next one, so the rider moves by a frame's push only in the frame after.
    PushX = PushY = 0.0;
    // With TakePush off the push is still recorded in TakenX/TakenY and cleared, but the rider
    // does not move.
    if (TakePush && (TakenX != 0.0 || TakenY != 0.0))
        Current().MoveBox(PosX, PosY, Width, Height, TakenX, TakenY, &PosX, &PosY, nullptr, 0, true);
    Publish();
}

void RiderTask::Publish() const {
    PlayerX = PosX;
    PlayerY = PosY;
    PlayerWidth = Width;
    PlayerHeight = Height;
    PlayerBodyX = 0;
    PlayerBodyY = 0;
    PlayerBodyW = Width;
    PlayerBodyH = Height;
    PlayerState = RiderState;
    PlayerPrevState = RiderPrevState;
    PlayerOnGround = OnGround;
    PlayerHandX = HandX;
    PlayerHandY = HandY;
}

PlatformScene::PlatformScene(const std::vector<std::string>& startRecords, const std::vector<std::string>& graphics,
                             const std::vector<std::string>& viewRecords, bool startNow)
    : StartRecords(startRecords), Graphics(graphics), ViewRecords(viewRecords) {
    if (startNow)
        Start();
}

void PlatformScene::Start() {
    std::ostringstream text;
    // Same layout as GimmickMapText: stage 0, 32 x 18 tiles, one sub-map "start" with its camera
    // at 0, 0, then the graphics count and names.
    text << "0,32,18,0,-1\n1\nstart,0,0,0,0\n" << Graphics.size() << '\n';
    for (const std::string& name : Graphics)
        text << name << '\n';
    text << StartRecords.size() << ',' << ViewRecords.size() << '\n';
    for (const std::string& line : StartRecords)
        text << line << '\n';
    for (const std::string& line : ViewRecords)
        text << line << '\n';
    // An empty ground layer: bullets and movers look at the solid boxes through it.
    text << "1,20\nchip,ground,15,32,18,12,0\n";
    // One zero byte per tile of the 32 x 18 map, so the layer is empty everywhere.
    H.WriteDataFile("map/ground.lyr", std::string(32 * 18, '\0'));
    H.WriteDataFile("map/gimmick.txt", text.str());
    H.Start();
    // Kept tasks: no stage start, so no player of its own.
    H.StartMapScene("./map/gimmick.txt", true);
}

uint32_t BlockColour(int srcX, int srcY) {
    // Example: texel (35, 9) gives blocks 2, 2, so red 66, green 26, blue 0x80. Red stays at most
    // 255 while srcX / 16 is at most 16, and green while srcY / 4 is at most 78.
    uint32_t bx = uint32_t(srcX / 16), by = uint32_t(srcY / 4);
    return 0xFF000000u | (bx * 13 + 40) << 16 | (by * 3 + 20) << 8 | 0x80u;
}

void WriteBlockSheet(Harness& h, const std::string& name, int width, int height) {
    std::vector<uint32_t> pixels(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[size_t(y) * width + x] = BlockColour(x, y);
    WritePng(h.DataPath("graphics/" + name + ".png").string(), width, height, pixels.data());
}
