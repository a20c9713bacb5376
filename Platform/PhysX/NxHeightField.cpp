// Loading, sample access and cell triangles of height fields.
#include "Platform/PhysX/NxHeightField.h"

#include <algorithm>
#include <atomic>
#include <cstring>

// Keeps one packed 32-bit word per grid sample, row by row, and answers heights and cell triangles
// from those words. Create refuses a bad description before it allocates, then leaves the filling
// to loadFromDesc, which also moves two counters on: the field's own and one shared by the
// process. getHeight and getCellTriangles both read through getSample and must agree on how the
// tessellation bit splits a cell. Until a load has succeeded the sample array is empty, and sample
// and height reads answer 0.
NxHeightField::NxHeightField(NxUserAllocator& allocator) : m_Samples(nxkit::StlAllocator<uint32_t>(allocator)) {}

NxHeightField* NxHeightField::Create(const NxHeightFieldDesc& desc, NxUserAllocator& allocator)
{
    if (!desc.isValid()) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "createHeightField: invalid height field description");
        return nullptr;
    }
    NxHeightField* field = nxkit::New<NxHeightField>(allocator, "NxHeightField", allocator);
    if (field != nullptr)
        field->loadFromDesc(desc);
    return field;
}

namespace {
std::atomic<uint32_t> s_HeightFieldLoadGeneration{0};
}  // namespace

uint32_t NxHeightField::LoadGeneration()
{
    return s_HeightFieldLoadGeneration.load(std::memory_order_acquire);
}

bool NxHeightField::loadFromDesc(const NxHeightFieldDesc& desc)
{
    if (!desc.isValid()) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "NxHeightField::loadFromDesc: invalid height field description");
        return false;
    }
    // Validation has capped the product at NX_HF_MAX_SAMPLES and put both factors at 2 or more, so
    // at least four samples follow.
    const size_t count = size_t(desc.nbRows) * size_t(desc.nbColumns);
    m_Samples.resize(count);
    const uint8_t* source = static_cast<const uint8_t*>(desc.samples);
    // Starting at the opposite extremes lets the first sample set both limits.
    int16_t lowest = INT16_MAX, highest = INT16_MIN;
    for (size_t i = 0; i < count; ++i) {
        uint32_t sample;
        // The stride need not be a multiple of 4, so a sample may sit at an unaligned address;
        // memcpy reads it there without a misaligned access.
        std::memcpy(&sample, source + i * desc.sampleStride, sizeof(sample));
        m_Samples[i] = sample;
        const int16_t height = int16_t(sample & NX_HF_SAMPLE_HEIGHT_MASK);
        lowest = std::min(lowest, height);
        highest = std::max(highest, height);
    }
    m_Rows = desc.nbRows;
    m_Columns = desc.nbColumns;
    m_VerticalExtent = desc.verticalExtent;
    m_Thickness = desc.thickness;
    m_ConvexEdgeThreshold = desc.convexEdgeThreshold;
    m_Flags = desc.flags;
    m_MinHeight = lowest;
    m_MaxHeight = highest;
    ++m_Version;
    // Raised after the samples and settings are in place; LoadGeneration's acquire load pairs with
    // it, so a reader that sees the new count also sees the writes before it.
    s_HeightFieldLoadGeneration.fetch_add(1, std::memory_order_acq_rel);
    return true;
}

uint32_t NxHeightField::saveCells(void* destBuffer, uint32_t destBufferSize) const
{
    if (destBuffer == nullptr)
        return 0;
    // Only whole samples are copied: a 10-byte buffer gets two samples and the answer is 8.
    const size_t fitting = std::min(m_Samples.size(), size_t(destBufferSize / sizeof(uint32_t)));
    std::memcpy(destBuffer, m_Samples.data(), fitting * sizeof(uint32_t));
    return uint32_t(fitting * sizeof(uint32_t));
}

uint32_t NxHeightField::getSample(uint32_t row, uint32_t column) const
{
    if (m_Samples.empty())
        return 0;
    // The empty test must come first, because with no rows m_Rows - 1 would wrap to the largest
    // unsigned value.
    row = std::min(row, m_Rows - 1);
    column = std::min(column, m_Columns - 1);
    return m_Samples[size_t(row) * m_Columns + column];
}

float NxHeightField::getHeight(float x, float z) const
{
    if (m_Samples.empty())
        return 0.0f;
    x = std::min(std::max(x, 0.0f), float(m_Rows - 1));
    z = std::min(std::max(z, 0.0f), float(m_Columns - 1));
    // The far edge belongs to the last cell, so that row + 1 stays in the grid: with 5 rows, x = 4
    // gives row 3 and fx = 1.
    const uint32_t row = std::min(uint32_t(x), m_Rows - 2);
    const uint32_t column = std::min(uint32_t(z), m_Columns - 2);
    const float fx = x - float(row), fz = z - float(column);
    const float h00 = getHeightSample(row, column), h10 = getHeightSample(row + 1, column);
    const float h01 = getHeightSample(row, column + 1), h11 = getHeightSample(row + 1, column + 1);
    if ((getSample(row, column) & NX_HF_SAMPLE_TESSELATION_BIT) != 0) {
        // Split along (0, 0)-(1, 1); a point on the diagonal takes the +z triangle's form.
        if (fx > fz)
            return h00 + fx * (h10 - h00) + fz * (h11 - h10);
        return h00 + fz * (h01 - h00) + fx * (h11 - h01);
    }
    // Split along (1, 0)-(0, 1).
    if (fx + fz <= 1.0f)
        return h00 + fx * (h10 - h00) + fz * (h01 - h00);
    // Measured back from the far corner: fx = fz = 1 gives h11, and fx = 1 with fz = 0 gives h10.
    return h11 + (1.0f - fx) * (h01 - h11) + (1.0f - fz) * (h10 - h11);
}

// The order of the two triangles matters beyond the materials: NxHeightFieldShape builds its face
// numbers from it and picks the triangle under a point by it.
void NxHeightField::getCellTriangles(uint32_t row, uint32_t column, NxHeightFieldTriangle triangles[2]) const
{
    const uint32_t sample = getSample(row, column);
    const uint8_t material0 = uint8_t((sample >> NX_HF_SAMPLE_MATERIAL0_SHIFT) & NX_HF_SAMPLE_MATERIAL_MASK);
    const uint8_t material1 = uint8_t((sample >> NX_HF_SAMPLE_MATERIAL1_SHIFT) & NX_HF_SAMPLE_MATERIAL_MASK);
    const uint32_t r0 = row, r1 = row + 1, c0 = column, c1 = column + 1;
    // Corners in an order whose front ((b - a) x (c - a)) points up, x along rows, z along columns.
    if ((sample & NX_HF_SAMPLE_TESSELATION_BIT) != 0) {
        triangles[0] = NxHeightFieldTriangle{{r0, r0, r1}, {c0, c1, c1}, material0};
        triangles[1] = NxHeightFieldTriangle{{r0, r1, r1}, {c0, c1, c0}, material1};
    } else {
        triangles[0] = NxHeightFieldTriangle{{r0, r0, r1}, {c0, c1, c0}, material0};
        triangles[1] = NxHeightFieldTriangle{{r1, r0, r1}, {c0, c1, c1}, material1};
    }
}
