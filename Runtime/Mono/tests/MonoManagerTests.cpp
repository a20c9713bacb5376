// Assembly loading by the scripting manager: result codes, the selection of script assemblies,
// the messages of each failure, name matching and the class lookups by name.
#include <gtest/gtest.h>

#include <memory>

#include "MonoTestEnvironment.h"
#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingStrings.h"

namespace {

// Loads assemblies from a temporary data folder with a manager made for the test, then checks the
// result code, the images at each index and the console texts. Reload makes the manager, hands it
// the names and loads them; a name's place in that list is its assembly index, with the engine at
// 0 and scripts from 2. Tests that call the manager again afterwards must enter the data folder
// themselves. The lookup tests use the shared fixture manager instead.
class MonoManagerTest : public ::testing::Test {
protected:
    void SetUp() override { StartTestScriptingRuntime(); }

    // Loads the names from the data folder with a manager of the test's own.
    int Reload(const std::vector<EngineString>& names)
    {
        // Assemblies are looked up under "Managed/" relative to the current directory. The scope
        // ends with this method.
        CurrentDirectoryScope directory(data.Path());
        // The new manager is constructed before reset deletes the previous one, so on a second
        // Reload in a test the two exist together for a moment.
        manager.reset(new MonoManager());
        manager->SetAssemblyNames(names);
        return manager->ReloadAssembly();
    }

