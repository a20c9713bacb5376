#include "Runtime/GUIRendering/GUIClipTexture.h"

#include "Runtime/IMGUI/GUIClipRect.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlobalPropertySheet.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Textures/GLTextureSettings.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureDimension.h"
#include "Runtime/Image/TextureFormat.h"

namespace {

/// The device generates the texture's coordinates from the drawn position through its matrix.
constexpr int kClipTexGenMode = 3;

int32_t s_ClipTexture;

void FillClipTexel(Texture2D*, uint8_t* texel, int x, int y, int width, int height)
{
    *texel = GUIClipTexelValue(x, y, width, height);
}

} // namespace

uint8_t GUIClipTexelValue(int x, int y, int width, int height)
{
    return x == 0 || y == 0 || x == width - 1 || y == height - 1 ? 0 : 255;
}

Texture2D* GetGUIClipTexture()
{
    return PPtr<Texture2D>(s_ClipTexture);
}

void InitializeGUIClipTexture()
{
    if (GetGUIClipTexture() != nullptr)
        return;
    // Made only once the shader globals exist (the GUI's materials may be asked for before): a
    // texture made earlier would never be bound, and the shaders would sample their default
    // texture instead, which clips nothing.
    Quelmar::PropertySheet* global = GetGlobalProperties();
    if (global == nullptr)
        return;
    Texture2D* texture =
        CreateFilledTexture2D(kGUIClipTextureSize, kGUIClipTextureSize, kTexFormatAlpha8, FillClipTexel, false);
    if (texture == nullptr)
        return;
    s_ClipTexture = texture->GetInstanceID();
    texture->SetFilterMode(kTexFilterNearest);
    texture->SetWrapMode(kTexWrapClamp);
    const FastPropertyName kClipTextureName("_GUIClipTexture");
    global->AddDeclaredTexture(kClipTextureName, kTexDim2D, "", "_GUIClipTextureMatrix", kClipTexGenMode);
    global->SetTexture(kClipTextureName, texture);
}

void ForgetGUIClipTexture()
{
    s_ClipTexture = 0;
}
