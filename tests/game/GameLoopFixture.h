// Pieces the game-loop tests share: a task that counts its kind, and a map slot that looks loaded.
#pragma once

#include "core/Character.h"
#include "core/MapData.h"

// A task that counts how many of its kind are alive.
struct Marker : Character {
    Marker(uint8_t table, int x, int y, bool persistent, int* alive) : Character(-1, x, y), Alive(alive) {
        Persistent = persistent;
        ++*Alive;
        CharRegist(table);
    }
    ~Marker() override { --*Alive; }
    int* Alive;
};

// Makes a slot look loaded, with a camera position, without any file: the game loop only looks at these.
inline void FakeLoadedSlot(MapData& map, int cameraX, int cameraY, int stage = 11) {
    map.Valid = 1;
    map.CameraX = cameraX;
    map.CameraY = cameraY;
    map.Width = 64;
    map.Height = 36;
    map.StageValue = stage;
}
