// Portals between polygons and links, the filter test and traversal costs.
#include "Runtime/Navigation/Core/NavQueryPortals.h"

#include "Runtime/Navigation/Core/NavOffMeshLinks.h"
#include "Runtime/Navigation/Core/NavVectorMath.h"

namespace {

/// The tile link of a polygon leading to target, null for none.
const PolygonLink* tileLinkTo(const dtMeshTile* tile, const NavMeshPolygon* polygon, NavPolyRef target)
{
    // The links of a polygon form a chain of indices into tile->links that ends at kNavNullLink.
    // If several lead to the same target, the first in the chain decides the portal.
    for (uint32_t i = polygon->firstLink; i != kNavNullLink; i = tile->links[i].next)
        if (tile->links[i].target == target)
            return &tile->links[i];
    return nullptr;
}

/// Left and right both at the polygon's vertex `index`; false when the polygon has no such vertex.
bool pointPortal(const dtMeshTile* tile, const NavMeshPolygon* polygon, unsigned index, float* outLeft,
                 float* outRight)
{
    if (index >= polygon->vertexCount)
        return false;
    // A polygon stores vertex numbers, and each vertex takes three floats, so vertex 5 begins at
    // float 15.
    const float* vertex = &tile->vertices[polygon->vertices[index] * 3];
    navCopy3(outLeft, vertex);
    navCopy3(outRight, vertex);
    return true;
}

// The portal across an ordinary edge: from the edge's first vertex (left) to its second (right),
// cut down to the stretch the link covers.
NavStatus groundPortal(const dtMeshTile* tile, const NavMeshPolygon* polygon, const PolygonLink& link, float* outLeft,
                       float* outRight)
{
    if (link.edge >= polygon->vertexCount)
        return kNavInvalidParamFailure;
    const float* a = &tile->vertices[polygon->vertices[link.edge] * 3];
    // The remainder closes the outline: in a polygon of 5 vertices, edge 4 runs from vertex 4 back
    // to vertex 0.
    const float* b = &tile->vertices[polygon->vertices[(link.edge + 1) % polygon->vertexCount] * 3];
    navCopy3(outLeft, a);
    navCopy3(outRight, b);
    // A link inside the tile uses the whole edge. Otherwise portalMin and portalMax give the
    // covered stretch in steps of 1/255: 51 and 204 leave the part from 0.2 to 0.8 of the edge.
    // Both ends are measured from a and b, which still point at the tile's vertices, so writing
    // outLeft does not disturb outRight.
    if (link.side != kNavSideInsideTile && (link.portalMin != 0 || link.portalMax != 255)) {
        constexpr float kPortalScale = 1.0f / 255.0f;
        float tmin = link.portalMin * kPortalScale;
        float tmax = link.portalMax * kPortalScale;
        navLerp3(outLeft, a, b, tmin > 0.0f ? tmin : 0.0f);
        navLerp3(outRight, a, b, tmax < 1.0f ? tmax : 1.0f);
    }
    return kNavSuccess;
}

/// The portal into or out of a dynamic link: the link's start or end as its caller passed them.
NavStatus dynamicLinkPortal(const dtNavMesh* mesh, NavPolyRef fromRef, const NavMeshPolygon* fromPoly,
                            const dtMeshTile* fromTile, NavPolyRef toRef, float* outLeft, float* outRight)
{
    // The run-time entries of fromRef are searched for the one leading to toRef; without it the
    // two are not connected in this direction, even if both references resolve.
    const PolygonLink* entry = firstRunTimeLinkOf(mesh, fromTile, fromRef);
    while (entry != nullptr && entry->target != toRef)
        entry = nextRunTimeLinkOf(mesh, fromTile, entry);
    if (entry == nullptr)
        return kNavFailure;
    // portalPoints comes here when at least one side has no polygon. If fromRef has one, the link
    // must be toRef; otherwise fromRef is taken as the link, also when both sides lack a polygon.
    const DynamicOffMeshLink* link = dynamicOffMeshLinkOf(mesh, fromPoly != nullptr ? toRef : fromRef);
    if (link == nullptr)
        return kNavFailure;
    const float* point;
    // The entry's edge field selects the end of the link here, not a polygon edge: 0 is the start
    // and 1 the end.
    if (entry->edge == 0)
        point = link->start;
    else if (entry->edge == 1)
        point = link->end;
    else
        return kNavFailure;
    // Equal left and right ends make a portal of no width, which placeOnPortal handles by taking
    // the left end.
    navCopy3(outLeft, point);
    navCopy3(outRight, point);
    return kNavSuccess;
}

}  // namespace

bool resolvePolygonOrLink(const dtNavMesh* mesh, NavPolyRef ref, const dtMeshTile** outTile,
                          const NavMeshPolygon** outPolygon)
{
    if (!navStatusFailed(resolvePolyRef(mesh, ref, outTile, outPolygon)))
        return true;
    // Success with a null polygon shows only that the tile resolves. Whether a dynamic link stands
    // behind the reference is found out later, by dynamicOffMeshLinkOf in dynamicLinkPortal,
    // passesFilter or traversalCost.
    const dtMeshTile* tile = resolveTileRef(mesh, ref);
    if (tile == nullptr)
        return false;
    *outTile = tile;
    *outPolygon = nullptr;
    return true;
}

