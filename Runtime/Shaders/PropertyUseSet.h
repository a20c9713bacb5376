// The user properties a pass reads (its render state, texture stages and program parameters),
// kept sorted so that a changed material property is found by binary search, and the entry
// that also records them in the property list of the subshader being built.
#pragma once

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/ShaderPropertyNames.h"

#include <vector>

namespace Quelmar {

/// An id naming a material property: neither -1 nor a device built-in.
inline bool IsUserPropertyID(ShaderPropertyID id)
{
    return id >= 0 && id < kBuiltinVectorBit;
}

class PropertyUseSet {
public:
    /// Ids that are no user property are ignored.
    void Insert(ShaderPropertyID id);
    bool Contains(ShaderPropertyID id) const;
    const std::vector<ShaderPropertyID>& GetIDs() const { return m_IDs; }
    bool IsEmpty() const { return m_IDs.empty(); }

private:
    std::vector<ShaderPropertyID> m_IDs;
};

/// A user property `reference` goes into the pass's set and, once, into the subshader's list.
void RegisterPropertyUse(std::vector<ShaderPropertyID>& subShaderProperties, PropertyUseSet& passProperties,
                         ShaderPropertyID reference);

}  // namespace Quelmar
