/*
 * Turns a screen rectangle and a source rectangle into vertices and indices, and works out the
 * texture scale that keeps the padding of an enlarged surface out of the picture. Rectangle edges
 * are first snapped to whole pixels; without borders the result is one quad, otherwise a 4 × 4
 * vertex grid of nine cells. The short DrawGUITexture overloads only fill in the full source
 * rectangle, and zero borders where none are given.
 */
#include "Runtime/Camera/GUITextureDrawing.h"

#include <cmath>

#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/TextureDimension.h"

namespace {
bool IsPowerOfTwoSize(int value)
{
    return value > 0 && (value & (value - 1)) == 0;
}
}

float SnapGUIPixel(float t)
{
    // Truncating t + 0.5 - 0.99999994 in float rounds a negative whole number below -1 down a
    // pixel too far (-1.5 would snap to -2), so the floor is taken directly.
    return std::floor(t + 0.5f);
}

// The caller's arrays must hold the larger case, 16 vertices and 54 indices, unless all borders
// are known to be 0.
int BuildGUITextureMesh(const Rectf& screenRect, int textureWidth, int textureHeight, const Rectf& sourceRect,
                        int leftBorder, int rightBorder, int topBorder, int bottomBorder, uint32_t color,
                        GUITextureVertex* vertices, uint16_t* indices, int& indexCount)
{
    // Each edge is snapped by itself rather than the width, so rectangles that share an edge still
    // meet. With x 10.4 and width 20.3 the edges become 10 and 31, and a neighbour starting at
    // 30.7 also starts at 31.
    const float xMin = SnapGUIPixel(screenRect.x);
    const float xMax = SnapGUIPixel(screenRect.x + screenRect.width);
    const float yMin = SnapGUIPixel(screenRect.y);
    const float yMax = SnapGUIPixel(screenRect.y + screenRect.height);
    const float uMin = sourceRect.x, uMax = sourceRect.x + sourceRect.width;
    const float vMin = sourceRect.y, vMax = sourceRect.y + sourceRect.height;

    if (leftBorder == 0 && rightBorder == 0 && topBorder == 0 && bottomBorder == 0)
    {
        // v runs against y: the yMax edge takes vMin and the yMin edge takes vMax.
        vertices[0] = {xMin, yMax, 0.0f, color, uMin, vMin};
        vertices[1] = {xMax, yMax, 0.0f, color, uMax, vMin};
        vertices[2] = {xMin, yMin, 0.0f, color, uMin, vMax};
        vertices[3] = {xMax, yMin, 0.0f, color, uMax, vMax};
        static const uint16_t kQuadIndices[kGUITextureQuadIndexCount] = {0, 2, 1, 1, 2, 3};
        for (int i = 0; i < kGUITextureQuadIndexCount; ++i)
            indices[i] = kQuadIndices[i];
        indexCount = kGUITextureQuadIndexCount;
        return kGUITextureQuadVertexCount;
    }

    // A size of 0 would divide by zero below, so it counts as 1.
    const float width = float(textureWidth > 0 ? textureWidth : 1);
    const float height = float(textureHeight > 0 ? textureHeight : 1);
    const float xs[4] = {xMin, xMin + float(leftBorder), xMax - float(rightBorder), xMax};
    // Borders are pixels on screen and texels in the texture: a left border of 8 in a texture 64
    // wide is 8 pixels on screen and 0.125 in u.
    const float us[4] = {uMin, uMin + float(leftBorder) / width, uMax - float(rightBorder) / width, uMax};
    const float ys[4] = {yMax, yMax - float(bottomBorder), yMin + float(topBorder), yMin};
    const float vs[4] = {vMin, vMin + float(bottomBorder) / height, vMax - float(topBorder) / height, vMax};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            vertices[row * 4 + column] = {xs[column], ys[row], 0.0f, color, us[column], vs[row]};
    int n = 0;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
        {
            // a is the cell's corner at the lower row and column; a + 4 is the same column one row
            // on. The middle cell has a = 5 and gives 5, 9, 6, 6, 9, 10, the same winding as the
            // plain quad.
            const uint16_t a = uint16_t(row * 4 + column);
            const uint16_t cell[6] = {a, uint16_t(a + 4), uint16_t(a + 1), uint16_t(a + 1), uint16_t(a + 4),
                                      uint16_t(a + 5)};
            for (uint16_t index : cell)
                indices[n++] = index;
        }
    indexCount = n;
    return kGUITextureGridVertexCount;
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, uint32_t color, Material* material)
{
    DrawGUITexture(screenRect, texture, Rectf(0.0f, 0.0f, 1.0f, 1.0f), 0, 0, 0, 0, color, material);
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, int leftBorder, int rightBorder, int topBorder,
                    int bottomBorder, uint32_t color, Material* material)
{
    DrawGUITexture(screenRect, texture, Rectf(0.0f, 0.0f, 1.0f, 1.0f), leftBorder, rightBorder, topBorder,
                   bottomBorder, color, material);
}

Vector2f GUITextureMainTexScale(const Texture& texture)
{
    Vector2f scale(texture.GetUVScaleX(), texture.GetUVScaleY());
    if (texture.GetDimension() != kTexDim2D)
        return scale;
    int dataWidth = texture.GetDataWidth(), dataHeight = texture.GetDataHeight();
    int storedWidth = texture.GetGLWidth(), storedHeight = texture.GetGLHeight();
    const bool powerOfTwo = IsPowerOfTwoSize(dataWidth) && IsPowerOfTwoSize(dataHeight);
    // Nothing is corrected unless the stored surface exceeds the data in at least one direction.
    if (powerOfTwo || (storedWidth <= dataWidth && storedHeight <= dataHeight))
        return scale;
    if (texture.HasMipMap())
    {
        // Mipmapped textures drop their top levels under the master limit, so both sizes shrink
        // alike before the ratio is taken.
        const int limit = Texture::GetMasterTextureLimit();
        dataWidth >>= limit;
        dataHeight >>= limit;
        storedWidth >>= limit;
        storedHeight >>= limit;
    }
    // Data 100 wide stored in 128 scales u by 0.78125, so u = 1 lands on the last real column. The
    // shift can bring a small size to 0, hence the test.
    if (storedWidth != 0)
        scale.x *= float(dataWidth) / float(storedWidth);
    if (storedHeight != 0)
        scale.y *= float(dataHeight) / float(storedHeight);
    return scale;
}
