/*
 * Lets the generic binding cache drive renderer properties and a behaviour's enabled flag through
 * one IAnimationBinding interface. A template forwards each call to a renderer binding fetched
 * through a getter at that moment, and a second adapter wraps a property binding that it holds by
 * value. Data passes from binding to playback in GenericBoundValue: Bind leaves a word in its
 * value field, and later reads and writes rebuild the renderer curve from that word and the
 * target. The adapters are constant objects without per-target state, handed to the cache by
 * address.
 */
#include "Runtime/Animation/AnimationBindingAdapters.h"

#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/AnimatorCore/NameId.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoBehaviourPropertyBinding.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Renderers/BlendshapePropertyBinding.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Renderers/RendererAnimationBinding.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"

#include <cstdint>

namespace {
/// The bound curve of a renderer binding: the value field holds the word its BindValue gave.
RendererBoundCurve BoundCurveOf(const GenericBoundValue& bound)
{
    // The value field carries a number here, not an address, so nothing may dereference it. An
    // attribute word of 7 is stored as the pointer value 7 and comes back as 7. The cast of the
    // target relies on Bind having checked its class.
    RendererBoundCurve curve;
    curve.target = static_cast<Renderer*>(bound.target);
    curve.attribute = uint32_t(reinterpret_cast<uintptr_t>(bound.value));
    return curve;
}

/// Adapts one of the renderer subsystem's bindings; `Get` gives it or null.
template <class Binding, const Binding* (*Get)()>
class RendererBindingAdapter : public IAnimationBinding {
public:
    float GetFloat(const GenericBoundValue& bound) const override
    {
        // The getter is asked again on every call, so without a binding reads give 0 and writes
        // are dropped.
        const Binding* binding = Get();
        return binding != nullptr ? binding->GetFloatValue(BoundCurveOf(bound)) : 0.0f;
    }
    void SetFloat(const GenericBoundValue& bound, float value) const override
    {
        if (const Binding* binding = Get())
            binding->SetFloatValue(BoundCurveOf(bound), value);
    }
    void SetObjectReference(const GenericBoundValue& bound, int32_t instanceID) const override
    {
        if (const Binding* binding = Get())
            binding->SetPPtrValue(BoundCurveOf(bound), instanceID);
    }
    int32_t GetObjectReference(const GenericBoundValue& bound) const override
    {
        const Binding* binding = Get();
        return binding != nullptr ? binding->GetPPtrValue(BoundCurveOf(bound)) : 0;
    }
    bool AttributeToBinding(const EngineString& attribute, bool isPPtrCurve, GenericBinding& out) const override
    {
        const Binding* binding = Get();
        RendererCurveBinding generated;
        if (binding == nullptr || !binding->GenerateBinding(attribute, isPPtrCurve, generated))
            return false;
        // Only the attribute is filled in, and only on success; the other fields of `out` keep
        // what the caller put there.
        out.attribute = generated.attribute;
        return true;
    }
    int Bind(Object& target, const GenericBinding& generic, GenericBoundValue& bound) const override
    {
        const Binding* binding = Get();
        // The target arrives as a plain Object, so the class test has to come before the cast to
        // Renderer below.
        if (binding == nullptr || !target.IsDerivedFrom(Renderer::kClassID))
            return kGenericNotBound;
        RendererCurveBinding curve;
        curve.attribute = generic.attribute;
        RendererBoundCurve out;
        const int result = binding->BindValue(static_cast<Renderer&>(target), curve, out);
        if (result == kGenericNotBound)
            return kGenericNotBound;
        // The inverse of BoundCurveOf. Only the attribute word is kept; `out.target` is dropped
        // because BindCustom has already put the target into the record.
        bound.value = reinterpret_cast<void*>(uintptr_t(out.attribute));
        return result;
    }
    void PropertyPathToAttribute(EngineString& out, Object& target, const EngineString& path) const override;
    void BoundValueToPropertyPath(EngineString& out, const GenericBoundValue& bound) const override;
};

template <class Binding, const Binding* (*Get)()>
void RendererBindingAdapter<Binding, Get>::PropertyPathToAttribute(EngineString& out, Object&,
                                                                   const EngineString& path) const
{
    const Binding* binding = Get();
    out = binding != nullptr ? binding->SerializedPropertyPathToCurveAttribute(path) : EngineString();
}

template <class Binding, const Binding* (*Get)()>
void RendererBindingAdapter<Binding, Get>::BoundValueToPropertyPath(EngineString& out, const GenericBoundValue&) const
{
    // These bindings offer no way back from a bound value to a path, so the result is empty and
    // replaces any text the caller had in `out`.
    out = EngineString();
}

// The blend-shape binding's path functions take the component and the channel index.
template <>
void RendererBindingAdapter<BlendshapePropertyBinding, GetBlendshapePropertyBinding>::PropertyPathToAttribute(
    EngineString& out, Object& target, const EngineString& path) const
{
    const BlendshapePropertyBinding* binding = GetBlendshapePropertyBinding();
    out = binding != nullptr ? binding->SerializedPropertyPathToCurveAttribute(target, path) : EngineString();
}

template <>
void RendererBindingAdapter<BlendshapePropertyBinding, GetBlendshapePropertyBinding>::BoundValueToPropertyPath(
    EngineString& out, const GenericBoundValue& bound) const
{
    const BlendshapePropertyBinding* binding = GetBlendshapePropertyBinding();
    out = binding != nullptr ? binding->CurveAttributeToSerializedPropertyPath(int(BoundCurveOf(bound).attribute))
                             : EngineString();
}

/// The enabled flag of a script behaviour.
class BehaviourEnabledAdapter : public IAnimationBinding {
public:
    float GetFloat(const GenericBoundValue& bound) const override
    {
        return m_Binding.GetFloatValue(*static_cast<const Behaviour*>(bound.target));
    }
    void SetFloat(const GenericBoundValue& bound, float value) const override
    {
        m_Binding.SetFloatValue(*static_cast<Behaviour*>(bound.target), value);
    }
    // A flag has no object reference: writes do nothing and reads give 0.
    void SetObjectReference(const GenericBoundValue&, int32_t) const override {}
    int32_t GetObjectReference(const GenericBoundValue&) const override { return 0; }
    bool AttributeToBinding(const EngineString& attribute, bool isPPtrCurve, GenericBinding& out) const override
    {
        if (!m_Binding.GenerateBinding(attribute.c_str(), isPPtrCurve))
            return false;
        out.attribute = ComputeNameId(attribute.c_str());
        return true;
    }
    int Bind(Object& target, const GenericBinding& binding, GenericBoundValue& bound) const override
    {
        // A clip stores the hash of the property name, so the name is compared as a hash. The
        // class test makes the casts to Behaviour in GetFloat and SetFloat valid.
        if (binding.isPPtrCurve || binding.attribute != ComputeNameId("m_Enabled") ||
            !target.IsDerivedFrom(Behaviour::kClassID))
            return kGenericNotBound;
        // The flag is reached through the target, so there is no word to store. The value type
        // doubles as the bind result that BindCustom passes on.
        bound.value = nullptr;
        return m_Binding.GetValueType();
    }
    void PropertyPathToAttribute(EngineString& out, Object&, const EngineString&) const override
    {
        out = EngineString();
    }
    void BoundValueToPropertyPath(EngineString& out, const GenericBoundValue&) const override { out = EngineString(); }

private:
    MonoBehaviourPropertyBinding m_Binding;
};

// The definition instantiates the adapter class, so the two blend-shape specialisations must stay
// above it.
const RendererBindingAdapter<BlendshapePropertyBinding, GetBlendshapePropertyBinding> s_BlendShapes;
const RendererBindingAdapter<RendererAnimationBinding, GetRendererAnimationBinding> s_MaterialSlots;
const RendererBindingAdapter<RendererMaterialAnimationBinding, GetRendererMaterialAnimationBinding>
    s_MaterialProperties;
const BehaviourEnabledAdapter s_BehaviourEnabled;
} // namespace

void RegisterAnimationBindingAdapters(AnimationBindingCache& cache)
{
    // The cache keeps these addresses and never frees them, which is why the adapters have static
    // lifetime. Two of them share the Renderer class and are told apart by their custom type
    // alone.
    cache.RegisterBinding(SkinnedMeshRenderer::kClassID, kBlendShapeBindingType, &s_BlendShapes);
    cache.RegisterBinding(Renderer::kClassID, kRendererMaterialSlotBindingType, &s_MaterialSlots);
    cache.RegisterBinding(Renderer::kClassID, kRendererMaterialPropertyBindingType, &s_MaterialProperties);
    cache.RegisterBinding(MonoBehaviour::kClassID, MonoBehaviourPropertyBinding::kBindingType, &s_BehaviourEnabled);
}
