// The short freeze that game events ask for with HitStopRequest. It also carries out the deferred work: the
// pending sub-map load into the other map slot and the queued song loads.
#pragma once

#include "core/Character.h"

#include <cstdint>

class HitStopTask : public Character {
public:
    explicit HitStopTask(int frames);
    void Update() override;
    // Runs whether or not the world is frozen.
    void FrozenUpdate() override { Update(); }

    int32_t SavedPrevInput = 0;
    int32_t Frames = 0;
};

// Loads the pending sub-map into the other map slot and the queued songs, clearing both requests; returns the
// frames the loading took, one per 16 milliseconds of each load.
int CarryOutDeferredLoads();
