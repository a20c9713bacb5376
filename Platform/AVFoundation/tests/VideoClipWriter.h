// Tests: writes a small clip of solid-colour frames with libavformat and libavcodec
// (lossless, so each frame decodes to exactly its colour).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ClipColour {
    uint8_t r, g, b;
};

/// One frame per colour at `framesPerSecond`, `width` x `height` pixels; false when the
/// libraries cannot write it.
bool WriteSolidColourClip(const std::string& path, const std::vector<ClipColour>& colours, int width, int height,
                          int framesPerSecond);

/// The n-th of a set of colours that differ from each other in every channel.
ClipColour DistinctColour(int n);
