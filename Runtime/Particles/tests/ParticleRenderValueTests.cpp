// The drawing values of particles (the colour, size and texture-sheet modules through the
// system's render values) and the draw order of a store (by view depth, by age), with the values
// carried along.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Particles/ParticleRenderValues.h"
#include "Runtime/Particles/ParticleSorting.h"
#include "Runtime/Particles/tests/ParticleTestSupport.h"

namespace {

// Runs particles through UpdateRenderValues and SortParticlesForDrawing and compares the results
// with values worked out by hand. The module tests configure one system, fill its store, update a
// separate ParticleRenderValues and read colours, sizes or sheet positions from it, while the
// stored particles have to stay as they were. The sorting tests build bare stores with no system:
// one follows each particle by a number written into several arrays, the other watches the
// particle allocator's peak to see whether a sort allocated. The tests are table driven or loop
// over parameters, and the case's name or index is streamed into most checks to identify a
// failure.
typedef ParticleTest ParticleRenderValueTest;

// Alpha has keys of its own, so the alpha of both end colours is passed a second time as alpha
// keys. With keys at 0 and 1 the gradient is a straight blend over the whole range: transparent
// black to opaque white gives 0.5 in all four channels at 0.5.
Gradient TwoKeyGradient(const ColorRGBA& from, const ColorRGBA& to)
{
    const GradientColorKey colors[2] = {{from, 0.0f}, {to, 1.0f}};
    const GradientAlphaKey alphas[2] = {{from.a, 0.0f}, {to.a, 1.0f}};
    Gradient gradient;
    gradient.SetKeys(colors, 2, alphas, 2);
    return gradient;
}

/// One particle of the given colour and size, aged `age` of a 2 s life, moving at `speed`.
void SetParticle(ParticleSystemParticles& particles, size_t i, ColorRGBA32 color, float size, float age,
                 float speed)
{
    particles.color[i] = color;
    particles.sizes[i] = size;
    particles.startLifetime[i] = 2.0f;
    // The lifetime field counts down, so the age is turned into the time left: age 0.25 leaves 1.5
    // s of the 2 s, age 1 leaves 0.
    particles.lifetime[i] = 2.0f - 2.0f * age;
    // All motion is along x, so the velocity's length equals a non-negative `speed`; the animated
    // velocity is zeroed so that it adds nothing to it.
    particles.velocity[i] = Vector3f(speed, 0.0f, 0.0f);
    particles.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
}

// Only the input that the chosen module reads matters in a row: `age` for module 0, `speed` for
// module 1. `expected` is the stored colour (200, 200, 200, 100) times the module's colour as a
// fraction of 255.
struct ColorCase {
    const char* what;
    int module;  ///< 0 colour over age, 1 colour by speed
    int mode;
    float age;
    float speed;
    ColorRGBA32 expected;
};

TEST_F(ParticleRenderValueTest, ColourModulesMultiplyTheDrawnColoursAndLeaveTheStoredOnes)
{
    const ColorRGBA32 particle(200, 200, 200, 100);
    // In the first row green is 200 * 128 / 255 = 100.4, drawn as 100. In the mid-range row speed
    // 3 lies at (3 - 2) / (4 - 2) = 0.5 of the gradient, which halves all four channels, alpha
    // included.
    const ColorCase cases[] = {
        {"one colour", 0, kMinMaxGradientOneColor, 0.5f, 0.0f, ColorRGBA32(200, 100, 0, 100)},
        // A gradient from black to white: the age picks the grey.
        {"gradient at birth", 0, kMinMaxGradientOneGradient, 0.0f, 0.0f, ColorRGBA32(0, 0, 0, 0)},
        {"gradient at death", 0, kMinMaxGradientOneGradient, 1.0f, 0.0f, ColorRGBA32(200, 200, 200, 100)},
        {"gradient halfway", 0, kMinMaxGradientOneGradient, 0.5f, 0.0f, ColorRGBA32(100, 100, 100, 50)},
        // Range (2, 4): below it 0, inside it linear, above it 1.
        {"slow", 1, kMinMaxGradientOneGradient, 0.0f, 1.0f, ColorRGBA32(0, 0, 0, 0)},
        {"mid-range", 1, kMinMaxGradientOneGradient, 0.0f, 3.0f, ColorRGBA32(100, 100, 100, 50)},
        {"fast", 1, kMinMaxGradientOneGradient, 0.0f, 10.0f, ColorRGBA32(200, 200, 200, 100)},
    };
    for (const ColorCase& c : cases)
    {
        // A new system for each case keeps a module enabled by an earlier row from multiplying
        // into this one.
        ParticleSystem& system = NewParticleSystem();
        MinMaxGradient& gradient =
            c.module == 0 ? system.GetColorModule().gradient : system.GetColorBySpeedModule().gradient;
        (c.module == 0 ? system.GetColorModule().enabled : system.GetColorBySpeedModule().enabled) = true;
        system.GetColorBySpeedModule().range = Vector2f(2.0f, 4.0f);
        gradient.minMaxState = int16_t(c.mode);
        // Both the plain colour and the gradient are filled in for every row; the state set above
        // decides which of them is used.
        gradient.maxColor = ColorRGBA32(255, 128, 0, 255);
        gradient.maxGradient = TwoKeyGradient(ColorRGBA(0, 0, 0, 0), ColorRGBA(1, 1, 1, 1));
        ParticleSystemParticles& particles = system.GetParticles();
        AddRestingParticles(particles, 1);
        SetParticle(particles, 0, particle, 1.0f, c.age, c.speed);
        ParticleRenderValues values(1);
        // The values were only constructed, not filled, so this call has to bring in the stored
        // colour as well as multiply it.
        system.UpdateRenderValues(particles, values, 0, 1);
        const ColorRGBA32 drawn = values.colors[0];
        // Red has to match exactly, while the other channels may be off by one for rounding to
        // bytes.
        EXPECT_EQ(c.expected.r, drawn.r) << c.what;
        EXPECT_NEAR(c.expected.g, drawn.g, 1) << c.what;
        EXPECT_NEAR(c.expected.b, drawn.b, 1) << c.what;
        EXPECT_NEAR(c.expected.a, drawn.a, 1) << c.what;
        EXPECT_EQ(200, particles.color[0].r) << c.what << ": the stored colour";
    }
}

TEST_F(ParticleRenderValueTest, ARandomBlendIsTheSameEveryFrameAndLiesBetweenItsColours)
{
    ParticleSystem& system = NewParticleSystem();
    system.GetColorModule().enabled = true;
    MinMaxGradient& gradient = system.GetColorModule().gradient;
    gradient.minMaxState = kMinMaxGradientRandomBetweenColors;
    // Black to white makes the red byte a direct reading of the blend factor, so comparing red
    // alone is enough below.
    gradient.minColor = ColorRGBA32(0, 0, 0, 255);
    gradient.maxColor = ColorRGBA32(255, 255, 255, 255);
    ParticleSystemParticles& particles = system.GetParticles();
    AddRestingParticles(particles, 64);
    ParticleRenderValues first(64), later(64);
    system.UpdateRenderValues(particles, first, 0, 64);
    for (size_t i = 0; i < 64; ++i)
        particles.lifetime[i] = 10.0f;
    // The second update writes to its own object after the remaining lifetimes were overwritten,
    // so equal colours mean that the blend comes neither from the time left nor from earlier
    // results.
    system.UpdateRenderValues(particles, later, 0, 64);
    int distinct = 0;
    for (size_t i = 0; i < 64; ++i)
    {
        EXPECT_EQ(first.colors[i].r, later.colors[i].r) << i;
        // Counts the particles whose red differs from particle 0's, not the number of different
        // reds; particle 0 itself adds nothing, so the count can reach 63.
        distinct += first.colors[i].r != first.colors[0].r ? 1 : 0;
    }
    EXPECT_GT(distinct, 32) << "each particle has a blend of its own";
}

// `expected` is the stored size 3 times the module's factor, with negative results raised to 0.
struct SizeCase {
    const char* what;
    int module;  ///< 0 size over age, 1 size by speed
    int mode;
    float scalar;
    float age;
    float speed;
    float expected;
};

TEST_F(ParticleRenderValueTest, SizeModulesScaleTheDrawnSizesNeverBelowZero)
{
    // The first row gives 3 * -2 = -6 and is drawn at 0. The half-life row gives 3 * 2 * 0.5 = 3.
    // Speed 50 is past the range's end, so it takes the line's last value, 0, and the size
    // vanishes.
    const SizeCase cases[] = {
        {"negative constant", 0, kMinMaxCurveConstant, -2.0f, 0.5f, 0.0f, 0.0f},
        {"constant", 0, kMinMaxCurveConstant, 3.0f, 0.5f, 0.0f, 9.0f},
        // A line from 1 to 0, scalar 2: at half its life the particle keeps its size.
        {"curve at half life", 0, kMinMaxCurveCurve, 2.0f, 0.5f, 0.0f, 3.0f},
        {"curve at birth", 0, kMinMaxCurveCurve, 2.0f, 0.0f, 0.0f, 6.0f},
        // By speed over (0, 10): 5 units per second is the middle of the line.
        {"by speed", 1, kMinMaxCurveCurve, 2.0f, 0.0f, 5.0f, 3.0f},
        {"by speed beyond the range", 1, kMinMaxCurveCurve, 2.0f, 0.0f, 50.0f, 0.0f},
    };
    for (const SizeCase& c : cases)
    {
        ParticleSystem& system = NewParticleSystem();
        MinMaxCurve& curve = c.module == 0 ? system.GetSizeModule().curve : system.GetSizeBySpeedModule().curve;
        (c.module == 0 ? system.GetSizeModule().enabled : system.GetSizeBySpeedModule().enabled) = true;
        system.GetSizeBySpeedModule().range = Vector2f(0.0f, 10.0f);
        curve.scalar = c.scalar;
        // The mode is not written to the curve here; it picks the helper that shapes it. The line
        // runs from 1 down to 0 and is multiplied by the scalar set just before, so at birth the
        // factor is 2 and size 3 is drawn at 6.
        if (c.mode == kMinMaxCurveConstant)
            SetConstant(curve, c.scalar);
        else
            SetLine(curve, 1.0f, 0.0f);
        ParticleSystemParticles& particles = system.GetParticles();
        AddRestingParticles(particles, 1);
        SetParticle(particles, 0, ColorRGBA32(255, 255, 255, 255), 3.0f, c.age, c.speed);
        ParticleRenderValues values(1);
        system.UpdateRenderValues(particles, values, 0, 1);
        EXPECT_NEAR(c.expected, values.sizes[0], 1e-4f) << c.what;
        EXPECT_EQ(3.0f, particles.sizes[0]) << c.what << ": the stored size";
    }
}

// One system and one values object serve all the steps, so each step starts from the settings and
// the sheet positions the previous one left behind.
TEST_F(ParticleRenderValueTest, TheSheetModuleGivesFramePositionsInsideTheSheet)
{
    ParticleSystem& system = NewParticleSystem();
    UVModule& sheet = system.GetUVModule();
    sheet.enabled = true;
    sheet.tilesX = 4;
    sheet.tilesY = 4;
    ParticleSystemParticles& particles = system.GetParticles();
    AddRestingParticles(particles, 200);
    // All particles share the age 0.25, so any spread between their positions can come only from
    // the random row.
    for (size_t i = 0; i < particles.size(); ++i)
        SetParticle(particles, i, ColorRGBA32(255, 255, 255, 255), 1.0f, 0.25f, 0.0f);
    ParticleRenderValues values(particles.size());

    // The position equals the age, two passes: a quarter of the life is half the sheet (frame 8).
    SetLine(sheet.frameOverTime, 0.0f, 1.0f);
    sheet.cycles = 2.0f;
    system.UpdateRenderValues(particles, values, 0, particles.size());
    // Nothing in this test creates the sheet array, so the update has to do it when the module is
    // enabled. The assertion stops the test before the reads below would go through a null
    // pointer.
    ASSERT_NE(nullptr, values.sheetIndex);
    EXPECT_NEAR(0.5f, values.sheetIndex[0], 1e-5f);
    // The sheet has 4 * 4 = 16 frames. The small addend keeps a position just under 0.5 from being
    // truncated to frame 7.
    EXPECT_EQ(8, int(16.0f * values.sheetIndex[0] + 1e-4f));

    // One pass to the end of the sheet wraps to its start.
    SetConstant(sheet.frameOverTime, 1.0f);
    sheet.cycles = 1.0f;
    system.UpdateRenderValues(particles, values, 0, particles.size());
    EXPECT_EQ(0.0f, values.sheetIndex[0]);

    // One row: row 2 covers [0.5, 0.75); random rows stay inside the sheet.
    SetLine(sheet.frameOverTime, 0.0f, 1.0f);
    sheet.animationType = kUVAnimationSingleRow;
    sheet.randomRow = false;
    // Rows count from 0: with four rows, row 2 starts at 2 / 4 and ends before 3 / 4.
    sheet.rowIndex = 2;
    system.UpdateRenderValues(particles, values, 0, particles.size());
    EXPECT_GE(values.sheetIndex[0], 0.5f);
    EXPECT_LT(values.sheetIndex[0], 0.75f);
    sheet.randomRow = true;
    system.UpdateRenderValues(particles, values, 0, particles.size());
    for (size_t i = 0; i < particles.size(); ++i)
    {
        EXPECT_GE(values.sheetIndex[i], 0.0f) << i;
        EXPECT_LT(values.sheetIndex[i], 1.0f) << i;
    }

    // Switched off, the positions it made are zeroed.
    sheet.enabled = false;
    // The array made by the earlier updates is still there, so a module that is off must overwrite
    // the old positions instead of leaving stale frames to be drawn.
    system.UpdateRenderValues(particles, values, 0, particles.size());
    EXPECT_EQ(0.0f, values.sheetIndex[5]);
}

/// A store of particles at the view depths with the ages, each with a colour, size and sheet
/// position that name it.
void FillForSorting(ParticleSystemParticles& particles, ParticleRenderValues& values, const std::vector<float>& depths,
                    const std::vector<float>& ages)
{
    AddRestingParticles(particles, depths.size());
    // No update runs on these values, so the sheet array must be created here before the loop
    // writes to it.
    values.CreateSheetIndex(0);
    for (size_t i = 0; i < depths.size(); ++i)
    {
        particles.position[i] = Vector3f(0.0f, 0.0f, depths[i]);
        particles.startLifetime[i] = 10.0f;
        // Ages are in seconds here, not fractions of the life as in SetParticle: an age of 1.5
        // leaves 8.5 of 10 s.
        particles.lifetime[i] = 10.0f - ages[i];
        particles.sizes[i] = float(i);
        values.sizes[i] = float(i);
        // The index has to fit a byte to name the particle in the red channel, so a store filled
        // here must stay at 256 particles or fewer; the cases use two or three.
        values.colors[i] = ColorRGBA32(uint8_t(i), 0, 0, 255);
        values.sheetIndex[i] = float(i) / 1000.0f;
    }
}

// Depths and ages are parallel lists with one entry per particle and need the same length, as the
// ages are indexed by the depths' count.
struct SortCase {
    const char* what;
    int mode;
    std::vector<float> depths;
    std::vector<float> ages;
    std::vector<float> expectedSizes;  ///< the particles' own sizes, which name them, in drawing order
};

TEST_F(ParticleRenderValueTest, SortingOrdersTheStoreAndCarriesTheValuesAlong)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    // With an identity matrix the view depth is the position's z, and the smallest z is drawn
    // first. Depths -5, -1, -9 therefore come out as -9, -5, -1, which are particles 2, 0, 1. An
    // unknown mode leaves the store in its order.
    const SortCase cases[] = {
        {"by distance", kParticleSortByDistance, {-2.0f, -10.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}},
        {"youngest first", kParticleSortYoungestFirst, {0.0f, 0.0f}, {1.5f, 0.5f}, {1.0f, 0.0f}},
        {"oldest first", kParticleSortOldestFirst, {0.0f, 0.0f}, {0.5f, 1.5f}, {1.0f, 0.0f}},
        {"unknown mode", 7, {-2.0f, -10.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}},
        {"three by distance", kParticleSortByDistance, {-5.0f, -1.0f, -9.0f}, {0, 0, 0}, {2.0f, 0.0f, 1.0f}},
    };
    for (const SortCase& c : cases)
    {
        ParticleSystemParticles particles;
        ParticleRenderValues values(c.depths.size());
        FillForSorting(particles, values, c.depths, c.ages);
        SortParticlesForDrawing(identity, particles, c.mode, &values);
        for (size_t k = 0; k < c.expectedSizes.size(); ++k)
        {
            EXPECT_EQ(c.expectedSizes[k], particles.sizes[k]) << c.what << " " << k;
            // The stored size tells which particle landed in slot k; the drawn size, colour and
            // sheet position in that slot must carry the same number, or the values were not moved
            // with their particle.
            const int name = int(particles.sizes[k]);
            EXPECT_EQ(float(name), values.sizes[k]) << c.what << " " << k;
            EXPECT_EQ(name, values.colors[k].r) << c.what << " " << k;
            EXPECT_EQ(float(name) / 1000.0f, values.sheetIndex[k]) << c.what << " " << k;
        }
    }
}

