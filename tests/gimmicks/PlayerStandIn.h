// A stand-in for the stage player in the gimmick tests: it sits in the player's table with the player's body
// box, publishes the state and position it is given, moves by the external push the gimmicks hand it, and
// keeps the contacts of its last update.
#pragma once

#include "core/Character.h"
#include "core/PlayerState.h"
#include "core/TaskTables.h"

#include <vector>

class PlayerStandIn : public Character {
public:
    PlayerStandIn(double x, double y, int state, bool onGround) : Character(0, 0, 0) {
        PosX = x;
        PosY = y;
        Width = 32;
        Height = 32;
        HitShape = ShapeBox;
        HitX = 8;
        HitY = 8;
        HitW = 16;
        HitH = 24;
        PublishedState = state;
        OnGround = onGround;
        CharRegist(TablePlayer);
        Publish();
    }

    void Update() override {
        Contacts.clear();
        for (HitRecord& hit : Hits) {
            if (hit.Kind != HitKindNone)
                Contacts.push_back(hit);
            hit = HitRecord{};
        }
        PosX += PushX;
        PosY += PushY;
        PushX = PushY = 0.0;
        Publish();
    }

    void Publish() const {
        PlayerX = PosX;
        PlayerY = PosY;
        PlayerWidth = Width;
        PlayerHeight = Height;
        PlayerState = PublishedState;
        PlayerOnGround = OnGround;
    }

    int PublishedState = 0;
    bool OnGround = true;
    std::vector<HitRecord> Contacts; // what the collision pass wrote into it for its last update
};
