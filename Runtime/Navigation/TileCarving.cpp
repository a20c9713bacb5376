// Tile carving: hulls of the boxes, clipping and subtraction of the ground polygons, merging of
// the pieces and the replacement of the tile.
#include "Runtime/Navigation/TileCarving.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Navigation/Core/NavMemory.h"
#include "Runtime/Navigation/Core/NavMeshTiles.h"

namespace {

// Cuts boxes out of one navigation tile. CarveTile turns each box into a hull of planes, copies
// the ground polygons into a CarveMesh, and has CarveMeshByHulls replace every polygon a hull
// reaches with the pieces left around the overlap. CleanCarveMesh then drops unusable polygons and
// links neighbours, and the rewritten tile takes the old one's slot. Hulls and mesh are both
// relative to the tile's centre, and mesh vertices lie on a grid of hundredths, which is what lets
// shared corners be found by exact comparison.
constexpr float kUsableSpokeFactor = 9.999999e-9f;
constexpr int kMaxCarveVertices = 6;
// Six planes from the box's own faces and at most six from the world axes.
constexpr size_t kHullPlaneReserve = 12;

/// The turn of b about a on x/z (positive for the winding tile polygons have).
float crossXZ(const Vector3f& a, const Vector3f& b)
{
    return a.z * b.x - a.x * b.z;
}

Vector3f quantize(const Vector3f& v)
{
    return Vector3f(QuantizeCarveCoordinate(v.x), QuantizeCarveCoordinate(v.y), QuantizeCarveCoordinate(v.z));
}

/// How far a plane of outward unit normal u moves out so that an agent standing on a cut point
/// would overlap the box: a square footprint of half-size R, and H downward.
float planeOffset(const Vector3f& u, float agentRadius, float agentHeight)
{
    // With radius 0.5 and height 2, a side face along x moves out by 0.5, a side face at 45
    // degrees by about 0.707, a face pointing straight down by 2 and one pointing straight up by
    // 0.
    return agentRadius * (std::fabs(u.x) + std::fabs(u.z)) + agentHeight * std::max(-u.y, 0.0f);
}

// Normals point outward: planeDistance is negative inside the hull, zero on the plane and positive
// outside.
void addPlane(CarveHull& hull, const Vector3f& normal, float d)
{
    hull.push_back(Vector4f(normal, d));
}

float planeDistance(const Vector4f& plane, const Vector3f& p)
{
    return plane.x * p.x + plane.y * p.y + plane.z * p.z + plane.w;
}

/// Tries the triangle: usable as it is, then again with the region's corners quantised.
bool tryTriangle(Vector3f a, Vector3f b, Vector3f c, bool quantizeA, bool quantizeB, bool quantizeC,
                 dynamic_array<CarvePoints>& out)
{
    Vector3f corners[3] = {a, b, c};
    if (!IsUsablePolygon(corners, 3))
        return false;
    // Only region corners need this, as polygon corners come from mesh vertices and are on the
    // grid already. Rounding can flatten or flip a thin triangle, hence the second test below.
    if (quantizeA)
        corners[0] = quantize(corners[0]);
    if (quantizeB)
        corners[1] = quantize(corners[1]);
    if (quantizeC)
        corners[2] = quantize(corners[2]);
    if (!IsUsablePolygon(corners, 3))
        return false;
    CarvePoints& piece = out.push_back();
    piece.set_memory_label(kMemTempAlloc);
    piece.assign(corners, corners + 3);
    return true;
}

/// The index of the mesh vertex at exactly this position, appended when absent; -1 when the
/// vertex indices are used up.
int findOrAddVertex(CarveMesh& mesh, const Vector3f& v)
{
    // Exact equality is enough because equal points were rounded to the same grid values. Reusing
    // the index matters: CleanCarveMesh recognises neighbours by shared vertex indices, not by
    // positions.
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vector3f& w = mesh.vertices[i];
        if (w.x == v.x && w.y == v.y && w.z == v.z)
            return int(i);
    }
    // Polygons store 16-bit indices, so the mesh stops at 65535 vertices, the last having index
    // 65534.
    if (mesh.vertices.size() >= 0xFFFF)
        return -1;
    mesh.vertices.push_back(v);
    return int(mesh.vertices.size() - 1);
}

