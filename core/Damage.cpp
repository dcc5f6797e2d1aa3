// How a task takes the hits that player attacks left in its records, by attack id.
#include "core/Character.h"

#include "core/FrameState.h"
#include "core/Geometry.h"
#include "core/HitSpawns.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/Sound.h"

#include <algorithm>

namespace {

constexpr int GuardMeterWeak = 48; // below this a boss's guard is broken and takes double damage
// Frames of hit-stop that a heavy hit asks for when a guard meter is given and the hit-stop so far
// is shorter.
constexpr int HeavyHitStop = 15;

// Scans from the given index to the end, so passing i + 1 finds a later record of the same
// attacker in this frame's list.
bool AnyRecordHasId(const HitRecord* records, int from, int32_t id) {
    for (int i = from; i < HitRecordCount; ++i)
        if (records[i].OtherType == id)
            return true;
    return false;
}

// Attack ids 16 and 18 are the heavy hits: they leave an impact burst (id 19) at the point of contact.
bool IsHeavy(int32_t id) {
    return id == 16 || id == 18;
}

// The middle of the second and third of four values: the centre of the overlap of two spans.
int OverlapCentre(int start1, int end1, int start2, int end2) {
    int v[4] = {start1, end1, start2, end2};
    std::sort(v, v + 4);
    // Example: spans 0..10 and 6..20 sort to 0, 6, 10, 20, giving (6 + 10) / 2 = 8.
    return (v[1] + v[2]) / 2;
}

} // namespace

