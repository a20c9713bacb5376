// Adding script components through the object model by script class.
#include <gtest/gtest.h>

#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/tests/MonoTestEnvironment.h"
#include "Runtime/Mono/tests/ScriptComponentTestSupport.h"
#include "Runtime/Objects/GameObjectUtility.h"

// Adds script components to a game object by managed class and checks the script asset behind
// them, the error text of a refusal and the order in which required scripts arrive. Each test
// starts from an object that already carries SilentScript, then calls AddComponent, which returns
// null and fills the error string when it refuses. The alias gives these tests a suite name of
// their own on the shared fixture.
typedef ScriptComponentTest ScriptComponentSupportTest;

TEST_F(ScriptComponentSupportTest, AddingByClassMakesTheScriptAssetAndWakesTheScript)
{
    GameObject* gameObject = NewScriptedObject("SilentScript")->GetGameObject();
    EngineString error;
    // No asset was made for TraceScript beforehand, so the script checked below was supplied by
    // the call itself.
    Component* added = AddComponent(*gameObject, MonoBehaviour::kClassID, GetFixtureClass("TraceScript"), &error);
    ASSERT_NE(nullptr, added) << error.c_str();
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(added);
    EXPECT_EQ(GetFixtureClass("TraceScript"), behaviour->GetClass());
    MonoScript* script = behaviour->GetScript();
    ASSERT_NE(nullptr, script);
    EXPECT_EQ("MonoTestFixtures.dll", std::string(script->GetAssemblyName().c_str()));
    // The manager finds the same asset for the class, by instance ID.
    EXPECT_EQ(script->GetInstanceID(), GetScriptingManager().FindMonoScriptForClass(GetFixtureClass("TraceScript")));
    // SilentScript records nothing when it wakes, so both entries belong to the added script.
    EXPECT_EQ("Awake;OnEnable;", TakeTrace());
}

TEST_F(ScriptComponentSupportTest, ClassesThatCannotBeBehavioursAreRefused)
{
    GameObject* gameObject = NewScriptedObject("SilentScript")->GetGameObject();
    // Both classes get a script asset first, so a refusal cannot be put down to a missing one.
    NewScript("AbstractScript");
    NewScript("TraceAsset");
    const struct {
        const char* className;
        const char* error;
    } rows[] = {
        {"AbstractScript", "Can't add script behaviour AbstractScript. The script class can't be abstract!"},
        {"TraceAsset", "Can't add script behaviour TraceAsset. The script needs to derive from MonoBehaviour!"},
    };
    for (const auto& row : rows)
    {
        // A fresh string for each row keeps one row's message from passing for the next.
        EngineString error;
        EXPECT_EQ(nullptr, AddComponent(*gameObject, MonoBehaviour::kClassID, GetFixtureClass(row.className), &error));
        EXPECT_EQ(row.error, std::string(error.c_str()));
    }
}

TEST_F(ScriptComponentSupportTest, TheEnginesAttributesConstrainAddedScripts)
{
    GameObject* gameObject = NewScriptedObject("SilentScript")->GetGameObject();
    EngineString error;
    ASSERT_NE(nullptr, AddComponent(*gameObject, MonoBehaviour::kClassID, GetFixtureClass("SingleScript"), &error))
        << error.c_str();
    // One instance per game object, subclasses included.
    for (const char* className : {"SingleScript", "DerivedSingleScript"})
    {
        // Both attempts name 'SingleScript' in the message: for the derived class, the conflict is
        // with the base class instance already present.
        error.clear();
        EXPECT_EQ(nullptr, AddComponent(*gameObject, MonoBehaviour::kClassID, GetFixtureClass(className), &error));
        EXPECT_NE(std::string::npos, std::string(error.c_str()).find("because a 'SingleScript' is already added to the game object!"))
            << className << ": " << error.c_str();
    }

    // A required script that has a script asset is added first.
    NewScript("TraceScript");
    // Drops earlier entries, so the trace read at the end covers this one addition.
    TakeTrace();
    error.clear();
    Component* needing = AddComponent(*gameObject, MonoBehaviour::kClassID, GetFixtureClass("NeedsTraceScript"), &error);
    ASSERT_NE(nullptr, needing) << error.c_str();
    // -1 stands for not found.
    int requiredIndex = -1, needingIndex = -1;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Component* component = gameObject->GetComponentPtrAtIndex(i);
        if (component == needing)
            needingIndex = i;
        else if (component->GetClassID() == MonoBehaviour::kClassID &&
                 static_cast<MonoBehaviour*>(component)->GetClass() == GetFixtureClass("TraceScript"))
            requiredIndex = i;
    }
    // Needed before the comparison below, since an index of -1 would also be less than
    // needingIndex.
    EXPECT_NE(-1, requiredIndex);
    EXPECT_LT(requiredIndex, needingIndex);
    // Two components were added but one waking is recorded, that of the required script.
    EXPECT_EQ("Awake;OnEnable;", TakeTrace());
}
