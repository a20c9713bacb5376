// Re-encodes an object's binary data along its type tree, replacing the fields a scene
// description names: the object's own write gives every other value, and a new array element
// starts from the element the class would make, so a class needs nothing but its transfer
// function to be built from text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Tools/DataBuilder/SceneDescription.h"

class TypeTree;

class FieldEncoder {
public:
    /// The instance ID of object `pathID` of `file` (empty: the object's own file) for a field of
    /// type `fieldType` ("PPtr<Shader>"), or 0 with an error message set.
    typedef std::function<int32_t(const std::string& file, int64_t pathID, const std::string& fieldType,
                                  std::string& error)>
        ReferenceResolver;

    /// The number that a name given for the field at `path` stands for (an enum constant): false
    /// when the field takes no names (error empty) or the name is unknown (error set).
    typedef std::function<bool(const std::string& path, const std::string& name, int64_t& number, std::string& error)>
        NameResolver;

    /// The data of one new element of the array whose element layout is `element`, at `path`, as
    /// the class makes it: false when the class has none beyond zeros.
    typedef std::function<bool(const TypeTree& element, const std::string& path, std::vector<uint8_t>& bytes)>
        ElementDefaults;

    FieldEncoder(const std::vector<uint8_t>& input, ReferenceResolver resolver)
        : m_Input(&input), m_Resolver(std::move(resolver))
    {
    }

    /// Where the output holds a value the description gave.
    struct ValueSpan {
        size_t begin = 0;
        size_t end = 0;
        std::string path;
        int line = 0;
        bool isReference = false;
    };

    void SetNameResolver(NameResolver resolver) { m_NameResolver = std::move(resolver); }
    void SetElementDefaults(ElementDefaults defaults) { m_ElementDefaults = std::move(defaults); }

    /// The data of `root` with the structure `fields` applied (null keeps everything); false with
    /// an error naming the field.
    bool Encode(const TypeTree& root, const SceneValue* fields, std::vector<uint8_t>& out);
    const std::string& GetError() const { return m_Error; }
    /// The description line of the value the error is about (0 when none is).
    int GetErrorLine() const { return m_ErrorLine; }
    /// The innermost given value whose bytes hold the output offset, or null.
    const ValueSpan* FindValueAt(size_t offset) const;

private:
    bool EncodeNode(const TypeTree& node, const SceneValue* value, bool fromInput, const std::string& path);
    bool EncodeArray(const TypeTree& node, const SceneValue* value, bool fromInput, const std::string& path);
    /// An element beyond the input's: from the class's new element when it has one.
    bool EncodeNewElement(const TypeTree& element, const SceneValue* value, const std::string& path);
    bool EncodeLeaf(const TypeTree& node, const SceneValue* value, bool fromInput, const std::string& path);
    bool EncodeReference(const TypeTree& node, const SceneValue* value, bool fromInput, const std::string& path);
    /// Consumes one input element without output.
    bool SkipNode(const TypeTree& node, const std::string& path);
    void ReadInput(void* destination, size_t size);
    void Write(const void* source, size_t size);
    void AlignAfter(const TypeTree& node, bool fromInput);
    bool Fail(const std::string& path, const std::string& message);

    /// The object's data, or a new element's while it is encoded.
    const std::vector<uint8_t>* m_Input;
    size_t m_InputPosition = 0;
    bool m_InputOverrun = false;
    std::vector<uint8_t>* m_Output = nullptr;
    ReferenceResolver m_Resolver;
    NameResolver m_NameResolver;
    ElementDefaults m_ElementDefaults;
    std::vector<ValueSpan> m_Spans;
    /// The line of the value being encoded.
    int m_Line = 0;
    std::string m_Error;
    int m_ErrorLine = 0;
};
