// What fonts read of subsystems that sit above the text layer or are not built into every
// program: the player loop's frame counter, a texture's data width and a material's main
// texture. Each owner installs its function at start-up; until then the frame is 0 and no
// texture is known. Main thread only.
#pragma once

class Object;

/// The player loop's frame counter.
typedef int (*FontFrameCounterFunction)();
/// The data width in pixels of a texture object; 0 when the object is not a texture.
typedef int (*FontTextureWidthFunction)(Object* texture);
/// The "_MainTex" texture of a material object; null when it has none.
typedef Object* (*FontMaterialTextureFunction)(Object* material);

struct FontServices {
    FontFrameCounterFunction frameCounter = nullptr;
    FontTextureWidthFunction textureWidth = nullptr;
    FontMaterialTextureFunction materialMainTexture = nullptr;
};

/// Replaces the whole set (null members: the defaults above).
void SetFontServices(const FontServices& services);
const FontServices& GetFontServices();

/// The installed frame counter's value, 0 without one.
int GetFontFrameCount();
