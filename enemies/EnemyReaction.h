// How an ordinary enemy reacts to the player side: it dies when the solid box it became was taken over, takes
// hits through ProcessDamage (with its stone flag HardHit), is stunned into a kind-256 solid box that follows
// its body (state 15), is knocked down by any damage (state 10), burns out on the floor (state 11) and adds at
// most one Gauge point.
//
// How an enemy uses it. The enemy keeps its own fields (HardHit, GaugeCounted, Alpha, BoxIndex, and for the
// flames a FlameSpacing) and binds them for the frame:
//
//     EnemyReaction BugbotSpiderTask::Reaction() { return {*this, HardHit, GaugeCounted, Alpha, BoxIndex}; }
//
//     void BugbotSpiderTask::Update() {
//         EnemyHitRules rules;                      // its own values
//         rules.StunBox = {8, 0, 40, 48};           // kind-256 box (x + 8, y, x + 40, y + 48)
//         switch (Reaction().React(rules)) {        // lost box, damage (only while Hp > 0), flash timer
//         case EnemyHit::BoxTaken: ...              // it died (state 200); skip the rest of its reaction
//         case EnemyHit::KnockedDown: ...           // state 10 now; its own extras (release LiveCounter...)
//         ...
//         }
//         switch (State) {
//         case 10:                                  // knocked down
//             ReleaseLiveCount(LiveCounter);
//             DrawLayer = BlinkLayer(Frame, 16);
//             Reaction().KnockedDownStep(Landed, 5.9); // slide and move on to 11
//             break;
//         case 11:                                  // burn out; its sprite from frame 16 is its own
//             Reaction().BurnOutStep(Flames, {8, 8, 32, 32}, 15, 16);
//             break;
//         case 15:                                  // stunned
//             if (Reaction().StunnedStep(ShapeBox)) { ...its way back... }
//             break;
//         }
//         ...its motion: MoveFallingBody / SettleOrFall / OutOfPlayArea for the fall after a knock-down...
//         Reaction().FinishUpdate({8, 0, 40, 48}, {8, 0, 32}); // box on the body, hook, stun timer, frame, drawing
//     }
//
//     ~BugbotSpiderTask() { ReleaseLiveCountOnDestroy(LiveCounter); Reaction().FreeBox(); }
//
// Each step is also callable alone (LoseTakenBox, TakeHits) for enemies that do something between them (a body
// test before the damage, extras at the knock-down such as clearing their own flags). A state change here sets
// Frame 0 like the enemy's own; with the enemy's Frame + 1 at the end of its update, a state entered by the
// state machine is seen from frame 1, one entered by TakeHits from frame 0. BugbotSpiderTask.cpp is the
// reference user.
#pragma once

#include "core/Character.h"

#include <cstdint>

// A rectangle placed by offsets from an enemy's position truncated toward zero:
// (x + Left, y + Top) to (x + Right, y + Bottom).
struct BoxOffsets {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// A hook point placed by offsets from the position truncated toward zero; Size 0 leaves the hook point as it is.
struct HookOffsets {
    int X = 0, Y = 0, Size = 0;
};

// An area placed by offsets from the position: (x + X, y + Y), W x H.
struct AreaOffsets {
    int X = 0, Y = 0, W = 0, H = 0;
};

// The last offsets a burning enemy drew for a flame, so that the next one keeps 16 px away.
struct FlameSpacing {
    int32_t LastDx = 0, LastDy = 0;
};

// What differs between enemies in the reaction to a hit.
struct EnemyHitRules {
    BoxOffsets StunBox;            // the kind-256 solid box it becomes when stunned or knocked back
    int KnockDownLayer = 16;       // draw layer at the knock-down
    bool CentreAtPosition = false; // ProcessDamage counts its width as 0 (enemies placed by their centre)
    bool StopWhenStunned = true;   // the stun sets its velocity to (0, 0)
};

enum class EnemyHit {
    None,        // nothing happened to it this frame
    BoxTaken,    // its kind-256 box was taken over: it is dead (state 200)
    Stunned,     // state 15 from this frame
    KnockedDown, // state 10 from this frame, Hp 0
};

// The states of the shared reaction.
enum EnemyReactionState : int32_t {
    EnemyKnockedDown = 10,
    EnemyBurnOut = 11,
    EnemyStunned = 15,
    EnemyBoxLost = 200,
};

// The enemy's own fields, bound by reference for the length of a call.
struct EnemyReaction {
    Character& Enemy;
    uint8_t& HardHit;
    uint8_t& GaugeCounted;
    int32_t& Alpha;
    int32_t& BoxIndex;

    // Lost box, damage and the flash timer, in that order, as most enemies run them before their states.
    // Damage is looked at only while Hp > 0; after a lost box nothing else runs.
    EnemyHit React(const EnemyHitRules& rules);

    // The box's entry has another kind than 256 (someone else took it) while the enemy is knocked down,
    // burning out or stunned.
    bool BoxWasTaken() const;
    // BoxWasTaken, and then death at once: state 200, BoxIndex -1, Hp 0, dead flag, and the gauge point it has
    // not given yet (while Gauge < 10). True when it died.
    bool LoseTakenBox();
    // Only while Hp > 0: ProcessDamage, then the stun (state 15, kind-256 box) or, on any damage, the knock-down
    // (state 10, Hp 0, flash, SeSwing2, no hit shape, GaugeCounted from CountGaugeHit, Alpha 255, knock-back
    // velocity unless stunned with PlayerState 9, the kind-256 box on a knock-back hit).
    EnemyHit TakeHits(const EnemyHitRules& rules);

