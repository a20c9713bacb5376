// A property declaration of a shader's Properties block.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"

#include <cstdint>
#include <vector>

namespace Quelmar {

// Tells a reader of ParserProperty which default applies: textureDefault for a texture,
// defaultValue for the other four.
enum ParserPropertyType {
    kParserPropertyColor = 0,
    kParserPropertyVector = 1,
    kParserPropertyFloat = 2,
    kParserPropertyRange = 3,
    kParserPropertyTexture = 4
};

// Single bits, so that both can be set in ParserProperty::flags at once.
enum ParserPropertyFlags : uint32_t { kPropertyHideInInspector = 1, kPropertyPerRendererData = 2 };

/// The texture dimension of a declaration that names none (any).
const int kParserAnyTextureDimension = 5;

// The default of a texture property; in a property of another type it keeps its initial values.
struct ParserTextureDefault {
    EngineString matrixName;
    EngineString defaultName;
    int dimension = kParserAnyTextureDimension;
    int texGenMode = 0;
};

struct ParserProperty {
    /// "HideInInspector" and "PerRendererData" (any letter case) become flags; every other
    /// attribute is kept in order.
    ParserProperty(const EngineString& name, const EngineString& description, const std::vector<EngineString>& attributes);

    EngineString name;
    EngineString description;
    std::vector<EngineString> attributes;
    // The constructor does not set the type, so a property stays a colour until an Add function
    // assigns it.
    int type = kParserPropertyColor;
    uint32_t flags = 0;
    // Four components for a colour or vector; value and three zeros for a float; value, minimum,
    // maximum and zero for a range; untouched for a texture.
    float defaultValue[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    ParserTextureDefault textureDefault;
};

typedef std::vector<ParserProperty> ParserPropertyList;

// The array must hold at least four floats, although the parameter type does not enforce it; the
// same goes for AddVectorProperty.
void AddColorProperty(ParserPropertyList& list, const EngineString& name, const EngineString& description,
                      const std::vector<EngineString>& attributes, const float color[4]);
void AddVectorProperty(ParserPropertyList& list, const EngineString& name, const EngineString& description,
                       const std::vector<EngineString>& attributes, const float vector[4]);
void AddFloatProperty(ParserPropertyList& list, const EngineString& name, const EngineString& description,
                      const std::vector<EngineString>& attributes, float value);
// The limits are stored beside the value in defaultValue, not in fields of their own.
void AddRangeProperty(ParserPropertyList& list, const EngineString& name, const EngineString& description,
                      const std::vector<EngineString>& attributes, float value, float minimum, float maximum);
void AddTextureProperty(ParserPropertyList& list, const EngineString& name, const EngineString& description,
                        const std::vector<EngineString>& attributes, const ParserTextureDefault& texture);

}  // namespace Quelmar
