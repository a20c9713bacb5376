// The lightmap set-up the render paths make before drawing a renderer that may carry baked
// light: the lightmap keywords, the lightmap textures and their coordinate transform as built-in
// shader values. Beside it the quality level's soft-vegetation queries. Main thread only.
#pragma once

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector4f.h"

class LightmapSettings;
class Material;

/// Chooses the lightmap keywords and, for a lightmap that exists, binds its three textures (a
/// missing indirect or third one as the transparent black texture), "orvel_LightmapST" =
/// tilingOffset and, with setMatrix, "orvel_LightmapMatrix" mapping (u, v) to (u·x + z, v·y + w).
/// True when a lightmap was bound; otherwise the OFF keywords are set and nothing else changes.
bool SetupLightmaps(const LightmapSettings* settings, int lightmapIndex, const Vector4f& tilingOffset,
                    bool setMatrix);

/// The quality level's soft-vegetation flag (the camera frame query; off without one).
bool GetSoftVegetation();
/// Whether the pass of the material's active subshader may draw: no required option, or only the
/// soft-vegetation one while the quality level has it on.
bool IsPassAllowedBySoftVegetation(int passIndex, Material& material);

/// Forwards to the device's world matrix and transform type.
void ApplyWorldMatrixAndType(const Matrix4x4f& matrix, int type);

/// The keyword indices, entered on first use.
int GetLightmapOnKeyword();
int GetLightmapOffKeyword();
int GetDirLightmapOnKeyword();
int GetDirLightmapOffKeyword();