    // The kind-256 box at the offsets, unless it has one (-1 when the table is full).
    void AddStunBox(const BoxOffsets& box);
    // Frees its box (kind 0) and forgets it. A box that is no longer its own (not of kind 256, or outside the
    // used part of the table) is only forgotten.
    void FreeBox();
    // While its box is of kind 256 and within the used part of the table, the box is set on the body, without
    // recording motion.
    void FollowBody(const BoxOffsets& box);
    // The close of every update: the box on the body (FollowBody), the hook point, the stun timer down by 1 while
    // it runs, Frame + 1, and the task filed for drawing.
    void FinishUpdate(const BoxOffsets& box, const HookOffsets& hook);

    // State 10: the velocity x falls by 5% a frame while the fall is faster than slideAboveVy or HardHit is set;
    // landed without HardHit it moves on to 11 after frame 10, landed with HardHit once |vx| < 1 (HardHit
    // cleared). True when it moved on. With slideAfterCheck the test to move on comes first and the slide is
    // skipped on the frame it moves on (the door-released flyers).
    bool KnockedDownStep(bool landed, double slideAboveVy, bool slideAfterCheck = false);
    // State 11 (burning from frame 16): "Alpha below 1" at the start of the frame sets the dead flag (true);
    // frames 0 to 15 blink at visibleLayer; from frame 16 the draw layer is visibleLayer, after frame 26 the box is
    // freed, SeDragon plays at Alpha 255, Alpha falls by 8 a frame down to 0, and every third frame while Alpha is
    // above 120 a flame rises somewhere in the flame area at flameLayer. The sprite is the enemy's own.
    bool BurnOutStep(FlameSpacing& flames, const AreaOffsets& flameArea, int flameLayer, int visibleLayer);
    // State 15: while the stun timer runs, power 0, Alpha 255, no hit shape for frames 0 to 7 and `shape` from
    // frame 8. When it has run out: the box freed, power `power`, hit shape `shape`, and true (the enemy then
    // goes its own way).
    bool StunnedStep(int shape, int power = 2);
};

// The draw layer of a blinking enemy: visibleLayer for two frames, 0 (hidden) for two.
int BlinkLayer(int frame, int visibleLayer);

// Files a released enemy in TableEnemy and, only once it is filed, holds a place in its releaser's live count
// (raised by 1, remembered in liveCounter): an enemy the full table refuses never runs, and would keep its
// releaser's count up for good. Without a releaser it is only filed.
void FileReleasedEnemy(Character& enemy, int32_t*& liveCounter, int32_t* releaserCount);
// A releaser's live count, lowered once and the pointer dropped (at the knock-down).
void ReleaseLiveCount(int32_t*& liveCounter);
// The same from a destructor; nothing while all tasks are deleted at once, when the releaser may already be
// gone.
void ReleaseLiveCountOnDestroy(int32_t*& liveCounter);

// The fall of a knocked-down body: MapData::MoveBox of the body box (offsets from the position, not truncated)
// with the velocity, solid boxes counted unless told not to, the result in contact. A wall in the direction of
// motion (bit 4 moving right, bit 8 moving left) stops vx; a floor while falling sets landed. If |vx| > 0.1
// vx comes from the move's x; vy always from its y; a component beyond +-24 becomes 0.
void MoveFallingBody(Character& enemy, int32_t& contact, uint8_t& landed, double boxX, double boxY, int boxW, int boxH,
                     bool checkSolidBoxes = true);
// After the position moved: landed, vy 0 (and vx 0 unless hardHit); else vy + gravity up to maxFall.
void SettleOrFall(Character& enemy, bool landed, bool hardHit, double gravity, double maxFall);
// A knocked-down body falls through rock until it has once been clear of it: probes the box against layer 0
// and the solid boxes (the result in contact) and, when it touches nothing, marks the body clear for good.
void ProbeClearOfWalls(int32_t& contact, uint8_t& clearOfWalls, double x, double y, int w, int h);
// The move of a body that flies while alive: it passes through everything; once knocked down it falls against
// the map (after it has once been clear of rock), settles or keeps falling, and is gone out of the play area.
void MoveFlyingBody(Character& enemy, int32_t& contact, uint8_t& landed, bool clearOfWalls, bool hardHit, double boxX,
                    double boxY, int boxW, int boxH);
// A knocked-down enemy of this width is gone for good: more than 128 px left or right of the view, or 128 px
// below it.
bool OutOfPlayArea(const Character& enemy, int width);

// A tile of the current map's layer at a map point: the layer is addressed by screen position, the map point
// minus the map's camera position. Outside the layer the edge cells extend outward unless told not to; 0 where
// the map has no such layer.
int MapTileAt(int layer, int x, int y, bool checkSolidBoxes, bool extendEdges = true);
// Which way the conveyor tiles under a walking enemy's two feet push it: +1 right, -1 left (a right-pushing tile
// under either foot wins), 0 not at all.
int ConveyorDirection(int leftTile, int rightTile);

// The body as every ordinary enemy draws it: the full-strength flash while the flash timer runs, else alpha
// blending at min(alpha, 255); its sprite rectangle at its screen position, transparent, mirrored by its flip.
// The blend mode stays set for what the enemy draws over it; the enemy resets it (0, 0) at the end.
void DrawEnemySprite(const Character& enemy, int alpha);
// The blend mode of that body alone, for enemies that draw their own pieces.
void SetEnemyBlend(const Character& enemy, int alpha);
