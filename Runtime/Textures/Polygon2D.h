// The closed paths of a 2D polygon outline (the shape of a polygon collider): a list of paths of
// points, starting as the square (-1, -1), (-1, 1), (1, 1), (1, -1). Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector2f.h"

class Sprite;

class Polygon2D {
public:
    typedef dynamic_array<Vector2f> Path;

    /// One path, the default square.
    Polygon2D();

    /// The list holds exactly the default square.
    void Reset();
    /// Resizes the list; new paths are empty.
    void SetPathCount(int count);
    /// Replaces the path at the index with a copy of the points; index 0 on an empty list adds
    /// the first path. Other indices outside the list log an error and change nothing.
    void SetPath(int index, const Vector2f* points, int count);
    void SetPath(int index, const Path& points) { SetPath(index, points.data(), int(points.size())); }

    /// The sprite's outline traced with extrude 0, every point moved by the offset; the list is
    /// empty when the outline yields nothing.
    void GenerateFromSprite(const Sprite& sprite, const Vector2f& offset, float detail, uint8_t alphaTolerance,
                            bool holeDetection);

    int GetPathCount() const { return int(m_Paths.size()); }
    const Path& GetPath(int index) const { return m_Paths[size_t(index)]; }
    /// The number of points over every path.
    int GetTotalPointCount() const;

    static const char* GetTypeString() { return "Polygon2D"; }
    /// "m_Paths": the paths, each a vector of points.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Paths, "m_Paths");
    }

private:
    std::vector<Path> m_Paths;
};
