// Height-field shapes: scales, materials, and the exact ray, distance and overlap tests on the
// field's triangles.
#include "Platform/PhysX/NxHeightFieldShape.h"

#include <cfloat>
#include <cmath>

#include "Platform/PhysX/NxKitServices.h"
#include "Platform/PhysX/NxMath.h"

using nxkit::LocalHit;
using nxkit::Vec3d;

// Places a shared height field in a shape's frame by three scales and answers rays, distances and
// sphere overlaps on its triangles. The samples stay in the field and are read at each query, so a
// reload shows without touching the shape. The constructor needs a non-null field, since it takes
// a reference at once; the destructor gives it back. A face number is 2 x (row x (columns - 1) +
// column) + k, with k the triangle within the cell: RaycastLocal makes it, and getTriangleMaterial
// and getEdgeNeighbour take it apart.
NxHeightFieldShape::NxHeightFieldShape(NxActor& actor, const NxHeightFieldShapeDesc& desc)
    : NxShape(actor, desc),
      m_Field(desc.heightField),
      m_HeightScale(desc.heightScale),
      m_RowScale(desc.rowScale),
      m_ColumnScale(desc.columnScale),
      m_MaterialIndexHighBits(desc.materialIndexHighBits),
      m_HoleMaterial(desc.holeMaterial),
      m_MeshFlags(desc.meshFlags)
{
    m_Field->AddReference();
}

NxHeightFieldShape::~NxHeightFieldShape() { m_Field->RemoveReference(); }

void NxHeightFieldShape::setHeightScale(float scale)
{
    if (!IsPositive(scale)) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "NxHeightFieldShape::setHeightScale: invalid scale");
        return;
    }
    m_HeightScale = scale;
    // Comes after the new scale is stored, because getFieldBounds works the box out from it.
    BoundsChanged();
}

void NxHeightFieldShape::setRowScale(float scale)
{
    if (!IsPositive(scale)) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "NxHeightFieldShape::setRowScale: invalid scale");
        return;
    }
    m_RowScale = scale;
    BoundsChanged();
}

void NxHeightFieldShape::setColumnScale(float scale)
{
    if (!IsPositive(scale)) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "NxHeightFieldShape::setColumnScale: invalid scale");
        return;
    }
    m_ColumnScale = scale;
    BoundsChanged();
}

void NxHeightFieldShape::saveToDesc(NxHeightFieldShapeDesc& desc) const
{
    desc.localPose = getLocalPose();
    desc.shapeFlags = getFlags();
    desc.group = getGroup();
    desc.materialIndex = getMaterial();
    desc.ccdSkeleton = getCCDSkeleton();
    desc.skinWidth = getSkinWidth();
    desc.userData = userData;
    desc.name = getName();
    // The pointer goes out without a new reference, so the description does not keep the field in
    // use.
    desc.heightField = m_Field;
    desc.heightScale = m_HeightScale;
    desc.rowScale = m_RowScale;
    desc.columnScale = m_ColumnScale;
    desc.materialIndexHighBits = m_MaterialIndexHighBits;
    desc.holeMaterial = m_HoleMaterial;
    desc.meshFlags = m_MeshFlags;
}

// Dividing by the scales turns shape units into grid units: with a row scale of 2, x = 5 is grid
// row 2.5. Points outside the field take the height of the nearest edge, and holes are not
// considered, so a height is answered there too.
float NxHeightFieldShape::getHeightAtShapePoint(float x, float z) const
{
    return m_Field->getHeight(x / m_RowScale, z / m_ColumnScale) * m_HeightScale;
}

uint16_t NxHeightFieldShape::getTriangleMaterial(uint32_t triangleIndex) const
{
    const uint32_t columns = m_Field->getNbColumns();
    // With a single column the divisor below would be 0.
    if (columns < 2)
        return FullMaterial(0);
    // With 5 columns a row has 4 cells, so triangle 13 is in cell 6, which is row 1, column 2, and
    // is the second of its two.
    const uint32_t cell = triangleIndex / 2;
    NxHeightFieldTriangle triangles[2];
    m_Field->getCellTriangles(cell / (columns - 1), cell % (columns - 1), triangles);
    return FullMaterial(triangles[triangleIndex % 2].material);
}

