// A height field: a grid of rows x columns 32-bit samples (NxHeightFieldDesc.h), created by the
// SDK and shared by the shapes on it. It can be reloaded in place from a new description, so that
// the shapes on it stay valid and see the new samples; the SDK releases it only while no shape
// uses it. Cell (row, column) spans the samples (row..row + 1, column..column + 1) and is two
// triangles split as the tessellation bit of its first sample says.
#pragma once

#include <cstdint>

#include "Platform/PhysX/NxHeightFieldDesc.h"
#include "Platform/PhysX/NxKitServices.h"

/// One triangle of a cell: its three samples (front side up, toward +y) and its 7-bit material.
struct NxHeightFieldTriangle {
    uint32_t rows[3];
    uint32_t columns[3];
    uint8_t material;
};

class NxHeightField {
public:
    explicit NxHeightField(NxUserAllocator& allocator);

    /// Replaces the samples and settings with the description's; an invalid description is
    /// refused with an error report and changes nothing. Shapes on the field keep it.
    bool loadFromDesc(const NxHeightFieldDesc& desc);
    /// Copies the samples (row by row, 4 bytes each) into the buffer, as many as fit; answers
    /// the bytes written.
    uint32_t saveCells(void* destBuffer, uint32_t destBufferSize) const;

    uint32_t getNbRows() const { return m_Rows; }
    uint32_t getNbColumns() const { return m_Columns; }
    NxHeightFieldFormat getFormat() const { return NX_HF_S16_TM; }
    /// The stored stride, whatever the description's was.
    uint32_t getSampleStride() const { return 4; }
    float getVerticalExtent() const { return m_VerticalExtent; }
    float getThickness() const { return m_Thickness; }
    float getConvexEdgeThreshold() const { return m_ConvexEdgeThreshold; }
    uint32_t getFlags() const { return m_Flags; }

    /// The packed sample; row and column clamped into the grid.
    uint32_t getSample(uint32_t row, uint32_t column) const;
    /// The sample's height, in sample units.
    int16_t getHeightSample(uint32_t row, uint32_t column) const { return int16_t(getSample(row, column) & 0xFFFFu); }
    /// The height in sample units at the fractional grid point (x along the rows, z along the
    /// columns), on the triangles of its cell; clamped into the grid.
    float getHeight(float x, float z) const;
    /// The two triangles of the cell (row below rows - 1, column below columns - 1): first the one
    /// holding material 0, then the one holding material 1.
    void getCellTriangles(uint32_t row, uint32_t column, NxHeightFieldTriangle triangles[2]) const;
    /// The lowest and highest sample heights.
    int16_t getMinHeight() const { return m_MinHeight; }
    int16_t getMaxHeight() const { return m_MaxHeight; }

    /// Counts the loads, so that copies of the geometry (the dynamics) can tell when to rebuild.
    uint32_t getVersion() const { return m_Version; }
    /// Counts the loads of every field of the process, so that scenes can tell when the bounds of
    /// their height-field shapes may have changed.
    static uint32_t LoadGeneration();
    /// Shapes that use the field; the SDK releases it only at 0.
    uint32_t getReferenceCount() const { return m_ReferenceCount; }
    void AddReference() { ++m_ReferenceCount; }
    void RemoveReference() { --m_ReferenceCount; }

    /// A field loaded from the description; null (with an error report) for an invalid one.
    static NxHeightField* Create(const NxHeightFieldDesc& desc, NxUserAllocator& allocator);

private:
    nxkit::Array<uint32_t> m_Samples;
    uint32_t m_Rows = 0;
    uint32_t m_Columns = 0;
    float m_VerticalExtent = 0.0f;
    float m_Thickness = 0.0f;
    float m_ConvexEdgeThreshold = 0.0f;
    uint32_t m_Flags = 0;
    int16_t m_MinHeight = 0;
    int16_t m_MaxHeight = 0;
    uint32_t m_Version = 0;
    uint32_t m_ReferenceCount = 0;
};
