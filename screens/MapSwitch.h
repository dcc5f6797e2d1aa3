// The request the menus and the way to the ending make to leave for a map loaded into the other slot.
#pragma once

// Empties the other map slot (the solid boxes stay), loads the map at path into it and asks for a switch without
// keeping tasks. Without a path, or when the file could not be read, asks for the title instead: play must never
// start on an empty slot.
void RequestSwitchToMap(const char* path);

// The last step of a menu's way out, once its fade is done: stops the song, then either leaves for the title or
// starts the score attack again at retryPath with full health, no gems and the whole countdown.
void LeaveMenu(bool toTitle, const char* retryPath);
