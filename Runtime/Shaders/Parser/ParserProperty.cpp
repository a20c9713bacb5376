/*
 * Builds property declarations and appends them to a caller's list. The ParserProperty constructor
 * handles what all kinds share and splits the attributes into flags and kept names; the Add
 * functions then set the type and the default. Colour, vector, float and range go through
 * AddFourValued, while a texture fills textureDefault and leaves the four floats at zero. Entries
 * stay in call order, and a name that is already in the list is simply added again.
 */
#include "Runtime/Shaders/Parser/ParserProperty.h"

#include "Runtime/Core/Strings/StringUtility.h"

namespace Quelmar {

ParserProperty::ParserProperty(const EngineString& propertyName, const EngineString& propertyDescription,
                               const std::vector<EngineString>& attributeList)
    : name(propertyName), description(propertyDescription)
{
    // Flags are combined with OR, so a repeated flag attribute changes nothing, while a repeated
    // ordinary attribute is kept twice.
    for (const EngineString& attribute : attributeList)
    {
        if (CompareCaseInsensitive(attribute, "HideInInspector") == 0)
            flags |= kPropertyHideInInspector;
        else if (CompareCaseInsensitive(attribute, "PerRendererData") == 0)
            flags |= kPropertyPerRendererData;
        else
            attributes.push_back(attribute);
    }
}

// Reads exactly four floats, so a caller with fewer values must pad the array first.
static void AddFourValued(ParserPropertyList& list, int type, const EngineString& name, const EngineString& description,
                          const std::vector<EngineString>& attributes, const float values[4])
{
    ParserProperty property(name, description, attributes);
    property.type = type;
    for (int i = 0; i < 4; ++i)
        property.defaultValue[i] = values[i];
    list.push_back(property);
}

void AddColorProperty(ParserPropertyList& list, const EngineString& name, const EngineString& description,
                      const std::vector<EngineString>& attributes, const float color[4])
{
    AddFourValued(list, kParserPropertyColor, name, description, attributes, color);
}

void AddVectorProperty(ParserPropertyList& list, const EngineString& name, const EngineString& description,
                       const std::vector<EngineString>& attributes, const float vector[4])
{
    AddFourValued(list, kParserPropertyVector, name, description, attributes, vector);
}

void AddFloatProperty(ParserPropertyList& list, const EngineString& name, const EngineString& description,
                      const std::vector<EngineString>& attributes, float value)
{
    // Only the first slot has a meaning here; the rest are zeroed because AddFourValued copies all
    // four.
    const float values[4] = {value, 0.0f, 0.0f, 0.0f};
    AddFourValued(list, kParserPropertyFloat, name, description, attributes, values);
}

void AddRangeProperty(ParserPropertyList& list, const EngineString& name, const EngineString& description,
                      const std::vector<EngineString>& attributes, float value, float minimum, float maximum)
{
    // Slot order is value, minimum, maximum: a default of 0.5 in a range of 0 to 1 is stored as
    // {0.5, 0, 1, 0}. The value is not clamped to the limits.
    const float values[4] = {value, minimum, maximum, 0.0f};
    AddFourValued(list, kParserPropertyRange, name, description, attributes, values);
}

void AddTextureProperty(ParserPropertyList& list, const EngineString& name, const EngineString& description,
                        const std::vector<EngineString>& attributes, const ParserTextureDefault& texture)
{
    ParserProperty property(name, description, attributes);
    property.type = kParserPropertyTexture;
    property.textureDefault = texture;
    list.push_back(property);
}

}  // namespace Quelmar
