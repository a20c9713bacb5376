// The 2D settings: their serialized form, repair, the library tunables they set, the layer test
// and what loading does to gravity and sleeping bodies.
#include <box2d/b2_common.h>

#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/tests/Physics2DTestSupport.h"
#include "Runtime/Transfer/TypeTree.h"

TEST_F(Physics2DTest, SettingsTypeTreeListsTheFieldsInFileOrder)
{
    TypeTree tree;
    GenerateTypeTree(*m_Settings, tree);
    const char* const names[] = {"m_Gravity", "m_DefaultMaterial", "m_VelocityIterations", "m_PositionIterations",
                                 "m_VelocityThreshold", "m_MaxLinearCorrection", "m_MaxAngularCorrection",
                                 "m_MaxTranslationSpeed", "m_MaxRotationSpeed", "m_BaumgarteScale",
                                 "m_BaumgarteTimeOfImpactScale", "m_TimeToSleep", "m_LinearSleepTolerance",
                                 "m_AngularSleepTolerance", "m_RaycastsHitTriggers", "m_DeleteStopsCallbacks",
                                 "m_LayerCollisionMatrix"};
    // The loop takes its bound from the tree, so a field added there would make it read past the
    // end of names; the test stops here instead.
    ASSERT_EQ(sizeof(names) / sizeof(names[0]), tree.children.size());
    for (size_t i = 0; i < tree.children.size(); ++i)
        EXPECT_EQ(names[i], tree.children[i]->name);
    EXPECT_EQ("PPtr<PhysicsMaterial2D>", tree.children[1]->type);
    EXPECT_NE(0u, tree.children[15]->metaFlags & kMetaAlignBytes);
    EXPECT_EQ(1u, tree.children[16]->metaFlags & 1u);
    const TypeTree* row = FindTypeTreeNodeByPath(tree, "m_LayerCollisionMatrix.Array.data");
    ASSERT_NE(nullptr, row);
    EXPECT_EQ("unsigned int", row->type);
}

TEST_F(Physics2DTest, LoadedSettingsAreRepairedAndReachTheLibraryTunables)
{
    // The bad values travel through bytes into a second object, which has to end up with the
    // smallest ones allowed: 0 and -3 iterations both become 1, and a speed of 0 becomes 0.0001.
    m_Settings->SetVelocityIterations(0);
    m_Settings->SetPositionIterations(-3);
    m_Settings->SetMaxTranslationSpeed(0.0f);
    // Only bit 5 (0x20) is cleared, so layer 5 does not collide with itself. The row is valid and
    // must come through the repair unchanged.
    m_Settings->SetLayerCollisionRow(5, 0xFFFFFFDFu);
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(*m_Settings, bytes);
    Physics2DSettings& copy = Make<Physics2DSettings>();
    ReadObjectFromVector(copy, bytes);
    copy.CheckConsistency();
    copy.AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
    EXPECT_EQ(1, copy.GetVelocityIterations());
    EXPECT_EQ(1, copy.GetPositionIterations());
    EXPECT_FLOAT_EQ(0.0001f, copy.GetMaxTranslationSpeed());
    EXPECT_EQ(0xFFFFFFDFu, copy.GetLayerCollisionRow(5));

    copy.Reset();
    EXPECT_EQ(0xFFFFFFDFu, copy.GetLayerCollisionRow(5)) << "Reset keeps the rows that exist";
    EXPECT_EQ(8, copy.GetVelocityIterations());
    // The struct copies the tunables by value, so it must be built after Reset. It expects the
    // defaults, such as a translation limit of 100, not the repaired 0.0001. The factor
    // 0.017453292 turns degrees into radians, so 8 degrees is about 0.1396. A limit and its square
    // are separate variables and have to change together.
    const struct {
        const char* name;
        float actual;
        float expected;
    } tunables[] = {{"velocity threshold", b2_velocityThreshold, 1.0f},
                    {"linear correction", b2_maxLinearCorrection, 0.2f},
                    {"angular correction", b2_maxAngularCorrection, 8.0f * 0.017453292f},
                    {"translation", b2_maxTranslation, 100.0f},
                    {"translation squared", b2_maxTranslationSquared, 10000.0f},
                    {"rotation", b2_maxRotation, 360.0f * 0.017453292f},
                    {"rotation squared", b2_maxRotationSquared, (360.0f * 0.017453292f) * (360.0f * 0.017453292f)},
                    {"baumgarte", b2_baumgarte, 0.2f},
                    {"time of impact baumgarte", b2_toiBaumgarte, 0.75f},
                    {"time to sleep", b2_timeToSleep, 0.5f},
                    {"linear sleep tolerance", b2_linearSleepTolerance, 0.01f},
                    {"angular sleep tolerance", b2_angularSleepTolerance, 2.0f * 0.017453292f}};
    for (const auto& tunable : tunables)
        EXPECT_FLOAT_EQ(tunable.expected, tunable.actual) << tunable.name;
}

