// Scripts that build and walk a scene through the object-model, transform and asset bindings:
// destroyed wrappers act as null, instantiation, tags, layers, paths and children with their
// quoted errors, transform operations equal to the native ones, typed case-insensitive
// resource loading and the name hash.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Mono/tests/MonoTestEnvironment.h"
#include "Runtime/Mono/tests/ScriptComponentTestSupport.h"
#include "Runtime/Objects/GameObjectCreation.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialization/ResourceManager.h"
#include "Runtime/TestSupport/ConsoleCapture.h"

namespace {

// Drives the scene bindings by calling static methods of the managed class SceneGraphChecks on
// objects made natively or by the scripts themselves. Where the managed method does the checking,
// Check brings back its text, so a mismatch prints the managed side's own message. The other tests
// pass in wrappers of native objects and compare the outcome here, against the same operation done
// natively or an expected object. Both ways go through Call, which counts an escaping managed
// exception as a failure, so exceptions a script is expected to raise must be caught in the
// managed method.
const float kDegreesToRadians = 0.017453292f;

class SceneGraphBindingTest : public ScriptComponentTest {
protected:
    void SetUp() override
    {
        ScriptComponentTest::SetUp();
        RegisterDefaultTagsAndLayers();
    }

    // The exception is collected through the out argument and reported as a non-fatal failure
    // naming the method, so the test carries on with whatever result came back. In the argument
    // array, objects are passed as they are and plain values by address.
    ScriptingObjectPtr Call(const char* method, void** arguments = nullptr)
    {
        ScriptingExceptionPtr exception = nullptr;
        ScriptingObjectPtr result = CallStaticMethodByName(GetFixtureClass("SceneGraphChecks"), method, arguments, &exception);
        EXPECT_EQ(nullptr, exception) << method;
        return result;
    }

    // The result is cast without a type check, so the managed method must return a string.
    // Building a std::string copies the characters before the converted temporary goes away.
    std::string Check(const char* method, void** arguments = nullptr)
    {
        return ConvertScriptingStringToUtf8(reinterpret_cast<ScriptingStringPtr>(Call(method, arguments))).c_str();
    }

