// Bitmap fonts and the text routines drawn from them.
#pragma once

void LoadFonts();
