// The big explosion of a boss's last moment: a big explosion picture and three widening shock rings.
#pragma once

void SpawnBigExplosion(int x, int y, int layer);
