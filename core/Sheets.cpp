/*
 * Reloads the common sheet, retrying while loading returns -1; a handle of 0 is never released.
 */
#include "core/Sheets.h"

#include "platform/Platform.h"

void LoadCommonSheet() {
    if (CommonSheet != 0)
        ReleaseHandle(CommonSheet);
    CommonSheet = -1;
    for (int attempt = 0; attempt < 8 && CommonSheet == -1; ++attempt)
        CommonSheet = LoadImageFile("./graphics/common.png");
}
