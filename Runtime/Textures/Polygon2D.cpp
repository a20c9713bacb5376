// Polygon paths: the default square, the path edits and the paths of a sprite's outline.
#include "Runtime/Textures/Polygon2D.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Textures/Sprite.h"

namespace {
const Vector2f kDefaultSquare[] = {{-1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}};
}  // namespace

Polygon2D::Polygon2D()
{
    Reset();
}

void Polygon2D::Reset()
{
    // Assigning a single path drops whatever paths were there before, so the result does not
    // depend on earlier edits.
    m_Paths.assign(1, Path(kMemDynamicArray));
    m_Paths[0].assign(kDefaultSquare, kDefaultSquare + sizeof(kDefaultSquare) / sizeof(kDefaultSquare[0]));
}

void Polygon2D::SetPathCount(int count)
{
    // A negative count acts as 0 and empties the list. Paths below the new count keep their
    // points.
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
    // A count of 0 or less leaves the path in place but without points.
    m_Paths[size_t(index)].assign(points, points + (count > 0 ? count : 0));
}

void Polygon2D::GenerateFromSprite(const Sprite& sprite, const Vector2f& offset, float detail, uint8_t alphaTolerance,
                                   bool holeDetection)
{
    m_Paths.clear();
    sprite.GenerateOutline(detail, alphaTolerance, holeDetection, m_Paths, 0);
    if (offset.x == 0.0f && offset.y == 0.0f)
        return;
    // The shift is applied in place to the traced points, so the offset is in their units: with
    // offset (2, 0) the point (1, 3) becomes (3, 3).
    for (Path& path : m_Paths)
        for (Vector2f& point : path)
            point = point + offset;
}

int Polygon2D::GetTotalPointCount() const
{
    int total = 0;
    // Summed on each call, so the path edits have no running count to keep up to date.
    for (const Path& path : m_Paths)
        total += int(path.size());
    return total;
}
