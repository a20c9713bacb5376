// The query object of a navigation mesh: the node pools and open list every polygon search
// uses, made once when the query is created, and the state of the sliced path search. The
// queries themselves are declared by concern: positions and heights (NavQueryPositions.h),
// portals, filters and costs (NavQueryPortals.h), the path search (NavPathSearch.h), the corner
// path (NavCornerPath.h) and the surface slide and cast (NavSurfaceMoves.h).
// A query object is used by one thread at a time; several may read one mesh at once, and none
// may overlap a change of the mesh. Queries allocate nothing.
#pragma once

#include <cstdint>

#include "Runtime/Navigation/Core/NavMesh.h"
#include "Runtime/Navigation/Core/NavOpenList.h"
#include "Runtime/Navigation/Core/NavSearchNodePool.h"

/// What an agent may walk on and what it pays: a polygon passes when its flags AND the include
/// mask is non-zero; crossing area a costs areaCosts[a] per unit length. Set by its owner.
struct dtQueryFilter {
    float areaCosts[kNavAreaCount];
    uint32_t includeMask;
};

/// Supplies the surface heights of ground polygons in place of their detail triangles.
class dtHeightQuery {
public:
    virtual ~dtHeightQuery() {}
    /// Success with the height written (when outHeight is not null), or a failure.
    virtual NavStatus sampleHeight(const dtMeshTile* tile, const NavMeshPolygon* polygon, const float* position,
                                   float* outHeight) = 0;
};

/// The state of the sliced path search; all zero between searches.
struct NavPathSearchState {
    NavStatus status;
    NavSearchNode* bestNode;
    float bestHeuristic;
    NavPolyRef startRef;
    NavPolyRef endRef;
    float startPos[3];
    float endPos[3];
    const dtQueryFilter* filter;
};

struct dtNavMeshQuery {
    const dtNavMesh* mesh;
    dtHeightQuery* heightQuery;  ///< null: ground heights come from the detail triangles
    NavPathSearchState search;
    NavSearchNodePool* smallPool;  ///< 64 nodes, for the slide and the local queries
    NavSearchNodePool* nodePool;   ///< the path search's; null for a query made with 0 nodes
    NavOpenList* openList;         ///< sized as nodePool
};

/// Nodes of every query's small pool, and its buckets.
constexpr int kNavSmallPoolNodes = 64;
constexpr int kNavSmallPoolBuckets = 32;

/// A query over the mesh whose path search has maxNodes nodes (0: no path search), or null when
/// the memory cannot be had or maxNodes is out of range.
dtNavMeshQuery* createNavMeshQuery(const dtNavMesh* mesh, int maxNodes);
/// Null is ignored.
void destroyNavMeshQuery(dtNavMeshQuery* query);
/// Stores the mesh and makes the pools (any made before are freed). Out of memory when an
/// allocation fails; invalid parameter for a node count outside 0 .. 65535.
NavStatus initNavMeshQuery(dtNavMeshQuery* query, const dtNavMesh* mesh, int maxNodes);
/// The next power of two of maxNodes / 4, at least 1.
int navNodePoolHashSize(int maxNodes);
