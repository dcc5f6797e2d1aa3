// One whole frame of the framework under the heaviest load the tables allow: tables 1 to 10 full (4200 tasks),
// every draw list full, and a few tasks dying and being replaced every frame so that the sweep and the
// allocator take part. Headless, so the frame's wait costs nothing. Two flavours: tasks that draw nothing (the
// framework alone) and tasks that each draw a 16x16 sprite through the default Draw.
#include "core/FrameState.h"
#include "core/Sheets.h"
#include "core/TaskTables.h"
#include "game/FrameLoop.h"
#include "platform/Headless.h"
#include "platform/Platform.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

struct Filler : IDraw {
    void Draw() override {}
};
Filler filler;

int SpriteSheet = 0;

class LoadTask : public Character {
public:
    LoadTask(uint8_t table, int index) : Character(-1, (index * 37) % 512, (index * 53) % 288) {
        HitShape = ShapeNone; // the collision pass has a benchmark of its own
        Width = Height = 16;
        Graphic = SpriteSheet;
        CharRegist(table);
        DrawLayer = 1 + index % 28;
    }
    void Update() override {
        ++Frame;
        DrawRegist();
        // Two more entries each keep every list full, with spills.
        AppendToDrawList(DrawLayer, &filler);
        AppendToDrawList(DrawLayer, &filler);
    }
};

// Updated first: replaces what the last sweep deleted and kills one task of each other table.
class ChurnTask : public Character {
public:
    ChurnTask() : Character(-1, 0, 0) { CharRegist(TableHitStop); }
    void Update() override {
        for (uint8_t table = TablePlayer; table < TaskTableCount; ++table) {
            while (TaskCounts[table] < TaskTableSize)
                new LoadTask(table, Frame + table);
            TaskTables[table][(Frame * 7 + table) % TaskTableSize]->DeadFlag = 1;
        }
        ++Frame;
    }
};

void StartHeadless() {
    UseHeadlessPlatform(true);
    InitLibrary();
    if (Offscreen <= 0)
        Offscreen = CreateOffscreenImage(512, 288, 0);
    SetDrawTarget(Offscreen);
    GameMode = ModePlay;
}

void FillTables() {
    DeleteAllTasks();
    new ChurnTask();
    for (uint8_t table = TableHitStop; table < TaskTableCount; ++table)
        for (int i = TaskCounts[table]; i < TaskTableSize; ++i)
            new LoadTask(table, i);
}

void RunFrames(benchmark::State& state, int sheet) {
    StartHeadless();
    SpriteSheet = sheet;
    FillTables();
    RunOneFrame(); // settle: the first sweep and refill
    for (auto _ : state)
        RunOneFrame();
    int64_t filed = 0, tasks = 0;
    for (int list = 0; list < DrawListCount; ++list)
        filed += DrawCounts[list];
    for (int table = 0; table < TaskTableCount; ++table)
        tasks += TaskCounts[table];
    state.counters["tasks"] = double(tasks);
    state.counters["drawn"] = double(filed); // lists 1 to 28 full; list 0 is never drawn
    DeleteAllTasks();
}

void FrameFullTablesNoDrawing(benchmark::State& state) {
    RunFrames(state, 0);
}

void FrameFullTablesWithSprites(benchmark::State& state) {
    static int sheet = 0;
    if (sheet <= 0) {
        StartHeadless();
        sheet = CreateOffscreenImage(16, 16, 1);
        SetDrawTarget(sheet);
        DrawRectangle(0, 0, 16, 16, MakeColor(200, 120, 40), 1);
        SetDrawTarget(Offscreen);
    }
    RunFrames(state, sheet);
}

} // namespace

BENCHMARK(FrameFullTablesNoDrawing)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameFullTablesWithSprites)->Unit(benchmark::kMicrosecond);
