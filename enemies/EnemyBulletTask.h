// The common small enemy bullet: flies straight at a constant velocity and hurts the player on contact.
#pragma once

#include "core/Character.h"

#include <cstdint>

class EnemyBulletTask : public Character {
public:
    // Aimed at a point; straight down when the point is the start point.
    EnemyBulletTask(int x, int y, int targetX, int targetY, double speed, int kind, uint8_t flip);
    // By angle: 0 straight up, positive turning clockwise, so the velocity is (speed sin a, -speed cos a).
    EnemyBulletTask(int x, int y, double speed, int kind, uint8_t flip, double angle);
    void Update() override;
    void Draw() override;

    int32_t Kind = 0;
    double GlowScale = 0.0;
    int32_t StartBox = 0; // the solid box it may cross: the negative probe result at its start, 0 none, -500 none
    int32_t AnimBase = 0;

    static constexpr int NoStartBox = -500;

private:
    EnemyBulletTask(int x, int y, int kind, uint8_t flip);
    void SetStartBoxFromProbe();
    void Animate();
};

// The sprite x of the six-step animation of kinds 20 to 22 and the arched bullets: 0, 16, 32, 48, 32, 16 past
// the base, one step every 2 frames.
int BulletAnimX(int animBase, int frame);

// The additive after-image that the animated bullets leave where they are.
void LeaveBulletTrail(const Character& bullet);

// The dark subtractive halo drawn under every glowing enemy shot, centred on a screen point.
void DrawShotHalo(int x, int y, double scale, int graphic);

// Layer 0 at a map point, solid boxes included (as minus their index), the edge rows extended outward; 0 when no
// map is loaded.
int ShotWallAt(double x, double y);

// Ends a shot that met something: its dead flag and a puff of smoke where it is.
void EndShotInSmoke(Character& shot);
