#include "Runtime/Camera/BaseRenderer.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Utilities/MurmurHash.h"
#include "Runtime/Shaders/MaterialPropertyList.h"

const AABB& BaseRenderer::GetWorldAABB()
{
    if (m_TransformDirty || m_BoundsDirty)
    {
        UpdateTransformInfo();
        m_TransformDirty = false;
        m_BoundsDirty = false;
    }
    return m_TransformInfo.worldAABB;
}

void BaseRenderer::SetLightmapIndex(int index)
{
    if (index == -1)
        m_LightmapIndex = kNoLightmapIndex;
    else if (index >= 0 && index <= kNoLightmapIndex)
        m_LightmapIndex = uint8_t(index);
    else
    {
        ErrorString("Lightmap index must be less than 256");
        m_LightmapIndex = kNoLightmapIndex;
    }
}

void BaseRenderer::UpdateCustomPropertiesHash()
{
    if (m_CustomProperties == nullptr)
    {
        m_CustomPropertiesHash = 0;
        return;
    }
    // The property records are hashed before the values: blocks that set equal values on other
    // properties would otherwise count as equal and share a draw's set-up.
    const dynamic_array<MaterialPropertyList::Property>& properties = m_CustomProperties->GetProperties();
    const dynamic_array<float>& values = m_CustomProperties->GetValues();
    uint32_t hash = MurmurHash2(properties.data(), properties.size() * sizeof(MaterialPropertyList::Property), 0);
    m_CustomPropertiesHash = MurmurHash2(values.data(), values.size() * sizeof(float), hash);
}
