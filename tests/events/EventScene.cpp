#include "tests/events/EventScene.h"

#include "tests/enemies/StageEnemyFixture.h"

#include "core/CameraTask.h"
#include "core/PlayerState.h"
#include "events/EventScroll.h"
#include "tests/gimmicks/GimmickScene.h"

#include <filesystem>
#include <sstream>
#include <vector>

// The record's first four fields are zero; only the kind and its two parameters vary.
std::string EventRecord(int kind, int p1, int p2) {
    return MapRecord(0, 0, 0, 0, kind, p1, p2);
}

EventScene::EventScene(const EventMap& map) {
    std::ostringstream text;
    text << map.Stage << ',' << map.Width << ',' << map.Height << ",0,-1\n1\nstart," << map.CameraX << ','
         << map.CameraY << ",0,0\n"
         << map.Graphics.size() << '\n';
    for (const std::string& name : map.Graphics)
        text << name << '\n';
    text << map.StartRecords.size() << ",0\n";
    for (const std::string& line : map.StartRecords)
        text << line << '\n';
    text << map.LayerCount << ",20\n";
    // Multiplied as size_t so that tall maps cannot overflow int; a 40 x 18 map gives 720 cells.
    size_t cells = size_t(map.Width) * size_t(map.Height);
    for (int n = 0; n < map.LayerCount; ++n) {
        std::string name = "layer" + std::to_string(n);
        text << "chip," << name << ',' << map.LayerList << ',' << map.Width << ',' << map.Height << ",12,0\n";
        auto tiles = map.LayerTiles.find(n);
        // A layer with no tiles stays all zero; given tiles are padded with zeros or cut to
        // exactly the cell count, so 100 x 200 always gives 20000 bytes.
        std::string bytes(cells, '\0');
        if (tiles != map.LayerTiles.end())
            bytes.assign(tiles->second.begin(), tiles->second.end());
        bytes.resize(cells, '\0');
        H.WriteDataFile("map/" + name + ".lyr", bytes);
    }
    H.WriteDataFile("map/event.txt", text.str());
    for (const std::string& name : map.WhiteSheets)
        WritePlainSheet(H, name, 256, 256, 0xFFFFFFFFu);
    for (const std::string& name : map.CoordinateSheets)
        StageEnemyFixture::WriteCoordinateSheet(H, name);
    if (map.WhiteChips) {
        std::filesystem::create_directories(H.DataPath("map/mapchips"));
        std::vector<uint32_t> white(256 * 256, 0xFFFFFFFFu);
        WritePng(H.DataPath("map/mapchips/chip.png").string(), 256, 256, white.data());
    }
    if (map.MoreFiles)
        map.MoreFiles(H);
    H.Start();
    // Kept tasks: no stage start, so no player. The camera task is taken away too, so that the view moves only
    // as the events move it.
    H.StartMapScene("./map/event.txt", true);
    for (CameraTask* camera : H.Tasks<CameraTask>())
        camera->DeadFlag = 1;
    // What the camera would have done on its first frame: the layers and the view take the map's camera.
    ScrollMapCameraTo(Current().CameraX, Current().CameraY);
}

void EventScene::PlacePlayer(double x, double y, int state) {
    // The rider is made only once; later calls reuse it and just move it.
    if (!Player)
        Player = new RiderTask(x, y, 48, 48, state, true);
    Player->PosX = x;
    Player->PosY = y;
    Player->RiderState = state;
    // Without this the player's globals would keep the old position and state.
    Player->Publish();
}
