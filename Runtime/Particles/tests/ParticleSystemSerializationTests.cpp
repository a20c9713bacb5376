// The particle system's file format: its type tree against the written-down layout, round trips,
// the clamps every read applies, systems baked by the data builder and the game's own system.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Particles/tests/ParticleTestSupport.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Transfer/tests/TypeTreeDescription.h"
#include "Tools/DataBuilder/DataBuilder.h"
#include "Tools/DataBuilder/SceneDescription.h"

namespace {

typedef ParticleTest ParticleSystemSerializationTest;

// A file that cannot be opened gives an empty string and no error, so the caller has to check for
// that.
std::string ReadTextFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the keys the curve had. It does not rebuild any cache of a MinMaxCurve that holds the
// curve; in these tests the read does that.
void SetKeys(AnimationCurve& curve, std::initializer_list<Keyframe> keys)
{
    curve.Assign(keys.begin(), keys.end());
}

// Every module on and every kind of value away from its default.
void FillEveryModule(ParticleSystem& system)
{
    // The main settings include world space, through moveWithTransform = false, which later
    // decides that the loaded system cannot run in closed form.
    ParticleSystemMainSettings& main = system.GetMainSettings();
    main.lengthInSec = 3.0f;
    main.startDelay = 0.5f;
    main.randomSeed = 99;
    main.looping = false;
    main.prewarm = true;
    main.moveWithTransform = false;
    InitialModule& initial = system.GetInitialModule();
    initial.startLifetime.minMaxState = kMinMaxCurveCurve;
    // The peak of 3 at 0.5 is the value the round trip test evaluates after loading.
    SetKeys(initial.startLifetime.maxCurve, {Keyframe(0.0f, 1.0f), Keyframe(0.5f, 3.0f), Keyframe(1.0f, 2.0f)});
    initial.startColor.minMaxState = kMinMaxGradientRandomBetweenGradients;
    // Three colour keys and two alpha keys: the different counts show whether each list keeps its
    // own length.
    GradientColorKey colors[3] = {{ColorRGBA(1, 0, 0, 1), 0.0f}, {ColorRGBA(0, 1, 0, 1), 0.3f},
                                  {ColorRGBA(0, 0, 1, 1), 1.0f}};
    GradientAlphaKey alphas[2] = {{1.0f, 0.0f}, {0.2f, 1.0f}};
    initial.startColor.maxGradient.SetKeys(colors, 3, alphas, 2);
    // A single colour is set although the state selects gradients, so the round trip also covers a
    // value that the current state does not draw from.
    initial.startColor.minColor = ColorRGBA32(1, 2, 3, 4);
    initial.gravityModifier = 0.25f;
    initial.maxNumParticles = 321;
    ShapeModule& shape = system.GetShapeModule();
    shape.type = kShapeBoxVolume;
    shape.boxY = 4.0f;
    shape.randomDirection = true;
    EmissionModule& emission = system.GetEmissionModule();
    emission.m_Type = kEmissionTypeDistance;
    // With two bursts counted, the values go into the second; the first keeps its defaults, so a
    // mix-up of the two would show.
    emission.m_BurstCount = 2;
    emission.time[1] = 1.5f;
    // The largest value of an unsigned 16-bit number; read back as a signed one it would become
    // -1.
    emission.cnt[1] = 65535;
    system.GetSizeModule().curve.scalar = 2.0f;
    system.GetRotationModule().curve.minMaxState = kMinMaxCurveRandomBetweenCurves;
    system.GetColorModule().gradient.maxColor = ColorRGBA32(9, 8, 7, 6);
    UVModule& uv = system.GetUVModule();
    uv.tilesX = 4;
    uv.tilesY = 2;
    uv.rowIndex = 1;
    uv.randomRow = false;
    system.GetVelocityModule().inWorldSpace = true;
    system.GetForceModule().randomizePerFrame = true;
    system.GetForceModule().z.scalar = -9.0f;
    system.GetExternalForcesModule().multiplier = 0.5f;
    system.GetClampVelocityModule().separateAxis = true;
    system.GetClampVelocityModule().dampen = 0.25f;
    system.GetSizeBySpeedModule().range = Vector2f(1.0f, 3.0f);
    system.GetRotationBySpeedModule().range = Vector2f(2.0f, 8.0f);
    system.GetColorBySpeedModule().range = Vector2f(-1.0f, 1.0f);
    CollisionModule& collision = system.GetCollisionModule();
    collision.type = kCollideWorld;
    collision.bounce = 0.5f;
    // Bits 4 to 7, a mask that is neither empty nor full, so that losing it or falling back to a
    // default can be seen.
    collision.collidesWith.m_Bits = 0x00F0;
    collision.quality = kCollisionQualityLow;
    collision.collisionMessages = true;
    // The modules are reached through their common base to switch them on. The initial, shape and
    // emission modules are not in the list and keep the state a new system gives them.
    for (ParticleSystemModule* module :
         std::initializer_list<ParticleSystemModule*>{&system.GetSizeModule(), &system.GetRotationModule(),
                                                      &system.GetColorModule(), &uv, &system.GetVelocityModule(),
                                                      &system.GetForceModule(), &system.GetExternalForcesModule(),
                                                      &system.GetClampVelocityModule(), &system.GetSizeBySpeedModule(),
                                                      &system.GetRotationBySpeedModule(),
                                                      &system.GetColorBySpeedModule(), &collision,
                                                      &system.GetSubModule()})
        module->enabled = true;
}

TEST_F(ParticleSystemSerializationTest, TheTypeTreeIsTheWrittenDownLayout)
{
    const char* sourceDir = std::getenv("ORVEL_TEST_SOURCE_DIR");
    // Checked before use, because building a std::string from a null pointer is undefined.
    ASSERT_NE(nullptr, sourceDir);
    const std::string expected = ReadTextFile(std::string(sourceDir) + "/tests/data/ParticleSystem.typetree");
    // A missing layout file fails here, and not as a long difference between the real tree and
    // nothing.
    ASSERT_FALSE(expected.empty());
    ParticleSystem& system = NewParticleSystem();
    TypeTree tree;
    GenerateTypeTree(system, tree);
    // The comparison is on the whole text, so a deliberate change to the serialized fields needs
    // the same change in the written-down layout.
    EXPECT_EQ(expected, DescribeTypeTree(tree));
}

TEST_F(ParticleSystemSerializationTest, AWrittenSystemReadsBackAndWritesTheSameBytes)
{
    ParticleSystem& system = NewParticleSystem();
    FillEveryModule(system);
    dynamic_array<uint8_t> first;
    WriteObjectToVector(system, first);
    ParticleSystem& loaded = NewParticleSystem();
    ReadObjectFromVector(loaded, first);
    dynamic_array<uint8_t> second;
    WriteObjectToVector(loaded, second);
    // Equal bytes show that reading loses nothing that writing stores. A field that the transfer
    // left out would be missing from both sides, which is why single values are checked below as
    // well.
    EXPECT_EQ(std::vector<uint8_t>(first.begin(), first.end()), std::vector<uint8_t>(second.begin(), second.end()));
    EXPECT_EQ(321, loaded.GetInitialModule().maxNumParticles);
    EXPECT_EQ(65535, loaded.GetEmissionModule().cnt[1]);
    EXPECT_EQ(0x00F0u, loaded.GetCollisionModule().collidesWith.m_Bits);
    EXPECT_TRUE(loaded.GetSubModule().enabled);
    EXPECT_FALSE(loaded.GetMainSettings().moveWithTransform);
    // The time 0.4 lies between the colour keys at 0.3 and 1.0, so the result depends on the keys
    // on both sides and on the blend between them.
    EXPECT_EQ(system.GetInitialModule().startColor.maxGradient.Evaluate(0.4f),
              loaded.GetInitialModule().startColor.maxGradient.Evaluate(0.4f));
    // A read builds the curves' caches; what the caches cannot hold stays on the keys.
    EXPECT_TRUE(loaded.GetInitialModule().startLifetime.isOptimized);
    // Exactly the middle key, whose value is 3. The second argument is the random factor, which a
    // single curve does not need.
    EXPECT_FLOAT_EQ(3.0f, loaded.GetInitialModule().startLifetime.Evaluate(0.5f, 0.0f));
    // A read tells whether the system can run in closed form: not in world space.
    EXPECT_FALSE(loaded.GetRunState().supportsProcedural);
    EXPECT_TRUE(loaded.GetRunState().proceduralDirty);
    // The counterpart: a system left at its defaults does support closed form after a read, so the
    // false above comes from the settings and not from the read itself.
    EXPECT_TRUE(Reload(NewParticleSystem()).GetRunState().supportsProcedural);
}

TEST_F(ParticleSystemSerializationTest, ReadValuesAreClampedIntoTheirRanges)
{
    // NaN compares false with everything, so whether a clamp catches it depends on how its
    // comparison is written. The radius case expects the lower bound, 0.01.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each case stores values out of range, and its check sees the system after a write and a
    // read. The functions are std::function because the NaN case captures a variable.
    const struct Case {
        const char* what;
        std::function<void(ParticleSystem&)> store;
        std::function<void(ParticleSystem&)> check;
    } cases[] = {
        {"shape type 12", [](ParticleSystem& s) { s.GetShapeModule().type = 12; },
         [](ParticleSystem& s) { EXPECT_EQ(9, s.GetShapeModule().type); }},
        {"shape type -3", [](ParticleSystem& s) { s.GetShapeModule().type = -3; },
         [](ParticleSystem& s) { EXPECT_EQ(0, s.GetShapeModule().type); }},
        {"radius 0.005", [](ParticleSystem& s) { s.GetShapeModule().radius = 0.005f; },
         [](ParticleSystem& s) { EXPECT_EQ(0.01f, s.GetShapeModule().radius); }},
        {"radius NaN", [nan](ParticleSystem& s) { s.GetShapeModule().radius = nan; },
         [](ParticleSystem& s) { EXPECT_EQ(0.01f, s.GetShapeModule().radius); }},
        {"angle 120 and placement 3",
         [](ParticleSystem& s) {
             // Three independent fields in one case: the angle stops at 90, the placement mode at
             // 2, and a negative box side becomes 0.
             s.GetShapeModule().angle = 120.0f;
             s.GetShapeModule().placementMode = 3;
             s.GetShapeModule().boxZ = -1.0f;
         },
         [](ParticleSystem& s) {
             EXPECT_EQ(90.0f, s.GetShapeModule().angle);
             EXPECT_EQ(2, s.GetShapeModule().placementMode);
             EXPECT_EQ(0.0f, s.GetShapeModule().boxZ);
         }},
        {"angle -5", [](ParticleSystem& s) { s.GetShapeModule().angle = -5.0f; },
         [](ParticleSystem& s) { EXPECT_EQ(0.0f, s.GetShapeModule().angle); }},
        {"start lifetime 0.01 and start size -1",
         [](ParticleSystem& s) {
             s.GetInitialModule().startLifetime.scalar = 0.01f;
             s.GetInitialModule().startSize.scalar = -1.0f;
         },
         [](ParticleSystem& s) {
             EXPECT_EQ(0.05f, s.GetInitialModule().startLifetime.scalar);
             // The cache must be built after the clamp. Built before it, the cache would still
             // give 0.01 while the scalar already says 0.05.
             EXPECT_FLOAT_EQ(0.05f, s.GetInitialModule().startLifetime.maxCache.Evaluate(0.5f));
             EXPECT_EQ(0.0f, s.GetInitialModule().startSize.scalar);
         }},
        {"the initial module switched off", [](ParticleSystem& s) { s.GetInitialModule().enabled = false; },
         [](ParticleSystem& s) { EXPECT_TRUE(s.GetInitialModule().enabled); }},
        {"max particles -5", [](ParticleSystem& s) { s.GetInitialModule().maxNumParticles = -5; },
         [](ParticleSystem& s) { EXPECT_EQ(0, s.GetInitialModule().maxNumParticles); }},
        {"max particles 2^31-1 with a rate of 10^9",
         [](ParticleSystem& s) {
             // The largest 32-bit integer and a huge rate: both have to come down to the same
             // limit, the rate as a float, so neither can ask for more particles than the system
             // allows.
             s.GetInitialModule().maxNumParticles = std::numeric_limits<int32_t>::max();
             s.GetEmissionModule().rate.scalar = 1e9f;
         },
         [](ParticleSystem& s) {
             EXPECT_EQ(kParticleSystemMaxParticles, s.GetInitialModule().maxNumParticles);
             EXPECT_EQ(float(kParticleSystemMaxParticles), s.GetEmissionModule().rate.scalar);
         }},
        {"negative rate and burst time",
         [](ParticleSystem& s) {
             s.GetEmissionModule().rate.scalar = -4.0f;
             // The burst has to be counted for its time to be one of those in use.
             s.GetEmissionModule().m_BurstCount = 1;
             s.GetEmissionModule().time[0] = -2.0f;
         },
         [](ParticleSystem& s) {
             EXPECT_EQ(0.0f, s.GetEmissionModule().rate.scalar);
             EXPECT_EQ(0.0f, s.GetEmissionModule().time[0]);
         }},
        {"cycle 0, delay and speed below 0",
         [](ParticleSystem& s) {
             s.GetMainSettings().lengthInSec = 0.0f;
             s.GetMainSettings().startDelay = -1.0f;
             s.GetMainSettings().speed = -2.0f;
         },
         [](ParticleSystem& s) {
             // The cycle length has a floor above zero, 0.1 s, and in the next case a ceiling of
             // 100000 s. Delay and speed may be exactly 0.
             EXPECT_EQ(0.1f, s.GetMainSettings().lengthInSec);
             EXPECT_EQ(0.0f, s.GetMainSettings().startDelay);
             EXPECT_EQ(0.0f, s.GetMainSettings().speed);
         }},
        {"cycle 200000", [](ParticleSystem& s) { s.GetMainSettings().lengthInSec = 200000.0f; },
         [](ParticleSystem& s) { EXPECT_EQ(100000.0f, s.GetMainSettings().lengthInSec); }},
        {"speed ranges (5, 2)",
         [](ParticleSystem& s) {
             // A range whose lower end is not below its upper end is repaired in two ways.
             // Rotation keeps x and raises y, so (5, 2) becomes (5, 5.001); size and colour keep y
             // and lower x, so (5, 2) becomes (1.999, 2).
             s.GetRotationBySpeedModule().range = Vector2f(5.0f, 2.0f);
             s.GetSizeBySpeedModule().range = Vector2f(5.0f, 2.0f);
             // Equal ends count as a wrong range too: (5, 5) becomes (4.999, 5). A width of 0.001
             // remains, never zero.
             s.GetColorBySpeedModule().range = Vector2f(5.0f, 5.0f);
         },
         [](ParticleSystem& s) {
             EXPECT_EQ(Vector2f(5.0f, 5.001f), s.GetRotationBySpeedModule().range);
             EXPECT_EQ(Vector2f(1.999f, 2.0f), s.GetSizeBySpeedModule().range);
             EXPECT_EQ(Vector2f(4.999f, 5.0f), s.GetColorBySpeedModule().range);
         }},
        {"collision dampen 1.5, bounce 3, radius 0",
         [](ParticleSystem& s) {
             // The limits differ by field: dampen ends at 1 but bounce at 2, and the radius has a
             // floor of 0.01 where the energy loss may be 0.
             s.GetCollisionModule().dampen = 1.5f;
             s.GetCollisionModule().bounce = 3.0f;
             s.GetCollisionModule().particleRadius = 0.0f;
             s.GetCollisionModule().energyLossOnCollision = -1.0f;
         },
         [](ParticleSystem& s) {
             EXPECT_EQ(1.0f, s.GetCollisionModule().dampen);
             EXPECT_EQ(2.0f, s.GetCollisionModule().bounce);
             EXPECT_EQ(0.01f, s.GetCollisionModule().particleRadius);
             EXPECT_EQ(0.0f, s.GetCollisionModule().energyLossOnCollision);
         }},
        {"sheet tiles 0, row 7 of 4, cycles 2.7, animation 5",
         [](ParticleSystem& s) {
             s.GetUVModule().tilesX = 0;
             s.GetUVModule().tilesY = 4;
             // The row limit depends on the number of rows: with tilesY = 4 the last valid index
             // is 3, so 7 becomes 3.
             s.GetUVModule().rowIndex = 7;
             s.GetUVModule().cycles = 2.7f;
             s.GetUVModule().animationType = 5;
             s.GetUVModule().frameOverTime.scalar = 3.0f;
         },
         [](ParticleSystem& s) {
             EXPECT_EQ(1, s.GetUVModule().tilesX);
             EXPECT_EQ(3, s.GetUVModule().rowIndex);
             // Cycles are cut to a whole number, not rounded: 2.7 becomes 2, where rounding would
             // give 3.
             EXPECT_EQ(2.0f, s.GetUVModule().cycles);
             EXPECT_EQ(1, s.GetUVModule().animationType);
             EXPECT_EQ(1.0f, s.GetUVModule().frameOverTime.scalar);
         }},
        {"velocity limit dampen 1.5 and limit -3",
         [](ParticleSystem& s) {
             s.GetClampVelocityModule().dampen = 1.5f;
             // The limit is a curve, and its scalar is clamped like a plain field: a negative
             // speed limit becomes 0.
             s.GetClampVelocityModule().magnitude.scalar = -3.0f;
         },
         [](ParticleSystem& s) {
             EXPECT_EQ(1.0f, s.GetClampVelocityModule().dampen);
             EXPECT_EQ(0.0f, s.GetClampVelocityModule().magnitude.scalar);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new system for each case, so that values stored by one case cannot reach the next; the
        // trace names the case that failed.
        ParticleSystem& system = NewParticleSystem();
        c.store(system);
        c.check(Reload(system));
    }
}

TEST_F(ParticleSystemSerializationTest, ASystemBakedByTheDataBuilderLoadsAndWritesTheSameFile)
{
    SceneDescription description;
    std::string error;
    // The description sets fields by their serialized names and leaves the rest out, so the baked
    // object mixes given values with defaults. Object 1 refers to object 2, which comes later in
    // the file.
    ASSERT_TRUE(ParseSceneDescription(R"(
file "level0"
  object 1 ParticleSystem
    lengthInSec = 2.5
    looping = false
    randomSeed = 7
    InitialModule.startLifetime.minMaxState = 3
    InitialModule.startLifetime.minCurve.m_Curve = [{time: 0, value: 1, inSlope: 0, outSlope: 0}]
    InitialModule.startLifetime.maxCurve.m_Curve = [{time: 0, value: 4, inSlope: 0, outSlope: 0}]
    InitialModule.startColor.maxColor.rgba = 0xFF00FF80
    InitialModule.maxNumParticles = 64
    ShapeModule.type = 8
    ShapeModule.angle = 40
    EmissionModule.rate.scalar = 25
    EmissionModule.m_BurstCount = 1
    EmissionModule.cnt0 = 12
    SizeModule.enabled = true
    SizeModule.curve.minMaxState = 1
    SizeModule.curve.maxCurve.m_Curve = [{time: 0, value: 1, inSlope: 0, outSlope: 0}, {time: 1, value: 0, inSlope: 0, outSlope: 0}]
    RotationModule.enabled = true
    ColorModule.enabled = true
    ColorModule.gradient.minMaxState = 1
    UVModule.enabled = true
    UVModule.tilesX = 4
    VelocityModule.enabled = true
    VelocityModule.y.scalar = 2
    ForceModule.enabled = true
    ExternalForcesModule.enabled = true
    ClampVelocityModule.enabled = true
    SizeBySpeedModule.enabled = true
    RotationBySpeedModule.enabled = true
    ColorBySpeedModule.enabled = true
    ColorBySpeedModule.range.y = 6
    CollisionModule.enabled = true
    CollisionModule.type = 1
    CollisionModule.collisionMessages = true
    SubModule.enabled = true
    SubModule.subEmitterDeath = ref(2)
  object 2 ParticleSystem
    playOnAwake = false
)",
                                      description, error))
        << error;
    {
        // The block ends the builder's life before its output is read back.
        DataBuilder builder;
        ASSERT_TRUE(builder.Build(description, m_Folder)) << builder.GetError();
    }
    // Kept from before the load, to be compared at the end with what the loaded objects write.
    const std::vector<uint8_t> baked = ReadBytes("level0");
    Restart();
    // Captures from here on, so that any message logged while the two objects load fails the test
    // below.
    LogCapture log;
    ParticleSystem* system = PPtr<ParticleSystem>(IDOf("level0", 1));
    ASSERT_NE(nullptr, system);
    ParticleSystem* child = PPtr<ParticleSystem>(IDOf("level0", 2));
    ASSERT_NE(nullptr, child);
    EXPECT_EQ(2.5f, system->GetMainSettings().lengthInSec);
    EXPECT_EQ(7u, system->GetMainSettings().randomSeed);
    // The two curves are flat at 1 and 4, and a random factor of 0.5 lands halfway: 1 + (4 - 1) *
    // 0.5 = 2.5.
    EXPECT_FLOAT_EQ(2.5f, system->GetInitialModule().startLifetime.Evaluate(0.0f, 0.5f));
    // The packed number holds red in its lowest byte: 0xFF00FF80 is red 0x80, green 0xFF, blue
    // 0x00 and alpha 0xFF.
    EXPECT_EQ(ColorRGBA32(0x80, 0xFF, 0x00, 0xFF), system->GetInitialModule().startColor.maxColor);
    EXPECT_EQ(kShapeConeVolume, system->GetShapeModule().type);
    EXPECT_EQ(12, system->GetEmissionModule().cnt[0]);
    EXPECT_TRUE(system->GetSizeModule().curve.isOptimized);
    // The curve falls from 1 to 0 with flat slopes at both ends, so it is symmetric and passes
    // through 0.5 in the middle. The description gives keys alone; the cache was built by the
    // read.
    EXPECT_FLOAT_EQ(0.5f, system->GetSizeModule().curve.Evaluate(0.5f, 0.0f));
    EXPECT_EQ(4, system->GetUVModule().tilesX);
    EXPECT_EQ(kCollideWorld, system->GetCollisionModule().type);
    EXPECT_TRUE(system->GetCollisionModule().collisionMessages);
    EXPECT_TRUE(system->GetSubModule().enabled);
    // The reference must lead to the very object that was loaded by its own id, not to a second
    // copy of it.
    EXPECT_EQ(child, static_cast<ParticleSystem*>(system->GetSubModule().subEmitterDeath));
    EXPECT_FALSE(child->GetMainSettings().playOnAwake);
    EXPECT_TRUE(log.GetMessages().empty());

    dynamic_array<Object*> objects;
    // Given in the order of their ids in the file, 1 and then 2, as the result is compared with
    // the baked file as a whole.
    objects.push_back(system);
    objects.push_back(child);
    dynamic_array<uint8_t> written;
    ASSERT_TRUE(m_Manager->SerializeFile("level0", objects, written));
    // This compares the builder's output with the runtime's own writer over the complete file. It
    // also shows that the clamps of the read changed none of the baked values.
    EXPECT_EQ(baked, std::vector<uint8_t>(written.begin(), written.end()));
}

// The game's celebration effect stores one field of its own, that it does not play on awake (the
// game plays it after a won round): it loads with every other default.
TEST_F(ParticleSystemSerializationTest, TheGamesResultsParticlesLoadAsTheLevelDescribesThem)
{
    // The test depends on the output of a data build, so without it the test is skipped and not
    // failed.
    if (!IsFileCreated(std::string(ORVEL_BUILD_DATA_DIR) + "/level1"))
        GTEST_SKIP() << "the build has no baked Data folder";
    // The file is named without a folder below, so the current directory has to be the baked data
    // folder before the object is asked for.
    SetCurrentDirectory(ORVEL_BUILD_DATA_DIR);
    // The level's script components load without their scripts here; their reports are not
    // this test's.
    LogCapture log;
    // The object is found by its id in level1, so the test depends on that number staying with the
    // effect.
    ParticleSystem* loaded = PPtr<ParticleSystem>(IDOf("level1", 2480));
    ASSERT_NE(nullptr, loaded);
    // Confetti that waits for the results: a burst, then a steady rain while they show.
    const ParticleSystemMainSettings& main = loaded->GetMainSettings();
    EXPECT_FALSE(main.playOnAwake);
    EXPECT_TRUE(main.looping);
    EXPECT_EQ(1.0f, main.lengthInSec);
    EXPECT_NE(0u, main.randomSeed) << "a fixed seed draws the same confetti every run";
    const EmissionModule& emission = loaded->GetEmissionModule();
    EXPECT_EQ(24.0f, emission.rate.scalar);
    ASSERT_EQ(1, emission.m_BurstCount);
    EXPECT_EQ(40, emission.cnt[0]);
    // Out from a ring round the score, so that the confetti leaves the score to be read.
    EXPECT_EQ(kShapeConeBaseRim, loaded->GetShapeModule().type);
    // The limit comes first in this check: the radius must be greater than 0.2.
    EXPECT_LT(0.2f, loaded->GetShapeModule().radius);
    // Colours between gold and red that fade out over the last 40 % of each life.
    const InitialModule& initial = loaded->GetInitialModule();
    EXPECT_EQ(kMinMaxGradientRandomBetweenColors, initial.startColor.minMaxState);
    EXPECT_EQ(ColorRGBA32(255, 215, 40, 255), initial.startColor.minColor);
    EXPECT_EQ(kMinMaxCurveRandomBetweenConstants, initial.startSize.minMaxState);
    const MinMaxGradient& fade = loaded->GetColorModule().gradient;
    EXPECT_TRUE(loaded->GetColorModule().enabled);
    // Half of the life lies before the last 40 %, which starts at 0.6, so the particle is still
    // opaque there and reaches 0 exactly at its end.
    EXPECT_EQ(255, fade.maxGradient.Evaluate(0.5f).a);
    EXPECT_EQ(0, fade.maxGradient.Evaluate(1.0f).a);
    // Every value lies inside the ranges a load keeps: writing and reading it back changes nothing.
    dynamic_array<uint8_t> loadedBytes, againBytes;
    // The loaded system is written, read into a new one and written again. A value outside its
    // range would be clamped by that read and differ in the second write.
    WriteObjectToVector(*loaded, loadedBytes);
    ParticleSystem& again = NewParticleSystem();
    ReadObjectFromVector(again, loadedBytes);
    WriteObjectToVector(again, againBytes);
    // The first 8 bytes are left out on both sides, so the test says nothing about them; from
    // there on every byte has to match.
    const size_t link = 8;
    EXPECT_EQ(std::vector<uint8_t>(loadedBytes.begin() + link, loadedBytes.end()),
              std::vector<uint8_t>(againBytes.begin() + link, againBytes.end()));
}

}  // namespace
