// The textures shaders may name without a material supplying them: plain white, black, red and
// grey, a flat normal map, lightmap slots, a grey ramp, the halo falloff, the light attenuation
// curve, a table of random rotations, the LOD dither mask and the default texture of each
// dimension. They are generated once, on the first request, bound to the graphics device's
// built-in texture slots, and kept for the life of the process. Main thread only.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class Texture2D;
class Texture3D;
class Cubemap;

/// Sizes of the generated textures.
const int kBuiltinFlatTextureSize = 4;
const int kBuiltinDefaultTextureSize = 16;
const int kBuiltinRampWidth = 256;
const int kBuiltinRampHeight = 2;
const int kBuiltinHaloSize = 64;
const int kBuiltinAttenuationWidth = 1024;
const int kBuiltinRandomRotationSize = 16;
const int kBuiltinDitherSize = 4;
const int kBuiltinDitherLayers = 16;

/// The light attenuation curve over the normalised distance d (single precision): 1 / (1 + 25 d),
/// fading linearly to 0 from d = 0.64 to d = 1, and 0 beyond.
float AttenuationFunction(float d);

/// Makes every built-in texture once and binds the device's built-in slots; later calls do nothing.
void InitializeBuiltinTextures();
/// Destroys them (shut-down); the next InitializeBuiltinTextures makes them again.
void CleanupBuiltinTextures();

/// Null before InitializeBuiltinTextures.
Texture2D* GetWhiteTexture();
Texture2D* GetBlackTexture();
Texture2D* GetAttenuationTexture();
Texture2D* GetHaloFalloffTexture();
/// The rest, for the rendering code and tests.
Texture2D* GetRedTexture();
Texture2D* GetGrayTexture();
Texture2D* GetBumpTexture();
Texture2D* GetGrayscaleRampTexture();
Texture2D* GetRandomRotationTexture();
Texture2D* GetDefault2DTexture();
/// Null on a device without volume textures.
Texture3D* GetDefault3DTexture();
Texture3D* GetDitherMaskTexture();
Cubemap* GetDefaultCubeTexture();

/// The default texture of a dimension (0-5): 2D for 2 and 5, the volume default for 3 (0 without
/// volume textures), the cube default for 4, 0 otherwise.
TextureID GetBuiltinTextureIDForDimension(int dimension);
TextureID GetBlackTextureID();
