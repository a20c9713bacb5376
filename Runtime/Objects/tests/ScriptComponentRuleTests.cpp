// Script components through the scripting interface: validity refusals, one-per-object script
// classes, required types added first, removal refused for a script's dependency, and names.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Objects/ComponentRequirement.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/tests/GameObjectTestSupport.h"

namespace {

// Checks the rules AddComponent and CanRemoveComponent apply to script components, with an
// in-memory set of fake classes answering for a scripting runtime. FakeClass nodes, linked upward
// through base, travel as opaque ScriptClassHandle values, and FakeScriptSupport casts them back
// to answer questions about names, scripts, requirements and repeats. SetUp fills in the classes
// and installs the support last, and TearDown takes it out again before the base fixture ends. The
// tests add components by class ID and handle or by script name, then compare the returned
// pointer, the error text and the order of components on the object.
struct FakeClass {
    std::string name;
    std::string nameSpace;
    // Null ends the upward walks in IsSameOrSubclass and GetRequiredComponents, so the chain must
    // not loop.
    FakeClass* base = nullptr;
    // When false, GetScriptInfo fails and FindScriptClassByName passes the class over.
    bool hasScript = true;
    // Zero marks a usable script. The refusal test runs through -1 to -6, and each code has its
    // own error text.
    int validityCode = 0;
    bool isEditorScript = false;
    // The class of which an object may hold just one; null lets the script repeat.
    FakeClass* disallowMultiple = nullptr;
    std::vector<FakeClass*> required;
};

class FakeScriptSupport : public ScriptComponentSupport {
public:
    ScriptClassHandle GetScriptClass(Component& component) override
    {
        // Looked up by instance ID, so a component that was never bound, such as a native one,
        // gives null.
        auto found = bound.find(component.GetInstanceID());
        return found != bound.end() ? found->second : nullptr;
    }
    bool IsSameOrSubclass(ScriptClassHandle klass, ScriptClassHandle base) override
    {
        // The walk starts at klass itself, so a class counts as its own subclass, and a null klass
        // gives false. For mover against monoBehaviour the match comes on the second step, through
        // base.
        for (FakeClass* c = static_cast<FakeClass*>(klass); c != nullptr; c = c->base)
            if (c == base)
                return true;
        return false;
    }
    EngineString GetClassName(ScriptClassHandle klass) override { return static_cast<FakeClass*>(klass)->name.c_str(); }
    EngineString GetNamespace(ScriptClassHandle klass) override
    {
        return static_cast<FakeClass*>(klass)->nameSpace.c_str();
    }
    ScriptClassHandle GetScriptingClassForClassID(int classID) override
    {
        auto found = native.find(classID);
        return found != native.end() ? found->second : nullptr;
    }
    ScriptClassHandle FindScriptClassByName(const char* name) override
    {
        // The namespace plays no part in the match: "Mover" finds the class whose full name is
        // Game.Mover.
        for (FakeClass* script : scripts)
            if (script->name == name && script->hasScript)
                return script;
        return nullptr;
    }
    bool GetScriptInfo(ScriptClassHandle klass, ScriptInfo& out) override
    {
        FakeClass* c = static_cast<FakeClass*>(klass);
        if (!c->hasScript)
            return false;
        // The refusal messages show this file name, so a class named Broken is reported as
        // Broken.cs.
        out.scriptName = (c->name + ".cs").c_str();
        out.recordedClassName = c->name.c_str();
        out.validityCode = c->validityCode;
        out.isEditorScript = c->isEditorScript;
        return true;
    }
    ScriptClassHandle GetParentTypeDisallowingMultipleInclusion(ScriptClassHandle klass) override
    {
        return static_cast<FakeClass*>(klass)->disallowMultiple;
    }
    void GetRequiredComponents(ScriptClassHandle klass, std::vector<ScriptClassHandle>& out) override
    {
        // Requirements of base classes are inherited: the class's own come first, then those of
        // its base, and so on up. A type named at two levels is pushed twice.
        for (FakeClass* c = static_cast<FakeClass*>(klass); c != nullptr; c = c->base)
            for (FakeClass* type : c->required)
                out.push_back(type);
    }
    void BindScript(Component& component, ScriptClassHandle klass) override
    {
        // GetScriptClass reads this entry back; binding the same component again replaces it.
        bound[component.GetInstanceID()] = static_cast<FakeClass*>(klass);
    }
    bool IsDestructionBegun(Component&) override { return false; }

    // Keyed by instance ID. The three containers hold pointers to classes owned by the fixture or
    // by a test body.
    std::map<int32_t, FakeClass*> bound;
    std::map<int, FakeClass*> native;
    std::vector<FakeClass*> scripts;
};

// Lists native class names in index order, so comparing the result checks the order of the
// components as well as their presence. A script component shows up as MonoBehaviour, whatever its
// script is called.
std::vector<std::string> ComponentClassNames(GameObject& gameObject)
{
    std::vector<std::string> names;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        names.push_back(Object::ClassIDToString(gameObject.GetComponentClassIDAtIndex(i)).c_str());
    return names;
}

class ScriptComponentRuleTest : public GameObjectTest {
protected:
    void SetUp() override
    {
        GameObjectTest::SetUp();
        // Cleared here and again in TearDown so that no requirement table carries over from one
        // test to another.
        DestroyComponentRequirementTables();
        rigidbody.name = "Rigidbody";
        rigidbody.nameSpace = "OrvelEngine";
        monoBehaviour.name = "MonoBehaviour";
        monoBehaviour.nameSpace = "OrvelEngine";
        mover.name = "Mover";
        mover.nameSpace = "Game";
        mover.base = &monoBehaviour;
        mover.required = {&rigidbody};
        single.name = "Single";
        single.base = &monoBehaviour;
        // Pointing at itself makes Single the class that blocks a second Single.
        single.disallowMultiple = &single;
        // The class ID leads to the same FakeClass that mover.required names, which is how a
        // native component can be matched with a script's requirement.
        support.native[Object::StringToClassID("Rigidbody")] = &rigidbody;
        support.native[kMonoBehaviourClassID] = &monoBehaviour;
        support.scripts = {&mover, &single};
        SetScriptComponentSupport(&support);
    }
    void TearDown() override
    {
        // The support is a member of the fixture, so the installed pointer has to go before the
        // fixture is destroyed.
        SetScriptComponentSupport(nullptr);
        DestroyComponentRequirementTables();
        GameObjectTest::TearDown();
    }

