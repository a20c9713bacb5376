// Animation of two renderer attributes that are not plain fields: the material of a material slot
// ("m_Materials.Array.data[N]", an object-reference curve) and a numeric material property
// ("material.<name>" or "material.<name>.<component letter>", a float curve). Animated properties
// go into the renderer's animated-properties list, never into the material asset. Both bindings
// are stateless; one of each lives while the renderer class is initialised. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Core/Strings/EngineString.h"

class Object;
class Renderer;

/// A generated binding: the attribute word of the curve.
struct RendererCurveBinding {
    uint32_t attribute = 0;
};

/// A binding resolved against its target renderer.
struct RendererBoundCurve {
    Renderer* target = nullptr;
    uint32_t attribute = 0;
};

/// Custom binding types under which the bindings register for class Renderer.
enum { kRendererMaterialSlotBindingType = 21, kRendererMaterialPropertyBindingType = 22 };
/// Value types BindValue answers: a reference of class Material, a float.
enum { kBoundMaterialReferenceType = 21, kBoundFloatType = 100002 };

/// Kinds of the material-property attribute word (bits 30-31).
enum RendererPropertyKind { kAnimatedVectorComponent = 0, kAnimatedColorComponent = 1, kAnimatedFloat = 2 };

/// The material of a slot.
class RendererAnimationBinding {
public:
    float GetFloatValue(const RendererBoundCurve&) const { return 0.0f; }
    void SetFloatValue(const RendererBoundCurve&, float) const {}
    void SetPPtrValue(const RendererBoundCurve& bound, int32_t instanceID) const;
    int32_t GetPPtrValue(const RendererBoundCurve& bound) const;
    /// Only object-reference curves on "m_Materials.Array.data[N]" with N >= 0.
    bool GenerateBinding(const EngineString& attribute, bool isPPtrCurve, RendererCurveBinding& out) const;
    int BindValue(Renderer& target, const RendererCurveBinding& binding, RendererBoundCurve& out) const;
    EngineString SerializedPropertyPathToCurveAttribute(const EngineString&) const { return EngineString(); }
    EngineString CurveAttributeToSerializedPropertyPath(const EngineString&) const { return EngineString(); }
};

/// A numeric property of the renderer's materials.
class RendererMaterialAnimationBinding {
public:
    float GetFloatValue(const RendererBoundCurve& bound) const;
    void SetFloatValue(const RendererBoundCurve& bound, float value) const;
    void SetPPtrValue(const RendererBoundCurve&, int32_t) const {}
    int32_t GetPPtrValue(const RendererBoundCurve&) const { return 0; }
    bool GenerateBinding(const EngineString& attribute, bool isPPtrCurve, RendererCurveBinding& out) const;
    int BindValue(Renderer& target, const RendererCurveBinding& binding, RendererBoundCurve& out) const;
    EngineString SerializedPropertyPathToCurveAttribute(const EngineString&) const { return EngineString(); }
    EngineString CurveAttributeToSerializedPropertyPath(const EngineString&) const { return EngineString(); }
};

/// Parts of a material-property attribute word.
inline uint32_t AnimatedPropertyOf(uint32_t attribute) { return attribute & 0x0FFFFFFFu; }
inline int AnimatedComponentOf(uint32_t attribute) { return int((attribute >> 28) & 3u); }
inline int AnimatedKindOf(uint32_t attribute) { return int(attribute >> 30); }

/// The class's two bindings (null before the renderer class is initialised).
const RendererAnimationBinding* GetRendererAnimationBinding();
const RendererMaterialAnimationBinding* GetRendererMaterialAnimationBinding();
void CreateRendererAnimationBindings();
void DestroyRendererAnimationBindings();

/// The first material of the renderer, in slot order, that has the property answers (kinds 0 and 1
/// through its colour, component c; kind 2 its float); false when none has it.
bool GetMaterialPropertyValue(const Renderer& renderer, int propertyID, int kind, int component, float& out);
