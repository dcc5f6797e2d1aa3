// A boss arena far along a wide map, with a floor laid per column, a locked camera and a next map ready for the
// kept switch that follows a boss's defeat. The player is a stand-in: tests write the player's published
// position themselves.
#pragma once

#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "screens/BlackOutOffTask.h"
#include "tests/core/FixtureFiles.h"
#include "tests/enemies/StageEnemyFixture.h"
#include "tests/harness/Harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

struct ArenaLayout {
    int WidthTiles = 480;
    int CameraX = 6880;
    int Stage = 21;
    int NextStage = 22;
    std::string Graphic;                          // the boss's sheet, written as a coordinate sheet
    std::function<int(int column)> FloorRow;      // the first solid row of a column (rows below it solid too); 18: none
    std::function<bool(int x, int y)> SeeThrough; // sheet pixels written black, the colour key (none when unset)
    std::function<void(Harness&)> BeforeStart;    // writes further data files (sounds, say) before the game starts
};

class Arena {
public:
    explicit Arena(const ArenaLayout& layout) : Layout(layout) {
        const int height = 18;
        std::vector<uint8_t> ground(size_t(layout.WidthTiles) * height, 0);
        for (int column = 0; column < layout.WidthTiles; ++column) {
            int top = layout.FloorRow ? layout.FloorRow(column) : 18;
            for (int row = top; row < height; ++row)
                ground[size_t(row) * layout.WidthTiles + column] = 16;
        }
        std::string size = std::to_string(layout.WidthTiles) + "," + std::to_string(height);
        // Every scroll lock set: the camera stays where the map puts it.
        std::string text = std::to_string(layout.Stage) + "," + size + ",15,-1\n2\narena," +
                           std::to_string(layout.CameraX) + ",0,0,0\nnext," + std::to_string(layout.CameraX) +
                           ",0,0,0\n";
        text += layout.Graphic.empty() ? "0\n" : "1\n" + layout.Graphic + "\n";
        text += "0,0\n1,20\nchip,ground,15," + size + ",12,0\n";
        H.WriteDataFile("map/arena.txt", text);
        H.WriteDataFile("map/ground.lyr", ground.data(), ground.size());
        std::string next = std::to_string(layout.NextStage) + "," + size + ",15,-1\n1\nnext," +
                           std::to_string(layout.CameraX) + ",0,0,0\n";
        next += layout.Graphic.empty() ? "0\n" : "1\n" + layout.Graphic + "\n";
        next += "0,0\n1,20\nchip,ground,15," + size + ",12,0\n";
        H.WriteDataFile("map/next.txt", next);
        if (!layout.Graphic.empty())
            WriteSheet(layout);
        if (layout.BeforeStart)
            layout.BeforeStart(H);
        H.Start();
        H.StartMapScene("./map/arena.txt", false);
        for (BlackOutOffTask* fade : H.Tasks<BlackOutOffTask>())
            fade->DeadFlag = 1;
        PlaceObserver(layout.CameraX + 100, 200);
    }

    // The player's published body, away from the boss unless a test moves it.
    void PlaceObserver(double x, double y) {
        PlayerX = x;
        PlayerY = y;
        PlayerWidth = 16;
        PlayerHeight = 32;
    }
    bool Step(int n = 1) { return H.RunFrames(n) == n; }
    bool StepUntil(const std::function<bool()>& done, int maxFrames) { return H.RunUntil(done, maxFrames); }

    ArenaLayout Layout;
    Harness H;

private:
    void WriteSheet(const ArenaLayout& layout) {
        if (!layout.SeeThrough) {
            StageEnemyFixture::WriteCoordinateSheet(H, layout.Graphic);
            return;
        }
        std::vector<uint32_t> pixels(512 * 512);
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x)
                pixels[size_t(y) * 512 + x] =
                    layout.SeeThrough(x, y) ? 0xFF000000u : StageEnemyFixture::SheetPixel(x, y);
        WritePng(H.DataPath("graphics/" + layout.Graphic + ".png").string(), 512, 512, pixels.data());
    }
};