// Edge n runs from corner n to corner (n + 1) % 3. The neighbour is found by matching both end
// samples, not by a table, so it follows whatever split each cell has. The answer is -1 for an
// outer edge, for a neighbour that is a hole and for an index out of range.
int32_t NxHeightFieldShape::getEdgeNeighbour(uint32_t triangleIndex, uint32_t edge) const
{
    const NxHeightField& field = *m_Field;
    const uint32_t rows = field.getNbRows(), columns = field.getNbColumns();
    if (rows < 2 || columns < 2 || edge > 2)
        return -1;
    const uint32_t cell = triangleIndex / 2;
    const uint32_t row = cell / (columns - 1), column = cell % (columns - 1);
    // The remainder keeps the column in range, so only the row can run past the grid.
    if (row >= rows - 1)
        return -1;
    NxHeightFieldTriangle triangles[2];
    field.getCellTriangles(row, column, triangles);
    const NxHeightFieldTriangle& own = triangles[triangleIndex % 2];
    const uint32_t r0 = own.rows[edge], c0 = own.columns[edge];
    const uint32_t r1 = own.rows[(edge + 1) % 3], c1 = own.columns[(edge + 1) % 3];
    // A diagonal is shared by the cell's other triangle; a side by a triangle of the next cell.
    int64_t otherRow = row, otherColumn = column;
    // An edge whose ends share a row lies on the cell's first or last row of samples, and the
    // neighbour is one cell back or on. The indices are signed so that going back from row 0 gives
    // -1 instead of wrapping.
    if (r0 == r1)
        otherRow = r0 == row ? int64_t(row) - 1 : int64_t(row) + 1;
    else if (c0 == c1)
        otherColumn = c0 == column ? int64_t(column) - 1 : int64_t(column) + 1;
    if (otherRow < 0 || otherColumn < 0 || otherRow >= int64_t(rows) - 1 || otherColumn >= int64_t(columns) - 1)
        return -1;
    NxHeightFieldTriangle others[2];
    field.getCellTriangles(uint32_t(otherRow), uint32_t(otherColumn), others);
    const uint32_t otherCell = uint32_t(otherRow) * (columns - 1) + uint32_t(otherColumn);
    for (uint32_t k = 0; k < 2; ++k) {
        // For a diagonal the other cell is the same cell, and the triangle would otherwise match
        // its own edge.
        if (otherCell == cell && k == triangleIndex % 2)
            continue;
        int shared = 0;
        // The edge's ends are different samples, so each corner can match at most one of them, and
        // a count of 2 means that the whole edge is shared.
        for (uint32_t i = 0; i < 3; ++i)
            shared += (others[k].rows[i] == r0 && others[k].columns[i] == c0) ||
                      (others[k].rows[i] == r1 && others[k].columns[i] == c1);
        if (shared == 2)
            return IsHole(FullMaterial(others[k].material)) ? -1 : int32_t(2 * otherCell + k);
    }
    return -1;
}

Vec3d NxHeightFieldShape::Corner(uint32_t row, uint32_t column) const
{
    return Vec3d(double(row) * m_RowScale, double(m_Field->getHeightSample(row, column)) * m_HeightScale,
                 double(column) * m_ColumnScale);
}

MinMaxAABB NxHeightFieldShape::getFieldBounds() const
{
    const NxHeightField& field = *m_Field;
    // The test for 0 keeps the unsigned subtraction from wrapping on a field that was never
    // loaded.
    const float xMax = float(field.getNbRows() > 0 ? field.getNbRows() - 1 : 0) * m_RowScale;
    const float zMax = float(field.getNbColumns() > 0 ? field.getNbColumns() - 1 : 0) * m_ColumnScale;
    return MinMaxAABB(Vector3f(0.0f, float(field.getMinHeight()) * m_HeightScale, 0.0f),
                      Vector3f(xMax, float(field.getMaxHeight()) * m_HeightScale, zMax));
}

