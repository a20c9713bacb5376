/*
 * Lets animation curves drive a renderer's material slots and material properties. GenerateBinding
 * turns an attribute path into a 32-bit code, BindValue ties that code to a target renderer, and
 * the get and set methods then work from the bound curve alone. For a slot the code is the
 * material index. For a property it packs the name hash, replaced by the shader property ID at
 * binding, into the low 28 bits, the component into bits 28 and 29 and the kind into the top two.
 * Property values are written to the renderer's own property list, not to its materials.
 */
#include "Runtime/Renderers/RendererAnimationBinding.h"

#include <cstdlib>
#include <cstring>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/StringUtility.h"
#include "Runtime/GfxDevice/ShaderPropertyNames.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Shaders/MaterialPropertyList.h"

namespace {

const char kMaterialSlotPrefix[] = "m_Materials.Array.data[";
const char kMaterialPropertyPrefix[] = "material.";
// Serves both as the mask of the low 28 bits and as the mark of a property that wasn't found.
const uint32_t kUnknownProperty = 0x0FFFFFFFu;
enum { kVectorColumns = 4 };

// One shared object of each kind serves all renderers, as the target travels in the bound curve.
RendererAnimationBinding* s_SlotBinding = nullptr;
RendererMaterialAnimationBinding* s_PropertyBinding = nullptr;

/// The component of a suffix letter, with whether it names a colour; false for other letters.
bool ComponentOfLetter(char letter, int& component, bool& isColor)
{
    // The position in the string is the component: 'b' gives 2 as a colour, 'z' gives 2 as a
    // vector. Upper case letters are not matched.
    static const char kColorLetters[] = "rgba";
    static const char kVectorLetters[] = "xyzw";
    for (int i = 0; i < 4; ++i)
    {
        if (letter == kColorLetters[i])
        {
            component = i;
            isColor = true;
            return true;
        }
        if (letter == kVectorLetters[i])
        {
            component = i;
            isColor = false;
            return true;
        }
    }
    return false;
}

}  // namespace

void RendererAnimationBinding::SetPPtrValue(const RendererBoundCurve& bound, int32_t instanceID) const
{
    const int index = int(bound.attribute);
    // Checked on every write, because BindValue accepts any index, the material count can change
    // after binding, and SetMaterialRaw makes no check.
    if (bound.target != nullptr && index >= 0 && index < bound.target->GetMaterialCount())
        bound.target->SetMaterialRaw(PPtr<Material>(instanceID), index);
}

int32_t RendererAnimationBinding::GetPPtrValue(const RendererBoundCurve& bound) const
{
    const int index = int(bound.attribute);
    if (bound.target == nullptr || index < 0 || index >= bound.target->GetMaterialCount())
        return 0;
    return bound.target->GetMaterialPPtr(index).GetInstanceID();
}

bool RendererAnimationBinding::GenerateBinding(const EngineString& attribute, bool isPPtrCurve,
                                               RendererCurveBinding& out) const
{
    const size_t open = attribute.find('[');
    const size_t close = attribute.find(']');
    // The prefix ends in the first '[' of the path, so once it matches, the digits begin right
    // after that bracket.
    if (open == EngineString::npos || close == EngineString::npos || !StartsWith(attribute, kMaterialSlotPrefix))
        return false;
    const char* digits = attribute.c_str() + open + 1;
    char* end = nullptr;
    const long index = std::strtol(digits, &end, 10);
    // A negative slot would index before the material array: every negative index is refused.
    if (end == digits || index < 0 || !isPPtrCurve)
        return false;
    // "m_Materials.Array.data[2]" yields 2.
    out.attribute = uint32_t(index);
    return true;
}

int RendererAnimationBinding::BindValue(Renderer& target, const RendererCurveBinding& binding,
                                        RendererBoundCurve& out) const
{
    out.target = &target;
    out.attribute = binding.attribute;
    return kBoundMaterialReferenceType;
}

bool RendererMaterialAnimationBinding::GenerateBinding(const EngineString& attribute, bool isPPtrCurve,
                                                       RendererCurveBinding& out) const
{
    if (isPPtrCurve || !StartsWith(attribute, kMaterialPropertyPrefix))
        return false;
    const EngineString rest = attribute.substr(std::strlen(kMaterialPropertyPrefix));
    const size_t dot = rest.find('.');
    // Without a suffix the whole remainder names a plain float property.
    if (dot == EngineString::npos)
    {
        out.attribute = GetShaderPropertyNameHash(rest.c_str()) | (uint32_t(kAnimatedFloat) << 30);
        return true;
    }
    // Exactly one letter may follow the first dot, so a longer suffix or a second dot is refused.
    if (rest.size() != dot + 2)
        return false;
    int component = 0;
    bool isColor = false;
    if (!ComponentOfLetter(rest[dot + 1], component, isColor))
        return false;
    const uint32_t kind = isColor ? kAnimatedColorComponent : kAnimatedVectorComponent;
    // "material._Color.g" hashes "_Color", puts component 1 in bits 28 and 29 and the colour kind
    // above them. The hash has to fit in the low 28 bits to leave those fields intact.
    out.attribute = GetShaderPropertyNameHash(rest.substr(0, dot).c_str()) | (uint32_t(component) << 28) | (kind << 30);
    return true;
}

