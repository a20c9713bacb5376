// The 27 reverb presets a reverb zone picks by number: 0 "off", then the standard environments
// 0 to 25 (generic, padded cell, room, bathroom, living room, stone room, auditorium, concert
// hall, cave, arena, hangar, carpeted hallway, hallway, stone corridor, alley, forest, city,
// mountains, quarry, plain, parking lot, sewer pipe, underwater, drugged, dizzy, psychotic).
#pragma once

#include "Platform/FMOD/FMODTypes.h"

enum { kReverbPresetCount = 27 };

/// The preset row; null outside [0, kReverbPresetCount).
const FMOD_REVERB_PROPERTIES* GetReverbPreset(int preset);
