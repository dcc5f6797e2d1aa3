// Small tasks and a clean slate for tests that drive tasks directly, without the frame loop.
#pragma once

#include "core/Character.h"
#include "core/FrameState.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/Scroll.h"
#include "core/TaskTables.h"
#include "game/HitSpawnsSetup.h"
#include "platform/Headless.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

// A task with a given hit shape, filed in a given table.
class ShapeTask : public Character {
public:
    ShapeTask(uint8_t table, double x, double y, int shape, int hitX, int hitY, int hitW, int hitH)
        : Character(-1, 0, 0) {
        PosX = x;
        PosY = y;
        HitShape = shape;
        HitX = hitX;
        HitY = hitY;
        HitW = hitW;
        HitH = hitH;
        CharRegist(table);
    }
};

// Runs one update pass the way the frame loop does: the draw lists emptied, the sweep, then tables 1 to 10 in
// slot order through Update, or FrozenUpdate while the world is frozen.
inline void UpdateAll() {
    EmptyDrawLists();
    SweepDeadTasks();
    for (int table = 1; table < TaskTableCount; ++table)
        for (int slot = 0; slot < TaskCounts[table]; ++slot) {
            Character* task = TaskTables[table][slot];
            if (Frozen)
                task->FrozenUpdate();
            else
                task->Update();
        }
}

inline bool InDrawList(const Character* task) {
    for (int list = 0; list < DrawListCount; ++list)
        for (int i = 0; i < DrawCounts[list]; ++i)
            if (DrawLists[list][i] == task)
                return true;
    return false;
}

// Empties every table and draw list and puts the shared state the tests touch back to its start.
class TaskTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    static void Reset() {
        InstallHitSpawns();
        DeleteAllTasks();
        EmptyDrawLists();
        ResetPlayerPublishedState();
        HitStopRequest = 0;
        Frozen = 0;
        Paused = 0;
        Gauge = 0;
        ScrollX = 0;
        ScrollY = 0;
    }
};