// Steps through the grid one cell at a time and tests the two triangles of each. The clip range,
// the cell boundaries and the hit distances are compared directly with one another, so all of them
// must be in the same measure along d.
bool NxHeightFieldShape::RaycastLocal(const Vec3d& o, const Vec3d& d, double maxDistance, LocalHit& hit) const
{
    const NxHeightField& field = *m_Field;
    const uint32_t rows = field.getNbRows(), columns = field.getNbColumns();
    if (rows < 2 || columns < 2)
        return false;
    // Clip the ray to the field's box, grown a little so that rounding never loses an edge.
    const MinMaxAABB bounds = GetLocalBounds();
    double enter = 0.0, leave = maxDistance;
    if (!nxkit::ClipRayToWidenedBox(o, d, bounds, enter, leave))
        return false;

    // Walk the cells the ray's horizontal projection crosses, nearest first.
    const double scale[2] = {m_RowScale, m_ColumnScale};
    const double origin[2] = {o.x, o.z}, direction[2] = {d.x, d.z};
    const uint32_t cells[2] = {rows - 1, columns - 1};
    int64_t index[2];
    int step[2];
    double nextBoundary[2], boundaryStep[2];
    for (int axis = 0; axis < 2; ++axis) {
        const double start = (origin[axis] + direction[axis] * enter) / scale[axis];
        // The widened box lets the ray start slightly outside the grid, and a start on the far
        // edge floors to one cell too many: with 4 cells, 4.0 becomes 3 and -0.001 becomes 0.
        index[axis] = std::min(std::max(int64_t(std::floor(start)), int64_t(0)), int64_t(cells[axis]) - 1);
        if (direction[axis] > 0.0) {
            step[axis] = 1;
            // With a scale of 2, an origin of 1 and a direction of 0.5, cell 0 is left at 2 along
            // the ray and a further boundary follows every 4.
            nextBoundary[axis] = (double(index[axis] + 1) * scale[axis] - origin[axis]) / direction[axis];
            boundaryStep[axis] = scale[axis] / direction[axis];
        } else if (direction[axis] < 0.0) {
            step[axis] = -1;
            // Going down the axis, the cell is left through its lower side, hence index and not
            // index + 1.
            nextBoundary[axis] = (double(index[axis]) * scale[axis] - origin[axis]) / direction[axis];
            boundaryStep[axis] = -scale[axis] / direction[axis];
        } else {
            step[axis] = 0;
            // An axis the ray does not move along is never the nearer boundary while the other one
            // is finite. For a vertical ray both are infinite, and the walk ends after one cell.
            nextBoundary[axis] = INFINITY;
            boundaryStep[axis] = INFINITY;
        }
    }
    const bool doubleSided = (m_MeshFlags & NX_MESH_DOUBLE_SIDED) != 0;
    bool found = false;
    double best = leave;
    for (;;) {
        const uint32_t row = uint32_t(index[0]), column = uint32_t(index[1]);
        NxHeightFieldTriangle triangles[2];
        field.getCellTriangles(row, column, triangles);
        for (uint32_t k = 0; k < 2; ++k) {
            const uint16_t material = FullMaterial(triangles[k].material);
            if (IsHole(material))
                continue;
            LocalHit candidate;
            // Of two triangles hit at the same distance, as on a shared edge, the first one tested
            // is kept.
            if (!nxkit::RaycastTriangle(o, d, Corner(triangles[k].rows[0], triangles[k].columns[0]),
                                        Corner(triangles[k].rows[1], triangles[k].columns[1]),
                                        Corner(triangles[k].rows[2], triangles[k].columns[2]), doubleSided, best,
                                        candidate) ||
                (found && candidate.distance >= best))
                continue;
            candidate.faceIndex = 2 * (row * (columns - 1) + column) + k;
            candidate.materialIndex = material;
            // Written only for a triangle that wins, so a miss leaves the caller's hit as it was.
            hit = candidate;
            best = candidate.distance;
            found = true;
        }
        const int axis = nextBoundary[0] < nextBoundary[1] ? 0 : 1;
        const double exit = nextBoundary[axis];
        // A hit inside this cell comes before everything the later cells hold.
        if ((found && best <= exit) || exit > leave || step[axis] == 0)
            break;
        index[axis] += step[axis];
        if (index[axis] < 0 || index[axis] >= int64_t(cells[axis]))
            break;
        nextBoundary[axis] += boundaryStep[axis];
    }
    return found;
}

