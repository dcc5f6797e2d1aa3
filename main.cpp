#include "core/GameMain.h"

int main() { return GameMain(); }