int RendererMaterialAnimationBinding::BindValue(Renderer& target, const RendererCurveBinding& binding,
                                                RendererBoundCurve& out) const
{
    const ShaderPropertyID id = FindShaderPropertyIDByHash(AnimatedPropertyOf(binding.attribute));
    out.target = &target;
    // Swaps the hash for the ID and keeps the upper four bits, so later reads and writes need no
    // lookup by hash. An ID of -1 masks to kUnknownProperty, which the get and set methods test
    // for.
    out.attribute = (uint32_t(id) & kUnknownProperty) | (binding.attribute & ~kUnknownProperty);
    return kBoundFloatType;
}

void RendererMaterialAnimationBinding::SetFloatValue(const RendererBoundCurve& bound, float value) const
{
    if (bound.target == nullptr || AnimatedPropertyOf(bound.attribute) == kUnknownProperty)
        return;
    const ShaderPropertyID id = ShaderPropertyID(AnimatedPropertyOf(bound.attribute));
    const int component = AnimatedComponentOf(bound.attribute);
    // Creates the list on first use and makes it the renderer's custom properties, which
    // GetFloatValue reads back.
    MaterialPropertyList& properties = bound.target->GetPropertyBlockForAnimation();
    switch (AnimatedKindOf(bound.attribute)) {
        case kAnimatedVectorComponent:
            properties.SetFloatComponent(id, value, kVectorColumns, component);
            break;
        case kAnimatedColorComponent:
            properties.SetColorComponent(id, value, kVectorColumns, component);
            break;
        default:
            properties.SetFloat(id, value);
            break;
    }
    // The list's contents have just changed, so the hash derived from them must follow.
    bound.target->UpdateCustomPropertiesHash();
}

float RendererMaterialAnimationBinding::GetFloatValue(const RendererBoundCurve& bound) const
{
    if (bound.target == nullptr || AnimatedPropertyOf(bound.attribute) == kUnknownProperty)
        return 0.0f;
    const ShaderPropertyID id = ShaderPropertyID(AnimatedPropertyOf(bound.attribute));
    const int component = AnimatedComponentOf(bound.attribute);
    const int kind = AnimatedKindOf(bound.attribute);
    // An animated or custom value takes precedence; a property missing from the list falls through
    // to the material, and then to 0.
    if (const MaterialPropertyList* properties = bound.target->GetCustomProperties())
    {
        if (kind == kAnimatedVectorComponent)
        {
            if (const float* vector = properties->GetVector(id))
                return vector[component];
        }
        else if (kind == kAnimatedColorComponent)
        {
            ColorRGBA color;
            // Indexing from r relies on the four channels lying next to each other in r, g, b, a
            // order.
            if (properties->GetColor(id, color))
                return (&color.r)[component];
        }
        else if (const float* value = properties->GetFloat(id))
            return *value;
    }
    float value = 0.0f;
    if (GetMaterialPropertyValue(*bound.target, id, kind, component, value))
        return value;
    return 0.0f;
}

const RendererAnimationBinding* GetRendererAnimationBinding()
{
    // Null before CreateRendererAnimationBindings and after DestroyRendererAnimationBindings.
    return s_SlotBinding;
}

const RendererMaterialAnimationBinding* GetRendererMaterialAnimationBinding()
{
    return s_PropertyBinding;
}

void CreateRendererAnimationBindings()
{
    // The null checks make a repeated call keep the existing objects instead of leaking them.
    if (s_SlotBinding == nullptr)
        s_SlotBinding = ORVEL_NEW(RendererAnimationBinding, kMemAnimation)();
    if (s_PropertyBinding == nullptr)
        s_PropertyBinding = ORVEL_NEW(RendererMaterialAnimationBinding, kMemAnimation)();
}

void DestroyRendererAnimationBindings()
{
    ORVEL_DELETE(s_SlotBinding, kMemAnimation);
    ORVEL_DELETE(s_PropertyBinding, kMemAnimation);
    // Cleared so that the getters return null and a later create call allocates again.
    s_SlotBinding = nullptr;
    s_PropertyBinding = nullptr;
}
