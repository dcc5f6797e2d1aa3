// Sets a freshly started map going: the score attack's player, butterflies, music and pause permission, or the
// ending's status display and door.
#pragma once

#include "core/Character.h"

class StageStartTask : public Character {
public:
    StageStartTask();
    void Update() override;

private:
    void StartScoreAttack();
    void StartEnding();
};
