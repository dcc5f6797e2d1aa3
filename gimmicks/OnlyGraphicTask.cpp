/*
 * Places a static sprite. The constructor picks the graphic, source rectangle, size and layer from
 * the look, and each Update only registers the sprite for Character's inherited Draw.
 */
#include "gimmicks/OnlyGraphicTask.h"

#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/TaskTables.h"

void BuildOnlyGraphicTask(const MapObjectData& record) {
    new OnlyGraphicTask(record.X, record.Y, record.P1);
}

OnlyGraphicTask::OnlyGraphicTask(int x, int y, int look) : Character(MapObjectTypeId(38), x, y) {
    Look = look;
    int layer = 0;
    // Any other look keeps layer 0 and gets no graphic or size.
    if (Look == 0) {
        Graphic = Current().GetGraphic("heli");
        SrcX = 0;
        SrcY = 480;
        Width = 296;
        Height = 32;
        layer = 6;
    }
    CharRegist(TableGeneral);
    DrawLayer = layer;
}

void OnlyGraphicTask::Update() {
    DrawRegist();
}