void polygonPoints(const CarveMesh& mesh, const CarvePolygon& polygon, CarvePoints& out)
{
    out.resize_uninitialized(size_t(polygon.vertexCount));
    for (int i = 0; i < polygon.vertexCount; ++i)
        out[size_t(i)] = mesh.vertices[polygon.vertices[i]];
}

bool samePoint(const Vector3f& a, const Vector3f& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

}  // namespace

float QuantizeCarveCoordinate(float x)
{
    // The lowering is done in double: in float it rounds whole negative values (a half below
    // zero, -12.5 + 0.5) down by one more, so such halves would round downward.
    double v = double(100.0f * x + 0.5f);
    // The cast below cuts towards zero, so negative values are first lowered by almost one to
    // round like positive ones. 1.234 becomes 123.9, then 123 and 1.23; -1.234 becomes -122.9,
    // then about -123.9, -123 and -1.23.
    if (v < 0.0)
        v -= 0.99999994;
    return float(int64_t(v)) * 0.01f;
}

bool IsUsablePolygon(const Vector3f* points, int count)
{
    if (count < 3)
        return false;
    float area = 0.0f;
    // Sums twice the signed x/z area as a fan around the first point; height plays no part in it.
    // A polygon wound the wrong way comes out negative and is refused below.
    for (int k = 1; k + 1 < count; ++k)
        area += crossXZ(points[k] - points[0], points[k + 1] - points[0]);
    float spoke = 0.0f;
    for (int k = 1; k < count; ++k)
        spoke = std::max(spoke, SqrMagnitude(points[k] - points[0]));
    // Guards against slivers as well as wrong winding. For a level triangle, twice the area
    // divided by the longer side from the first point is the height over that side, so this asks
    // for a height above about 0.0001, whatever the side's length.
    return area > 0.0f && area * area > spoke * kUsableSpokeFactor;
}

bool BuildCarveHull(const Matrix4x4f& transform, const Vector3f& halfExtents, const MinMaxAABB& bounds,
                    float agentRadius, float agentHeight, const Vector3f& centre, CarveHull& outHull)
{
    outHull.clear();
    outHull.reserve(kHullPlaneReserve);
    const Vector3f position = transform.GetPosition() - centre;
    const Vector3f axes[3] = {transform.GetAxisX(), transform.GetAxisY(), transform.GetAxisZ()};
    Vector3f normals[3];
    for (int k = 0; k < 3; ++k) {
        const float lengthSq = SqrMagnitude(axes[k]);
        // A box scaled to almost nothing along an axis has no usable normal there, and the
        // division below would blow up.
        if (lengthSq < kCarveMinAxisLengthSq) {
            outHull.clear();
            return false;
        }
        const Vector3f n = axes[k] / std::sqrt(lengthSq);
        normals[k] = n;
        // The axes carry the transform's scale, so reach runs from the box's middle to its face.
        // With the middle at x = 10, a half extent of 1, a scale of 2 and a radius of 0.5, the two
        // planes stand at 7.5 and 12.5.
        const Vector3f reach = axes[k] * halfExtents[k];
        addPlane(outHull, -n, Dot(n, position - reach) - planeOffset(-n, agentRadius, agentHeight));
        addPlane(outHull, n, -(Dot(n, position + reach) + planeOffset(n, agentRadius, agentHeight)));
    }
    const Vector3f lo = bounds.GetMin() - centre;
    const Vector3f hi = bounds.GetMax() - centre;
    // The bounds trim the sharp corners that slanted faces form once moved outward. A box of half
    // extent 1 turned 45 degrees about y, with radius 0.5, has its faces at 1.707, so they would
    // meet 2.414 from the middle; the bounds planes cut that to 1.414 + 0.5 = 1.914.
    for (int w = 0; w < 3; ++w) {
        Vector3f axis(0.0f, 0.0f, 0.0f);
        axis[w] = 1.0f;
        bool aligned = false;
        for (int k = 0; k < 3; ++k)
            aligned = aligned || std::fabs(Dot(normals[k], axis)) > kCarveAlignedCosine;
        // A face normal nearly along this axis already limits the hull there, so a second pair of
        // planes would add next to nothing.
        if (aligned)
            continue;
        addPlane(outHull, -axis, Dot(axis, lo) - planeOffset(-axis, agentRadius, agentHeight));
        addPlane(outHull, axis, -(Dot(axis, hi) + planeOffset(axis, agentRadius, agentHeight)));
    }
    return true;
}

