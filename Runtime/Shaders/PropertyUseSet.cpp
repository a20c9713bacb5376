/*
 * Records user property ids in a pass's sorted set and a subshader's unsorted list.
 */
#include "Runtime/Shaders/PropertyUseSet.h"

#include <algorithm>

namespace Quelmar {

void PropertyUseSet::Insert(ShaderPropertyID id)
{
    if (!IsUserPropertyID(id))
        return;
    // Finds the id or the place that keeps the order: 5 goes before 7 in {3, 7}, and a second 5 is
    // dropped.
    const auto at = std::lower_bound(m_IDs.begin(), m_IDs.end(), id);
    if (at == m_IDs.end() || *at != id)
        m_IDs.insert(at, id);
}

bool PropertyUseSet::Contains(ShaderPropertyID id) const
{
    return std::binary_search(m_IDs.begin(), m_IDs.end(), id);
}

void RegisterPropertyUse(std::vector<ShaderPropertyID>& subShaderProperties, PropertyUseSet& passProperties,
                         ShaderPropertyID reference)
{
    if (!IsUserPropertyID(reference))
        return;
    passProperties.Insert(reference);
    // This list keeps the order of first use, so duplicates need a linear search.
    if (std::find(subShaderProperties.begin(), subShaderProperties.end(), reference) == subShaderProperties.end())
        subShaderProperties.push_back(reference);
}

}  // namespace Quelmar
