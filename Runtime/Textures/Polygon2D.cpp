// Polygon paths: the default square and the path edits.
#include "Runtime/Textures/Polygon2D.h"

#include "Runtime/Core/Log/LogAssert.h"

namespace {
const Vector2f kDefaultSquare[] = {{-1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}};
}  // namespace

Polygon2D::Polygon2D()
{
    Reset();
}

void Polygon2D::Reset()
{
    m_Paths.assign(1, Path(kMemDynamicArray));
    m_Paths[0].assign(kDefaultSquare, kDefaultSquare + sizeof(kDefaultSquare) / sizeof(kDefaultSquare[0]));
}

void Polygon2D::SetPathCount(int count)
{
    m_Paths.resize(size_t(count > 0 ? count : 0), Path(kMemDynamicArray));
}

void Polygon2D::SetPath(int index, const Vector2f* points, int count)
{
    if (index == 0 && m_Paths.empty())
        m_Paths.resize(1, Path(kMemDynamicArray));
    if (index < 0 || index >= int(m_Paths.size()))
    {
        ErrorString("Failed setting path. Index is out of bounds.");
        return;
    }
    m_Paths[size_t(index)].assign(points, points + (count > 0 ? count : 0));
}

int Polygon2D::GetTotalPointCount() const
{
    int total = 0;
    for (const Path& path : m_Paths)
        total += int(path.size());
    return total;
}
