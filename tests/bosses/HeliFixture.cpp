/*
 * Builds the helicopter tests' maps and inputs: a map text made of a stage header, the sub-map
 * lines, the graphic names, the start-object records and a closing line; a flat grey 16 x 16 sheet
 * under the harness's data path; and player-attack hit records. StartHeliScene loads an already
 * written map and runs one frame. It then marks the score attack's player and enemy-generator
 * tasks dead and publishes a player at the origin, so the map and its sheets must be written
 * before it is called.
 */
#include "tests/bosses/HeliFixture.h"

#include "core/MapData.h"
#include "core/TaskTables.h"
#include "player/TovikEnemyGenerateTask.h"
#include "player/TovikPlayerTask.h"
#include "tests/core/FixtureFiles.h"

#include <sstream>

std::string HeliMapText(int stage, int widthTiles, int heightTiles, const std::vector<std::string>& subMaps,
                        const std::vector<std::string>& graphics, const std::vector<std::string>& startObjects) {
    std::ostringstream text;
    // Each list goes out right after its own count, taken from the vector itself, so a count
    // always matches the lines that follow it.
    text << stage << ',' << widthTiles << ',' << heightTiles << ",0,-1\n" << subMaps.size() << '\n';
    for (const std::string& line : subMaps)
        text << line << '\n';
    text << graphics.size() << '\n';
    for (const std::string& name : graphics)
        text << name << '\n';
    text << startObjects.size() << ",0\n";
    for (const std::string& line : startObjects)
        text << line << '\n';
    text << "0,20\n";
    return text.str();
}

void WriteHeliSheet(Harness& h, const std::string& name) {
    // Every pixel is the same opaque grey: the tests need only a loadable file, not particular
    // pixels.
    std::vector<uint32_t> pixels(16 * 16, 0xFF808080u);
    WritePng(h.DataPath("graphics/" + name + ".png").string(), 16, 16, pixels.data());
}

HitRecord HeliAttack(int32_t id, int power) {
    HitRecord record;
    record.Kind = HitKindPlayerAttack;
    record.Power = power;
    record.OtherType = id;
    return record;
}

bool StartHeliScene(Harness& h, const std::string& first) {
    h.Start();
    h.StartMapScene("./map/" + first + ".txt", false);
    // The first frame starts the score attack on these stage values: its player and butterflies would move the
    // published player and the camera about, so they go.
    h.RunFrames(1);
    // Flagged after the first frame has run, because that frame is the one that creates these
    // tasks.
    for (Character* task : h.Tasks<TovikPlayerTask>())
        task->DeadFlag = 1;
    for (Character* task : h.Tasks<TovikEnemyGenerateTask>())
        task->DeadFlag = 1;
    PlacePlayer(0.0, 0.0);
    return Current().Valid != 0;
}
