// The engine's internal calls as the player registers them: every internal-call method declared
// by the engine assembly has a registered native function, and every registered engine name has
// a managed declaration; the immediate-mode GUI's calls, listed here, are each both, once; the
// system information a script reads is the graphics capabilities'.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Player/AsyncOperationScripting.h"
#include "Runtime/Player/EngineModules.h"
#include "Runtime/ScriptBindings/ScriptBindingsRegistry.h"

namespace {

// Compares the internal calls read from the managed assembly's metadata with the names the native
// side has registered. The fixture makes sure the scripting runtime runs, installs the
// registrations and collects the declared names; two tests then match both sides as plain strings,
// so a name has to be spelled identically on each. The last test goes through the runtime instead,
// invoking a managed getter to see that it answers from the native graphics capabilities. The
// runtime and those capabilities outlast a single test, so the fixture starts the former only when
// needed and the test puts the latter back.
const char* const kEngineNamespacePrefix = "OrvelEngine.";

// "Namespace.Class::method" of every method marked MethodImplOptions.InternalCall.
std::set<std::string> DeclaredInternalCalls(MonoImage* image)
{
    std::set<std::string> names;
    const MonoTableInfo* types = mono_image_get_table_info(image, MONO_TABLE_TYPEDEF);
    // Row 0 of the type table is the module's pseudo-type for global members, so the walk starts
    // at 1. Metadata tokens count rows from 1 while this index counts from 0, hence the + 1: index
    // 1 becomes token 0x02000002.
    for (int row = 1; row < mono_table_info_get_rows(types); ++row)
    {
        MonoClass* klass = mono_class_get(image, MONO_TOKEN_TYPE_DEF | uint32_t(row + 1));
        if (klass == nullptr)
            continue;
        // Mono keeps its place in this opaque pointer. It has to be null again for each class, or
        // the walk would not start at that class's first method.
        void* iterator = nullptr;
        while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
        {
            // The internal-call mark is among the implementation flags, which come back through
            // the pointer; the returned ordinary flags do not carry it and are dropped.
            uint32_t implementationFlags = 0;
            mono_method_get_flags(method, &implementationFlags);
            if ((implementationFlags & MONO_METHOD_IMPL_ATTR_INTERNAL_CALL) == 0)
                continue;
            // No parameter types go into the name, so overloads of one method fall together into a
            // single entry of the set.
            names.insert(std::string(mono_class_get_namespace(klass)) + "." + mono_class_get_name(klass) +
                         "::" + mono_method_get_name(method));
        }
    }
    return names;
}

// The GUI state, control, window, clip and layer calls, then the style, style-state, offset and
// settings calls: class and the names of its calls.
const std::vector<std::pair<const char*, std::vector<const char*>>> kGUICalls = {
    {"GUI",
     {"INTERNAL_get_color", "INTERNAL_set_color", "INTERNAL_get_backgroundColor", "INTERNAL_set_backgroundColor",
      "INTERNAL_get_contentColor", "INTERNAL_set_contentColor", "get_changed", "set_changed", "get_enabled",
      "set_enabled", "Internal_GetTooltip", "Internal_SetTooltip", "Internal_GetMouseTooltip", "get_depth",
      "set_depth", "INTERNAL_CALL_DoLabel", "InitializeGUIClipTexture", "get_blendMaterial", "get_blitMaterial",
      "INTERNAL_CALL_DoButton", "SetNextControlName", "GetNameOfFocusedControl", "FocusControl",
      "INTERNAL_CALL_DoToggle", "get_usePageScrollbars", "InternalRepaintEditorWindow", "INTERNAL_CALL_DoModalWindow",
      "INTERNAL_CALL_DoWindow", "INTERNAL_CALL_DragWindow", "BringWindowToFront", "BringWindowToBack", "FocusWindow",
      "UnfocusWindow", "Internal_BeginWindows", "Internal_EndWindows"}},
    {"GUIUtility",
     {"GetControlID", "INTERNAL_CALL_Internal_GetNextControlID2", "GetPermanentControlID", "Internal_GetHotControl",
      "Internal_SetHotControl", "UpdateUndoName", "get_keyboardControl", "set_keyboardControl",
      "SetDidGUIWindowsEatLastEvent", "get_systemCopyBuffer", "set_systemCopyBuffer", "Internal_GetDefaultSkin",
      "Internal_GetBuiltinSkin", "Internal_ExitGUI", "Internal_GetGUIDepth", "get_mouseUsed", "set_mouseUsed",
      "get_hasModalWindow", "get_textFieldInput", "set_textFieldInput"}},
    {"GUIClip",
     {"INTERNAL_CALL_Push", "Pop", "INTERNAL_CALL_Unclip_Vector2", "INTERNAL_CALL_Clip_Vector2", "GetMatrix",
      "INTERNAL_CALL_SetMatrix"}},
    {"GUILayoutUtility", {"Internal_GetWindowRect", "INTERNAL_CALL_Internal_MoveWindow"}},
    {"GUILayer", {"INTERNAL_CALL_HitTest"}},
    {"GUIStyleState", {"Init", "Cleanup", "INTERNAL_set_textColor"}},
    {"RectOffset",
     {"Init", "Cleanup", "get_left", "set_left", "get_right", "set_right", "get_top", "set_top", "get_bottom",
      "set_bottom", "get_horizontal", "get_vertical", "INTERNAL_CALL_Add", "INTERNAL_CALL_Remove"}},
    {"GUIStyle",
     {"RegisterObjectForAssetGarbageCollection", "Init", "InitCopy", "Cleanup", "get_name", "set_name",
      "GetStyleStatePtr", "GetRectOffsetPtr", "get_imagePosition", "set_alignment", "get_wordWrap",
      "INTERNAL_get_contentOffset", "INTERNAL_set_contentOffset", "INTERNAL_set_Internal_clipOffset",
      "get_fixedWidth", "get_fixedHeight", "get_stretchWidth", "set_stretchWidth", "get_stretchHeight",
      "set_stretchHeight", "Internal_GetLineHeight", "Internal_Draw", "INTERNAL_CALL_Internal_Draw2",
      "Internal_GetCursorFlashOffset", "INTERNAL_CALL_Internal_DrawCursor", "Internal_DrawWithTextSelection",
      "SetDefaultFont", "INTERNAL_CALL_Internal_GetCursorPixelPosition",
      "INTERNAL_CALL_Internal_GetCursorStringIndex", "Internal_CalcSize", "Internal_CalcHeight",
      "Internal_CalcMinMaxWidth"}},
    {"GUISettings", {"Internal_GetCursorFlashSpeed"}},
};

class EngineInternalCallTest : public ::testing::Test {
protected:
    // Runs before each test. A failed ASSERT here keeps the test body from running, so the tests
    // can use m_Image without checking it.
    void SetUp() override
    {
        const EngineString managed = JoinPath(JoinPath(ORVEL_BUILD_BUNDLE_DIR, "Data"), "Managed");
        // Tests run in one process share the runtime, so only the first to get here starts it; the
        // recorders belong to that start and stay inside the guard.
        if (!IsScriptingRuntimeRunning()) {
            // As the shell does: the runtime's start records the static modules once.
            InstallStaticModuleRecorders();
            ASSERT_TRUE(InitializeScriptingRuntime({managed}, managed));
        }
        // The player's start registers the calls of every engine class.
        InstallAsyncOperationScripting();
        // Unlike the runtime's start, both installs are repeated for every test, so the GUI test's
        // count of one also relies on a repeat adding no second entry.
        InstallScriptBindings();
        MonoAssembly* assembly =
            mono_domain_assembly_open(mono_domain_get(), JoinPath(managed, "OrvelEngine.dll").c_str());
        ASSERT_NE(nullptr, assembly);
        m_Image = mono_assembly_get_image(assembly);
        m_Declared = DeclaredInternalCalls(m_Image);
    }

