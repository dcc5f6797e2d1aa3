// What the four enemy doors share: where a door stands against the view, its doorway test, and the rhythm of its
// closed state. Each door keeps its own fields and hands them over here.
#pragma once

#include "core/Character.h"
#include "core/FrameState.h"
#include "core/TaskTables.h"

#include <cstdint>

enum EnemyDoorState : int32_t {
    DoorInert = -2,       // never acts: it only counts its frames and stays shut
    DoorWaitTrigger = -1, // opens only when its owner asks
    DoorClosed = 0,
    DoorOpening = 1,
    DoorOpen = 2,
};

// The door's frames of the spawning rhythm, for every door.
constexpr int32_t DoorPeriod = 160;
// The doorway is checked this many frames before the opening moment.
constexpr int32_t DoorCheckLead = 40;
// Frames a door stays fully open before it closes.
constexpr int32_t DoorOpenFrames = 60;

// The door (its position and its Width x Height) lies less than the margins outside the view.
bool DoorWithinMargins(const Character& door, int marginX, int marginY);
// Close enough to the view for its opening to be heard.
bool DoorNearScreen(const Character& door);
// Wholly below the view: doors release nothing there.
bool DoorBelowScreen(const Character& door);
// Far from the view, for a door of size w x h.
bool DoorFarFromScreen(const Character& door, int w, int h);
// Free unless a solid box stands in the doorway: tile codes never block it.
bool DoorwayFree(int x, int y, int w, int h);

// A door's rhythm for the length of a call: the door itself and its two flags are bound by reference, the
// numbers (period, phase, margins, live limit and count, tick) are copies read as they stood when it was made.
struct DoorRhythm {
    Character& Door;
    int32_t Period, Phase, MarginX, MarginY, LiveLimit, LiveCount, Tick;
    uint8_t& SpotClear;
    uint8_t& Spawned;

    // State 0: the doorway is checked 40 frames before the opening moment, and the door opens at that moment
    // when the check found it free and the door lies within its margins. Nothing happens while the door is full
    // or the generators are off. True when the door starts to open (Frame 0, state 1, Spawned cleared).
    template <class DoorwayCheck> bool ClosedStep(DoorwayCheck doorwayFree) {
        if (LiveCount >= LiveLimit || !GeneratorsEnabled)
            return false;
        int32_t m = Tick % Period;
        if (!SpotClear && m == Phase - DoorCheckLead && doorwayFree())
            SpotClear = 1;
        if (SpotClear && m == Phase) {
            SpotClear = 0;
            return StartOpening();
        }
        return false;
    }

    // The opening itself, when the door lies within its margins; false (it waits) otherwise.
    bool StartOpening();
};

// The close of every door's update: Frame + 1, Tick + 1, filed for drawing.
void FinishDoorUpdate(Character& door, int32_t& tick);

// A releaser that goes before the enemies it let out takes its count back from them, so that none of them lowers
// a count that is gone (releasers live as long as their map, but an owner may end its own). Nothing while all
// tasks are deleted at once: the enemies' table goes first then, and they leave the count alone.
template <class... Released> void DetachReleasedEnemies(const int32_t* count) {
    if (DeletingAllTasks())
        return;
    for (int slot = 0; slot < TaskCounts[TableEnemy]; ++slot) {
        Character* task = TaskTables[TableEnemy][slot];
        auto detach = [&](auto* enemy) {
            if (enemy && enemy->LiveCounter == count)
                enemy->LiveCounter = nullptr;
        };
        (detach(dynamic_cast<Released*>(task)), ...);
    }
}
