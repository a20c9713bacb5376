// Adding script components through the object model by script class.
#include <gtest/gtest.h>

#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/tests/MonoTestEnvironment.h"
#include "Runtime/Mono/tests/ScriptComponentTestSupport.h"

Component* AddComponentForScriptTests(GameObject& gameObject, int classID, void* scriptClass, EngineString* error);

typedef ScriptComponentTest ScriptComponentSupportTest;

TEST_F(ScriptComponentSupportTest, AddingByClassMakesTheScriptAssetAndWakesTheScript)
{
    GameObject* gameObject = NewScriptedObject("SilentScript")->GetGameObject();
    EngineString error;
    Component* added = AddComponentForScriptTests(*gameObject, MonoBehaviour::kClassID, GetFixtureClass("TraceScript"), &error);
    ASSERT_NE(nullptr, added) << error.c_str();
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(added);
    EXPECT_EQ(GetFixtureClass("TraceScript"), behaviour->GetClass());
    MonoScript* script = behaviour->GetScript();
    ASSERT_NE(nullptr, script);
    EXPECT_EQ("MonoTestFixtures.dll", std::string(script->GetAssemblyName().c_str()));
    EXPECT_EQ(script->GetInstanceID(), GetScriptingManager().FindMonoScriptForClass(GetFixtureClass("TraceScript")));
    EXPECT_EQ("Awake;OnEnable;", TakeTrace());
}

TEST_F(ScriptComponentSupportTest, ClassesThatCannotBeBehavioursAreRefused)
{
    GameObject* gameObject = NewScriptedObject("SilentScript")->GetGameObject();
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
        EngineString error;
        EXPECT_EQ(nullptr, AddComponentForScriptTests(*gameObject, MonoBehaviour::kClassID, GetFixtureClass(row.className), &error));
        EXPECT_EQ(row.error, std::string(error.c_str()));
    }
}