void BuildCarveMesh(const dtMeshTile& tile, const Vector3f& centre, CarveMesh& mesh)
{
    const NavMeshTileHeader& header = *tile.header;
    mesh.vertices.clear();
    mesh.polygons.clear();
    mesh.source.clear();
    mesh.vertices.reserve(size_t(header.vertCount));
    for (int32_t i = 0; i < header.vertCount; ++i) {
        const float* v = &tile.vertices[i * 3];
        // Vertices keep their tile order, so the polygons' indices can be copied unchanged further
        // down.
        mesh.vertices.push_back(quantize(Vector3f(v[0], v[1], v[2]) - centre));
    }
    for (int32_t i = 0; i < header.polyCount; ++i) {
        const NavMeshPolygon& polygon = tile.polygons[i];
        // Detour packs the polygon type above the six area bits, so values from 64 up are not
        // ground and are left out of the carving.
        if (polygon.areaAndType >= 64)
            continue;
        CarvePolygon carve;
        std::memset(&carve, 0, sizeof(carve));
        carve.vertexCount = polygon.vertexCount;
        for (int k = 0; k < polygon.vertexCount && k < kMaxCarveVertices; ++k)
            carve.vertices[k] = polygon.vertices[k];
        mesh.polygons.push_back(carve);
        // Runs parallel to the polygons and remembers the tile polygon each came from. Skipped
        // polygons make the two numberings differ, so each change to one array must be made to the
        // other.
        mesh.source.push_back(int(i));
    }
}

void ClipPolygonByPlane(const CarvePoints& polygon, const Vector4f& plane, CarvePoints& out)
{
    out.clear();
    const size_t n = polygon.size();
    if (n == 0)
        return;
    // Starting from the last vertex brings the closing edge into the loop. The output is cleared
    // first, so it must not be the input polygon.
    Vector3f previous = polygon[n - 1];
    float dp = planeDistance(plane, previous);
    for (size_t i = 0; i < n; ++i) {
        const Vector3f& current = polygon[i];
        const float dc = planeDistance(plane, current);
        // Both tests are strict, so a vertex lying on the plane is added once, by the test below,
        // and not again as a crossing. With distances -1 and 3 the crossing lies at -1 / (-1 - 3)
        // = 0.25 of the edge.
        if ((dc < 0.0f && dp > 0.0f) || (dc > 0.0f && dp < 0.0f))
            out.push_back(previous + (current - previous) * (dp / (dp - dc)));
        // Points on the plane count as inside, so a polygon that merely touches the hull can come
        // back as one or two points rather than empty.
        if (dc <= 0.0f)
            out.push_back(current);
        previous = current;
        dp = dc;
    }
}

void ClipPolygonByHull(const CarvePoints& polygon, const CarveHull& hull, CarvePoints& outInside)
{
    CarvePoints scratch(kMemTempAlloc);
    // Starts from the whole polygon and lets each plane trim the last result. A hull without
    // planes would therefore return the polygon untrimmed, as if it lay wholly inside.
    outInside.assign(polygon.begin(), polygon.end());
    for (size_t i = 0; i < hull.size(); ++i) {
        ClipPolygonByPlane(outInside, hull[i], scratch);
        outInside.swap(scratch);
        if (outInside.empty())
            return;
    }
}

