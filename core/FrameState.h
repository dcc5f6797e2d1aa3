// The frame's requests and flags, the scene's frame counter and the screen shake.
#pragma once

#include <cstdint>

enum GameModeId : int32_t { ModePlay = 0, ModeTitle = 1, ModeNewGame = 2, ModeSwitchMap = 3, ModeQuit = 5 };

extern int32_t GameMode;
extern uint8_t KeepTasks;
extern int32_t HitStopRequest;
extern uint8_t Frozen;
extern uint8_t Paused;
extern uint8_t PauseAllowed;
extern uint8_t ResumeRequest;
extern uint8_t UnfreezeRequest;
extern int32_t PendingSubMap;
constexpr int PendingMusicLoadCount = 8;
extern int32_t PendingMusicLoads[PendingMusicLoadCount];
extern uint8_t BossFight;
extern uint8_t ClearEnemyShots;
extern uint8_t GeneratorsEnabled;
extern double WaterfallSpeed; // px per frame of the outer waterfall columns
extern int32_t SceneFrame;    // frames since the last transition
extern int32_t TileAnimFrame; // the scene frame, standing still while frozen
extern int32_t ShakeX, ShakeY;
extern uint8_t SaveRequest;
extern uint8_t StatusFadeOut; // asks the status display to fade out and end

// Raises HitStopRequest to at least the given number of frames.
void RequestHitStop(int frames);
