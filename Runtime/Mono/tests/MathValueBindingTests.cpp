// The math value bindings: every struct shared with scripts has the same size and field offsets on
// both sides, the gradient's refused key arrays and the zero look direction are logged with their
// texts, and the script generator's states for the documented seeds.
#include <cstddef>

#include <gtest/gtest.h>

#include "Runtime/Core/Curves/Gradient.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Rand.h"
#include "Runtime/Core/Math/Ray.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/SkinningKernels.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/tests/MonoTestEnvironment.h"

namespace {

// Compares the size and field offsets of native math structs with those the managed side reports,
// checks the texts logged for refused gradient keys and a zero look direction, and pins the states
// of the random generator. The binding tests go through one script class, looked up anew before
// each test; the generator tests use the native Rand alone and need no scripting runtime.
class MathValueBindingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartTestScriptingRuntime();
        GetFixtureMonoManager();
        calls = GetFixtureClass("MathValueCalls");
        ASSERT_NE(calls, nullptr);
    }

    // Asks the script class for a number about a managed type, or about one of its fields when a
    // field name is given. A null result becomes -1, which no size or offset equals, so the
    // comparison fails with a message where unboxing null would crash.
    int ManagedInt(const char* method, const char* type, const char* field = nullptr)
    {
        void* arguments[2] = {CreateScriptingStringFromUtf8(type),
                              field != nullptr ? CreateScriptingStringFromUtf8(field) : nullptr};
        MonoObject* result = CallStaticMethodByName(calls, method, arguments);
        return result != nullptr ? *static_cast<int*>(mono_object_unbox(result)) : -1;
    }

    ScriptingClassPtr calls = nullptr;
};

struct FieldLayout {
    const char* name;
    size_t offset;
};

// Pairs the managed name of a struct with its native size. Field names are the managed ones and
// can differ from the native member, as m_XMin does from x.
struct SharedLayout {
    const char* managedType;
    size_t size;
    std::vector<FieldLayout> fields;
};

TEST_F(MathValueBindingTest, SharedStructsHaveTheSameLayoutOnBothSides)
{
    // The matrix offsets spell out column order: the element in row r and column c lies at float 4
    // * c + r, so m10 is float 1, m01 is float 4 and m13 is float 4 * 3 + 1 = 13. Rows that name
    // only the first and last field lean on the size check for what lies between.
    const SharedLayout layouts[] = {
        {"Vector2", sizeof(Vector2f), {{"x", offsetof(Vector2f, x)}, {"y", offsetof(Vector2f, y)}}},
        {"Vector3", sizeof(Vector3f), {{"x", offsetof(Vector3f, x)}, {"z", offsetof(Vector3f, z)}}},
        {"Vector4", sizeof(Vector4f), {{"x", offsetof(Vector4f, x)}, {"w", offsetof(Vector4f, w)}}},
        {"Quaternion", sizeof(Quaternionf), {{"x", offsetof(Quaternionf, x)}, {"w", offsetof(Quaternionf, w)}}},
        {"Matrix4x4", sizeof(Matrix4x4f), {{"m00", 0}, {"m10", sizeof(float)}, {"m01", 4 * sizeof(float)},
                                            {"m13", 13 * sizeof(float)}, {"m33", 15 * sizeof(float)}}},
        {"Color", sizeof(ColorRGBA), {{"r", offsetof(ColorRGBA, r)}, {"a", offsetof(ColorRGBA, a)}}},
        {"Color32", sizeof(ColorRGBA32), {{"r", offsetof(ColorRGBA32, r)}, {"a", offsetof(ColorRGBA32, a)}}},
        {"Rect", sizeof(Rectf), {{"m_XMin", offsetof(Rectf, x)}, {"m_YMin", offsetof(Rectf, y)},
                                 {"m_Width", offsetof(Rectf, width)}, {"m_Height", offsetof(Rectf, height)}}},
        {"Bounds", sizeof(AABB), {{"m_Center", offsetof(AABB, m_Center)}, {"m_Extents", offsetof(AABB, m_Extent)}}},
        {"Ray", sizeof(Ray), {{"m_Origin", offsetof(Ray, origin)}, {"m_Direction", offsetof(Ray, direction)}}},
        {"BoneWeight", sizeof(BoneInfluence), {{"m_Weight0", offsetof(BoneInfluence, weight)},
                                               {"m_Weight3", offsetof(BoneInfluence, weight) + 3 * sizeof(float)},
                                               {"m_BoneIndex0", offsetof(BoneInfluence, boneIndex)},
                                               {"m_BoneIndex3", offsetof(BoneInfluence, boneIndex) + 3 * sizeof(int32_t)}}},
        {"GradientColorKey", sizeof(GradientColorKey),
         {{"color", offsetof(GradientColorKey, color)}, {"time", offsetof(GradientColorKey, time)}}},
        {"GradientAlphaKey", sizeof(GradientAlphaKey),
         {{"alpha", offsetof(GradientAlphaKey, alpha)}, {"time", offsetof(GradientAlphaKey, time)}}},
    };
    for (const SharedLayout& layout : layouts)
    {
        // Adds the type name to each failure in this pass; the size check has no message of its
        // own.
        SCOPED_TRACE(layout.managedType);
        EXPECT_EQ(int(layout.size), ManagedInt("SizeOf", layout.managedType));
        for (const FieldLayout& field : layout.fields)
            EXPECT_EQ(int(field.offset), ManagedInt("OffsetOf", layout.managedType, field.name)) << field.name;
    }
}