// Covers the ring between the polygon and the convex region inside it with triangles, of two
// kinds: one on each region edge that has polygon beyond it, and one on each polygon edge, with
// its tip at a region corner. For a square hole in the middle of a square that makes 4 + 4 = 8. A
// region equal to the polygon leaves no pieces.
void SubtractConvexRegion(const CarvePoints& polygon, const CarvePoints& region, dynamic_array<CarvePoints>& outPieces)
{
    outPieces.clear();
    const int a = int(polygon.size());
    const int b = int(region.size());
    if (a < 3 || b < 1)
        return;
    // The hull only touches the polygon in a point, so the polygon is fanned around it; triangles
    // on edges that contain the point have no area and drop out.
    if (b == 1) {
        for (int i = 0; i < a; ++i)
            tryTriangle(polygon[size_t(i)], polygon[size_t((i + 1) % a)], region[0], false, false, true, outPieces);
        return;
    }
    // For region corner i, first holds the polygon vertex taken by the edge arriving at it, last
    // the one taken by the edge leaving it; -1 means that edge took none.
    dynamic_array<int> first(size_t(b), -1, kMemTempAlloc);
    dynamic_array<int> last(size_t(b), -1, kMemTempAlloc);
    dynamic_array<uint8_t> used(size_t(a), 0, kMemTempAlloc);
    // Each region edge takes the polygon vertex farthest beyond it.
    for (int i = 0; i < b; ++i) {
        const int p = i == 0 ? b - 1 : i - 1;
        const Vector3f& bi = region[size_t(i)];
        const Vector3f& bp = region[size_t(p)];
        int best = -1;
        float bestValue = 0.0f;
        for (int k = 0; k < a; ++k) {
            const Vector3f& ak = polygon[size_t(k)];
            // Twice the signed area of the triangle bi, bp, ak, positive when the vertex lies
            // beyond the edge. It is the same turn IsUsablePolygon sums, so the triangle made from
            // the winner is wound the right way.
            const float value = (bp.z - bi.z) * (ak.x - bi.x) - (bp.x - bi.x) * (ak.z - bi.z);
            if (value > bestValue) {
                bestValue = value;
                best = k;
            }
        }
        // No vertex lies beyond this edge, so it runs along the polygon's border and there is
        // nothing to fill.
        if (best < 0)
            continue;
        first[size_t(i)] = best;
        last[size_t(p)] = best;
        tryTriangle(bi, bp, polygon[size_t(best)], true, true, false, outPieces);
    }
    // Each region corner fans the polygon edges between the vertices its two edges took.
    for (int i = 0; i < b; ++i) {
        const Vector3f& bi = region[size_t(i)];
        if (first[size_t(i)] >= 0) {
            int w = first[size_t(i)];
            // Walks forward from the arriving edge's vertex to the leaving edge's. If the latter
            // is -1, the walk ends at the first unusable triangle; the step count stops it after
            // one full round.
            for (int steps = 0; w != last[size_t(i)] && steps < a; ++steps) {
                const int next = (w + 1) % a;
                // A polygon edge is known by its start vertex and filled at most once, whichever
                // corner or direction gets there first; without this, triangles would overlap.
                if (!used[size_t(w)]) {
                    if (!tryTriangle(polygon[size_t(w)], polygon[size_t(next)], bi, false, false, true, outPieces))
                        break;
                    used[size_t(w)] = 1;
                }
                w = next;
            }
        }
        // The same walk backward, for corners whose arriving edge took no vertex or whose forward
        // walk broke off early.
        if (last[size_t(i)] >= 0) {
            int w = last[size_t(i)];
            for (int steps = 0; w != first[size_t(i)] && steps < a; ++steps) {
                const int previous = (w + a - 1) % a;
                if (!used[size_t(previous)]) {
                    if (!tryTriangle(polygon[size_t(previous)], polygon[size_t(w)], bi, false, false, true, outPieces))
                        break;
                    used[size_t(previous)] = 1;
                }
                w = previous;
            }
        }
    }
}

