// The 11 task tables that hold the live tasks and the 29 draw lists that order drawing.
#pragma once

#include "core/Character.h"

#include <cstddef>
#include <cstdint>

constexpr int TaskTableCount = 11;
constexpr int TaskTableSize = 420;
constexpr int DrawListCount = 29;
constexpr int DrawListSize = 420;

enum TaskTableId : uint8_t {
    TableSpare = 0,
    TableHitStop = 1,
    TablePlayer = 2,
    TableTouchable = 3,
    TableEnemy = 4,
    TablePlayerAttack = 5,
    TableEnemyShot = 6,
    TableBlocker = 7,
    TableGeneral = 8,
    TableEffect = 9,
    TableLast = 10,
};

extern Character* TaskTables[TaskTableCount][TaskTableSize];
extern int32_t TaskCounts[TaskTableCount];
extern IDraw* DrawLists[DrawListCount][DrawListSize];
extern int32_t DrawCounts[DrawListCount];

constexpr const char* CharacterOverCaption = "Error : Character::CharRegist() : Character over";

// Deletes the tasks whose dead flag is set, moving each table's last task into the freed slot.
void SweepDeadTasks();
// Deletes every task of every table, table 0 to 10 in slot order, and empties the tables.
void DeleteAllTasks();
// Deletes the tasks that a full table refused; they are kept aside until a transition that deletes tasks.
void DeleteRefusedTasks();
// How many refused tasks are kept aside.
size_t RefusedTaskCount();
// Deletes one refused task now, for a caller that built it and must not carry on without it.
void DiscardRefusedTask(Character* task);
// A switch that keeps the tasks: marks every task without the persist flag dead and sweeps once, with
// DeletingAllTasks() true meanwhile. Refused tasks without the persist flag go too. Then every task left hears
// KeptThroughSwitch.
void DeleteNonPersistentTasks();
// True while DeleteAllTasks or a kept switch's sweep is deleting many tasks at once: destructors must then
// leave their partners alone, which may already be gone.
bool DeletingAllTasks();
void EmptyDrawLists();
void AppendToDrawList(int list, IDraw* item); // for map layers: no spill, nothing when full
void DrawDrawLists();
