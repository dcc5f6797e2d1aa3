// A stand-in boss for the tests of the shared boss machinery, and the scene it fights in.
#pragma once

#include "bosses/BossLifeGaugeTask.h"
#include "core/Character.h"
#include "core/Progress.h"
#include "core/TaskTables.h"
#include "tests/player/ScoreAttackScene.h"

#include <string>
#include <vector>

// Builds its life gauge on its first update, as every boss does when its fight begins, and takes hits through
// Character::ProcessDamage with its guard meter. Tests take hit points away directly when they only need the
// gauge to see a loss; at 0 the boss names its gem point, as the bosses do.
class TestBoss : public Character {
public:
    TestBoss(int hp, bool persistent, bool withGuard = true) : Character(-1, 200, 100), WithGuard(withGuard) {
        Hp = hp;
        Persistent = persistent;
        Width = 64;
        Height = 64;
        HurtW = 64;
        HurtH = 64;
        CharRegist(TableEnemy);
        DrawLayer = 19;
    }
    void Update() override {
        if (!GaugeBuilt) {
            new BossLifeGaugeTask(&Hp, Hp, WithGuard ? &GuardMeter : nullptr);
            GaugeBuilt = 1;
        }
        if (Hp > 0) {
            ProcessDamage(0, nullptr, 0, &GuardMeter, 0, 0, 0);
            Hp -= Damage;
        }
        if (Hp <= 0 && !Beaten) {
            Beaten = 1;
            GuardMeter = 0;
            BossDeathX[0] = int(PosX) + 32;
            BossDeathY[0] = int(PosY) + 32;
        }
    }

    bool WithGuard;
    int32_t GuardMeter = 48;
    uint8_t GaugeBuilt = 0;
    uint8_t Beaten = 0;
};

// A one-screen map of stage 21, with a second map of another stage value ready for a kept switch.
struct BossScene {
    explicit BossScene(int stage = 21, int nextStage = 31)
        : Scene(MapOf(stage), [nextStage](Harness& h) { WriteNextMap(h, nextStage); }) {}

    static SceneMap MapOf(int stage) {
        SceneMap map;
        map.Stage = stage;
        return map;
    }
    // The next map's camera stands at (160, 96): tasks kept through the switch move by that much.
    static void WriteNextMap(Harness& h, int stage) {
        h.WriteDataFile("map/next.txt", SimpleMapText(stage, 64, 36, {"next,160,96,0,0"}));
    }

    // The boss, after its first update (which built its gauge).
    TestBoss* StartBoss(int hp, bool persistent = true, bool withGuard = true) {
        auto* boss = new TestBoss(hp, persistent, withGuard);
        Scene.Step(1);
        return boss;
    }
    BossLifeGaugeTask* Gauge() const { return H().FindTask<BossLifeGaugeTask>(); }
    Harness& H() const { return const_cast<Harness&>(Scene.H); }
    bool Step(int n = 1) { return Scene.Step(n); }
    // The switch a beaten boss asks for, to the map of stage nextStage.
    void KeptSwitch() { H().StartMapScene("./map/next.txt", true); }

    ScoreAttackScene Scene;
};