bool TryMergeConvex(const CarvePoints& a, const CarvePoints& b, CarvePoints& outMerged)
{
    const int na = int(a.size());
    // The two ends of the shared edge are counted once in the result: two triangles give 3 + 3 - 2
    // = 4 corners, a quad and a pentagon would give 7 and are refused.
    const int nb = int(b.size());
    if (na < 3 || nb < 3 || na + nb - 2 > kMaxCarveVertices)
        return false;
    int edgeA = -1, edgeB = -1;
    for (int i = 0; i < na && edgeA < 0; ++i) {
        const Vector3f& from = a[size_t(i)];
        const Vector3f& to = a[size_t((i + 1) % na)];
        for (int j = 0; j < nb; ++j) {
            // Both pieces are wound alike, so they run along a common edge in opposite directions.
            if (samePoint(from, b[size_t(j)]) && samePoint(to, b[size_t((j + nb - 1) % nb)])) {
                edgeA = i;
                edgeB = j;
                break;
            }
        }
    }
    if (edgeA < 0)
        return false;
    Vector3f merged[kMaxCarveVertices];
    int count = 0;
    // Takes a from the shared edge's end round to just before its start; the next loop takes b
    // from that start to just before the end. Each end thus appears once.
    for (int k = 1; k < na; ++k)
        merged[count++] = a[size_t((edgeA + k) % na)];
    for (int k = 0; k < nb - 1; ++k)
        merged[count++] = b[size_t((edgeB + k) % nb)];
    for (int k = 0; k < count; ++k) {
        const Vector3f& p = merged[k];
        const Vector3f& q = merged[(k + 1) % count];
        const Vector3f& r = merged[(k + 2) % count];
        // Each three corners in a row must turn the right way. A straight line is refused too, so
        // a merged piece has no corner in the middle of a side.
        if ((r.x - p.x) * (q.z - p.z) - (r.z - p.z) * (q.x - p.x) <= 0.0f)
            return false;
    }
    outMerged.assign(merged, merged + count);
    return true;
}

void MergePieces(dynamic_array<CarvePoints>& pieces)
{
    CarvePoints merged(kMemTempAlloc);
    for (size_t i = 0; i < pieces.size(); ++i) {
        // Going from the back, an erase only shifts pieces that were already tried, so none is
        // skipped. Pieces tried earlier are not tried again after piece i has grown.
        for (size_t j = pieces.size(); j-- > i + 1;) {
            if (j >= pieces.size())
                continue;
            if (TryMergeConvex(pieces[i], pieces[j], merged)) {
                pieces[i].assign(merged.begin(), merged.end());
                pieces.erase(pieces.begin() + j);
            }
        }
    }
}

