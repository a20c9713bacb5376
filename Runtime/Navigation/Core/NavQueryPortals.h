// Where two neighbouring polygons (or a polygon and an off-mesh link) meet, whether a filter lets
// an agent use a polygon, and what crossing it costs.
#pragma once

#include "Runtime/Navigation/Core/NavMeshQuery.h"

/// The tile and polygon of a reference; a dynamic off-mesh link has no polygon (outPolygon null)
/// and is named by a reference whose tile resolves. False when neither holds.
bool resolvePolygonOrLink(const dtNavMesh* mesh, NavPolyRef ref, const dtMeshTile** outTile,
                          const NavMeshPolygon** outPolygon);

/// The portal from one polygon or link to the next: its left and right ends, and the polygon
/// types of both (1 for a dynamic link). The types may be null.
NavStatus portalBetween(const dtNavMeshQuery* query, NavPolyRef fromRef, NavPolyRef toRef, float* outLeft,
                        float* outRight, uint8_t* outFromType, uint8_t* outToType);
/// portalBetween on resolved references; a null polygon stands for a dynamic off-mesh link.
NavStatus portalPoints(const dtNavMeshQuery* query, NavPolyRef fromRef, const NavMeshPolygon* fromPoly,
                       const dtMeshTile* fromTile, NavPolyRef toRef, const NavMeshPolygon* toPoly,
                       const dtMeshTile* toTile, float* outLeft, float* outRight);

bool passesFilter(const dtNavMeshQuery* query, NavPolyRef ref, const dtQueryFilter* filter);
/// The cost per unit length of travelling inside ref: an off-mesh link's override, else the
/// filter's cost of its area; 3.4028235e38 for a reference that names nothing.
float traversalCost(const dtNavMesh* mesh, const dtQueryFilter* filter, NavPolyRef ref);
/// The filter's cost of an area; 3.4028235e38 for areas of 32 and above, which have no cost.
float navAreaCost(const dtQueryFilter* filter, unsigned area);