NavStatus portalBetween(const dtNavMeshQuery* query, NavPolyRef fromRef, NavPolyRef toRef, float* outLeft,
                        float* outRight, uint8_t* outFromType, uint8_t* outToType)
{
    const dtMeshTile* fromTile;
    const dtMeshTile* toTile;
    const NavMeshPolygon* fromPoly;
    const NavMeshPolygon* toPoly;
    // Both references are resolved before anything is written to the types, so a reference that
    // fails here leaves them untouched. Once past this point they are set even if portalPoints
    // then fails.
    if (!resolvePolygonOrLink(query->mesh, fromRef, &fromTile, &fromPoly) ||
        !resolvePolygonOrLink(query->mesh, toRef, &toTile, &toPoly))
        return kNavInvalidParamFailure;
    if (outFromType != nullptr)
        *outFromType = fromPoly != nullptr ? fromPoly->type() : kNavPolygonOffMeshLink;
    if (outToType != nullptr)
        *outToType = toPoly != nullptr ? toPoly->type() : kNavPolygonOffMeshLink;
    return portalPoints(query, fromRef, fromPoly, fromTile, toRef, toPoly, toTile, outLeft, outRight);
}

NavStatus portalPoints(const dtNavMeshQuery* query, NavPolyRef fromRef, const NavMeshPolygon* fromPoly,
                       const dtMeshTile* fromTile, NavPolyRef toRef, const NavMeshPolygon* toPoly,
                       const dtMeshTile* toTile, float* outLeft, float* outRight)
{
    // This case has to come first, because everything below dereferences both polygons.
    if (fromPoly == nullptr || toPoly == nullptr) {
        NavStatus status = dynamicLinkPortal(query->mesh, fromRef, fromPoly, fromTile, toRef, outLeft, outRight);
        return navStatusFailed(status) ? status : kNavSuccess;
    }
    // A link from fromRef to toRef is required in every case below, even where the point itself is
    // read from the opposite link.
    const PolygonLink* link = tileLinkTo(fromTile, fromPoly, toRef);
    if (link == nullptr)
        return kNavInvalidParamFailure;
    // When leaving a baked link, the edge field is the index of the link polygon's vertex where
    // the two meet.
    if (fromPoly->type() == kNavPolygonOffMeshLink)
        return pointPortal(fromTile, fromPoly, link->edge, outLeft, outRight) ? kNavSuccess : kNavInvalidParamFailure;
    if (toPoly->type() == kNavPolygonOffMeshLink) {
        // When entering a baked link, the meeting point is a vertex of toPoly, so its index is
        // read from the link that leads back to fromRef. Without that link there is no portal.
        const PolygonLink* back = tileLinkTo(toTile, toPoly, fromRef);
        if (back == nullptr || !pointPortal(toTile, toPoly, back->edge, outLeft, outRight))
            return kNavInvalidParamFailure;
        return kNavSuccess;
    }
    NavStatus status = groundPortal(fromTile, fromPoly, *link, outLeft, outRight);
    return navStatusFailed(status) ? status : kNavSuccess;
}

// Whether the filter admits ref; a reference that names nothing is refused. The filter is
// dereferenced unchecked, so it must not be null.
bool passesFilter(const dtNavMeshQuery* query, NavPolyRef ref, const dtQueryFilter* filter)
{
    // A dynamic link is tested by its area number, which picks one bit of includeMask (area 3
    // tests the value 8), while a polygon's flags below are already a mask. The range check must
    // stay ahead of the shift, since shifting by the full width of the type or more is undefined.
    if (const DynamicOffMeshLink* link = dynamicOffMeshLinkOf(query->mesh, ref))
        return link->area < kNavAreaCount && (filter->includeMask & (1u << link->area)) != 0 && link->firstLink != -1;
    const dtMeshTile* tile;
    const NavMeshPolygon* polygon;
    if (navStatusFailed(resolvePolyRef(query->mesh, ref, &tile, &polygon)))
        return false;
    return (filter->includeMask & polygon->flags) != 0;
}

float navAreaCost(const dtQueryFilter* filter, unsigned area)
{
    return area < unsigned(kNavAreaCount) ? filter->areaCosts[area] : kNavFloatMax;
}

float traversalCost(const dtNavMesh* mesh, const dtQueryFilter* filter, NavPolyRef ref)
{
    // Overrides below 0 mean none, as setOffMeshLinkCostOverride stores them.
    const dtMeshTile* tile;
    const NavMeshPolygon* polygon;
    if (!navStatusFailed(resolvePolyRef(mesh, ref, &tile, &polygon))) {
        const TileOffMeshLink* link;
        // The order of the tests matters: link is read only after tileOffMeshLinkOf has succeeded.
        // An override of 0 counts as one and makes the travel free, while 2.5 over a length of 4
        // adds 10 to the cost in expandSearchNeighbour.
        if (polygon->type() == kNavPolygonOffMeshLink && tileOffMeshLinkOf(mesh, ref, &link, nullptr) &&
            link->costOverride >= 0.0f)
            return link->costOverride;
        return navAreaCost(filter, polygon->area());
    }
    if (const DynamicOffMeshLink* link = dynamicOffMeshLinkOf(mesh, ref))
        return link->costOverride >= 0.0f ? link->costOverride : navAreaCost(filter, link->area);
    return kNavFloatMax;
}