TEST_F(Physics2DTest, ShortStoredMatrixGetsAllOnesRows)
{
    Physics2DSettings& settings = Make<Physics2DSettings>();
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(settings, bytes);
    // Cut the stored matrix to its first row.
    const size_t countOffset = bytes.size() - kPhysics2DLayerCount * 4 - 4;
    // The matrix is the last field, a four-byte count followed by 32 rows of four bytes, so the
    // count begins 132 bytes before the end. Writing 1 there and keeping 8 bytes leaves the count
    // and row 0. A field stored after the matrix would break this arithmetic.
    const int32_t one = 1;
    std::memcpy(bytes.data() + countOffset, &one, sizeof(one));
    bytes.resize(countOffset + 8);
    ReadObjectFromVector(settings, bytes);
    settings.CheckConsistency();
    EXPECT_EQ(0xFFFFFFFFu, settings.GetLayerCollisionRow(31));
    EXPECT_FALSE(settings.GetIgnoreLayerCollision(31, 0));
}

TEST_F(Physics2DTest, LayerTestNeedsBothRowsAndRejectsLayersOutsideTheMatrix)
{
    // Row 8 is given without bit 9, which makes it 0xFFFFFDFF. A pair is ignored as soon as one of
    // its two rows lacks the other layer's bit, so 8,9 and 9,8 must both give true.
    m_Settings->SetLayerCollisionRow(8, 0xFFFFFFFFu & ~(1u << 9));
    const struct {
        int a, b;
        bool ignored;
    } cases[] = {{8, 9, true}, {9, 8, true}, {8, 8, false}, {9, 10, false}, {0, 31, false}};
    for (const auto& row : cases)
        EXPECT_EQ(row.ignored, m_Settings->GetIgnoreLayerCollision(row.a, row.b)) << row.a << "," << row.b;

    // 32 is the first number past the matrix and -1 the one just below it; each gives false,
    // meaning not ignored, and logs one message.
    LogCapture log;
    EXPECT_FALSE(m_Settings->GetIgnoreLayerCollision(32, 1));
    EXPECT_FALSE(m_Settings->GetIgnoreLayerCollision(1, -1));
    ASSERT_EQ(2u, log.Count());
    EXPECT_EQ("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and 31", log.GetMessages()[0]);
}

TEST_F(Physics2DTest, LoadingGravityWakesDynamicBodiesOnlyWhenItIsNotZero)
{
    Rigidbody2D& sleeper = MakeBody("sleeper", Vector3f(0, 0, 0));
    sleeper.SetSleepingMode(kRigidbody2DStartAsleep);
    sleeper.GetBody()->SetAwake(false);
    Rigidbody2D& weightless = MakeBody("weightless", Vector3f(5, 0, 0));
    weightless.SetGravityScale(0.0f);
    weightless.GetBody()->SetAwake(false);

    // Zero gravity is loaded first, while both bodies sleep. After the second load sleeper is
    // awake and could no longer show that zero gravity wakes nothing.
    m_Settings->SetGravity(Vector2f(0.0f, 0.0f));
    m_Settings->AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
    EXPECT_FALSE(sleeper.GetBody()->IsAwake());

    m_Settings->SetGravity(Vector2f(0.0f, -20.0f));
    m_Settings->AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
    EXPECT_TRUE(sleeper.GetBody()->IsAwake());
    EXPECT_FALSE(weightless.GetBody()->IsAwake());
    EXPECT_FLOAT_EQ(-20.0f, World().GetGravity().y);
}

TEST_F(Physics2DTest, MaterialValuesAreKeptInRange)
{
    PhysicsMaterial2D& material = Make<PhysicsMaterial2D>();
    // Friction is kept from 0 to 100000 and bounciness from 0 to 1. Ordered comparisons with NaN
    // are false, so a clamp made of plain less-than and greater-than tests could let it through;
    // here it has to become 0.
    const struct {
        float friction, bounciness, keptFriction, keptBounciness;
    } cases[] = {{-1.0f, 2.0f, 0.0f, 1.0f}, {200000.0f, -0.5f, 100000.0f, 0.0f}, {NAN, NAN, 0.0f, 0.0f},
                 {0.3f, 0.6f, 0.3f, 0.6f}};
    for (const auto& row : cases)
    {
        material.SetFriction(row.friction);
        material.SetBounciness(row.bounciness);
        material.CheckConsistency();
        EXPECT_FLOAT_EQ(row.keptFriction, material.GetFriction());
        EXPECT_FLOAT_EQ(row.keptBounciness, material.GetBounciness());
    }
}