    FakeClass rigidbody, monoBehaviour, mover, single;
    FakeScriptSupport support;
};

TEST_F(ScriptComponentRuleTest, UnusableScriptsAreRefusedWithTheirReason)
{
    struct Case {
        int validityCode;
        bool editor;
        std::string text;
    };
    const Case cases[] = {
        {-3, false, "Can't add script behaviour Broken.cs. The scripts file name does not match the name of the class "
                    "defined in the script!"},
        // The editor-script reason is given only to a script refused for its code, before the
        // reasons of -5 and below.
        {-5, true, "Can't add script behaviour Broken.cs because it is an editor script. To attach a script it needs to be "
                   "outside the 'Editor' folder."},
        {-5, false, "Can't add script behaviour Broken.cs. The script can't be an interface!"},
        {-4, false, "Can't add script behaviour Broken.cs. The script class can't be abstract!"},
        {-1, false, "Script Broken.cs has not finished compilation yet. Please wait until compilation of the script has "
                    "finished and try again."},
        {-6, false, "Can't add script behaviour Broken.cs. Generic MonoBehaviours are not supported!"},
        {-2, false, "Can't add script behaviour Broken.cs. The script needs to derive from MonoBehaviour!"},
    };
    // One object serves the whole table, so anything a refused add left behind would show in the
    // count of the next case too.
    GameObject* gameObject = NewGameObject("Host");
    for (const Case& c : cases)
    {
        FakeClass broken;
        broken.name = "Broken";
        broken.base = &monoBehaviour;
        broken.validityCode = c.validityCode;
        broken.isEditorScript = c.editor;
        EngineString error;
        EXPECT_EQ(AddComponent(*gameObject, kMonoBehaviourClassID, &broken, &error), nullptr);
        EXPECT_EQ(std::string(error.c_str()), c.text);
        // Zero also means that no Transform was added on the way to the refusal.
        EXPECT_EQ(gameObject->GetComponentCount(), 0);
    }

    // An editor script whose code says it is usable is added.
    FakeClass editorOnly;
    editorOnly.name = "EditorOnly";
    editorOnly.base = &monoBehaviour;
    editorOnly.isEditorScript = true;
    EngineString error;
    EXPECT_NE(AddComponent(*gameObject, kMonoBehaviourClassID, &editorOnly, &error), nullptr);
    EXPECT_STREQ(error.c_str(), "");
}

TEST_F(ScriptComponentRuleTest, RequiredTypesAreAddedFirstAndGuardRemoval)
{
    GameObject* gameObject = NewGameObject("Host");
    // Goes through FindScriptClassByName, which finds mover in the support's script list.
    Component* script = AddComponentByName(*gameObject, "Mover", nullptr);
    ASSERT_NE(script, nullptr);
    // The object started empty. The script's required Rigidbody stands before it, and the
    // Transform before both.
    EXPECT_EQ(ComponentClassNames(*gameObject), (std::vector<std::string>{"Transform", "Rigidbody", "MonoBehaviour"}));
    // The description carries the namespace and the class name, while the display name below
    // leaves the namespace out.
    EXPECT_STREQ(GetObjectDescription(script).c_str(), "Host (Game.Mover)");
    EXPECT_STREQ(GetComponentDisplayName(*script).c_str(), "Mover (Script)");

    Component* body = gameObject->GetComponentPtrAtIndex(1);
    EngineString error;
    // With -1 no replacement is offered, so the dependency of Mover holds. The next call passes a
    // class ID instead.
    EXPECT_FALSE(CanRemoveComponent(*body, -1, &error));
    EXPECT_STREQ(error.c_str(), "Can't remove Rigidbody because Mover (Script) depends on it");
    // A replacement that satisfies the type lets it go.
    EXPECT_TRUE(CanRemoveComponent(*body, Object::StringToClassID("Rigidbody"), &error));
    EXPECT_TRUE(CanRemoveComponent(*script, -1, &error));
}

TEST_F(ScriptComponentRuleTest, AOnePerObjectScriptIsRefusedTheSecondTime)
{
    GameObject* gameObject = NewGameObject("Host");
    ASSERT_NE(AddComponent(*gameObject, kMonoBehaviourClassID, &single, nullptr), nullptr);
    EngineString error;
    EXPECT_EQ(AddComponent(*gameObject, kMonoBehaviourClassID, &single, &error), nullptr);
    EXPECT_STREQ(error.c_str(), "Can't add 'Single' to Host because a 'Single' is already added to the game object!");
    // Other scripts may still repeat.
    EXPECT_NE(AddComponent(*gameObject, kMonoBehaviourClassID, &mover, nullptr), nullptr);
    // Mover leaves disallowMultiple null, which is what lets a second one in.
    EXPECT_NE(AddComponent(*gameObject, kMonoBehaviourClassID, &mover, nullptr), nullptr);
}
}
