/*
 * Drives the task tables and draw lists directly, without a frame loop. Probes are filed with
 * CharRegist, marked dead or persistent, then swept, refused, switched or deleted. The tests read
 * TaskTables, TaskCounts and the draw lists to check slots, counts and how many deletions
 * happened. A Probe reports each deletion through an optional counter and records whether
 * DeletingAllTasks() was true at that moment, which is how sweeps are told from bulk deletions.
 * Every test starts and ends with ResetEngineState, and looping cases call DeleteAllTasks or
 * EmptyDrawLists themselves so that each case starts from empty tables and lists.
 */
#include "core/TaskTables.h"

#include "core/NeededTasks.h"

#include "platform/Platform.h"
#include "tests/harness/Harness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A task that counts its deletions and remembers whether they came during a bulk deletion, and which tasks heard
// that a kept switch let them live.
struct Probe : Character {
    // Files itself from the constructor, so a table number of 255, or any number past the last
    // table, leaves it unfiled. The optional counters must outlive the probe, since the destructor
    // writes to them whenever the tables delete it.
    Probe(uint8_t table, int id, int* deletions = nullptr, std::vector<bool>* bulk = nullptr)
        : Character(id, 0, 0), Deletions(deletions), Bulk(bulk) {
        CharRegist(table);
    }
    // Runs whenever the tables delete the task, so Deletions counts sweeps, discards, switches and
    // DeleteAllTasks alike.
    ~Probe() override {
        if (Deletions)
            ++*Deletions;
        if (Bulk)
            Bulk->push_back(DeletingAllTasks());
    }
    // Records the TypeId of each task a kept switch leaves alive, in the order the switch calls
    // them.
    void KeptThroughSwitch() override { Kept().push_back(TypeId); }
    // One list is shared by every probe and every test, so a test must clear it before the switch
    // it checks.
    static std::vector<int>& Kept() {
        static std::vector<int> kept;
        return kept;
    }
    int* Deletions;
    std::vector<bool>* Bulk;
};

// A draw-list entry that is not a task, to fill lists.
struct Filler : IDraw {
    void Draw() override {}
};
// One global entry filed many times over; its Draw does nothing, so filling a list with it changes
// only DrawCounts.
Filler filler;

class TaskTablesTest : public ::testing::Test {
protected:
    void SetUp() override { ResetEngineState(); }
    void TearDown() override { ResetEngineState(); }
};

// Lists a table's TypeIds in slot order. On the way, it checks that each task's TaskSlot and
// TaskTable match where the task sits.
std::vector<int> TypeIdsIn(int table) {
    std::vector<int> ids;
    for (int slot = 0; slot < TaskCounts[table]; ++slot) {
        EXPECT_EQ(TaskTables[table][slot]->TaskSlot, slot);
        EXPECT_EQ(TaskTables[table][slot]->TaskTable, table);
        ids.push_back(TaskTables[table][slot]->TypeId);
    }
    return ids;
}

// Appends the filler until the list holds DrawListSize entries, so the next entry for that list
// must go elsewhere or nowhere.
void FillDrawList(int list) {
    while (DrawCounts[list] < DrawListSize)
        AppendToDrawList(list, &filler);
}

} // namespace

