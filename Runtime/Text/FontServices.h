// What fonts read of subsystems that sit above the text layer or are not built into every
// program: the player loop's frame counter, a texture's data width, a material's main texture,
// the running system's version and the built-in font; and whom a rebuild of a dynamic font
// texture tells that what was drawn with its old texture coordinates is stale: the text-mesh
// cache, the 3D text components and the scripts. Each owner installs its function at
// start-up; until then the frame is 0, no texture is known, the version is below every catalogue
// table and the built-in font comes from the built-in resources when they exist. Main thread only.
#pragma once

class Font;
class Object;

/// The player loop's frame counter.
typedef int (*FontFrameCounterFunction)();
/// The data width in pixels of a texture object; 0 when the object is not a texture.
typedef int (*FontTextureWidthFunction)(Object* texture);
/// The "_MainTex" texture of a material object; null when it has none.
typedef Object* (*FontMaterialTextureFunction)(Object* material);

/// The running system's version as SystemVersionFlags (SystemFontCatalogueTables.h).
typedef unsigned (*FontSystemVersionFunction)();
/// The built-in font glyph searches fall back on; null when there is none.
typedef Font* (*FontBuiltinFontFunction)();

/// Empties the text-mesh cache, or regenerates every 3D text mesh.
typedef void (*FontTextMeshFunction)();
/// Tells the scripts that a font's texture was rebuilt (the font's managed rebuild callback).
typedef void (*FontTextureRebuiltFunction)(Font* font);

struct FontServices {
    /// The frame counter entries are stamped with: the time manager's frame count, which the text
    /// mesh cache reads too, so that the font and the cache agree on what "this frame" is.
    FontFrameCounterFunction frameCounter = nullptr;
    FontTextureWidthFunction textureWidth = nullptr;
    FontMaterialTextureFunction materialMainTexture = nullptr;
    FontSystemVersionFunction systemVersionFlags = nullptr;
    FontBuiltinFontFunction builtinFont = nullptr;
    FontTextMeshFunction clearTextMeshCache = nullptr;
    FontTextMeshFunction refreshTextMeshes = nullptr;
    FontTextureRebuiltFunction textureRebuilt = nullptr;
};

/// Replaces the whole set (null members: the defaults above).
void SetFontServices(const FontServices& services);
const FontServices& GetFontServices();

/// The installed frame counter's value, 0 without one.
int GetFontFrameCount();

/// The installed system version flags, 0 without a query.
unsigned GetFontSystemVersionFlags();
/// The installed built-in font; without one the built-in resource "Arial.ttf" when the built-in
/// resources exist, else null.
Font* GetBuiltinFont();
