// Formula terrains: samples, patch errors and the small record set.
#include "Runtime/Terrain/tests/TerrainDataBuilder.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Terrain/TerrainData.h"

// Generates terrain height samples and derives the drawing error and height range of each patch
// from them. BuildTerrainHeights sets the resolution first, because ComputePatchErrors reads
// levels, sizes and scale back from the map; it then fills the samples through TerrainShapeSample
// and runs the patch pass over them. AddSmallTerrainRecords does not depend on the heights and
// fills the splat, detail and tree stores. Samples are stored along z first, so (x, z) sits at z +
// x * height.
int16_t TerrainShapeSample(TerrainShape shape, int samples, int x, int z)
{
    const float u = float(x) / float(samples - 1);
    const float v = float(z) / float(samples - 1);
    switch (shape)
    {
    case TerrainShape::kFlat:
        return 8000;
    case TerrainShape::kRamp:
        return int16_t(std::lround(u * kHeightmapFullHeight));
    case TerrainShape::kSineHills:
    default:
    {
        const float twoPi = 6.28318530718f;
        // The result stays between 4383 and 28383, so it fits 16 bits and is never negative.
        return int16_t(std::lround(16383.0f + 12000.0f * std::sin(2.0f * twoPi * u) * std::cos(3.0f * twoPi * v)));
    }
    }
}

void BuildTerrainHeights(Heightmap& heightmap, TerrainShape shape, int samples, const Vector3f& scale)
{
    int levels = 0;
    // Finds the level at which one patch spans the whole map: for 129 samples, 16, 32 and 64 are
    // below 128, so levels ends at 3.
    while ((kPatchCellsPerSide << levels) < samples - 1)
        ++levels;
    heightmap.SetResolution(samples, samples, levels, scale);
    dynamic_array<int16_t>& heights = heightmap.GetHeights();
    heights.resize(size_t(samples) * size_t(samples));
    for (int x = 0; x < samples; ++x)
        for (int z = 0; z < samples; ++z)
            heights[size_t(z + x * samples)] = TerrainShapeSample(shape, samples, x, z);
    // Needs the finished samples and the resolution set above; CheckData then sees arrays that fit
    // the sizes.
    ComputePatchErrors(heightmap);
    heightmap.CheckData();
}

void ComputePatchErrors(Heightmap& heightmap)
{
    const int levels = heightmap.GetLevels();
    const int width = heightmap.GetWidth();
    const int height = heightmap.GetHeight();
    // The coarsest level holds a single patch, so its base index plus one is the total: 64 + 16 +
    // 4 + 1 = 85 for three levels.
    const size_t patches = size_t(Heightmap::PatchIndexBase(levels, levels) + 1);
    dynamic_array<float>& errors = heightmap.GetPrecomputedError();
    dynamic_array<float>& minMax = heightmap.GetMinMaxPatchHeights();
    errors.resize(patches);
    minMax.resize(2 * patches);
    const dynamic_array<int16_t>& samples = heightmap.GetHeights();
    auto sample = [&](int x, int z) {
        // Clamping keeps reads inside the array when a patch reaches past the map's edge.
        x = std::min(std::max(x, 0), width - 1);
        z = std::min(std::max(z, 0), height - 1);
        return float(samples[size_t(z + x * height)]);
    };
    const float toWorld = heightmap.GetScale().y / kHeightmapFullHeight;
    for (int level = 0; level <= levels; ++level)
    {
        const int step = 1 << level;
        // Patches per side halve as the step doubles: with three levels, level 0 has 8 per side at
        // step 1 and level 3 has one at step 8.
        const int perSide = 1 << (levels - level);
        for (int py = 0; py < perSide; ++py)
            for (int px = 0; px < perSide; ++px)
            {
                const int x0 = px * kPatchCellsPerSide * step, z0 = py * kPatchCellsPerSide * step;
                float lowest = 1e30f, highest = -1e30f, error = 0.0f;
                // Both ends are included, so neighbouring patches share their border samples.
                for (int x = x0; x <= x0 + kPatchCellsPerSide * step; ++x)
                    for (int z = z0; z <= z0 + kPatchCellsPerSide * step; ++z)
                    {
                        const float h = sample(x, z);
                        lowest = std::min(lowest, h);
                        highest = std::max(highest, h);
                        // The coarse cell and its triangle, as the height queries split cells.
                        const int cx = std::min((x - x0) / step, kPatchCellsPerSide - 1);
                        // The last sample would fall in cell 16; the clamp puts it at the far edge
                        // of cell 15. At step 8, offset 128 gives cell 15 and fraction (128 - 120)
                        // / 8 = 1.
                        const int cz = std::min((z - z0) / step, kPatchCellsPerSide - 1);
                        const float fx = float(x - x0 - cx * step) / float(step);
                        const float fz = float(z - z0 - cz * step) / float(step);
                        const int ax = x0 + cx * step, az = z0 + cz * step;
                        const float h00 = sample(ax, az), h11 = sample(ax + step, az + step);
                        float surface;
                        // The cell is split along the diagonal from h00 to h11, where both
                        // formulas agree. With h00 = 100, h10 = 300, h11 = 500, fx = 0.75 and fz =
                        // 0.25 the surface is 100 + 150 + 50 = 300. At level 0 the fractions are
                        // only 0 or 1, so the error is 0.
                        if (fx > fz)
                        {
                            const float h10 = sample(ax + step, az);
                            surface = h00 + fx * (h10 - h00) + fz * (h11 - h10);
                        }
                        else
                        {
                            const float h01 = sample(ax, az + step);
                            surface = h00 + fz * (h01 - h00) + fx * (h11 - h01);
                        }
                        error = std::max(error, std::fabs(surface - h) * toWorld);
                    }
                const int index = heightmap.GetPatchIndex(px, py, level);
                errors[size_t(index)] = error;
                // The pair is interleaved, lowest at the even index and highest at the odd one.
                minMax[size_t(2 * index)] = lowest / kHeightmapFullHeight;
                minMax[size_t(2 * index + 1)] = highest / kHeightmapFullHeight;
            }
    }
}

