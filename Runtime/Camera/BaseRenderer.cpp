#include "Runtime/Camera/BaseRenderer.h"

#include "Runtime/Core/Log/LogAssert.h"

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
