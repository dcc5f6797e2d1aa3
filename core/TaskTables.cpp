/*
 * Keeps every live task in one of eleven fixed tables and builds the per-frame draw lists.
 * CharRegist files a task into the next free slot and records that table and slot in the task. A
 * full table refuses the task and parks it in RefusedTasks until a bulk deletion frees it.
 * SweepDeadTasks removes dead tasks by moving the table's last task into the freed slot.
 * DeleteAllTasks and DeleteNonPersistentTasks raise the bulk-deletion flag while they delete. The
 * draw lists must be emptied each frame before tasks call DrawRegist, and DrawDrawLists then draws
 * them.
 */
#include "core/TaskTables.h"

#include "core/NeededTasks.h"

#include "platform/Platform.h"

#include <algorithm>
#include <vector>

Character* TaskTables[TaskTableCount][TaskTableSize];
int32_t TaskCounts[TaskTableCount];
IDraw* DrawLists[DrawListCount][DrawListSize];
int32_t DrawCounts[DrawListCount];

namespace {
// A refused task was allocated by its spawner, who may still hold a pointer to it; it is kept here until the
// next transition that deletes every task, so that its destructor undoes what its constructor did.
std::vector<Character*> RefusedTasks;
bool BulkDeleting = false;
bool FilingNeededTask = false;
} // namespace

bool Character::CharRegist(uint8_t table) {
    if (table >= TaskTableCount)
        return false;
    int32_t& count = TaskCounts[table];
    // Table 8 keeps its last NeededTaskSlots slots for tasks filed through CharRegistNeeded. Every
    // other table, and a needed filing, may use all 420 slots.
    const int32_t limit = table == TableGeneral && !FilingNeededTask ? TaskTableSize - NeededTaskSlots : TaskTableSize;
    if (count >= limit) {
        SetWindowCaption(CharacterOverCaption);
        // Table 255 marks a refused task. The caption is set both on a refusal and when a filing
        // has just filled the table.
        TaskTable = 255;
        RefusedTasks.push_back(this);
        return false;
    }
    TaskTable = table;
    TaskSlot = count;
    TaskTables[table][count] = this;
    ++count;
    if (count == limit)
        SetWindowCaption(CharacterOverCaption);
    return true;
}

bool CharRegistNeeded(Character& task, uint8_t table) {
    FilingNeededTask = true;
    const bool filed = task.CharRegist(table);
    // The flag is cleared straight afterwards, so only this one filing may use table 8's reserved
    // slots.
    FilingNeededTask = false;
    return filed;
}

int Character::DrawRegist() {
    // Returns 2 when the task is dead and 3 for a bad layer. It returns 0 otherwise, even when
    // every list was full and the task was not placed.
    if (DeadFlag)
        return 2;
    // A layer past the last list would index outside the lists; treat it like a negative one.
    if (DrawLayer < 0 || DrawLayer >= DrawListCount)
        return 3;
    DrawRegistered = 1;
    // Layer 0 is the invisible list: it never spills, or invisible tasks would start being drawn.
    int last = DrawLayer == 0 ? 0 : DrawListCount - 1;
    // A full list spills upward: if layer 5 is full, the task tries list 6, then 7, and so on up
    // to 28.
    for (int list = DrawLayer; list <= last; ++list) {
        if (DrawCounts[list] < DrawListSize) {
            DrawLists[list][DrawCounts[list]++] = this;
            return 0;
        }
    }
    return 0;
}

void SweepDeadTasks() {
    for (int table = 0; table < TaskTableCount; ++table) {
        Character** slots = TaskTables[table];
        int32_t& count = TaskCounts[table];
        int j = 0;
        // j is not advanced after a deletion, so the task moved into slot j is checked as well.
        // Example: with count 5 and slot 1 dead, slot 4's task moves to slot 1 and count becomes
        // 4. The order of tasks within a table is not kept.
        while (j < count) {
            Character* task = slots[j];
            if (!task->DeadFlag) {
                ++j;
                continue;
            }
            delete task;
            slots[j] = nullptr;
            --count;
            Character* last = slots[count];
            // When the dead task was the last one, slots[count] is the slot just nulled, so
            // nothing moves.
            if (last && last->TaskSlot > j) {
                slots[j] = last;
                slots[count] = nullptr;
                last->TaskSlot = j;
            }
        }
    }
}

void DeleteAllTasks() {
    BulkDeleting = true;
    for (int table = 0; table < TaskTableCount; ++table) {
        for (int slot = 0; slot < TaskCounts[table]; ++slot) {
            delete TaskTables[table][slot];
            TaskTables[table][slot] = nullptr;
        }
        TaskCounts[table] = 0;
    }
    DeleteRefusedTasks();
    BulkDeleting = false;
}

void DeleteRefusedTasks() {
    std::vector<Character*> refused;
    // The list is emptied before any delete runs, so a destructor that refuses or discards a task
    // works on the fresh list, not on the one being walked.
    refused.swap(RefusedTasks);
    for (Character* task : refused)
        delete task;
}

size_t RefusedTaskCount() {
    return RefusedTasks.size();
}

void DiscardRefusedTask(Character* task) {
    // A pointer that is not on the list is ignored, so a filed task is never deleted here.
    auto it = std::find(RefusedTasks.begin(), RefusedTasks.end(), task);
    if (it == RefusedTasks.end())
        return;
    RefusedTasks.erase(it);
    delete task;
}

void DeleteNonPersistentTasks() {
    BulkDeleting = true;
    for (int table = 0; table < TaskTableCount; ++table)
        for (int slot = 0; slot < TaskCounts[table]; ++slot)
            if (!TaskTables[table][slot]->Persistent)
                TaskTables[table][slot]->DeadFlag = 1;
    SweepDeadTasks();
    std::vector<Character*> refused;
    refused.swap(RefusedTasks);
    for (Character* task : refused) {
        if (task->Persistent)
            RefusedTasks.push_back(task);
        else
            delete task;
    }
    // The flag drops before KeptThroughSwitch runs, so the surviving tasks see normal deletion
    // rules.
    BulkDeleting = false;
    for (int table = 0; table < TaskTableCount; ++table)
        for (int slot = 0; slot < TaskCounts[table]; ++slot)
            TaskTables[table][slot]->KeptThroughSwitch();
    for (Character* task : RefusedTasks)
        task->KeptThroughSwitch();
}

bool DeletingAllTasks() {
    return BulkDeleting;
}

void EmptyDrawLists() {
    for (auto& count : DrawCounts)
        count = 0;
}

void AppendToDrawList(int list, IDraw* item) {
    if (list < 0 || list >= DrawListCount || DrawCounts[list] >= DrawListSize)
        return;
    DrawLists[list][DrawCounts[list]++] = item;
}

void DrawDrawLists() {
    // Lists run from 28 down to 1, so lower-numbered lists are drawn last and end up on top. List
    // 0 is never drawn.
    for (int list = DrawListCount - 1; list >= 1; --list)
        for (int i = 0; i < DrawCounts[list]; ++i)
            DrawLists[list][i]->Draw();
}
