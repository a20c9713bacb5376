// The texture subsystem's part of the program's class list.
#pragma once

#include "Runtime/Textures/ActiveColorSpace.h"

/// Adds the registration hook of Texture (class 27) and installs the colour-space query that
/// texture uploads and property values read.
void RegisterTexturesClasses(ActiveColorSpaceQuery colorSpaceQuery);