bool CarveMeshByHulls(CarveMesh& mesh, const CarveHull* hulls, size_t hullCount)
{
    bool removedAny = false;
    CarvePoints points(kMemTempAlloc);
    CarvePoints inside(kMemTempAlloc);
    dynamic_array<CarvePoints> pieces(kMemTempAlloc);
    for (size_t h = 0; h < hullCount; ++h) {
        size_t index = 0;
        // Pieces this hull appends are not revisited by it.
        for (size_t remaining = mesh.polygons.size(); remaining > 0; --remaining) {
            polygonPoints(mesh, mesh.polygons[index], points);
            ClipPolygonByHull(points, hulls[h], inside);
            if (inside.empty()) {
                ++index;
                continue;
            }
            // A polygon wholly inside the hull yields no pieces and simply disappears, leaving the
            // hole.
            SubtractConvexRegion(points, inside, pieces);
            MergePieces(pieces);
            const int source = mesh.source[index];
            // The index stays put, because the next polygon slides into this place while the
            // pieces go to the end. With three polygons and the first cut into four pieces, index
            // 0 then holds the former second, and the count still covers just the two left. The
            // next hull does visit the pieces.
            mesh.polygons.erase(mesh.polygons.begin() + index);
            mesh.source.erase(mesh.source.begin() + index);
            removedAny = true;
            for (size_t p = 0; p < pieces.size(); ++p) {
                const CarvePoints& piece = pieces[p];
                const int n = int(piece.size());
                if (n > kMaxCarveVertices || !IsUsablePolygon(piece.data(), n))
                    continue;
                CarvePolygon polygon;
                std::memset(&polygon, 0, sizeof(polygon));
                polygon.vertexCount = n;
                polygon.carved = 1;
                bool indexed = true;
                Vector3f corners[kMaxCarveVertices];
                for (int k = 0; k < n && indexed; ++k) {
                    const int vertex = findOrAddVertex(mesh, piece[size_t(k)]);
                    indexed = vertex >= 0;
                    polygon.vertices[k] = uint16_t(vertex);
                    corners[k] = mesh.vertices[size_t(polygon.vertices[k])];
                }
                if (!indexed || !IsUsablePolygon(corners, n))
                    continue;
                mesh.polygons.push_back(polygon);
                mesh.source.push_back(source);
            }
        }
    }
    // True also when polygons vanished without leaving pieces, so the caller knows the tile must
    // be rewritten.
    return removedAny;
}

void CleanCarveMesh(CarveMesh& mesh)
{
    Vector3f corners[kMaxCarveVertices];
    size_t kept = 0;
    for (size_t i = 0; i < mesh.polygons.size(); ++i) {
        CarvePolygon& polygon = mesh.polygons[i];
        bool usable = polygon.vertexCount > 2 && polygon.vertexCount <= kMaxCarveVertices;
        if (usable) {
            for (int k = 0; k < polygon.vertexCount; ++k)
                corners[k] = mesh.vertices[polygon.vertices[k]];
            usable = IsUsablePolygon(corners, polygon.vertexCount);
        }
        if (!usable)
            continue;
        // Compacts in place, which is safe to do in this order since kept never exceeds i; the
        // source entry moves along to stay paired.
        mesh.polygons[kept] = polygon;
        mesh.source[kept] = mesh.source[i];
        ++kept;
    }
    mesh.polygons.resize_uninitialized(kept);
    mesh.source.resize_uninitialized(kept);

    // Edge records keyed by (smaller, larger) vertex index, chained per smaller vertex; the first
    // two polygons that present a key are linked, later ones are not.
    struct EdgeRecord {
        uint16_t larger;
        int next;
        int polygon[2];
        int edge[2];
    };
    dynamic_array<int> heads(mesh.vertices.size(), -1, kMemTempAlloc);
    dynamic_array<EdgeRecord> edges(kMemTempAlloc);
    for (size_t i = 0; i < mesh.polygons.size(); ++i) {
        CarvePolygon& polygon = mesh.polygons[i];
        // Zero means no neighbour, which is why indices are stored one higher below: polygons 2
        // and 5 sharing an edge store 6 and 3.
        std::memset(polygon.neighbours, 0, sizeof(polygon.neighbours));
        for (int k = 0; k < polygon.vertexCount; ++k) {
            uint16_t v0 = polygon.vertices[k];
            uint16_t v1 = polygon.vertices[(k + 1) % polygon.vertexCount];
            // Neighbours walk their common edge in opposite directions; sorting makes 7 to 3 and 3
            // to 7 the same key.
            if (v0 > v1)
                std::swap(v0, v1);
            int found = heads[v0];
            while (found >= 0 && edges[size_t(found)].larger != v1)
                found = edges[size_t(found)].next;
            if (found < 0) {
                EdgeRecord record = {v1, heads[v0], {int(i), -1}, {k, -1}};
                heads[v0] = int(edges.size());
                edges.push_back(record);
            } else if (edges[size_t(found)].polygon[1] < 0) {
                edges[size_t(found)].polygon[1] = int(i);
                edges[size_t(found)].edge[1] = k;
            }
        }
    }
    for (size_t e = 0; e < edges.size(); ++e) {
        const EdgeRecord& record = edges[e];
        // Only one polygon has this edge, so its neighbour entry stays 0.
        if (record.polygon[1] < 0)
            continue;
        mesh.polygons[size_t(record.polygon[0])].neighbours[record.edge[0]] = uint16_t(record.polygon[1] + 1);
        mesh.polygons[size_t(record.polygon[1])].neighbours[record.edge[1]] = uint16_t(record.polygon[0] + 1);
    }
}

