// The texture subsystem's part of the program's class list.
#pragma once

#include "Runtime/Textures/ActiveColorSpace.h"

/// Adds the registration hooks of Texture (27), Texture2D (28), Cubemap (89), Texture3D (117)
/// RenderTexture (84, with the temporary pool), LightmapSettings (157) and Sprite (213)
/// and installs the colour-space query that texture uploads and property values read.
void RegisterTexturesClasses(ActiveColorSpaceQuery colorSpaceQuery);
