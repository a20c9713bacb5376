// Drawing a texture into a pixel rectangle of the screen with a colour and a material, stretched as
// one quad or as a nine-slice grid whose border pixels keep their size; the immediate-mode GUI and
// the scripts' texture drawing use it.
#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/Vector2f.h"

class Material;
class Texture;

enum {
    kGUITextureQuadVertexCount = 4,
    kGUITextureQuadIndexCount = 6,
    kGUITextureGridVertexCount = 16,
    kGUITextureGridIndexCount = 54
};

/// Vertex of position, packed colour and first texture coordinate, as the dynamic buffer packs them.
struct GUITextureVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};

/// floor(t + 0.5).
float SnapGUIPixel(float t);

/// Fills the quad (all borders 0) or the 4 × 4 grid; the vertex count, with the index count out.
int BuildGUITextureMesh(const Rectf& screenRect, int textureWidth, int textureHeight, const Rectf& sourceRect,
                        int leftBorder, int rightBorder, int topBorder, int bottomBorder, uint32_t color,
                        GUITextureVertex* vertices, uint16_t* indices, int& indexCount);

/// The "_MainTex" scale: the texture's UV scale, corrected for a non-power-of-two texture stored
/// padded to a larger surface.
Vector2f GUITextureMainTexScale(const Texture& texture);

/// Draws the texture; a null texture logs "DrawGUITexture: texture is null".
void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int leftBorder,
                    int rightBorder, int topBorder, int bottomBorder, uint32_t color, Material* material);
void DrawGUITexture(const Rectf& screenRect, Texture* texture, uint32_t color, Material* material);
void DrawGUITexture(const Rectf& screenRect, Texture* texture, int leftBorder, int rightBorder, int topBorder,
                    int bottomBorder, uint32_t color, Material* material);
