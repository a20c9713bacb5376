// The drawing primitives GUI styles use: a nine-sliced texture through the GUI blend material, a
// filled rectangle (cursor and selection) and a text mesh through the clip-text material, and
// their installation into the GUI core. Main thread only, while the GUI repaints.
#pragma once

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Rectf.h"

class CachedTextMesh;
class Font;
class Texture;
struct GUIServices;

/// Borders are truncated toward zero.
void DrawClippedGUITexture(const Rectf& rect, Texture* texture, const ColorRGBA& color, float left, float right,
                           float top, float bottom);
/// The white texture through the GUI blend material.
void DrawGUIRect(const Rectf& rect, ColorRGBA32 color);
/// The mesh at its origin in the rectangle with the font's texture; the text colour is in the
/// mesh, the material's "_Color" stays white.
void DrawGUITextMesh(Font* font, const Rectf& rect, CachedTextMesh& mesh);
/// Fills the drawing members of the GUI services with the primitives above.
void AddGUIRenderingServices(GUIServices& services);
