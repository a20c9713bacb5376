// A shape on a height field: the field's samples scaled into the shape's frame (rows along x,
// columns along z, heights up y), its triangles facing up, everything below the surface solid.
// Ray tests walk the cells along the ray and test their triangles exactly, in double precision;
// triangles of the hole material are not there.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Platform/PhysX/NxHeightField.h"
#include "Platform/PhysX/NxHeightFieldDesc.h"
#include "Platform/PhysX/NxShape.h"

class NxHeightFieldShape : public NxShape {
public:
    NxHeightFieldShape(NxActor& actor, const NxHeightFieldShapeDesc& desc);
    ~NxHeightFieldShape() override;

    NxHeightField& getHeightField() const { return *m_Field; }
    float getHeightScale() const { return m_HeightScale; }
    float getRowScale() const { return m_RowScale; }
    float getColumnScale() const { return m_ColumnScale; }
    /// Scales that are not finite and positive are refused with an error report.
    void setHeightScale(float scale);
    void setRowScale(float scale);
    void setColumnScale(float scale);
    uint16_t getMaterialIndexHighBits() const { return m_MaterialIndexHighBits; }
    uint16_t getHoleMaterial() const { return m_HoleMaterial; }
    uint32_t getMeshFlags() const { return m_MeshFlags; }
    void setMeshFlags(uint32_t flags) { m_MeshFlags = flags; }
    void saveToDesc(NxHeightFieldShapeDesc& desc) const;

    /// The surface height in the shape's frame above the point (x, z) of that frame, on the
    /// triangles of its cell (clamped into the field).
    float getHeightAtShapePoint(float x, float z) const;
    /// Triangle 2 x (row x (columns - 1) + column) + k is triangle k of that cell: its material,
    /// the high bits above the sample's 7 bits.
    uint16_t getTriangleMaterial(uint32_t triangleIndex) const;
    /// The box of the field's samples in the shape's frame.
    MinMaxAABB getFieldBounds() const;
    /// The triangle across edge k (from corner k to corner k + 1, in the order forEachTriangle
    /// gives them) of the triangle; -1 at the field's border and where the triangle across is a
    /// hole.
    int32_t getEdgeNeighbour(uint32_t triangleIndex, uint32_t edge) const;

    /// Visits every triangle that is not a hole of the cells that reach into the box of the
    /// shape's frame, as visit(corners[3] in the shape's frame, triangle index, material).
    template <class Visitor>
    void forEachTriangle(const nxkit::Vec3d& boxMin, const nxkit::Vec3d& boxMax, Visitor&& visit) const;

protected:
    bool RaycastLocal(const nxkit::Vec3d& o, const nxkit::Vec3d& d, double maxDistance, nxkit::LocalHit& hit) const override;
    double SqrDistanceLocal(const nxkit::Vec3d& p) const override;
    bool OverlapSphereLocal(const nxkit::Vec3d& centre, double radius) const override;
    MinMaxAABB GetLocalBounds() const override { return getFieldBounds(); }

private:
    nxkit::Vec3d Corner(uint32_t row, uint32_t column) const;
    bool IsHole(uint16_t material) const { return m_HoleMaterial != NX_HF_NO_HOLE_MATERIAL && material == m_HoleMaterial; }
    uint16_t FullMaterial(uint8_t material) const { return uint16_t((m_MaterialIndexHighBits << 7) | material); }
    /// Whether p lies below the surface over a triangle that is not a hole.
    bool IsInsideSolid(const nxkit::Vec3d& p) const;
    /// The squared distance from p to the nearest triangle of the cells within `reach` of p
    /// horizontally; infinity when there is none.
    double SqrDistanceWithin(const nxkit::Vec3d& p, double reach) const;

    NxHeightField* m_Field;
    float m_HeightScale;
    float m_RowScale;
    float m_ColumnScale;
    uint16_t m_MaterialIndexHighBits;
    uint16_t m_HoleMaterial;
    uint32_t m_MeshFlags;
};

template <class Visitor>
void NxHeightFieldShape::forEachTriangle(const nxkit::Vec3d& boxMin, const nxkit::Vec3d& boxMax, Visitor&& visit) const
{
    const NxHeightField& field = *m_Field;
    const uint32_t rows = field.getNbRows(), columns = field.getNbColumns();
    if (rows < 2 || columns < 2)
        return;
    const double xMax = double(rows - 1) * m_RowScale, zMax = double(columns - 1) * m_ColumnScale;
    if (boxMax.x < 0.0 || boxMax.z < 0.0 || boxMin.x > xMax || boxMin.z > zMax)
        return;
    auto cellIndex = [](double value, double scale, uint32_t cells) {
        const double cell = std::floor(value / scale);
        return uint32_t(std::min(std::max(cell, 0.0), double(cells - 1)));
    };
    const uint32_t rowFirst = cellIndex(boxMin.x, m_RowScale, rows - 1), rowLast = cellIndex(boxMax.x, m_RowScale, rows - 1);
    const uint32_t columnFirst = cellIndex(boxMin.z, m_ColumnScale, columns - 1);
    const uint32_t columnLast = cellIndex(boxMax.z, m_ColumnScale, columns - 1);
    for (uint32_t row = rowFirst; row <= rowLast; ++row)
        for (uint32_t column = columnFirst; column <= columnLast; ++column) {
            const int16_t heights[4] = {field.getHeightSample(row, column), field.getHeightSample(row + 1, column),
                                        field.getHeightSample(row, column + 1), field.getHeightSample(row + 1, column + 1)};
            const double low = double(*std::min_element(heights, heights + 4)) * m_HeightScale;
            const double high = double(*std::max_element(heights, heights + 4)) * m_HeightScale;
            if (low > boxMax.y || high < boxMin.y)
                continue;
            NxHeightFieldTriangle triangles[2];
            field.getCellTriangles(row, column, triangles);
            for (uint32_t k = 0; k < 2; ++k) {
                const uint16_t material = FullMaterial(triangles[k].material);
                if (IsHole(material))
                    continue;
                const nxkit::Vec3d corners[3] = {Corner(triangles[k].rows[0], triangles[k].columns[0]),
                                                 Corner(triangles[k].rows[1], triangles[k].columns[1]),
                                                 Corner(triangles[k].rows[2], triangles[k].columns[2])};
                visit(corners, 2 * (row * (columns - 1) + column) + k, material);
            }
        }
}
