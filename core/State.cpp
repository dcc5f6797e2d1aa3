// Definitions of the shared state grouped in FrameState.h, PlayerState.h, Progress.h, Settings.h, Scroll.h
// and Sheets.h.
#include "core/FrameState.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/Scroll.h"
#include "core/Settings.h"
#include "core/Sheets.h"

int32_t GameMode = ModeTitle;
uint8_t KeepTasks = 0;
int32_t HitStopRequest = 0;
uint8_t Frozen = 0;
uint8_t Paused = 0;
uint8_t PauseAllowed = 0;
uint8_t ResumeRequest = 0;
uint8_t UnfreezeRequest = 0;
int32_t PendingSubMap = -1;
// The initializer lists eight -1 values; if PendingMusicLoadCount grows past eight, the extra
// entries start at 0 instead.
int32_t PendingMusicLoads[PendingMusicLoadCount] = {-1, -1, -1, -1, -1, -1, -1, -1};
uint8_t BossFight = 0;
uint8_t ClearEnemyShots = 0;
uint8_t GeneratorsEnabled = 1;
double WaterfallSpeed = 0.5;
int32_t SceneFrame = 0;
int32_t TileAnimFrame = 0;
int32_t ShakeX = 0, ShakeY = 0;
uint8_t SaveRequest = 0;
uint8_t StatusFadeOut = 0;

// Keeps the longest request: asking for 4 frames and then for 2 leaves 4, and a shorter or equal
// request changes nothing.
void RequestHitStop(int frames) {
    if (HitStopRequest < frames)
        HitStopRequest = frames;
}

double PlayerX = 0.0, PlayerY = 0.0;
double PlayerVelX = 0.0;
double PushX = 0.0, PushY = 0.0;
int32_t PlayerWidth = 0, PlayerHeight = 0;
int32_t PlayerBodyX = 0, PlayerBodyY = 0, PlayerBodyW = 0, PlayerBodyH = 0;
int32_t PlayerSrcX = 0, PlayerSrcY = 0;
int32_t PlayerHandX = 0, PlayerHandY = 0;
uint8_t PlayerFlip = 0;
uint8_t PlayerOnGround = 0;
uint8_t PlayerClinging = 0;
uint8_t PlayerHooked = 0;
int32_t PlayerState = -1, PlayerPrevState = -1;
// ResetPlayerPublishedState restores these same -20000 values.
int32_t HookTargetX = -20000, HookTargetY = -20000;
int32_t HookTargetType = -20000;
int32_t PlayerDragon = 0;

// Puts every published player value back to the start value defined above. A new field, or a
// changed initial value, must be updated in both places.
void ResetPlayerPublishedState() {
    PlayerX = PlayerY = PlayerVelX = PushX = PushY = 0.0;
    PlayerWidth = PlayerHeight = 0;
    PlayerBodyX = PlayerBodyY = PlayerBodyW = PlayerBodyH = 0;
    PlayerSrcX = PlayerSrcY = PlayerHandX = PlayerHandY = 0;
    PlayerFlip = PlayerOnGround = PlayerClinging = PlayerHooked = 0;
    PlayerState = PlayerPrevState = -1;
    HookTargetX = HookTargetY = HookTargetType = -20000;
    PlayerDragon = 0;
}

int32_t Lives = 3;
int32_t Health = 4;
int32_t GemCount = 0;
int32_t ItemCount = 0;
int32_t Gauge = 0;
int32_t TimeLeft = 181;
int32_t Score = 0;
int32_t HighScore = 0;
int32_t BossBurstDamage[2] = {0, 0};
int32_t BossDeathX[2] = {0, 0}, BossDeathY[2] = {0, 0};

// SetBGMVolume stores percent / 100 here, clamped to 0..1.
double MusicVolume = 0.8;
// StartSound rounds this to tenths, and SetSEVolume stores tenths / 10; both clamp it to 0..1.
float SeVolume = 1.0f;
int32_t WindowScale = 2;
uint8_t FullScreen = 0;

int32_t ScrollX = 0, ScrollY = 0;
// The maxima 512 and 288 match the screen size that FallingObjectTask uses for its on-screen
// bounds and its clip reset.
int32_t ScrollMinX = 0, ScrollMinY = 0, ScrollMaxX = 512, ScrollMaxY = 288;
int32_t CameraMode = 0;
int32_t CameraPanX = 0, CameraPanY = 0;

int32_t Offscreen = 0;
int32_t CommonSheet = 0;
int32_t EffectSheet = 0;
int32_t SmokeSheet = 0;
int32_t GaugeSheet = 0;
