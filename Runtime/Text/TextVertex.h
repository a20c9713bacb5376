// One vertex of laid-out text: position, colour and texture coordinates, 24 bytes, laid out as
// the UI vertex so that text can go into UI geometry unchanged.
#pragma once

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"

struct TextVertex {
    Vector3f position;
    ColorRGBA32 color;
    Vector2f uv;
};

static_assert(sizeof(TextVertex) == 24, "a text vertex is 24 bytes long");