// The solid has no floor: any depth below the surface counts as inside, and the field's thickness
// and vertical extent play no part. Below a hole nothing is solid.
bool NxHeightFieldShape::IsInsideSolid(const Vec3d& p) const
{
    const NxHeightField& field = *m_Field;
    const double x = p.x / m_RowScale, z = p.z / m_ColumnScale;
    // Points off the grid must be refused before the casts below, since converting a negative
    // value to unsigned is undefined.
    if (field.getNbRows() < 2 || field.getNbColumns() < 2 || x < 0.0 || z < 0.0 ||
        x > double(field.getNbRows() - 1) || z > double(field.getNbColumns() - 1))
        return false;
    const uint32_t row = std::min(uint32_t(x), field.getNbRows() - 2);
    const uint32_t column = std::min(uint32_t(z), field.getNbColumns() - 2);
    const double fx = x - double(row), fz = z - double(column);
    // Ties have to fall as in getHeight. At fx = 0.75, fz = 0.25 a tessellated cell gives triangle
    // 1, while in the other split the sum is exactly 1 and gives triangle 0.
    const bool tessellated = (field.getSample(row, column) & NX_HF_SAMPLE_TESSELATION_BIT) != 0;
    // Triangle 0 is the +z side of the diagonal when tessellated, the side nearer the cell's
    // first sample otherwise.
    const uint32_t k = tessellated ? (fx > fz ? 1 : 0) : (fx + fz <= 1.0 ? 0 : 1);
    NxHeightFieldTriangle triangles[2];
    field.getCellTriangles(row, column, triangles);
    if (IsHole(FullMaterial(triangles[k].material)))
        return false;
    return p.y <= double(field.getHeight(float(x), float(z))) * m_HeightScale;
}

// Answers INFINITY when no triangle was visited. The region searched is a box, whose corners lie
// farther from p than reach, so the result can be larger than reach squared.
double NxHeightFieldShape::SqrDistanceWithin(const Vec3d& p, double reach) const
{
    double best = INFINITY;
    const Vec3d grow(reach, reach, reach);
    forEachTriangle(p - grow, p + grow, [&](const Vec3d* corners, uint32_t, uint16_t) {
        const Vec3d offset = p - nxkit::ClosestPointOnTriangle(p, corners[0], corners[1], corners[2]);
        best = std::min(best, Dot(offset, offset));
    });
    return best;
}

double NxHeightFieldShape::SqrDistanceLocal(const Vec3d& p) const
{
    if (IsInsideSolid(p))
        return 0.0;
    // The surface point above or below the nearest point of the field's rectangle bounds the
    // distance, so only the cells within that reach need a look.
    const NxHeightField& field = *m_Field;
    const double xMax = double(field.getNbRows() - 1) * m_RowScale, zMax = double(field.getNbColumns() - 1) * m_ColumnScale;
    const double x = std::min(std::max(p.x, 0.0), xMax), z = std::min(std::max(p.z, 0.0), zMax);
    const Vec3d surface(x, getHeightAtShapePoint(float(x), float(z)), z);
    const Vec3d offset = p - surface;
    // For a flat field at height 0 and p = (-3, 4, 0), the surface point is the origin and the
    // reach is 5. The slack keeps rounding from shrinking the box short of that point; its
    // absolute part matters when the distance is close to 0.
    const double reach = std::sqrt(Dot(offset, offset)) * (1.0 + 1e-9) + 1e-9;
    const double nearest = SqrDistanceWithin(p, reach);
    // The surface height ignores holes, so the point used for the bound may lie on a triangle that
    // is not there, and the first box may then hold none. Adding the rectangle's diagonal to the
    // reach spans all rows and columns from p.
    if (nearest != INFINITY)
        return nearest;
    // Only holes within reach: every cell.
    return SqrDistanceWithin(p, std::sqrt(xMax * xMax + zMax * zMax) + reach);
}

bool NxHeightFieldShape::OverlapSphereLocal(const Vec3d& centre, double radius) const
{
    // The inside test catches a sphere buried below the surface that touches no triangle. A sphere
    // that just touches a triangle counts as overlapping.
    return IsInsideSolid(centre) || SqrDistanceWithin(centre, radius) <= radius * radius;
}
