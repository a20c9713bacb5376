// Animation of a skinned mesh renderer's blend-shape weights: a float curve on
// "blendShape.<channel name>" binds, by the CRC-32 of the name, to the channel of the renderer's
// mesh with that name hash, and drives the renderer's weight of that channel. Stateless; one
// lives while the skinned mesh renderer class is initialised. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Renderers/RendererAnimationBinding.h"

class Object;

/// The custom binding type under which the binding registers for class SkinnedMeshRenderer.
enum { kBlendShapeBindingType = 20 };

class BlendshapePropertyBinding {
public:
    /// The bound renderer's weight at the bound channel index.
    float GetFloatValue(const RendererBoundCurve& bound) const;
    void SetFloatValue(const RendererBoundCurve& bound, float value) const;
    void SetPPtrValue(const RendererBoundCurve&, int32_t) const {}
    int32_t GetPPtrValue(const RendererBoundCurve&) const { return 0; }
    /// Float curves on "blendShape.<name>" only (the prefix compared case-sensitively); the
    /// binding's attribute is the CRC-32 of the name.
    bool GenerateBinding(const EngineString& attribute, bool isPPtrCurve, RendererCurveBinding& out) const;
    /// -1 when the renderer (a SkinnedMeshRenderer) has no mesh or no channel has the hash;
    /// else the channel index goes to the bound curve and the float value type is returned.
    int BindValue(Renderer& target, const RendererCurveBinding& binding, RendererBoundCurve& out) const;
    /// "m_BlendShapeWeights.Array.data[N]" of a skinned mesh renderer whose mesh has more than N
    /// channels gives "blendShape." + channel N's name; anything else the empty text.
    EngineString SerializedPropertyPathToCurveAttribute(const Object& component, const EngineString& path) const;
    /// "m_BlendShapeWeights.Array.data[" + index + "]".
    EngineString CurveAttributeToSerializedPropertyPath(int index) const;
};

/// The class's binding (null before the skinned mesh renderer class is initialised).
const BlendshapePropertyBinding* GetBlendshapePropertyBinding();
void CreateBlendshapePropertyBinding();
void DestroyBlendshapePropertyBinding();