    Transform* NewTransform(const char* name)
    {
        return CreateGameObjectFromScript(name)->QueryTransform();
    }
};

TEST_F(SceneGraphBindingTest, DestroyedObjectRaisesEmptyNullReferenceEqualsNullAndKeepsItsID)
{
    EXPECT_EQ("", Check("DestroyedObjectActsAsNull"));
}

TEST_F(SceneGraphBindingTest, InstantiateClonesTheGameObjectAndRefusesNullAndDestroyedSources)
{
    EXPECT_EQ("", Check("InstantiateCopiesTheWholeGameObject"));
}

TEST_F(SceneGraphBindingTest, TagsAndLayersGiveTheirQuotedErrors)
{
    ConsoleCapture capture;
    EXPECT_EQ("", Check("TagsAndLayers"));
    // The error is expected in the log exactly twice, so a range check that stays silent or
    // reports the same assignment more than once fails too.
    EXPECT_EQ(2, capture.Count("A game object can only be in one layer. The layer needs to be in the range [0...31]"))
        << capture.Get();
}

TEST_F(SceneGraphBindingTest, PathsChildrenAndHierarchyChanges)
{
    EXPECT_EQ("", Check("PathsAndChildren"));
}

TEST_F(SceneGraphBindingTest, ComponentsAreAddedAndFoundByTypeAndName)
{
    ConsoleCapture capture;
    EXPECT_EQ("", Check("ComponentsAndSearches"));
    EXPECT_TRUE(capture.Contains("Can't add component because class 'NoSuchClass' doesn't exist!")) << capture.Get();
    // String names a real managed class, unlike NoSuchClass, yet must get the same message: a
    // class of that name existing somewhere in the runtime is not enough to add it.
    EXPECT_TRUE(capture.Contains("Can't add component because class 'String' doesn't exist!")) << capture.Get();
}

TEST_F(SceneGraphBindingTest, ADetachedComponentRaisesForItsGameObjectsMembers)
{
    // Produced directly rather than through NewTransform, so it has no game object for the tag
    // call to reach. For the same reason the test destroys it itself.
    Transform* detached = static_cast<Transform*>(Object::Produce(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    void* arguments[1] = {GetScriptingWrapperForObject(detached)};
    EXPECT_EQ("", Check("DetachedComponentTag", arguments));
    Destroy(detached);
}

TEST_F(SceneGraphBindingTest, TransformDirectionsSpacesAndAngleUnits)
{
    EXPECT_EQ("", Check("TransformScriptDirections"));
}

// q v conj(q).
Vector3f Rotate(const Quaternionf& q, const Vector3f& v)
{
    // The vector travels as a quaternion with w 0, and the w of the product is dropped. q must
    // have unit length, since only then is the conjugate its inverse and the vector's length kept.
    const Quaternionf p = q * Quaternionf(v.x, v.y, v.z, 0.0f) * Conjugate(q);
    return Vector3f(p.x, p.y, p.z);
}

Quaternionf AxisAngle(const Vector3f& axis, float radians)
{
    const Vector3f unit = Normalize(axis);
    // Half the angle is used because Rotate applies the quaternion on both sides. For 75 degrees
    // about z the half is 37.5 degrees, which gives about (0, 0, 0.609, 0.793).
    const float s = std::sin(radians * 0.5f);
    return Quaternionf(unit.x * s, unit.y * s, unit.z * s, std::cos(radians * 0.5f));
}

Quaternionf LookAt(const Transform& transform, const Vector3f& target, const Vector3f& up)
{
    // Starts as the current rotation so that it holds a usable value before the call fills it in.
    // The call's result is not looked at, so a direction along the up vector has a table row of
    // its own that does not come through here.
    Quaternionf rotation = transform.GetRotation();
    LookRotationToQuaternion(target - transform.GetPosition(), up, rotation);
    return rotation;
}

TEST_F(SceneGraphBindingTest, TransformOperationsFromScriptsEqualTheNativeOnes)
{
    const Vector3f v(0.5f, -1.25f, 2.0f);
    // The native functions take radians, so 10, 20 and 30 degrees become about 0.175, 0.349 and
    // 0.524.
    const Quaternionf euler = EulerToQuaternion(Vector3f(10.0f, 20.0f, 30.0f) * kDegreesToRadians);
    struct Operation {
        const char* name;
        void (*native)(Transform& t, Transform& other, const Vector3f& v, const Quaternionf& euler);
    };
    // The position of a row is its operation number: the loop passes the index to
    // ApplyTransformOperation. Inserting or reordering rows therefore needs the same change in the
    // managed method, or different operations get compared.
    const Operation operations[] = {
        {"Translate Self", [](Transform& t, Transform&, const Vector3f& v, const Quaternionf&) {
             t.SetPosition(t.GetPosition() + t.TransformDirection(v)); }},
        {"Translate World", [](Transform& t, Transform&, const Vector3f& v, const Quaternionf&) {
             t.SetPosition(t.GetPosition() + v); }},
        {"Rotate Self", [](Transform& t, Transform&, const Vector3f&, const Quaternionf& q) {
             t.SetLocalRotation(t.GetLocalRotation() * q); }},
        {"Rotate World", [](Transform& t, Transform&, const Vector3f&, const Quaternionf& q) {
             const Quaternionf r = t.GetRotation();
             // With r of unit length this reduces to q * r, the turn q applied about the world
             // axes after the current rotation. Rotate Self multiplies on the right instead, which
             // turns about the object's own axes.
             t.SetRotation(r * (Conjugate(r) * q * r)); }},
        {"Rotate axis Self", [](Transform& t, Transform&, const Vector3f&, const Quaternionf&) {
             t.RotateAround(t.TransformDirection(Vector3f(0.0f, 1.0f, 1.0f)), 40.0f * kDegreesToRadians); }},
        {"Rotate axis World", [](Transform& t, Transform&, const Vector3f&, const Quaternionf&) {
             t.RotateAround(Vector3f(0.0f, 1.0f, 1.0f), 40.0f * kDegreesToRadians); }},
        {"RotateAround point", [](Transform& t, Transform&, const Vector3f&, const Quaternionf&) {
             const Vector3f point(1.0f, 2.0f, 3.0f), axis(0.0f, 0.0f, 1.0f);
             // Only the offset from the point is turned, then added back to it. The orientation
             // gets the same 75 degrees separately in the next statement.
             t.SetPosition(point + Rotate(AxisAngle(axis, 75.0f * kDegreesToRadians), t.GetPosition() - point));
             t.RotateAround(axis, 75.0f * kDegreesToRadians); }},
        {"LookAt point", [](Transform& t, Transform&, const Vector3f&, const Quaternionf&) {
             t.SetRotation(LookAt(t, Vector3f(3.0f, -2.0f, 5.0f), Vector3f(0.0f, 1.0f, 0.0f))); }},
        {"LookAt transform", [](Transform& t, Transform& other, const Vector3f&, const Quaternionf&) {
             t.SetRotation(LookAt(t, other.GetPosition(), Vector3f(1.0f, 1.0f, 0.0f))); }},
        {"Translate relative", [](Transform& t, Transform& other, const Vector3f& v, const Quaternionf&) {
             t.SetPosition(t.GetPosition() + other.TransformDirection(v)); }},
        {"RotateAroundLocal", [](Transform& t, Transform&, const Vector3f&, const Quaternionf&) {
             t.RotateAroundLocal(Vector3f(1.0f, 0.0f, 0.0f), 0.5f); }},
        {"localEulerAngles", [](Transform& t, Transform&, const Vector3f&, const Quaternionf&) {
             t.SetLocalEulerAngles(Vector3f(15.0f, 30.0f, 45.0f)); }},
        // Along the up vector the look rotation fails and z is turned onto the direction.
        {"LookAt straight up", [](Transform& t, Transform&, const Vector3f&, const Quaternionf&) {
             t.SetRotation(FromToQuaternion(Vector3f(0.0f, 0.0f, 1.0f), Vector3f(0.0f, 1.0f, 0.0f))); }},
    };
    Transform* parent = NewTransform("Parent");
    parent->SetPosition(Vector3f(1.0f, -2.0f, 0.5f));
    parent->SetRotation(EulerToQuaternion(Vector3f(0.3f, 1.1f, -0.4f)));
    // The parent is moved, turned and scaled so that mixing up local and world space changes the
    // result. The scale is the same on all axes, which keeps the children's world rotations free
    // of skew.
    parent->SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    Transform* other = NewTransform("Other");
    other->SetPosition(Vector3f(-4.0f, 1.0f, 2.0f));
    other->SetRotation(EulerToQuaternion(Vector3f(0.0f, 0.7f, 0.2f)));
    for (int index = 0; index < int(sizeof(operations) / sizeof(operations[0])); ++index)
    {
        Transform* scripted = NewTransform("Scripted");
        Transform* native = NewTransform("Native");
        // Both transforms are new for each row and start in the same pose, so no error carries
        // over from an earlier operation. The local values are set after the parent, so they hold
        // relative to it whatever SetParent does to the pose.
        for (Transform* t : {scripted, native})
        {
            t->SetParent(parent, 0);
            t->SetLocalPosition(Vector3f(0.25f, 1.0f, -3.0f));
            t->SetLocalRotation(EulerToQuaternion(Vector3f(-0.2f, 0.4f, 0.9f)));
        }
        int operation = index;
        void* arguments[3] = {GetScriptingWrapperForObject(scripted), &operation, GetScriptingWrapperForObject(other)};
        Call("ApplyTransformOperation", arguments);
        operations[index].native(*native, *other, v, euler);
        const Vector3f a = scripted->GetPosition(), b = native->GetPosition();
        EXPECT_LT(Magnitude(a - b), 1e-4f) << operations[index].name;
        // q and -q are the same rotation, hence the absolute value. The dot product is the cosine
        // of half the angle between the two, so this limit allows a difference of about half a
        // degree.
        EXPECT_GT(std::fabs(Dot(scripted->GetRotation(), native->GetRotation())), 1.0f - 1e-5f) << operations[index].name;
    }
}

TEST_F(SceneGraphBindingTest, ResourcesLoadIgnoresCaseAndAnswersTheRequestedType)
{
    if (!Object::IsClassIDRegistered(ResourceManager::kClassID))
        RegisterClass_ResourceManager();
    ResourceManager* resources = static_cast<ResourceManager*>(
        Object::Produce(ResourceManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    SetManagerInContext(ManagerContext::kResourceManager, resources);
    TextAsset* logo = static_cast<TextAsset*>(Object::Produce(TextAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    MonoBehaviour* script = NewScriptedObject("TraceScript");
    GameObject* holder = script->GetGameObject();
    resources->GetContainer().insert({"textures/logo", PPtr<Object>(holder)});
    resources->GetContainer().insert({"textures/logo", PPtr<Object>(logo)});
    // No object made here has this instance ID, so the path is found but its pointer leads to
    // nothing, and the load must answer null.
    resources->GetContainer().insert({"textures/gone", PPtr<Object>(-424242)});
    resources->GetContainer().insert({"textures/other", PPtr<Object>(logo)});
    // The order of the two entries is reversed from textures/logo on purpose. Asked for a Camera,
    // logo meets the holder first and ends on the text asset, while other meets the text asset
    // first and the holder then turns the answer to null.
    resources->GetContainer().insert({"textures/other", PPtr<Object>(holder)});

    struct Case {
        const char* path;
        ScriptingClassPtr type;
        Object* expected;
    };
    // The TraceScript row expects the component although the container holds only its game object:
    // a component type is looked up on the game object stored under the path.
    const Case cases[] = {
        {"Textures/Logo", GetFixtureClass("TextAsset", true), logo},
        {"TEXTURES/LOGO", GetFixtureClass("TextAsset", true), logo},
        {"textures/logo", GetFixtureClass("GameObject", true), holder},
        {"Textures/Logo", GetFixtureClass("TraceScript"), script},
        // Nothing of the type: the last entry of another kind that is no game object is the
        // answer, and a game object without a component of the type after it makes it null.
        {"Textures/Logo", GetFixtureClass("Camera", true), logo},
        {"Textures/Other", GetFixtureClass("Camera", true), nullptr},
        {"Textures/Gone", GetFixtureClass("Object", true), nullptr},
    };
    for (const Case& c : cases)
    {
        ASSERT_NE(nullptr, c.type) << c.path;
        void* arguments[2] = {CreateScriptingStringFromUtf8(c.path), GetSystemTypeOfClass(c.type)};
        // Compares managed references, so the load has to return the wrapper the object already
        // has, not a second one for the same object.
        EXPECT_EQ(GetScriptingWrapperForObject(c.expected), Call("Load", arguments)) << c.path << " " << GetScriptingClassName(c.type);
    }
    EXPECT_EQ("", Check("LoadWithoutType"));
    // Taken out of the context before it is destroyed, so the context is not left pointing at a
    // deleted manager for later tests.
    SetManagerInContext(ManagerContext::kResourceManager, nullptr);
    Destroy(resources);
}

TEST_F(SceneGraphBindingTest, NameHashIsTheStandardChecksum)
{
    EXPECT_EQ("", Check("NameHashes"));
}

TEST_F(SceneGraphBindingTest, TextAssetCallsOnADestroyedAssetRaise)
{
    TextAsset* asset = static_cast<TextAsset*>(Object::Produce(TextAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // Fetched while the asset is still alive, because it cannot be asked for through the pointer
    // afterwards. The managed object outlasts the native one, which is the state the call is
    // tested in.
    ScriptingObjectPtr wrapper = GetScriptingWrapperForObject(asset);
    Destroy(asset);
    void* arguments[1] = {wrapper};
    EXPECT_EQ("", Check("NullTextAsset", arguments));
}

}  // namespace
