// What a control shows: a text, a tooltip and an image. The native side of a script's content,
// filled for the length of one call.
#pragma once

#include <cstdint>

#include "Runtime/Text/UTF16String.h"

struct GUIContent {
    UTF16String text;
    UTF16String tooltip;
    /// Instance ID of the image texture; 0 for none.
    int32_t image = 0;
};