TEST_F(TaskTablesTest, SweepMovesTheLastTaskIntoEachFreedSlot) {
    struct Case {
        int Count;
        std::vector<int> Dead;
        std::vector<int> After;
    };
    // Each case gives the task count, the slots marked dead (equal to their TypeIds) and the
    // TypeIds left in slot order. Trace of {4, {1, 3}}: slot 1 is dead, so task 3 moves into it.
    // Task 3 is dead too, so the slot is examined again and task 2 moves in, leaving 0, 2.
    const Case cases[] = {
        {3, {0}, {2, 1}},       // the last task jumps into slot 0
        {4, {2, 3}, {0, 1}},    // two dead at the end: both go, the rest keep their slots
        {5, {0, 4}, {3, 1, 2}}, // the moved task is dead too: examined again in the same pass
        {4, {1, 3}, {0, 2}},    //
        {3, {0, 1, 2}, {}},     // everything goes
        {1, {0}, {}},           //
        {3, {}, {0, 1, 2}},     // nothing dead: nothing moves
    };
    for (const Case& c : cases) {
        int deletions = 0;
        std::vector<Probe*> tasks;
        for (int i = 0; i < c.Count; ++i)
            tasks.push_back(new Probe(TableEnemy, i, &deletions));
        for (int i : c.Dead)
            tasks[i]->DeadFlag = 1;
        SweepDeadTasks();
        EXPECT_EQ(TypeIdsIn(TableEnemy), c.After) << "count " << c.Count;
        EXPECT_EQ(deletions, int(c.Dead.size()));
        // The slot just past the last live task is cleared, so nothing stale sits beyond
        // TaskCounts.
        EXPECT_EQ(TaskTables[TableEnemy][TaskCounts[TableEnemy]], nullptr);
        // Frees the survivors so the next case starts with an empty table.
        DeleteAllTasks();
    }
}

TEST_F(TaskTablesTest, The420thTaskSetsTheCaptionAndThe421stIsRefusedUntilTheNextDeletion) {
    SetWindowCaption("MORVA");
    int deletions = 0;
    for (int i = 0; i < 419; ++i)
        new Probe(TableEffect, i, &deletions);
    // Slots 0 to 418 are filled, one short of a full table, and the caption is still unchanged.
    EXPECT_STREQ(GetWindowCaption(), "MORVA");
    auto* last = new Probe(TableEffect, 419, &deletions);
    EXPECT_EQ(last->TaskTable, TableEffect);
    EXPECT_EQ(last->TaskSlot, 419);
    // Filling the last slot alone sets the caption, before any task has been refused.
    EXPECT_STREQ(GetWindowCaption(), CharacterOverCaption);

    SetWindowCaption("MORVA");
    // A refused task keeps TaskTable 255 and TaskSlot -1 and leaves the table as it was. It is
    // still held, as the final deletion count shows.
    auto* refused = new Probe(TableEffect, 420, &deletions);
    EXPECT_EQ(refused->TaskTable, 255);
    EXPECT_EQ(refused->TaskSlot, -1);
    EXPECT_EQ(TaskCounts[TableEffect], 420);
    EXPECT_EQ(TaskTables[TableEffect][419], last);
    EXPECT_STREQ(GetWindowCaption(), CharacterOverCaption);
    // Other tables are not affected.
    EXPECT_EQ((new Probe(TableEnemy, 0, &deletions))->TaskTable, TableEnemy);

    // The refused task is not swept (its owner may still point at it), but the next deletion of every task frees it.
    refused->DeadFlag = 1;
    // The sweep looks only at filed tasks, so the dead refused task survives it with no deletion.
    SweepDeadTasks();
    EXPECT_EQ(deletions, 0);
    DeleteAllTasks();
    // 420 effect probes, one enemy probe and the refused one make 422.
    EXPECT_EQ(deletions, 422);
}

