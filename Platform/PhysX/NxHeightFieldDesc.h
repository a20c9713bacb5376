// What a height field and a height-field shape are made from: the grid of 32-bit samples (a
// 16-bit height, two 7-bit triangle materials and the tessellation bit) with its settings, and
// the scales and materials a shape puts on a field. Each description tests its own validity.
#pragma once

#include <cstdint>

#include "Platform/PhysX/NxShapeDesc.h"

class NxHeightField;

/// Any 32-bit value can be stored (a description may name a format there is none of, which
/// isValid refuses).
enum NxHeightFieldFormat : uint32_t {
    /// 32-bit samples: the height as a signed 16-bit value in the low half, material 0 in bits
    /// 16..22, the tessellation bit 23, material 1 in bits 24..30; bit 31 is not used.
    NX_HF_S16_TM = 1
};

/// The parts of an NX_HF_S16_TM sample.
enum NxHeightFieldSampleBits : uint32_t {
    NX_HF_SAMPLE_HEIGHT_MASK = 0xFFFFu,
    NX_HF_SAMPLE_MATERIAL0_SHIFT = 16,
    NX_HF_SAMPLE_MATERIAL1_SHIFT = 24,
    /// Triangle materials are 7 bits; a shape supplies the bits above them.
    NX_HF_SAMPLE_MATERIAL_MASK = 0x7Fu,
    /// Set: the cell starting at this sample is split from (row, column) to (row + 1, column + 1);
    /// clear: from (row + 1, column) to (row, column + 1).
    NX_HF_SAMPLE_TESSELATION_BIT = 0x800000u
};

enum NxHeightFieldFlags {
    /// Contacts on the field's outer edges are not generated (kept, the dynamics do not read it).
    NX_HF_NO_BOUNDARY_EDGES = 1 << 0
};

/// Rows and columns of one field multiply to at most this many samples.
enum { NX_HF_MAX_SAMPLES = 1 << 25 };

struct NxHeightFieldDesc {
public:
    NxHeightFieldDesc() { setToDefault(); }
    void setToDefault();
    /// At least 2 rows and 2 columns (and at most NX_HF_MAX_SAMPLES samples), the format
    /// NX_HF_S16_TM with a sample stride of at least 4 bytes, samples given, a finite vertical
    /// extent and thickness, a finite non-negative convex edge threshold and known flags.
    bool isValid() const;

    /// Samples along the shape's x axis.
    uint32_t nbRows;
    /// Samples along the shape's z axis.
    uint32_t nbColumns;
    NxHeightFieldFormat format;
    /// Bytes from one sample to the next; sample (row, column) is number row x nbColumns + column.
    uint32_t sampleStride;
    const void* samples;
    /// Kept with the field; the solid is everything below the surface.
    float verticalExtent;
    float thickness;
    float convexEdgeThreshold;
    uint32_t flags;
};

enum {
    /// A hole material of 0 makes no holes (0 is every scene's default material).
    NX_HF_NO_HOLE_MATERIAL = 0,
    /// The highest value of the material bits a shape adds above the samples' 7 bits.
    NX_HF_MAX_MATERIAL_HIGH_BITS = 0x1FF
};

/// A shape on a height field: sample (row, column) lies at (row x rowScale, height x heightScale,
/// column x columnScale) in the shape's frame. Triangle materials are (materialIndexHighBits << 7)
/// | the sample's 7 bits; a triangle whose material is the hole material is not there at all.
class NxHeightFieldShapeDesc : public NxShapeDesc {
public:
    NxHeightFieldShapeDesc();
    void setToDefault() override;
    /// Also: a field, finite positive scales, high bits of at most 9 bits, known mesh flags.
    bool isValid() const override;

    NxHeightField* heightField;
    float heightScale;
    float rowScale;
    float columnScale;
    uint16_t materialIndexHighBits;
    uint16_t holeMaterial;
    /// NX_MESH_SMOOTH_SPHERE_COLLISIONS and NX_MESH_DOUBLE_SIDED (rays hit from below too).
    uint32_t meshFlags;
};
