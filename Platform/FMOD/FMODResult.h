// The texts of the sound system's result codes.
#pragma once

#include "Platform/FMOD/FMODTypes.h"

/// The text of a result code; "Unknown error." for a code without one.
const char* FMOD_ErrorString(int result);