    TemporaryDataFolder data;
    // Declared after the data folder and so destroyed before it.
    std::unique_ptr<MonoManager> manager;
};

TEST_F(MonoManagerTest, TheRuntimeStartPrintsItsFolders)
{
    const EngineString managed = GetTestManagedFolder();
    // The output was kept when the runtime started, which happens once for the process, so it is
    // read back here and not captured.
    EXPECT_NE(std::string::npos, GetTestRuntimeStartOutput().find("Mono path[0] = '" + managed + "'\n"));
    EXPECT_NE(std::string::npos, GetTestRuntimeStartOutput().find("Mono config path = '" + managed + "'\n"));
}

TEST_F(MonoManagerTest, AvailableAssembliesLoadAndTheReloadReportsItsSteps)
{
    data.CopyAssembly("OrvelEngine.dll");
    data.CopyAssembly("MonoTestFixtures.dll");
    ConsoleCapture console;
    // The empty name fills index 1, which is not loaded, and so keeps the fixtures at index 2.
    EXPECT_EQ(kAssemblyLoadSucceeded, Reload({"OrvelEngine.dll", "", "MonoTestFixtures.dll"}));
    EXPECT_TRUE(console.Contains("Begin MonoManager ReloadAssembly\n"));
    EXPECT_TRUE(console.Contains("Loading " + JoinPath(data.Path(), "Managed/OrvelEngine.dll") + " into Orvel Child Domain\n"));
    EXPECT_TRUE(console.Contains("- Completed reload, in "));
    EXPECT_FALSE(console.Contains("failed!"));
    EXPECT_NE(nullptr, manager->GetEngineImage());
    EXPECT_NE(nullptr, manager->GetScriptImage(2));
    EXPECT_EQ(2, manager->GetAssemblyIndexFromImage(manager->GetScriptImage(2)));
    EXPECT_NE(nullptr, manager->GetCommonClasses().object);
    EXPECT_NE(nullptr, manager->GetCommonClasses().postprocessStacktrace);
}

TEST_F(MonoManagerTest, AMissingEngineAssemblyEndsTheReloadWithTwo)
{
    data.CopyAssembly("MonoTestFixtures.dll");
    ConsoleCapture console;
    // A missing engine assembly fails the reload, while an absent script assembly, as the next
    // test shows, is passed over.
    EXPECT_EQ(kAssemblyLoadEngineFailed, Reload({"OrvelEngine.dll", "", "MonoTestFixtures.dll"}));
    EXPECT_EQ(1, console.Count("Loading script assembly \"Managed/OrvelEngine.dll\" failed!"));
    EXPECT_TRUE(console.Contains(
        "Couldn't call method RegisterUECatcher because the class UnhandledExceptionHandler or method couldn't be found."));
    // The script assemblies are not loaded and the tables stay empty.
    EXPECT_EQ(nullptr, manager->GetScriptImage(2));
    EXPECT_EQ(0, manager->GetClassIDTableSize());
    EXPECT_EQ(nullptr, manager->GetCommonClasses().object);
}

TEST_F(MonoManagerTest, ScriptAssemblySelection)
{
    data.CopyAssembly("OrvelEngine.dll");
    data.CopyAssembly("MonoTestFixtures.dll");
    // The file exists, so it is selected, but its content is no assembly, so loading it fails.
    data.WriteFile("Managed/Broken.dll", "not an assembly at all");
    ConsoleCapture console;
    // Index 1 is never loaded even though the file exists; an absent script assembly is not
    // selected and so not reported; a broken one fails the reload with 1.
    EXPECT_EQ(kAssemblyLoadScriptFailed,
              Reload({"OrvelEngine.dll", "MonoTestFixtures.dll", "Absent.dll", "Broken.dll", "MonoTestFixtures.dll"}));
    EXPECT_EQ(nullptr, manager->GetScriptImage(1));
    EXPECT_EQ(nullptr, manager->GetScriptImage(2));
    EXPECT_EQ(nullptr, manager->GetScriptImage(3));
    // A broken assembly does not stop the loop: index 4 is loaded although index 3 failed, and the
    // failure shows only in the result code and the log.
    EXPECT_NE(nullptr, manager->GetScriptImage(4));
    EXPECT_FALSE(console.Contains("Absent.dll"));
    EXPECT_TRUE(console.Contains("Failed loading assembly Managed/Broken.dll\n"));
    EXPECT_EQ(1, console.Count("Loading script assembly \"Managed/Broken.dll\" failed!"));

    CurrentDirectoryScope directory(data.Path());
    // Selection goes by index, name and presence of the file, not by content, so Broken.dll at
    // index 3 is selected.
    AssemblySelection selection = manager->SelectAvailableAssemblies();
    // The count covers all five names, not the three that are selected.
    EXPECT_EQ(5, selection.count);
    const bool expected[] = {true, false, false, true, true};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(expected[i], selection.Test(i)) << i;
}

TEST_F(MonoManagerTest, AssemblyNamesThatAreNotPlainFileNamesAreRefused)
{
    data.CopyAssembly("OrvelEngine.dll");
    data.CopyAssembly("MonoTestFixtures.dll");
    ConsoleCapture console;
    // The first refused path leads to a file that exists, so it is the form of the name that is
    // refused. A refused script assembly counts as not selected and leaves the result a success.
    EXPECT_EQ(kAssemblyLoadSucceeded, Reload({"OrvelEngine.dll", "", "../Managed/MonoTestFixtures.dll", "sub/x.dll"}));
    EXPECT_EQ(nullptr, manager->GetScriptImage(2));
    EXPECT_TRUE(console.Contains("\"../Managed/MonoTestFixtures.dll\" is not a plain file name"));
    EXPECT_TRUE(console.Contains("\"sub/x.dll\" is not a plain file name"));

    // The same holds for the engine assembly.
    console.Clear();
    // For the engine the same refusal is a failure, because the engine assembly is required.
    EXPECT_EQ(kAssemblyLoadEngineFailed, Reload({"../Managed/OrvelEngine.dll"}));
    EXPECT_TRUE(console.Contains("Loading script assembly \"Managed/../Managed/OrvelEngine.dll\" failed!"));
}

TEST_F(MonoManagerTest, AnEmptyAssemblyListLoadsNothingAndReportsEveryRequiredEntry)
{
    ConsoleCapture console;
    // With no names there is no engine entry that could fail, so the reload succeeds, and the
    // missing classes are reported one by one instead.
    EXPECT_EQ(kAssemblyLoadSucceeded, Reload({}));
    EXPECT_EQ(1, console.Count("Unable to find type [OrvelEngine.dll]OrvelEngine.Vector3\n"));
    EXPECT_EQ(1, console.Count("Unable to find type [OrvelEngine.dll]OrvelEngine.MonoBehaviour\n"));
    EXPECT_EQ(1, console.Count("Unable to find method PostprocessStacktrace in [OrvelEngine.dll]OrvelEngine.StackTraceUtility\n"));
    EXPECT_EQ(1, console.Count("Mono Class HideInInspector couldn't be found! This might lead to random crashes later on!"));
    // Optional entries and the core library's entries are not reported.
    EXPECT_FALSE(console.Contains("RaycastHit"));
    EXPECT_FALSE(console.Contains("IEnumerator"));
    // These come from the core library, which the runtime has loaded already, so they are found
    // without any assembly in the list.
    EXPECT_NE(nullptr, manager->GetCommonClasses().enumeratorMoveNext);
    EXPECT_NE(nullptr, manager->GetCommonClasses().systemInt32);
    EXPECT_NE(nullptr, manager->GetCommonClasses().floatArrayClass);
    EXPECT_EQ(nullptr, manager->GetCommonClasses().vector3);
}

TEST_F(MonoManagerTest, ASecondReloadIsReportedAndGoesOn)
{
    data.CopyAssembly("OrvelEngine.dll");
    EXPECT_EQ(kAssemblyLoadSucceeded, Reload({"OrvelEngine.dll"}));
    MonoImage* first = manager->GetEngineImage();
    ConsoleCapture console;
    CurrentDirectoryScope directory(data.Path());
    // Called on the same manager: Reload would make a new one, which has not loaded anything yet
    // and would not give this message.
    EXPECT_EQ(kAssemblyLoadSucceeded, manager->ReloadAssembly());
    EXPECT_EQ(1, console.Count("Reload Assembly may not be called multiple times in the player"));
    EXPECT_NE(nullptr, manager->GetEngineImage());
    // The runtime returns the image it already holds for that path, so pointers into the image
    // from before stay good.
    EXPECT_EQ(first, manager->GetEngineImage()) << "the assembly already loaded from the path";
}

TEST_F(MonoManagerTest, TheProjectFolderIsAnnouncedWithOneSlash)
{
    data.CopyAssembly("OrvelEngine.dll");
    ASSERT_EQ(kAssemblyLoadSucceeded, Reload({"OrvelEngine.dll"}));
    MonoClass* utility = manager->GetEngineClass("StackTraceUtility", false);
    MonoClassField* field = mono_class_get_field_from_name(utility, "projectFolder");
    MonoString* folder = nullptr;
    mono_field_static_get_value(mono_class_vtable(mono_domain_get(), utility), field, &folder);
    // The manager adds the slash to a path that has none. Script code receives the folder with
    // exactly one at its end.
    EXPECT_EQ(data.Path() + "/", ConvertScriptingStringToUtf8(folder));
}

TEST_F(MonoManagerTest, AssemblyNamesAreMatchedExactly)
{
    MonoManager& fixtures = GetFixtureMonoManager();
    EXPECT_EQ(2, fixtures.GetAssemblyIndexFromName("MonoTestFixtures.dll"));
    // Case and extension both count, and a name that does not match gives -1, as does a null
    // image.
    EXPECT_EQ(-1, fixtures.GetAssemblyIndexFromName("monotestfixtures.dll"));
    EXPECT_EQ(-1, fixtures.GetAssemblyIndexFromName("MonoTestFixtures"));
    EXPECT_EQ(-1, fixtures.GetAssemblyIndexFromImage(nullptr));
}

TEST_F(MonoManagerTest, ClassLookupsByName)
{
    MonoManager& fixtures = GetFixtureMonoManager();
    EXPECT_EQ(mono_get_string_class(), fixtures.FindClassInAssembly("String", "System", "mscorlib.dll"));
    EXPECT_NE(nullptr, fixtures.FindClassInAssembly("DerivedScript", "MonoTestFixtures", "MonoTestFixtures.dll"));
    // The search stays within the named assembly: a class that exists elsewhere is not found, and
    // an assembly that is not loaded gives null without failing.
    EXPECT_EQ(nullptr, fixtures.FindClassInAssembly("DerivedScript", "MonoTestFixtures", "OrvelEngine.dll"));
    EXPECT_EQ(nullptr, fixtures.FindClassInAssembly("String", "System", "NotLoaded.dll"));
    // The core library answers before a script assembly defining the same name.
    MonoClass* random = fixtures.FindClassInLoadedAssemblies("Random", "System");
    ASSERT_NE(nullptr, random);
    // Two assemblies define this name, so a result that is not null proves little; the image shows
    // which one answered.
    EXPECT_EQ(mono_get_corlib(), mono_class_get_image(random));
    EXPECT_NE(nullptr, fixtures.GetEngineClass("OrvelException", false));
    ConsoleCapture console;
    EXPECT_EQ(nullptr, fixtures.GetEngineClass("DerivedScript", true));
    // A class that is not found gives null and no log entry, so reporting it is up to the caller.
    EXPECT_EQ("", console.Get());
    EXPECT_NE(nullptr, FindEngineStaticMethod("StackTraceUtility", "ExtractStackTrace"));
    EXPECT_EQ(nullptr, FindEngineStaticMethod("StackTraceUtility", "NoSuchMethod"));
}

TEST_F(MonoManagerTest, ThePreparationReleasesScriptComponentsInExecutionOrder)
{
    data.CopyAssembly("OrvelEngine.dll");
    // Has to be in place before Reload, whose preparation step asks it for the live components and
    // their orders.
    FakeScriptingEngine engine;
    engine.liveObjects[114] = {5, 3, 9, 7};
    // 7 has no order and counts as 0, so it comes between 9 at -1 and the two at 10. Equal orders
    // fall back to the ID, which puts 3 before 5 although 5 is listed first: 9, 7, 3, 5.
    engine.executionOrders = {{5, 10}, {3, 10}, {9, -1}};
    ConsoleCapture console;
    EXPECT_EQ(kAssemblyLoadSucceeded, Reload({"OrvelEngine.dll"}));
    EXPECT_EQ((std::vector<int>{9, 7, 3, 5}), engine.released);
    EXPECT_EQ(1, engine.detachCalls);
    EXPECT_EQ(1, engine.stopPreloadCalls);
    EXPECT_EQ(0, engine.socketSecurity);
    // The fake keeps them alive, which the finish reports.
    EXPECT_EQ(1, console.Count("Object::FindAllDerivedObjects (ClassID(MonoBehaviour), NULL) != 0"));
    // No live MonoScript was set up, so the finish has nothing to report for that class.
    EXPECT_EQ(0, console.Count("ClassID(MonoScript)"));
}

}