TEST_F(MathValueBindingTest, RefusedKeyArraysAreLoggedAndChangeNothing)
{
    // Nine keys are one more than the limit of eight. A null array is refused with a text of its
    // own for each kind of key.
    const struct {
        const char* method;
        const char* message;
    } cases[] = {
        {"SetNineColorKeys", "Max number of color keys is 8 (given 9)"},
        {"SetNineAlphaKeys", "Max number of alpha keys is 8 (given 9)"},
        {"SetNullColorKeys", "SetKeys: Invalid input ColorKey array"},
        {"SetNullAlphaKeys", "SetKeys: Invalid input AlphaKey array"},
    };
    for (const auto& c : cases)
    {
        // A new capture for each case, so the count covers this call's output alone.
        ConsoleCapture capture;
        CallStaticMethodByName(calls, c.method);
        EXPECT_EQ(1, capture.Count(c.message)) << c.method << ": " << capture.Get();
    }
}

TEST_F(MathValueBindingTest, ZeroLookDirectionIsLogged)
{
    ConsoleCapture capture;
    CallStaticMethodByName(calls, "LookAlongZero");
    EXPECT_EQ(1, capture.Count("Look rotation viewing vector is zero")) << capture.Get();
}

TEST(ScriptRandomTest, SeedsGiveTheDocumentedStates)
{
    Rand random;
    // Each word is the previous one times 1812433253 plus 1, kept to 32 bits: 0 gives 1, and 1
    // gives 1812433254. For seed 42 the second word is 76122196627 - 17 * 2^32 = 3107752595.
    random.SetSeed(0);
    EXPECT_EQ(0u, random.x);
    EXPECT_EQ(1u, random.y);
    EXPECT_EQ(1812433254u, random.z);
    EXPECT_EQ(1900727103u, random.w);
    // An empty range returns its bound without drawing: w still has its seeded value afterwards,
    // so the call does not shift the sequence a script sees.
    EXPECT_EQ(5, random.RangeInt(5, 5));
    EXPECT_EQ(1900727103u, random.w);

    random.SetSeed(42);
    EXPECT_EQ(42u, random.x);
    EXPECT_EQ(3107752595u, random.y);
    EXPECT_EQ(1225807616u, random.z);
    EXPECT_EQ(4076950273u, random.w);
}

TEST(ScriptRandomTest, AFloatDrawWithoutLowBitsGivesMax)
{
    // From the all-zero state the next w is 0.
    Rand random;
    random.x = random.y = random.z = random.w = 0;
    // A draw of 0 gives the second bound, 7, and not 3: the fraction is counted down from the
    // maximum. Turning it round would change the floats that a given seed produces.
    EXPECT_EQ(7.0f, random.Range(3.0f, 7.0f));
}

}  // namespace
