// The collision pass in a stress frame: every table that takes part in it (player, touchables, enemies, player
// attacks, enemy shots) filled to 420 tasks of mixed shapes over two screens' worth of map. Target: well under
// 4 ms per pass.
#include "core/Character.h"
#include "core/Collision.h"
#include "core/TaskTables.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

class StressTask : public Character {
public:
    StressTask(uint8_t table, uint32_t& seed) : Character(int(table) * 10, 0, 0) {
        auto next = [&seed](uint32_t range) {
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 8) % range);
        };
        PosX = next(1024 * 4) / 4.0;
        PosY = next(576 * 4) / 4.0;
        int pick = next(10);
        HitShape = pick < 7 ? ShapeBox : pick < 9 ? ShapeCircle : ShapeSegment;
        HitX = next(9) - 4;
        HitY = next(9) - 4;
        HitW = HitShape == ShapeCircle ? 4 + next(20) : HitShape == ShapeSegment ? next(65) - 32 : 8 + next(40);
        HitH = HitShape == ShapeSegment ? next(65) - 32 : 8 + next(40);
        HurtX = HitX + next(5) - 2;
        HurtY = HitY + next(5) - 2;
        HurtW = HitW;
        HurtH = HitH;
        Power = 1 + next(4);
        HookX = next(2) ? int(PosX) : -100;
        CharRegist(table);
    }
};

void FillStressScene() {
    DeleteAllTasks();
    uint32_t seed = 2024;
    for (uint8_t table : {TablePlayer, TableTouchable, TableEnemy, TablePlayerAttack, TableEnemyShot})
        for (int i = 0; i < TaskTableSize; ++i)
            new StressTask(table, seed);
}

void CollisionStressFrame(benchmark::State& state) {
    FillStressScene();
    for (auto _ : state) {
        CollideTasks();
        benchmark::ClobberMemory();
    }
    int64_t records = 0;
    for (int slot = 0; slot < TaskCounts[TablePlayer]; ++slot)
        for (const HitRecord& r : TaskTables[TablePlayer][slot]->Hits)
            records += r.Kind != 0;
    state.counters["player_records"] = double(records);
    DeleteAllTasks();
}
BENCHMARK(CollisionStressFrame)->Unit(benchmark::kMillisecond);

} // namespace
