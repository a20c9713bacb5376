#include "Runtime/Renderers/RenderPathCommon.h"

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Renderers/ForwardRenderLoop.h"
#include "Runtime/Renderers/VertexLitRenderLoop.h"

const int32_t* GetVisibleNodeLights(const CullResults& results, size_t nodeIndex, int& count)
{
    count = 0;
    if (!results.needsPerObjectLights)
        return nullptr;
    for (int set = 0; set < kNodeSetCount; ++set)
    {
        const size_t inSet = results.visible.visible[set].size();
        if (nodeIndex >= inSet)
        {
            nodeIndex -= inSet;
            continue;
        }
        const dynamic_array<uint32_t>& offsets = results.lightOffsets[set];
        if (nodeIndex + 1 >= offsets.size())
            return nullptr;
        const uint32_t begin = offsets[nodeIndex], end = offsets[nodeIndex + 1];
        if (end <= begin || end > results.lightIndices.size())
            return nullptr;
        count = int(end - begin);
        return results.lightIndices.data() + begin;
    }
    return nullptr;
}

QueueRenderablesCursor::QueueRenderablesCursor()
    : m_Renderables(GetRenderManager().GetRenderables()), m_Cursor(m_Renderables.begin())
{
}

void QueueRenderablesCursor::InvokeUpTo(int queue, const CullResults& results)
{
    for (; m_Cursor != m_Renderables.end() && m_Cursor->first <= queue; ++m_Cursor)
        m_Cursor->second->RenderRenderable(results);
}

void QueueRenderablesCursor::Finish(int rangeStart, int rangeEnd, const CullResults& results)
{
    while (m_Cursor != m_Renderables.end() && m_Cursor->first < rangeStart)
        ++m_Cursor;
    for (; m_Cursor != m_Renderables.end() && m_Cursor->first < rangeEnd; ++m_Cursor)
        m_Cursor->second->RenderRenderable(results);
}

void InstallForwardAndVertexLitPaths()
{
    RenderPathFunctions paths;
    paths.forward = RenderForwardQueue;
    paths.vertexLit = RenderVertexLitQueue;
    SetRenderPathFunctions(paths);
}
