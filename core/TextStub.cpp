// Placeholder until the fonts land.
#include "core/Text.h"

void LoadFonts() {}
