/*
 * Connects float animation curves to blend-shape weights and translates between curve attribute
 * names and serialized property paths. GenerateBinding turns a name into a hash, BindValue turns
 * the hash into a channel index of the current mesh, and the get and set calls then use that index
 * with no further lookup. The single shared instance exists between the create and destroy calls.
 */
#include "Runtime/Renderers/BlendshapePropertyBinding.h"

#include <cstdlib>
#include <cstring>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/StringUtility.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"

namespace {

const char kBlendShapePrefix[] = "blendShape.";
const char kWeightPathPrefix[] = "m_BlendShapeWeights.Array.data[";

BlendshapePropertyBinding* s_Binding = nullptr;

// Null and renderers of another class both come back as null, so callers need one test before
// using the result.
SkinnedMeshRenderer* AsSkinnedMeshRenderer(Renderer* renderer)
{
    return renderer != nullptr && renderer->IsDerivedFrom(SkinnedMeshRenderer::kClassID)
               ? static_cast<SkinnedMeshRenderer*>(renderer)
               : nullptr;
}

}  // namespace

float BlendshapePropertyBinding::GetFloatValue(const RendererBoundCurve& bound) const
{
    const SkinnedMeshRenderer* renderer = AsSkinnedMeshRenderer(bound.target);
    return renderer != nullptr ? renderer->GetBlendShapeWeight(int(bound.attribute)) : 0.0f;
}

void BlendshapePropertyBinding::SetFloatValue(const RendererBoundCurve& bound, float value) const
{
    if (SkinnedMeshRenderer* renderer = AsSkinnedMeshRenderer(bound.target))
        renderer->SetBlendShapeWeight(int(bound.attribute), value);
}

bool BlendshapePropertyBinding::GenerateBinding(const EngineString& attribute, bool isPPtrCurve,
                                                RendererCurveBinding& out) const
{
    if (isPPtrCurve || !StartsWith(attribute, kBlendShapePrefix))
        return false;
    // The prefix is left out of the hash: "blendShape.Smile" stores the CRC-32 of "Smile", which
    // BindValue compares with the mesh's channel name hashes.
    out.attribute = ComputeCRC32(attribute.c_str() + std::strlen(kBlendShapePrefix));
    return true;
}

int BlendshapePropertyBinding::BindValue(Renderer& target, const RendererCurveBinding& binding,
                                         RendererBoundCurve& out) const
{
    SkinnedMeshRenderer* renderer = AsSkinnedMeshRenderer(&target);
    const Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
    if (mesh == nullptr)
        return -1;
    const int channel = GetBlendShapeChannelIndexByHash(mesh->GetBlendShapeData(), binding.attribute);
    if (channel < 0)
        return -1;
    // From here on the attribute holds a channel index in place of the name hash. It was looked up
    // in the mesh the renderer has now, so a curve has to be bound again after a mesh change.
    out.target = &target;
    out.attribute = uint32_t(channel);
    return kBoundFloatType;
}

EngineString BlendshapePropertyBinding::SerializedPropertyPathToCurveAttribute(const Object& component,
                                                                               const EngineString& path) const
{
    if (!StartsWith(path, kWeightPathPrefix) || !component.IsDerivedFrom(SkinnedMeshRenderer::kClassID))
        return EngineString();
    const char* digits = path.c_str() + std::strlen(kWeightPathPrefix);
    char* end = nullptr;
    const long index = std::strtol(digits, &end, 10);
    // For "data[3]" strtol stops at the bracket and gives 3. When no digit follows the prefix, end
    // has not moved and the path is rejected.
    if (end == digits || index < 0)
        return EngineString();
    const Mesh* mesh = static_cast<const SkinnedMeshRenderer&>(component).GetMesh();
    if (mesh == nullptr || size_t(index) >= mesh->GetBlendShapeData().channels.size())
        return EngineString();
    EngineString attribute(kBlendShapePrefix);
    attribute += GetBlendShapeChannelName(mesh->GetBlendShapeData(), int(index));
    return attribute;
}

EngineString BlendshapePropertyBinding::CurveAttributeToSerializedPropertyPath(int index) const
{
    EngineString path(kWeightPathPrefix);
    path += std::to_string(index).c_str();
    path += "]";
    return path;
}

const BlendshapePropertyBinding* GetBlendshapePropertyBinding()
{
    return s_Binding;
}

void CreateBlendshapePropertyBinding()
{
    // A second call keeps the existing instance, so pointers handed out earlier stay valid.
    if (s_Binding == nullptr)
        s_Binding = ORVEL_NEW(BlendshapePropertyBinding, kMemAnimation)();
}

void DestroyBlendshapePropertyBinding()
{
    ORVEL_DELETE(s_Binding, kMemAnimation);
    // The null lets a later create call make a new instance.
    s_Binding = nullptr;
}