uint8_t Character::ProcessDamage(int, uint8_t* stoneFlag, int impactMode, int32_t* meter, uint8_t ignoreHeavy,
                                 uint8_t returnHeavy, uint8_t centreAtPosition) {
    Damage = 0;
    KnockX = 0.0;
    KnockY = 0.0;
    // The cooldown only gates id 17. On a hit it is set to 8 and drops by one each call, so a
    // lasting id 17 contact deals damage once every 8 calls.
    if (HitCooldown > 0)
        --HitCooldown;
    // A guard meter below GuardMeterWeak doubles every damage this call; with no meter the factor
    // stays 1.
    int factor = meter && *meter < GuardMeterWeak ? 2 : 1;
    // working mirrors HitStopRequest so later hits in this loop see the hit-stop raised by earlier
    // ones.
    int working = HitStopRequest;
    auto raiseHitStop = [&](int frames) {
        working = std::max(working, frames);
        HitStopRequest = working;
    };

    int width = centreAtPosition ? 0 : Width;
    // +1 when the task's centre lies right of the player's, so knockback pushes away from the
    // player. Width / 2 is integer division: Width 15 adds 7.
    double direction = PosX + width / 2 > PlayerX + PlayerWidth / 2 ? 1.0 : -1.0;

    bool stunned = false;
    bool knockbackHit = false;
    bool heavyHit = false;
    for (int i = 0; i < HitRecordCount; ++i) {
        const HitRecord& record = Hits[i];
        if (record.Kind != HitKindPlayerAttack)
            continue;
        int32_t id = record.OtherType;
        // Id 20 deals no damage; it only stuns, and only when both hook coordinates were moved off
        // their default of -100.
        if (id == 20) {
            if (HookX > -100 && HookY > -100)
                stunned = true;
            continue;
        }
        if (id == 17 && HitCooldown <= 0) {
            HitCooldown = 8;
            Damage += record.Power * factor;
            continue;
        }
        if (id == 21)
            continue;
        // A hit counts on the first frame of a contact and once per attacker. The score attack's own attacks
        // carry -1, the other type of an empty record, and never count.
        if (id == -1 || AnyRecordHasId(PrevHits, 0, id) || AnyRecordHasId(Hits, i + 1, id))
            continue;
        // The impact burst (19) adds nothing while a heavy hit (16 or 18) stands in this frame's
        // or last frame's records.
        if (id == 19 && (AnyRecordHasId(Hits, 0, 16) || AnyRecordHasId(Hits, 0, 18) ||
                         AnyRecordHasId(PrevHits, 0, 16) || AnyRecordHasId(PrevHits, 0, 18)))
            continue;
        if (ignoreHeavy && (IsHeavy(id) || id == 19))
            continue;

        // Damage is added before the switch, so an id the switch does not name still deals damage,
        // just without knockback or hit-stop.
        Damage += record.Power * factor;
        switch (id) {
        case 10:
            KnockX = PlayerVelX + direction * 2.8;
            KnockY = -2.5;
            // Raising to 0 never lowers the request; it only writes the current value back.
            raiseHitStop(0);
            knockbackHit = true;
            break;
        case 11:
            KnockX = direction * 2.8;
            KnockY = -7.0;
            if (!meter)
                raiseHitStop(3);
            knockbackHit = true;
            break;
        case 12:
            KnockX = 0.0;
            KnockY = 0.0;
            raiseHitStop(3);
            knockbackHit = true;
            if (stoneFlag)
                *stoneFlag = 1;
            if (HitSpawns.StoneProbe)
                HitSpawns.StoneProbe(int(PosX) + width / 2 - 4, int(PosY) + 1);
            break;
        case 13:
        case 23:
            // Ids 13 and 23 take their knockback from the record's point fields as the record
            // carries them.
            KnockX = record.PointX;
            KnockY = record.PointY;
            knockbackHit = true;
            break;
        case 14:
            KnockX = direction * 4.5;
            KnockY = -2.5;
            raiseHitStop(3);
            knockbackHit = true;
            break;
        case 16:
        case 18:
            if (id == 16) {
                KnockX = direction * 5.0;
                KnockY = 0.0;
                if (stoneFlag)
                    *stoneFlag = 1;
            }
            // Only the first heavy hit of a call with a meter plays the sound and quake. A second
            // one finds working already at 15 and asks for 3, which lowers nothing.
            if (meter && working < HeavyHitStop) {
                raiseHitStop(HeavyHitStop);
                PlaySE(31);
                if (HitSpawns.Quake)
                    HitSpawns.Quake();
            } else {
                raiseHitStop(3);
            }
            heavyHit = true;
            break;
        default:
            break;
        }
    }

    // With a meter, id 16 anywhere in this frame's records overrides KnockY with 12. This includes
    // records skipped above as repeats.
    if (meter && AnyRecordHasId(Hits, 0, 16))
        KnockY = 12.0;

    // After this move, this frame's records live only in PrevHits. CountGaugeHit reads PrevHits,
    // so it must be called after ProcessDamage.
    for (int i = 0; i < HitRecordCount; ++i) {
        PrevHits[i] = Hits[i];
        Hits[i] = HitRecord{};
    }

    // A stun takes priority: when one is set, no impact burst is spawned even for a heavy hit.
    if (stunned) {
        StunTimer = 60;
    } else if (heavyHit) {
        int x = 0;
        int y = 0;
        // Mode 0 puts the burst at the centre of the overlap of the player's box and the hurt box.
        // Mode 1 puts it at the circles' contact point. Any other mode spawns it at (0, 0).
        if (impactMode == 0) {
            int playerX = int(PlayerX);
            int playerY = int(PlayerY);
            int hurtX = HurtX + int(PosX);
            int hurtY = HurtY + int(PosY);
            x = OverlapCentre(playerX, playerX + PlayerWidth, hurtX, hurtX + HurtW);
            y = OverlapCentre(playerY, playerY + PlayerHeight, hurtY, hurtY + HurtH);
        } else if (impactMode == 1) {
            CirclesContact(int(PlayerX + PlayerWidth / 2), int(PlayerY + PlayerHeight / 2),
                           std::max(PlayerWidth, PlayerHeight) / 2, HurtX + int(PosX), HurtY + int(PosY), HurtW, &x,
                           &y);
        }
        if (HitSpawns.Impact)
            HitSpawns.Impact(x, y);
    }

    if (returnHeavy)
        return heavyHit ? 1 : 0;
    return knockbackHit ? 1 : 0;
}

bool Character::CountGaugeHit() {
    // The gauge stops at 10. At most one point is added per call, whatever the number of matching
    // records.
    if (Gauge >= 10)
        return false;
    for (const HitRecord& record : PrevHits) {
        int32_t id = record.OtherType;
        if (record.Kind == HitKindPlayerAttack && ((id >= 10 && id <= 14) || id == 23)) {
            Gauge += 1;
            return true;
        }
    }
    return false;
}