TEST_F(ParticleRenderValueTest, SmallStoresSortOnTheStackAndLargerOnesAllocateTheirPairs)
{
    // The peak of the particle allocator moves only when a block passes it: a block held up to the
    // peak makes every further allocation show.
    BaseAllocator* allocator = GetMemoryManager().GetAllocator(kMemParticles);
    ASSERT_NE(nullptr, allocator);
    Matrix4x4f identity;
    identity.SetIdentity();
    // The two counts sit on either side of the limit: the last one that fits the stack pairs and
    // the first that does not.
    for (const size_t count : {kParticleSortStackPairs, kParticleSortStackPairs + 1})
    {
        ParticleSystemParticles particles;
        // The store is filled before the allocator is measured, so its own arrays do not count as
        // an allocation of the sort.
        AddRestingParticles(particles, count);
        for (size_t i = 0; i < count; ++i)
            particles.position[i] = Vector3f(0.0f, 0.0f, -float((i * 37) % count));
        const size_t gap = allocator->GetPeakUsedBytes() - allocator->GetUsedBytes();
        void* raise = gap > 0 ? ORVEL_MALLOC(kMemParticles, gap) : nullptr;
        // Read after the filler block is taken, because that block may itself push the peak up.
        // The filler has to stay held until the sort is done; freed earlier, it would leave room
        // below the peak for the pairs to go unnoticed.
        const size_t peak = allocator->GetPeakUsedBytes();
        // Passing null for the values sorts the store alone.
        SortParticlesForDrawing(identity, particles, kParticleSortByDistance, nullptr);
        const bool allocated = allocator->GetPeakUsedBytes() > peak;
        ORVEL_FREE(kMemParticles, raise);
        EXPECT_EQ(count > kParticleSortStackPairs, allocated) << count;
        // Checks the whole order on both paths, not just the allocation; equal neighbouring depths
        // are accepted.
        for (size_t i = 1; i < count; ++i)
            EXPECT_LE(particles.position[i - 1].z, particles.position[i].z) << count << " at " << i;
    }
}

}  // namespace
