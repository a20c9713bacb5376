// Re-encodes an object's binary data along its type tree, replacing the fields a scene
// description names: the object's own write gives every other value, so a class needs nothing
// but its transfer function to be built from text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Tools/DataBuilder/SceneDescription.h"

class TypeTree;

class FieldEncoder {
public:
    /// The instance ID of object `pathID` of `file` (empty: the object's own file), or 0 with an
    /// error message set.
    typedef std::function<int32_t(const std::string& file, int64_t pathID, std::string& error)> ReferenceResolver;

    FieldEncoder(const std::vector<uint8_t>& input, ReferenceResolver resolver)
        : m_Input(input), m_Resolver(std::move(resolver))
    {
    }

    /// The data of `root` with the structure `fields` applied (null keeps everything); false with
    /// an error naming the field.
    bool Encode(const TypeTree& root, const SceneValue* fields, std::vector<uint8_t>& out);
    const std::string& GetError() const { return m_Error; }

private:
    bool EncodeNode(const TypeTree& node, const SceneValue* value, bool fromInput, const std::string& path);
    bool EncodeArray(const TypeTree& node, const SceneValue* value, bool fromInput, const std::string& path);
    bool EncodeLeaf(const TypeTree& node, const SceneValue* value, bool fromInput, const std::string& path);
    bool EncodeReference(const TypeTree& node, const SceneValue* value, bool fromInput, const std::string& path);
    /// Consumes one input element without output.
    bool SkipNode(const TypeTree& node, const std::string& path);
    void ReadInput(void* destination, size_t size);
    void Write(const void* source, size_t size);
    void AlignAfter(const TypeTree& node, bool fromInput);
    bool Fail(const std::string& path, const std::string& message);

    const std::vector<uint8_t>& m_Input;
    size_t m_InputPosition = 0;
    bool m_InputOverrun = false;
    std::vector<uint8_t>* m_Output = nullptr;
    ReferenceResolver m_Resolver;
    std::string m_Error;
};
