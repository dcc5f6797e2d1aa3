// Small maps for driving the score attack headless: a first map, another score-attack map and the ending map,
// each 32 x 18 tiles with a solid floor from row 14 down.
#pragma once

#include "tests/harness/Harness.h"

#include <string>

// "./map/map2.txt" (stage 11, sub-maps: itself with the player at (64, 192), then "ending"), "./map/other.txt"
// (stage 10, its own start only) and "./map/ending.txt" (stage 22, graphic "etc", three layers, the player
// starting at (-32, 192)).
inline void WriteScoreAttackMaps(Harness& h) {
    std::string floor(32 * 18, '\0');
    for (size_t i = 32 * 14; i < floor.size(); ++i)
        floor[i] = 16;
    h.WriteDataFile("map/ground.lyr", floor);
    h.WriteDataFile("map/map2.txt", "11,32,18,0,1\n"
                                    "2\nmap2,0,0,64,192\nending,0,0,-32,192\n"
                                    "0\n0,0\n"
                                    "1,20\nchip,ground,15,32,18,12,0\n");
    h.WriteDataFile("map/other.txt", "10,32,18,0,1\n"
                                     "1\nother,0,0,96,192\n"
                                     "0\n0,0\n"
                                     "1,20\nchip,ground,15,32,18,12,0\n");
    h.WriteDataFile("map/ending.txt", "22,32,18,0,-1\n"
                                      "1\nending,0,0,-32,192\n"
                                      "1\netc\n0,0\n"
                                      "3,20\nchip,ground,15,32,18,12,0\nchip,doorway,16,32,18,12,0\n"
                                      "chip,scene,17,32,18,12,0\n");
}
