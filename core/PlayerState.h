// What the player publishes at the end of its update, for everybody else to read.
#pragma once

#include <cstdint>

extern double PlayerX, PlayerY;
extern double PlayerVelX;
extern double PushX, PushY; // external push from platforms
extern int32_t PlayerWidth, PlayerHeight;
extern int32_t PlayerBodyX, PlayerBodyY, PlayerBodyW, PlayerBodyH;
extern int32_t PlayerSrcX, PlayerSrcY;
extern int32_t PlayerHandX, PlayerHandY;
extern uint8_t PlayerFlip;
extern uint8_t PlayerOnGround;
extern uint8_t PlayerClinging;
extern uint8_t PlayerHooked;
extern int32_t PlayerState, PlayerPrevState;
extern int32_t HookTargetX, HookTargetY; // -20000: no hook target
extern int32_t HookTargetType;           // type id of the enemy whose hook point is the target; -20000: a tile or none
extern int32_t PlayerDragon;

void ResetPlayerPublishedState();

// The centre of the player's sprite, as the enemies aim at it and turn toward it.
inline double PlayerCentreX() {
    return PlayerX + PlayerWidth / 2;
}
