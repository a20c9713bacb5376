// The surface heights of a navigation mesh asset: the closer of its detail (height-mesh)
// triangles and the terrains it lists, to a point raised by a little more than the climb height.
// Called on the main thread and from the crowd's jobs; it only reads the asset's height-map list
// and asks the terrain module through the navigation host.
#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Navigation/Core/NavMeshQuery.h"
#include "Runtime/Navigation/HeightmapData.h"

class HeightMeshQuery : public dtHeightQuery {
public:
    HeightMeshQuery(const dynamic_array<HeightmapData>* heightmaps, float verticalOffset)
        : m_Heightmaps(heightmaps), m_VerticalOffset(verticalOffset)
    {
    }
    ~HeightMeshQuery() override {}

    /// Success with the height nearest the raised point; failure with the position's own height
    /// when neither source has one.
    NavStatus sampleHeight(const dtMeshTile* tile, const NavMeshPolygon* polygon, const float* position,
                           float* outHeight) override;

    float verticalOffset() const { return m_VerticalOffset; }

private:
    const dynamic_array<HeightmapData>* m_Heightmaps;
    float m_VerticalOffset;
};
