// The few platform services the map loaders use, served from memory for the fuzz targets: data files by
// their suffix, image handles checked to be released exactly once and never drawn afterwards, and draw-list
// filing checked to stay within the lists.
#pragma once

#include <string>

// What a ".lyr" file and a mapchip ".txt" table hold for the next loads; images load unless told otherwise.
void FuzzSetFiles(const std::string& layer, const std::string& anim, bool imagesLoad);
// Aborts unless every image handle handed out has been released.
void FuzzExpectNoLiveImages();
