// Drawing steps that set up material passes.
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GUITextureDrawing.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Camera/SkyboxGeometry.h"
#include "Runtime/Core/Log/LogAssert.h"

bool ResolveRenderObjectMaterial(BaseRenderer&, int, Shader*, bool, int32_t, RenderObjectMaterial&)
{
    return false;
}

void RenderSceneShaderReplacement(dynamic_array<VisibleNode>&, Shader*, const char*) {}
void RenderObjectsShaderReplacement(RenderObjectQueue&, Shader*, const char*) {}
void DrawReplacementRenderItems(ReplacementRenderItem*, size_t) {}
void BlitWithMaterial(RenderTexture*, RenderTexture*, Material*, int, bool) {}
void BlitCopy(RenderTexture*, RenderTexture*) {}
void RenderSkyboxGeometry(Material*, const Camera&) {}
void RenderSkyboxMaterial(PPtr<Object>, const Camera&) {}

void DrawGUITexture(const Rectf&, Texture* texture, const Rectf&, int, int, int, int, uint32_t, Material*)
{
    if (texture == nullptr)
        ErrorString("DrawGUITexture: texture is null");
}

bool Camera::RenderDepthTextures(CullResults&, int)
{
    return false;
}

void Camera::SetReplacementShader(Shader*, const char* tag)
{
    m_ReplacementTag = tag != nullptr ? EngineString(tag) : EngineString();
}

Shader* Camera::GetReplacementShader() const
{
    return nullptr;
}
