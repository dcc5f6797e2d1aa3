// Fills the damage step's spawns with the effects and stage objects they stand for.
#pragma once

void InstallHitSpawns();
