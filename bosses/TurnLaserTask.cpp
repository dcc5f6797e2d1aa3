/*
 * A beam lies along one axis from its origin over BeamLength and grows by the speed's size each
 * frame; the sign of BeamSpeed decides which end stays put while it grows and which while it
 * shrinks. Beams of direction 2 and 3 turn once: at full length, when their front passes the
 * player, they start retracting and launch a beam of direction 1 or 0 from that front toward the
 * player, and that beam does not turn. Update sets the velocity, moves, culls off screen and sizes
 * the hit box to the beam.
 */
#include "bosses/TurnLaserTask.h"

#include "core/FrameState.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/Sheets.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>

TurnLaserTask::TurnLaserTask(int x, int y, int startLength, int fullLength, double speed, int direction, int glow,
                             int layer)
    : Character(-1, x, y) {
    Graphic = CommonSheet;
    Hp = 1;
    Power = 2;
    BeamLength = startLength;
    FullLength = fullLength;
    Direction = direction;
    BeamSpeed = speed;
    Glow = glow;
    Retracting = 0;
    GlowRadius = 9;
    GlowColour = MakeColor(255, 255, 255);
    HitShape = ShapeBox;
    if (Horizontal()) {
        SrcX = 144;
        SrcY = 240;
        HitH = 4;
    } else {
        SrcX = 208;
        SrcY = 224;
        HitW = 4;
    }
    // A beam running left or up is laid out from its far end, so that it ends at the given point.
    if (speed < 0.0) {
        if (Horizontal())
            PosX -= startLength;
        else
            PosY -= startLength;
    }
    SrcBase = SrcX;
    CharRegist(TableEnemyShot);
    DrawLayer = std::max(2, layer);
}

void TurnLaserTask::SetAxisVelocity(double v) {
    VelX = Horizontal() ? v : 0.0;
    VelY = Horizontal() ? 0.0 : v;
}

void TurnLaserTask::TryTurn() {
    double speed = std::fabs(BeamSpeed);
    if (Direction == 2) {
        double playerLine = PlayerY + 32;
        // The front is the far end for a positive speed and the origin for a negative one; it must
        // cross the line at PlayerY + 32.
        bool passed = BeamSpeed > 0.0 ? PosY + BeamLength > playerLine : PosY < playerLine;
        if (!passed)
            return;
        Retracting = 1;
        State = TurnedAcross;
        int frontY = BeamSpeed > 0.0 ? int(PosY + BeamLength) : int(PosY);
        double across = PosX < PlayerX + PlayerWidth / 2 ? speed : -speed;
        // The child starts 8 long at the front and glowing, with the speed's size and a sign
        // toward the player's centre x, one layer below this beam.
        new TurnLaserTask(int(PosX), frontY, 8, FullLength, across, 1, 1, DrawLayer - 1);
    } else if (Direction == 3) {
        double playerCentre = PlayerX + PlayerWidth / 2;
        bool passed = BeamSpeed > 0.0 ? PosX + BeamLength > playerCentre : PosX < playerCentre;
        if (!passed)
            return;
        Retracting = 1;
        State = TurnedDown;
        int frontX = BeamSpeed > 0.0 ? int(PosX + BeamLength) : int(PosX);
        double down = PlayerY + 32 > PosY ? speed : -speed;
        new TurnLaserTask(frontX, int(PosY), 8, FullLength, down, 0, 1, DrawLayer - 1);
    }
}

void TurnLaserTask::Update() {
    // State leaves Running on the turn, so a beam turns at most once.
    if (State == Running && BeamLength > FullLength - 0.1)
        TryTurn();

    double speed = std::fabs(BeamSpeed);
    if (Retracting || ClearEnemyShots) {
        // The beam shrinks toward its front: with a positive speed the origin runs after the fixed front, with a
        // negative one the far end pulls back to the origin.
        BeamLength -= speed;
        if (BeamLength <= 0.0) {
            DeadFlag = 1;
        } else {
            if (ClearEnemyShots)
                HitShape = ShapeNone;
            SetAxisVelocity(BeamSpeed > 0.0 ? BeamSpeed : 0.0);
        }
    } else {
        BeamLength += speed;
        if (Glow) {
            // While the beam grows, the glow alternates between radius 9 and 12 every 3 frames,
            // and it stops once the beam is full.
            if (BeamLength < FullLength)
                GlowRadius = 9 + 3 * ((Frame / 3) % 2);
            else
                Glow = 0;
        }
        if (BeamSpeed < 0.0) {
            // The origin runs ahead while the far end stays, until the beam is full and travels whole.
            SetAxisVelocity(BeamSpeed);
            BeamLength = std::min(BeamLength, double(FullLength));
        } else if (BeamLength > FullLength) {
            // What grows past the full length moves the beam on instead.
            SetAxisVelocity(BeamLength - FullLength);
            // For example, full length 100 and speed 6: a length of 98 grows to 104, the beam
            // moves 4 and is cut back to 100; after that it moves 6 a frame.
            BeamLength = FullLength;
        } else {
            SetAxisVelocity(0.0);
        }
    }

    SrcX = SrcBase + 16 * ((Frame / 3) % 3);
    PosX += VelX;
    PosY += VelY;

    if (Horizontal()) {
        if (PosX > ScrollX + 560 || PosX + BeamLength < ScrollX - 48) {
            DeadFlag = 1;
        } else {
            HitX = 4;
            HitY = -2;
            HitW = int(BeamLength - 8);
            HitH = 4;
        }
    } else {
        if (PosY > ScrollY + 336 || PosY + BeamLength < ScrollY - 48) {
            DeadFlag = 1;
        } else {
            HitX = -2;
            HitY = 4;
            HitW = 4;
            HitH = int(BeamLength - 8);
        }
    }

    ++Frame;
    DrawRegist();
}

void TurnLaserTask::Draw() {
    if (BeamLength <= 0.0)
        return;
    int x = int(PosX) - ScrollX, y = int(PosY) - ScrollY;
    int far = int(BeamLength);
    if (Horizontal()) {
        // Each end is a 4-pixel cap and the middle is one source column stretched between them: a
        // length of 40 gives caps at 0 and 36 and a stretch from 4 to 36.
        DrawImageRect(x, y - 8, SrcX, 240, 4, 16, Graphic, 1, 0);
        DrawImageRect(x + far - 4, y - 8, SrcX + 12, 240, 4, 16, Graphic, 1, 0);
        DrawImageRectStretched(x + 4, y - 8, x + far - 4, y + 8, SrcX + 8, 240, 1, 16, Graphic, 1);
    } else {
        DrawImageRect(x - 8, y, SrcX, 226, 16, 4, Graphic, 1, 0);
        DrawImageRect(x - 8, y + far - 4, SrcX, 250, 16, 4, Graphic, 1, 0);
        DrawImageRectStretched(x - 8, y + 4, x + 8, y + far - 4, SrcX, 240, 16, 1, Graphic, 1);
    }
    if (Glow) {
        int cx = x, cy = y;
        // The glow marks the end that stays fixed while the beam grows: the origin, or for a
        // negative speed the far end.
        if (BeamSpeed < 0.0) {
            if (Horizontal())
                cx = x + far;
            else
                cy = y + far;
        }
        int inner = GlowRadius * 2 / 3;
        SetBlendMode(BlendAdd, 160);
        DrawEllipseInRect(cx - GlowRadius, cy - GlowRadius, cx + GlowRadius, cy + GlowRadius, GlowColour, 1);
        DrawEllipseInRect(cx - inner, cy - inner, cx + inner, cy + inner, GlowColour, 1);
        SetBlendMode(BlendNone, 0);
    }
}
