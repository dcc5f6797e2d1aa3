// What a hit leaves behind in the world: the impact burst, the screen quake and the stone probe are stage
// objects and effects that live above the core, so the damage step raises them through spawns that the game
// installs at start-up. An empty slot raises nothing.
#pragma once

struct HitSpawnTable {
    void (*Impact)(int x, int y) = nullptr;     // the burst at the point of a heavy hit
    void (*Quake)() = nullptr;                  // the shake of a heavy hit that a guard meter takes
    void (*StoneProbe)(int x, int y) = nullptr; // probes the stone blocks below a stone-breaking hit
};

extern HitSpawnTable HitSpawns;