NavStatus CarveTile(const dtMeshTile* tile, dtNavMesh* mesh, int count, const Matrix4x4f* transforms,
                    const Vector3f* halfExtents, const MinMaxAABB* bounds)
{
    if (count <= 0 || tile == nullptr || tile->header == nullptr)
        return kNavSuccess;
    const NavMeshTileHeader& header = *tile->header;
    const float agentHeight = header.agentHeight;
    const float agentRadius = header.agentRadius;
    const Vector3f centre((header.boundsMin[0] + header.boundsMax[0]) * 0.5f,
                          (header.boundsMin[1] + header.boundsMax[1]) * 0.5f,
                          (header.boundsMin[2] + header.boundsMax[2]) * 0.5f);

    dynamic_array<CarveHull> hulls(kMemTempAlloc);
    for (int i = 0; i < count; ++i) {
        CarveHull hull(kMemTempAlloc);
        // Boxes that give no hull must be left out: an empty hull clips nothing, so it would count
        // every polygon as covered and empty the tile.
        if (BuildCarveHull(transforms[i], halfExtents[i], bounds[i], agentRadius, agentHeight, centre, hull))
            hulls.push_back(std::move(hull));
    }
    CarveMesh carveMesh;
    BuildCarveMesh(*tile, centre, carveMesh);
    // No hull reached a polygon, so the tile stays in place, neither rewritten nor reinserted.
    if (!CarveMeshByHulls(carveMesh, hulls.data(), hulls.size()))
        return kNavSuccess;
    CleanCarveMesh(carveMesh);

    int32_t size = 0;
    uint8_t* blob = WriteCarvedTile(carveMesh, *tile, size);
    // The tile as it was is kept until the rebuilt one is in, so that a refusal never leaves the
    // slot empty under the agents standing on it.
    uint8_t* previous = static_cast<uint8_t*>(allocNavMemory(size_t(tile->blobSize)));
    // Checked before anything is erased, so running out of memory leaves the old tile in the mesh.
    if (blob == nullptr || previous == nullptr) {
        freeNavMemory(blob);
        freeNavMemory(previous);
        return kNavFailure | kNavOutOfMemory;
    }
    // Size, contents and ref are all taken before the erase, after which the tile's slot can no
    // longer be read for them.
    const int32_t previousSize = tile->blobSize;
    std::memcpy(previous, tile->blob, size_t(previousSize));

    const NavTileRef ref = tileRefOf(mesh, tile);
    eraseTile(mesh, ref, nullptr, nullptr);
    // Asks for the slot of the old ref. On success the mesh owns the blob, so only the saved copy
    // is freed; on refusal the blob is still this function's to free.
    NavStatus status = insertTile(mesh, blob, size, kNavTileOwnsBlob, ref, nullptr);
    if (navStatusSucceeded(status)) {
        freeNavMemory(previous);
        return status;
    }
    freeNavMemory(blob);
    if (navStatusFailed(insertTile(mesh, previous, previousSize, kNavTileOwnsBlob, ref, nullptr)))
        freeNavMemory(previous);
    // Reports the rebuilt tile's refusal even when the old tile went back in, so the caller learns
    // that the carving did not take place.
    return status;
}