// The general table keeps its last three slots for the tasks the game needs in order to move on (the pause menu,
// the game-over menu, the way to the ending): other tasks are refused from the 418th on, with the caption message,
// and the needed ones still find room.
TEST_F(TaskTablesTest, TheGeneralTableKeepsRoomForTheTasksTheGameNeedsToMoveOn) {
    SetWindowCaption("MORVA");
    // Files 416 ordinary tasks, ids 0 to 415; the next one brings the count to TaskTableSize -
    // NeededTaskSlots.
    for (int i = 0; i < TaskTableSize - NeededTaskSlots - 1; ++i)
        new Probe(TableGeneral, i);
    EXPECT_STREQ(GetWindowCaption(), "MORVA");
    // The 417th ordinary task fills the ordinary part and sets the caption. The 418th, below, is
    // refused and sets the caption again.
    new Probe(TableGeneral, 416);
    EXPECT_EQ(TaskCounts[TableGeneral], 417);
    EXPECT_STREQ(GetWindowCaption(), CharacterOverCaption);
    SetWindowCaption("MORVA");
    EXPECT_EQ((new Probe(TableGeneral, -1))->TaskTable, 255);
    EXPECT_STREQ(GetWindowCaption(), CharacterOverCaption);
    for (int i = 0; i < NeededTaskSlots; ++i) {
        // Built with table 255 so the constructor files nothing, then filed by CharRegistNeeded
        // into the kept slots 417, 418 and 419 in turn.
        auto* needed = new Probe(255, 1000 + i); // built unfiled
        EXPECT_TRUE(CharRegistNeeded(*needed, TableGeneral)) << i;
        EXPECT_EQ(needed->TaskSlot, 417 + i);
    }
    EXPECT_EQ(TaskCounts[TableGeneral], TaskTableSize);
    auto* late = new Probe(255, 2000);
    EXPECT_FALSE(CharRegistNeeded(*late, TableGeneral)) << "a full table refuses even these";
    EXPECT_EQ((new Probe(TableGeneral, -2))->TaskTable, 255);
}

TEST_F(TaskTablesTest, ATableNumberPastTheLastTableFilesNothing) {
    // TaskTableCount, the first number past the last table, and 255 both lie outside the tables.
    for (int table : {TaskTableCount, 255}) {
        // Lives on the stack because nothing files it, so the tables will never delete it.
        Probe unfiled(255, 7);
        EXPECT_FALSE(unfiled.CharRegist(uint8_t(table))) << table;
        EXPECT_EQ(unfiled.TaskTable, 255) << table;
        EXPECT_EQ(unfiled.TaskSlot, -1) << table;
        EXPECT_EQ(RefusedTaskCount(), 0u) << table; // not kept as refused either: nobody filed it
    }
}

TEST_F(TaskTablesTest, DiscardingARefusedTaskDeletesItOnce) {
    int deletions = 0;
    for (int i = 0; i < TaskTableSize; ++i)
        new Probe(TableHitStop, i);
    // The probes filling the table have no counter, so deletions counts only this refused task.
    auto* refused = new Probe(TableHitStop, -1, &deletions);
    DiscardRefusedTask(refused);
    EXPECT_EQ(deletions, 1);
    DeleteAllTasks();
    // DeleteAllTasks does not delete the discarded task a second time.
    EXPECT_EQ(deletions, 1);
}

TEST_F(TaskTablesTest, BulkDeletionsTellDestructorsToLeaveTheirPartnersAlone) {
    std::vector<bool> bulk;
    // This task is deleted by the sweep (false); the two after it are deleted by DeleteAllTasks
    // (true, true).
    auto* a = new Probe(TableEnemy, 0, nullptr, &bulk);
    a->DeadFlag = 1;
    SweepDeadTasks();
    new Probe(TableEnemy, 1, nullptr, &bulk);
    new Probe(TableGeneral, 2, nullptr, &bulk);
    DeleteAllTasks();
    EXPECT_EQ(bulk, (std::vector<bool>{false, true, true}));
    // The flag is down again once DeleteAllTasks returns.
    EXPECT_FALSE(DeletingAllTasks());
}