void AddSmallTerrainRecords(TerrainData& terrain)
{
    SplatDatabase& splat = terrain.GetSplatDatabase();
    splat.GetSplatPrototypes().resize(2);
    splat.GetSplatPrototypes()[1].tileSize = Vector2f(8.0f, 4.0f);
    splat.GetSplatPrototypes()[1].tileOffset = Vector2f(0.5f, 0.25f);
    splat.GetAlphaTextures().resize(1);

    DetailDatabase& detail = terrain.GetDetailDatabase();
    detail.SetPatchLayout(2, 8);
    detail.GetPatches().resize(2);
    for (DetailPatch& patch : detail.GetPatches())
    {
        patch.bounds = AABB(Vector3f(4.0f, 1.0f, 4.0f), Vector3f(4.0f, 1.0f, 4.0f));
        // The serialization test for huge counts searches the written bytes for the first word 3,
        // which is this array's length; another length breaks that search.
        const uint8_t layers[3] = {0, 0, 1};
        patch.layerIndices.assign(layers, layers + 3);
        const uint8_t counts[5] = {1, 2, 3, 4, 5};
        patch.numberOfObjects.assign(counts, counts + 5);
    }
    detail.GetDetailPrototypes().resize(1);
    detail.GetRandomRotations().push_back(Vector3f(0.0f, 1.0f, 0.0f));

    TreeStore& trees = terrain.GetTreeStore();
    trees.GetTreePrototypes().resize(2);
    trees.GetTreePrototypes()[1].bendFactor = 0.5f;
    const float positions[3][3] = {{0.25f, 0.0f, 0.25f}, {0.5f, 0.1f, 0.75f}, {0.9f, 0.0f, 0.1f}};
    for (int i = 0; i < 3; ++i)
    {
        TreeInstance instance;
        instance.position = Vector3f(positions[i][0], positions[i][1], positions[i][2]);
        instance.widthScale = 1.0f + 0.25f * float(i);
        instance.heightScale = 1.0f;
        instance.color = ColorRGBA32(255, uint8_t(128 + i), 7, 255);
        instance.lightmapColor = ColorRGBA32(10, 20, 30, 40);
        // Indices run 0, 1, 0, all valid for the two prototypes, so a consistency check has
        // nothing to remove until a test changes one.
        instance.index = i % 2;
        trees.GetInstances().push_back(instance);
    }
}
