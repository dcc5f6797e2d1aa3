/*
 * Runs the waterfall basin as a state machine driven by the player's position. Basin, Climbing and
 * Top each set the camera mode, ScrollMaxY and lock every frame, and move back or forward across
 * the lines at x 256 and 1616, measured as player x plus 24. Top, past x 1792, locks left and
 * scrolls right until the camera is 32 tiles from the map's right edge. PosY holds the water line
 * five tiles above the map's bottom, used by both the splash check and Draw, and SrcY cycles four
 * frames of the surface animation.
 */
#include "events/Event2_3Task.h"

#include "core/FrameState.h"
#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/TaskTables.h"
#include "effects/SplashHorizontalTask.h"
#include "enemies/SwordTailGeneratorTask.h"
#include "events/EventScroll.h"
#include "gimmicks/WaterfallPlatformControlTask.h"
#include "platform/Platform.h"

#include <initializer_list>

void BuildEvent2_3Task(const MapObjectData&) {
    new Event2_3Task(PlayerY);
}

Event2_3Task::Event2_3Task(double playerY) : Character(MapObjectTypeId(68), 0, 0) {
    // For example, a 60-tile-high map puts the line at (60 − 5) × 16 = 880.
    PosY = (Current().Height - 5) * 16.0;
    Graphic = Current().GetGraphic("splash");
    PrevPlayerY = playerY;
    CharRegist(TableGeneral);
    DrawLayer = 4;
}

void Event2_3Task::Update() {
    MapData& map = Current();
    if (Frame == 0 && map.StageValue == 23) {
        new WaterfallPlatformControlTask();
        WaterfallSpeed = 0.5;
        // Both with period 520, one at phase 10 and one at phase 270.
        new SwordTailGeneratorTask(184, 424, 2896, 20, 4);
        new SwordTailGeneratorTask(328, 424, 2896, 20, 5);
    }

    switch (State) {
    case Basin:
        CameraMode = -3;
        map.ScrollLock = LockRight;
        ScrollMaxY = map.Height * 16;
        if (Frame > 0) {
            if (FeetCrossedLine(PrevPlayerY, PlayerY, PosY + 4))
                new SplashHorizontalTask(int(PlayerX), int(PosY) - 12, 0, 3);
            for (int n : {3, 4, 5})
                if (LayerData* layer = map.LayerOrNull(n))
                    layer->ParallaxDivY = ScrollY < 864 ? 2 : 1;
        }
        // The animation advances every 4 frames and wraps after 4. For example, frame 13 gives 16
        // × (3 % 4) = 48.
        SrcY = 16 * ((Frame / 4) % 4);
        if (PlayerX + 24 > 256 && PlayerY < 160)
            State = Climbing;
        break;
    case Climbing:
        CameraMode = 2;
        ScrollMaxY = 368;
        map.ScrollLock = 0;
        if (PlayerX + 24 < 256)
            State = Basin;
        else if (PlayerX + 24 > 1616)
            State = Top;
        break;
    case Top:
        CameraMode = 0;
        ScrollMaxY = 576;
        map.ScrollLock = 0;
        if (PlayerX + 24 < 1616) {
            State = Climbing;
        } else if (PlayerX > 1792) {
            map.ScrollLock = LockLeft;
            State = Scrolling;
        }
        break;
    case Scrolling:
        AutoScrollRight();
        // The scroll stops 32 tiles short of the right edge, so a 200-tile map stops at 168 × 16 =
        // 2688.
        if (map.CameraX >= (map.Width - 32) * 16)
            State = Done;
        break;
    case Done:
        break;
    }
    PrevPlayerY = PlayerY;
    ++Frame;
    DrawRegist();
}

void Event2_3Task::Draw() {
    int lineY = int(PosY) - ScrollY;
    // Only while the water line is above the bottom of the view.
    if (ScrollY <= PosY - 288)
        return;
    SetBlendMode(BlendAlpha, 136);
    // Sixteen 32-px surface tiles span x 0 to 511, and below them a single 16-px patch is
    // stretched over the rest of the screen.
    for (int x = 0; x <= 480; x += 32)
        DrawImageRect(x, lineY, 144, SrcY, 32, 16, Graphic, 1, 0);
    DrawImageRectStretched(0, lineY + 16, 512, 288, 176, 0, 16, 16, Graphic, 1);
    SetBlendMode(BlendNone, 0);
}