TEST_F(TaskTablesTest, AKeptSwitchDeletesOnlyTasksWithoutThePersistFlag) {
    int deletions = 0;
    std::vector<bool> bulk;
    auto* boss = new Probe(TableEnemy, 1, &deletions, &bulk);
    boss->Persistent = 1;
    new Probe(TableEnemy, 2, &deletions, &bulk);
    auto* gauge = new Probe(TableGeneral, 3, &deletions, &bulk);
    gauge->Persistent = 1;
    new Probe(TableLast, 4, &deletions, &bulk);
    for (int i = 0; i < TaskTableSize; ++i)
        new Probe(TableEffect, 100, &deletions, &bulk);
    // The effect table is already full, so this persistent probe and the plain one after it are
    // both refused.
    auto* refusedKept = new Probe(TableEffect, 5, &deletions, &bulk);
    refusedKept->Persistent = 1;
    new Probe(TableEffect, 6, &deletions, &bulk); // refused, not persistent
    Probe::Kept().clear();
    DeleteNonPersistentTasks();
    // Every task left hears it once the others are gone, the refused one last.
    EXPECT_EQ(Probe::Kept(), (std::vector<int>{1, 3, 5}));
    // Deleted: enemy 2, the TableLast task, the 420 effect probes and the refused plain one,
    // giving 2 + 420 + 1.
    EXPECT_EQ(deletions, 2 + TaskTableSize + 1);
    EXPECT_EQ(bulk, std::vector<bool>(size_t(deletions), true));
    EXPECT_EQ(TypeIdsIn(TableEnemy), std::vector<int>{1});
    EXPECT_EQ(TypeIdsIn(TableGeneral), std::vector<int>{3});
    // A table with no persistent task ends empty.
    EXPECT_EQ(TaskCounts[TableLast], 0);
    // The switch does not file the persistent refused task into a table. The final DeleteAllTasks
    // still deletes it along with boss and gauge, which is the + 3.
    EXPECT_EQ(TaskCounts[TableEffect], 0);
    EXPECT_FALSE(DeletingAllTasks());
    DeleteAllTasks();
    EXPECT_EQ(deletions, 2 + TaskTableSize + 1 + 3);
}

TEST_F(TaskTablesTest, DeletingAllTasksEmptiesEveryTable) {
    int deletions = 0;
    for (int table = 0; table < TaskTableCount; ++table)
        new Probe(uint8_t(table), table, &deletions);
    DeleteAllTasks();
    // One probe was filed per table, table 0 included.
    EXPECT_EQ(deletions, TaskTableCount);
    for (int table = 0; table < TaskTableCount; ++table)
        EXPECT_EQ(TaskCounts[table], 0) << table;
}

TEST_F(TaskTablesTest, DrawListsAreDrawnFromTheBackListToList1AndTheInvisibleListNever) {
    struct Recorder : IDraw {
        std::vector<int>* Order;
        int Id;
        Recorder(std::vector<int>* order, int id) : Order(order), Id(id) {}
        void Draw() override { Order->push_back(Id); }
    };
    std::vector<int> order;
    Recorder invisible(&order, 0), near1(&order, 1), near2(&order, 2), middle(&order, 14), back(&order, 28);
    // Emptied first, so the lists hold only the recorders. The recorders live on the stack, so
    // they must be gone from the lists before the test returns, hence the final EmptyDrawLists.
    EmptyDrawLists();
    AppendToDrawList(0, &invisible);
    AppendToDrawList(1, &near1);
    AppendToDrawList(1, &near2);
    AppendToDrawList(14, &middle);
    AppendToDrawList(28, &back);
    // List 0 holds the invisible recorder, yet id 0 is never drawn.
    DrawDrawLists();
    EXPECT_EQ(order, (std::vector<int>{28, 14, 1, 2})); // within a list, in the order filed
    EmptyDrawLists();
}

TEST_F(TaskTablesTest, AFullDrawListSpillsToTheNextListWithRoom) {
    struct Case {
        int Layer;
        std::vector<int> FullLists;
        int DrawnIn; // -1 nowhere
    };
    // DrawnIn is the list that ends up holding the task. A full list passes the task to the next
    // list up, and past list 28 no list is left, so it lands nowhere. For example, layer 5 with
    // lists 5, 6 and 7 full ends in list 8.
    const Case cases[] = {
        {5, {}, 5},
        {5, {5}, 6},
        {5, {5, 6, 7}, 8},
        {27, {27}, 28},
        {28, {28}, -1},
        {5, {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28}, -1},
        {0, {}, 0},
        {0, {0}, -1}, // invisible tasks never spill into drawn lists
    };
    for (const Case& c : cases) {
        EmptyDrawLists();
        for (int list : c.FullLists)
            FillDrawList(list);
        auto* task = new Probe(TableGeneral, 0);
        task->DrawLayer = c.Layer;
        // The result is 0 and DrawRegistered is set even when no list had room.
        EXPECT_EQ(task->DrawRegist(), 0);
        EXPECT_EQ(task->DrawRegistered, 1);
        for (int list = 0; list < DrawListCount; ++list) {
            // A list holds the task when the task is that list's last entry.
            bool holds = DrawCounts[list] > 0 && DrawLists[list][DrawCounts[list] - 1] == task;
            EXPECT_EQ(holds, list == c.DrawnIn) << "layer " << c.Layer << " list " << list;
        }
        DeleteAllTasks();
    }
    EmptyDrawLists();
}

