// Fills the sky with four bands of drifting cloud strips on its first update, unless strips are already alive,
// and ends.
#pragma once

#include "core/Character.h"

#include <cstdint>

class SetCloudTask : public Character {
public:
    SetCloudTask(int y, uint8_t followsScrollY, uint8_t persistentStrips);
    void Update() override;

    uint8_t FollowsScrollY = 0;
    uint8_t PersistentStrips = 0;

private:
    void BuildStrips() const;
};
