// Component lookup by engine or script type through the hierarchy, calls by name on script
// components, and the enabled-flag binding.
#include <string>

#include <gtest/gtest.h>

#include "Runtime/Mono/MonoBehaviourPropertyBinding.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptComponentLookup.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Mono/tests/MonoTestEnvironment.h"
#include "Runtime/Mono/tests/ScriptComponentTestSupport.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/Transform.h"

namespace {

// Builds small trees of game objects carrying fixture scripts and checks which component a lookup
// returns and which scripts a call by name reaches. The trees come from NewNode; lookups are
// compared by managed instance, calls by the text the scripts append to a shared trace. Reading
// the trace empties it, so a test calls TakeTrace before the action it checks, to drop older
// entries. Because a greeting entry carries the component's instance ID, the order of receivers
// can be compared as one concatenated string.
std::string Hello(const MonoBehaviour* behaviour)
{
    return "Hello " + std::to_string(behaviour->GetInstanceID()) + ";";
}

}  // namespace

// The nodes built here are not freed by the tests: the base class's TearDown finds the game
// objects that remain and destroys them.
class ScriptComponentLookupTest : public ScriptComponentTest {
protected:
    /// A script component of the class with a Transform, under the parent when one is given.
    MonoBehaviour* NewNode(const char* className, MonoBehaviour* parent = nullptr, bool active = true)
    {
        // Created inactive, so that the Transform and the parent link are in place before Activate
        // runs below.
        MonoBehaviour* behaviour = NewScriptedObject(className, false);
        GameObject* gameObject = behaviour->GetGameObject();
        Transform* transform = static_cast<Transform*>(Object::Produce(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject->AddComponentInternal(transform);
        // The parent must carry a Transform, as nodes from this method do. NewScriptedObject alone
        // adds none, so its objects cannot serve as parents.
        if (parent != nullptr)
            transform->SetParent(parent->GetGameObject()->QueryTransform());
        if (active)
            gameObject->Activate();
        return behaviour;
    }

    // Gives the managed System.Type object that the lookups take. The engine flag picks engine
    // classes such as Transform instead of the fixture's script classes.
    ScriptingObjectPtr TypeOf(const char* className, bool engine = false)
    {
        return GetSystemTypeOfClass(GetFixtureClass(className, engine));
    }

    int Length(ScriptingArrayPtr array) { return GetScriptingArraySizeOrZero(array); }
};

// The object holds two components, the script and the Transform added by NewNode, and each type
// asked for matches one, both or neither.
TEST_F(ScriptComponentLookupTest, TypesMatchByScriptClassInterfaceOrEngineClass)
{
    MonoBehaviour* greeter = NewNode("GreeterScript");
    GameObject& gameObject = *greeter->GetGameObject();
    // The same instance answers for its own class, an interface it implements and the engine
    // classes above it, so a match means assignable to the type, not equal to it.
    EXPECT_EQ(greeter->GetInstance(), GetComponentOfType(gameObject, TypeOf("GreeterScript")));
    EXPECT_EQ(greeter->GetInstance(), GetComponentOfType(gameObject, TypeOf("IGreeter")));
    EXPECT_EQ(greeter->GetInstance(), GetComponentOfType(gameObject, TypeOf("MonoBehaviour", true)));
    EXPECT_EQ(greeter->GetInstance(), GetComponentOfType(gameObject, TypeOf("Behaviour", true)));
    EXPECT_EQ(nullptr, GetComponentOfType(gameObject, TypeOf("TraceScript")));
    ScriptingObjectPtr transform = GetComponentOfType(gameObject, TypeOf("Transform", true));
    ASSERT_NE(nullptr, transform);
    // The lookup returns a managed wrapper, so the native Transform is compared with the pointer
    // cached inside it.
    EXPECT_EQ(gameObject.QueryTransform(), GetCachedPtrFromScriptingWrapper(transform));
    // Component is a base of both the script and the Transform, hence 2.
    EXPECT_EQ(2, Length(GetComponentsOfType(gameObject, TypeOf("Component", true), true, false, false, false)));
}

// Components are attached in the order greeter, Transform, derived, trace, and the expected
// results depend on that order.
TEST_F(ScriptComponentLookupTest, QueryOfClassOrScriptFindsTheFirstScriptOfTheScriptsClassOrADerivedOne)
{
    MonoBehaviour* greeter = NewNode("GreeterScript");
    GameObject& gameObject = *greeter->GetGameObject();
    MonoBehaviour* derived =
        static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    derived->SetScript(PPtr<MonoScript>(NewScript("DerivedTraceScript")));
    gameObject.AddComponentInternal(derived);
    MonoBehaviour* trace =
        static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    trace->SetScript(PPtr<MonoScript>(NewScript("TraceScript")));
    gameObject.AddComponentInternal(trace);

    struct Case {
        const char* script;
        Component* expected;
    };
    // TraceScript yields the derived component although one of the exact class follows it: the
    // first match in component order wins, and a derived class counts as a match. No component has
    // SingleScript, so that row expects null.
    const Case cases[] = {
        {"GreeterScript", greeter},
        {"TraceScript", derived},
        {"DerivedTraceScript", derived},
        {"SingleScript", nullptr},
    };
    // NewScript makes a fresh asset for each row, not the one the component holds, so the match
    // has to go by the script's class and not by asset identity.
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, QueryComponentOfClassOrScript(gameObject, MonoBehaviour::kClassID, NewScript(c.script)))
            << c.script;
    // Without a script there is no class to match, so the query finds nothing even though script
    // components are present.
    EXPECT_EQ(nullptr, QueryComponentOfClassOrScript(gameObject, MonoBehaviour::kClassID, nullptr));
    // Other classes ignore the script.
    EXPECT_EQ(gameObject.QueryTransform(), QueryComponentOfClassOrScript(gameObject, Transform::kClassID, nullptr));
    // Behaviour is a base class of the script components, yet this class ID takes the path without
    // a script check: greeter is returned because it comes first, though TraceScript was asked
    // for.
    EXPECT_EQ(greeter, QueryComponentOfClassOrScript(gameObject, Behaviour::kClassID, NewScript("TraceScript")));
}

// A lookup of one component disregards the active state, while a list leaves inactive objects out
// unless told otherwise.
TEST_F(ScriptComponentLookupTest, InactiveObjectsAreFoundAloneButNotInLists)
{
    MonoBehaviour* greeter = NewNode("GreeterScript", nullptr, false);
    GameObject& gameObject = *greeter->GetGameObject();
    EXPECT_EQ(greeter->GetInstance(), GetComponentOfType(gameObject, TypeOf("GreeterScript")));
    EXPECT_EQ(0, Length(GetComponentsOfType(gameObject, TypeOf("GreeterScript"), true, false, false, false)));
    // Only the fifth argument differs from the call above. It admits inactive objects, and the
    // count goes from 0 to 1.
    EXPECT_EQ(1, Length(GetComponentsOfType(gameObject, TypeOf("GreeterScript"), true, false, true, false)));
}

// The tree is root with the children child and second, and grandchild below child.
TEST_F(ScriptComponentLookupTest, ListsWalkChildrenDepthFirstOrParentsUpwards)
{
    MonoBehaviour* root = NewNode("GreeterScript");
    MonoBehaviour* child = NewNode("GreeterScript", root);
    MonoBehaviour* grandchild = NewNode("GreeterScript", child);
    MonoBehaviour* second = NewNode("GreeterScript", root);
    // The fourth argument extends the search from the object itself to the hierarchy; the sixth,
    // false here, would turn it towards the parents.
    ScriptingArrayPtr down = GetComponentsOfType(*root->GetGameObject(), TypeOf("GreeterScript"), true, true, false, false);
    ASSERT_EQ(4, Length(down));
    // A breadth-first walk would put second ahead of grandchild, so indices 2 and 3 tell the two
    // orders apart.
    const MonoBehaviour* order[] = {root, child, grandchild, second};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(order[i]->GetInstance(), GetScriptingArrayElement<ScriptingObjectPtr>(down, i)) << i;
    // Going up from grandchild passes child and root, which makes 3. The sibling branch with
    // second is not on that path.
    ScriptingArrayPtr up = GetComponentsOfType(*grandchild->GetGameObject(), TypeOf("GreeterScript"), false, true, false, true);
    ASSERT_EQ(3, Length(up));
    EXPECT_EQ(root->GetInstance(), GetScriptingArrayElement<ScriptingObjectPtr>(up, 2));

    // Empties the trace so that the comparisons below see nothing but greetings.
    TakeTrace();
    // The broadcast visits scripts in the same depth-first order as the list above, and its result
    // says that a receiver was found.
    EXPECT_TRUE(BroadcastMessageToHierarchy(*root->GetGameObject(), "Hello", nullptr));
    EXPECT_EQ(Hello(root) + Hello(child) + Hello(grandchild) + Hello(second), TakeTrace());
    // The upward call begins with the object itself, so grandchild greets before its parents.
    EXPECT_TRUE(SendMessageUpwardsToParents(*grandchild->GetGameObject(), "Hello", nullptr));
    EXPECT_EQ(Hello(grandchild) + Hello(child) + Hello(root), TakeTrace());
}

TEST_F(ScriptComponentLookupTest, SendMessageReachesDisabledScriptsOfActiveObjectsOnly)
{
    MonoBehaviour* greeter = NewNode("GreeterScript");
    TakeTrace();
    // This clears the component's own flag while the game object stays active, and calls by name
    // depend on the latter.
    greeter->SetEnabled(false);
    GameObject& gameObject = *greeter->GetGameObject();
    EXPECT_TRUE(SendMessageToGameObject(gameObject, "Echo", reinterpret_cast<ScriptingObjectPtr>(CreateScriptingStringFromUtf8("hi"))));
    // No script has this method, so no receiver is found. The trace read next covers both calls
    // and holds just the echo.
    EXPECT_FALSE(SendMessageToGameObject(gameObject, "NoSuchMethod", nullptr));
    EXPECT_EQ("Echo hi;", TakeTrace());
    gameObject.SetActive(false);
    // The class does have Hello, as the hierarchy test shows, so the false result comes from the
    // inactive object and not from a missing method.
    EXPECT_FALSE(SendMessageToGameObject(gameObject, "Hello", nullptr));
    EXPECT_EQ("", TakeTrace());
}

// A receiver that destroys the game object ends the call there: the scripts after it hear
// nothing, and a receiver was found.
TEST_F(ScriptComponentLookupTest, SendMessageStopsAtAReceiverThatDestroysTheGameObject)
{
    MonoBehaviour* destroyer = NewNode("GreetingDestroyerScript");
    GameObject& gameObject = *destroyer->GetGameObject();
    // The ID is copied beforehand because the gameObject reference is dangling once the call has
    // destroyed the object.
    const int32_t gameObjectID = gameObject.GetInstanceID();
    MonoBehaviour* greeter = static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    greeter->SetScript(PPtr<MonoScript>(NewScript("GreeterScript")));
    // Attached second, so it comes after the destroyer in component order. Had the call gone on, a
    // greeting would follow "Destroyer;" in the trace.
    gameObject.AddComponentInternal(greeter);
    TakeTrace();
    EXPECT_TRUE(SendMessageToGameObject(gameObject, "Hello", nullptr));
    EXPECT_EQ("Destroyer;", TakeTrace());
    // The ID no longer resolves as soon as the call returns, so the destruction happened during
    // the call and was not put off to a later frame.
    EXPECT_EQ(nullptr, InstanceIDMap::Lookup(gameObjectID));
}

TEST_F(ScriptComponentLookupTest, AMissingArgumentIsReportedAndNothingIsCalled)
{
    MonoBehaviour* greeter = NewNode("GreeterScript");
    TakeTrace();
    ConsoleCapture capture;
    // A null argument means a call without parameters, while Count takes one. The result is still
    // true because the method was found; the failure shows up in the console instead.
    EXPECT_TRUE(SendMessageToGameObject(*greeter->GetGameObject(), "Count", nullptr));
    EXPECT_TRUE(capture.Contains("Failed to call function Count of class GreeterScript\n"
                                 "Calling function Count with no parameters but the function requires 1."))
        << capture.Get();
    // The empty trace shows that the method body did not run.
    EXPECT_EQ("", TakeTrace());
}

TEST_F(ScriptComponentLookupTest, GetComponentByNameTakesEngineClassNamesFirst)
{
    MonoBehaviour* greeter = NewNode("GreeterScript");
    GameObject& gameObject = *greeter->GetGameObject();
    EXPECT_EQ(greeter->GetInstance(), GetComponentByName(gameObject, "GreeterScript"));
    EXPECT_NE(nullptr, GetComponentByName(gameObject, "Transform"));
    EXPECT_EQ(nullptr, GetComponentByName(gameObject, "Camera"));
    EXPECT_EQ(nullptr, GetComponentByName(gameObject, ""));

    // The name of an engine component class the object lacks finds nothing, even where a script
    // class of that name is on it.
    MonoScript* named = static_cast<MonoScript*>(Object::Produce(MonoScript::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // Init is called directly because NewScript fixes the namespace to MonoTestFixtures, and this
    // class named Transform lives in MonoTestFixtures.Named.
    named->Init("", "Transform", "MonoTestFixtures.Named", "MonoTestFixtures.dll", false);
    named->AwakeAfterLoad(kDefaultAwakeFromLoad);
    // Built without NewNode, which would attach a real Transform and let the plain name succeed.
    MonoBehaviour* impostor = NewScriptedObject("SilentScript");
    impostor->SetScript(PPtr<MonoScript>(named));
    // These two checks guard the lookups below: without a managed instance, or with a real
    // Transform present, their results would prove nothing.
    ASSERT_NE(nullptr, impostor->GetInstance());
    ASSERT_EQ(nullptr, impostor->GetGameObject()->QueryTransform());
    EXPECT_EQ(nullptr, GetComponentByName(*impostor->GetGameObject(), "Transform"));
    // The name qualified with its namespace does not collide with the engine class, so it reaches
    // the script.
    EXPECT_EQ(impostor->GetInstance(), GetComponentByName(*impostor->GetGameObject(), "MonoTestFixtures.Named.Transform"));
}

// The binding turns a float into the enabled flag by its magnitude, so a negative value can enable
// as well.
TEST_F(ScriptComponentLookupTest, EnabledCurveSwitchesOutsideTheThreshold)
{
    MonoBehaviour* greeter = NewNode("GreeterScript");
    MonoBehaviourPropertyBinding binding;
    // The threshold lies between 0.0009 and 0.002: 0.0005 and -0.0009 disable, -0.5 and 0.002
    // enable. The script starts enabled and each row flips the flag, so a write that had no effect
    // would fail its row.
    const struct {
        float value;
        bool enabled;
    } rows[] = {{0.0005f, false}, {-0.5f, true}, {0.0f, false}, {0.002f, true}, {-0.0009f, false}};
    for (const auto& row : rows)
    {
        binding.SetFloatValue(*greeter, row.value);
        EXPECT_EQ(row.enabled, greeter->GetEnabled()) << row.value;
        // Reading gives the flag as 1 or 0 and not the value written: after -0.5 it returns 1.
        EXPECT_EQ(row.enabled ? 1.0f : 0.0f, binding.GetFloatValue(*greeter));
    }
    EXPECT_TRUE(binding.GenerateBinding("m_Enabled", false));
    // The same name is refused when the second argument is true.
    EXPECT_FALSE(binding.GenerateBinding("m_Enabled", true));
    // The whole name must match; sharing the prefix m_Enabled is not enough.
    EXPECT_FALSE(binding.GenerateBinding("m_EnabledX", false));
}

TEST_F(ScriptComponentLookupTest, ByNameArgumentsAreConvertedToTheParameter)
{
    MonoBehaviour* script = NewNode("ArgumentScript");
    GameObject& gameObject = *script->GetGameObject();
    int seven = 7;
    float half = 2.5f;
    double tenth = 3.75;
    // mono_value_box copies as many bytes as the class's value has, so each local must have the
    // matching type: MonoBoolean for System.Boolean, not int.
    MonoBoolean yes = 1;
    ScriptingObjectPtr boxedInt = mono_value_box(mono_domain_get(), mono_get_int32_class(), &seven);
    ScriptingObjectPtr boxedFloat = mono_value_box(mono_domain_get(), mono_get_single_class(), &half);
    ScriptingObjectPtr boxedDouble = mono_value_box(mono_domain_get(), mono_get_double_class(), &tenth);
    ScriptingObjectPtr boxedBool = mono_value_box(mono_domain_get(), mono_get_boolean_class(), &yes);
    // Numbers convert between int, float and double: 2.5 reaches TakeInt as 2. Entries marked /4
    // record four times the value, so 7 reads 28, 3.75 reads 15 and 2.5 reads 10, all without
    // decimals. A bool is not converted to int, and the empty trace in the last row means TakeInt
    // did not run.
    const struct {
        const char* method;
        ScriptingObjectPtr argument;
        const char* trace;
    } rows[] = {
        {"TakeInt", boxedInt, "int 7;"},        {"TakeInt", boxedFloat, "int 2;"},
        {"TakeFloat", boxedInt, "float/4 28;"}, {"TakeFloat", boxedDouble, "float/4 15;"},
        {"TakeDouble", boxedFloat, "double/4 10;"}, {"TakeBool", boxedBool, "bool True;"},
        {"TakeObject", boxedInt, "object 7;"},  {"TakeInt", boxedBool, ""},
    };
    for (const auto& row : rows)
    {
        // Clears what came before, so that the comparison below sees this row's call alone.
        TakeTrace();
        SendMessageToGameObject(gameObject, row.method, row.argument);
        EXPECT_EQ(row.trace, TakeTrace()) << row.method;
    }
    TextAsset* asset = static_cast<TextAsset*>(Object::Produce(TextAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // An engine object is passed as its managed wrapper.
    SendMessageToGameObject(gameObject, "TakeAsset", GetScriptingWrapperForObject(asset));
    EXPECT_EQ("asset True;", TakeTrace());

    ConsoleCapture capture;
    // One argument does not satisfy two parameters. The call is refused as a whole, with both
    // counts in the message and nothing in the trace.
    SendMessageToGameObject(gameObject, "TakeTwo", boxedInt);
    EXPECT_TRUE(capture.Contains("Failed to call function TakeTwo of class ArgumentScript\n"
                                 "Calling function TakeTwo with 1 parameter but the function requires 2."))
        << capture.Get();
    EXPECT_EQ("", TakeTrace());
}
