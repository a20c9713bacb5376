/*
 * Turns the drawing requests of GUI styles into device work. Textures and filled rectangles go
 * through DrawGUITexture with the blend material, while text sets up the clip-text material and
 * runs its passes itself. AddGUIRenderingServices puts these functions into the service table
 * through which the GUI core calls them. The material is requested again for each draw, which also
 * gives the clip texture another chance to be made.
 */
#include "Runtime/GUIRendering/GUIDrawingPrimitives.h"

#include "Runtime/Camera/GUITextureDrawing.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GUIRendering/GUIMaterials.h"
#include "Runtime/IMGUI/GUIColor.h"
#include "Runtime/IMGUI/GUIServices.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMeshCache.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/Texture2D.h"

namespace {

const Rectf kWholeTexture(0.0f, 0.0f, 1.0f, 1.0f);

// Looked up on each use: the name table may be rebuilt (a shader system restart), and a lookup
// is one hash probe.
FastPropertyName MainTexName()
{
    return FastPropertyName("_MainTex");
}

FastPropertyName ColorName()
{
    return FastPropertyName("_Color");
}

/// The font's own texture, else its material's main texture.
Texture* FontTexture(Font* font)
{
    if (font == nullptr)
        return nullptr;
    // An ID that resolves to no object falls through to the material, and null comes back when
    // neither source has a texture.
    if (Texture* texture = PPtr<Texture>(font->GetTextureReference().GetInstanceID()))
        return texture;
    if (Material* material = PPtr<Material>(font->GetMaterialReference().GetInstanceID()))
        return material->GetTexture(MainTexName());
    return nullptr;
}

} // namespace

void DrawClippedGUITexture(const Rectf& rect, Texture* texture, const ColorRGBA& color, float left, float right,
                           float top, float bottom)
{
    // The casts drop the fraction: a border of 2.9 becomes 2, and -0.5 becomes 0.
    DrawGUITexture(rect, texture, kWholeTexture, int(left), int(right), int(top), int(bottom),
                   GUIColorWord(PackGUIColor(color)), GetGUIBlendMaterial());
}

void DrawGUIRect(const Rectf& rect, ColorRGBA32 color)
{
    DrawGUITexture(rect, GetWhiteTexture(), GUIColorWord(color), GetGUIBlendMaterial());
}

void DrawGUITextMesh(Font* font, const Rectf& rect, CachedTextMesh& mesh)
{
    Material* material = GetGUIClipTextMaterial();
    GfxDevice* device = GetGfxDevice();
    if (material == nullptr || device == nullptr)
        return;
    material->GetProperties();
    material->SetColor(ColorName(), ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f));
    // All text draws share this material, so the texture is set for each mesh; otherwise the
    // glyphs of the previous font would be sampled.
    material->SetTexture(MainTexName(), FontTexture(font));

    const Matrix4x4f savedWorld = device->GetWorldMatrix();
    const Matrix4x4f savedView = device->GetViewMatrix();
    const Vector2f origin = mesh.GetTextOrigin(rect);
    Matrix4x4f world;
    world.SetTranslate(Vector3f(origin.x, origin.y, 0.0f));
    // The translation replaces the world matrix instead of being multiplied onto it, so the text's
    // position comes from its origin alone. Both saved matrices go back afterwards, to keep this
    // offset out of later draws.
    device->SetWorldMatrix(world);
    const int subShader = material->GetActiveSubShaderIndex();
    // A pass that yields no channel bindings is skipped and the remaining ones still draw.
    for (int pass = 0; pass < material->GetPassCount(); ++pass)
        if (const VertexChannelBindings* channels = material->SetPass(pass, subShader))
            mesh.Render(*channels);
    device->SetWorldMatrix(savedWorld);
    device->SetViewMatrix(savedView);
}

void AddGUIRenderingServices(GUIServices& services)
{
    // Only these three members are written, so services set earlier by the caller stay.
    services.drawTexture = DrawClippedGUITexture;
    services.drawRect = DrawGUIRect;
    services.drawTextMesh = DrawGUITextMesh;
}