    std::set<std::string> m_Declared;
    // Belongs to the loaded assembly; the fixture only borrows it and frees nothing.
    MonoImage* m_Image = nullptr;
};

}  // namespace

TEST_F(EngineInternalCallTest, EveryGUICallIsRegisteredOnceAndDeclared)
{
    // Kept as the returned list, not a set: a name registered twice has to count as 2 here, and a
    // set would hide that.
    const std::vector<std::string> registered = GetRegisteredScriptingInternalCalls();
    for (const auto& calls : kGUICalls)
        for (const char* call : calls.second) {
            // For example, "OrvelEngine." + "GUI" + "::" + "get_depth" gives
            // "OrvelEngine.GUI::get_depth", the form DeclaredInternalCalls builds.
            const std::string name = std::string(kEngineNamespacePrefix) + calls.first + "::" + call;
            EXPECT_EQ(1, std::count(registered.begin(), registered.end(), name)) << "registrations of " << name;
            EXPECT_EQ(1u, m_Declared.count(name)) << "declared: " << name;
        }
}

TEST_F(EngineInternalCallTest, EveryDeclarationIsRegisteredAndEveryRegistrationDeclared)
{
    const std::set<std::string>& declared = m_Declared;
    std::set<std::string> registered;
    // Only names that start with the 12 characters of "OrvelEngine." are kept, so calls registered
    // for other namespaces need no declaration in this assembly. A name shorter than the prefix
    // simply compares unequal. The declared side is not filtered, so a call declared outside that
    // namespace would be reported as unregistered.
    for (const std::string& name : GetRegisteredScriptingInternalCalls())
        if (name.compare(0, std::char_traits<char>::length(kEngineNamespacePrefix), kEngineNamespacePrefix) == 0)
            registered.insert(name);

    // With nothing declared, the first loop below would check nothing and pass.
    EXPECT_FALSE(declared.empty());
    for (const std::string& name : declared)
        EXPECT_EQ(1u, registered.count(name)) << "declared but not registered: " << name;
    for (const std::string& name : registered)
        EXPECT_EQ(1u, declared.count(name)) << "registered but not declared: " << name;
}

namespace {
// What "SystemInfo.graphicsShaderLevel" answers a script, for two shader levels of the caps.
TEST_F(EngineInternalCallTest, ScriptsReadTheShaderLevelOfTheGraphicsCaps)
{
    MonoClass* systemInfo = mono_class_from_name(m_Image, "OrvelEngine", "SystemInfo");
    ASSERT_NE(nullptr, systemInfo);
    MonoMethod* getter = mono_class_get_method_from_name(systemInfo, "get_graphicsShaderLevel", 0);
    ASSERT_NE(nullptr, getter);
    const int saved = GetGraphicsCaps().shaderCaps;
    // Two different levels are needed: a getter that answers with a constant could match one of
    // them but not both.
    for (int level : {20, 30}) {
        GetGraphicsCaps().shaderCaps = level;
        MonoObject* exception = nullptr;
        // The getter is invoked without an object or arguments. A managed exception is handed back
        // through the last pointer, and the int result comes boxed, which is why it is unboxed
        // before the comparison.
        MonoObject* result = mono_runtime_invoke(getter, nullptr, nullptr, &exception);
        ASSERT_EQ(nullptr, exception);
        ASSERT_NE(nullptr, result);
        EXPECT_EQ(level, *static_cast<int*>(mono_object_unbox(result)));
    }
    GetGraphicsCaps().shaderCaps = saved;
}
}  // namespace