TEST_F(TaskTablesTest, DrawRegistRefusesDeadTasksAndLayersOutsideTheLists) {
    struct Case {
        int Layer;
        bool Dead;
        int Result;
    };
    // Result 2 marks a dead task and wins over a bad layer, as the {-5, true} case shows. Result 3
    // marks a layer outside lists 0 to 28, such as -1, 29 or 1000. Neither result files the task
    // or sets DrawRegistered.
    const Case cases[] = {{3, true, 2}, {-1, false, 3}, {29, false, 3}, {1000, false, 3}, {-5, true, 2}};
    for (const Case& c : cases) {
        EmptyDrawLists();
        auto* task = new Probe(TableGeneral, 0);
        task->DrawLayer = c.Layer;
        task->DeadFlag = c.Dead;
        EXPECT_EQ(task->DrawRegist(), c.Result) << "layer " << c.Layer;
        EXPECT_EQ(task->DrawRegistered, 0);
        for (int list = 0; list < DrawListCount; ++list)
            EXPECT_EQ(DrawCounts[list], 0);
        DeleteAllTasks();
    }
}

TEST_F(TaskTablesTest, FrozenUpdateKeepsOnlyTasksThatWereSeenBefore) {
    auto* unseen = new Probe(TableGeneral, 0);
    unseen->DrawLayer = 3;
    // This task was never registered, so FrozenUpdate files nothing.
    unseen->FrozenUpdate();
    EXPECT_EQ(DrawCounts[3], 0);
    EXPECT_EQ(unseen->DrawRegistered, 0);

    auto* seen = new Probe(TableGeneral, 1);
    seen->DrawLayer = 3;
    seen->DrawRegist();
    // Emptying the lists leaves DrawRegistered set, so the frozen update files the task again in
    // its layer.
    EmptyDrawLists();
    seen->FrozenUpdate();
    ASSERT_EQ(DrawCounts[3], 1);
    EXPECT_EQ(DrawLists[3][0], seen);
}

TEST_F(TaskTablesTest, ShiftMovesADefaultTask) {
    // Lives on the stack because the base constructor files nothing, so no table owns it.
    Character task(-1, 100, 40); // the base constructor files nothing
    task.PosX += 0.5;
    // Shift adds to the position and keeps the fraction: 100.5 + 16 = 116.5 and 40 - 32 = 8.
    task.Shift(16, -32);
    EXPECT_DOUBLE_EQ(task.PosX, 116.5);
    EXPECT_DOUBLE_EQ(task.PosY, 8.0);
}

TEST_F(TaskTablesTest, ACharacterStartsWithTheDocumentedValues) {
    Character c(42, 7, -3);
    EXPECT_EQ(c.TaskTable, 255);
    EXPECT_EQ(c.TaskSlot, -1);
    EXPECT_EQ(c.HitShape, ShapeBox);
    EXPECT_EQ(c.TypeId, 42);
    EXPECT_DOUBLE_EQ(c.PosX, 7.0);
    EXPECT_DOUBLE_EQ(c.PosY, -3.0);
    EXPECT_EQ(c.Hp, 1);
    EXPECT_EQ(c.HookX, -100);
    EXPECT_EQ(c.HookY, -100);
    // Every hit record starts empty: Kind 0 and OtherType -1.
    for (const HitRecord& r : c.Hits) {
        EXPECT_EQ(r.Kind, 0);
        EXPECT_EQ(r.OtherType, -1);
    }
}
