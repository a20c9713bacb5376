// The engine's internal calls as the player registers them: every internal-call method declared
// by the engine assembly has a registered native function, and every registered engine name has
// a managed declaration.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Player/AsyncOperationScripting.h"
#include "Runtime/ScriptBindings/ScriptBindingsRegistry.h"

namespace {

const char* const kEngineNamespacePrefix = "OrvelEngine.";

// "Namespace.Class::method" of every method marked MethodImplOptions.InternalCall.
std::set<std::string> DeclaredInternalCalls(MonoImage* image)
{
    std::set<std::string> names;
    const MonoTableInfo* types = mono_image_get_table_info(image, MONO_TABLE_TYPEDEF);
    for (int row = 1; row < mono_table_info_get_rows(types); ++row)
    {
        MonoClass* klass = mono_class_get(image, MONO_TOKEN_TYPE_DEF | uint32_t(row + 1));
        if (klass == nullptr)
            continue;
        void* iterator = nullptr;
        while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
        {
            uint32_t implementationFlags = 0;
            mono_method_get_flags(method, &implementationFlags);
            if ((implementationFlags & MONO_METHOD_IMPL_ATTR_INTERNAL_CALL) == 0)
                continue;
            names.insert(std::string(mono_class_get_namespace(klass)) + "." + mono_class_get_name(klass) +
                         "::" + mono_method_get_name(method));
        }
    }
    return names;
}

}  // namespace

TEST(EngineInternalCallTest, EveryDeclarationIsRegisteredAndEveryRegistrationDeclared)
{
    const EngineString managed = JoinPath(JoinPath(ORVEL_BUILD_BUNDLE_DIR, "Data"), "Managed");
    if (!IsScriptingRuntimeRunning())
        ASSERT_TRUE(InitializeScriptingRuntime({managed}, managed));
    // The player's start registers the calls of every engine class.
    InstallAsyncOperationScripting();
    InstallScriptBindings();
    MonoAssembly* assembly = mono_domain_assembly_open(mono_domain_get(), JoinPath(managed, "OrvelEngine.dll").c_str());
    ASSERT_NE(nullptr, assembly);

    const std::set<std::string> declared = DeclaredInternalCalls(mono_assembly_get_image(assembly));
    std::set<std::string> registered;
    for (const std::string& name : GetRegisteredScriptingInternalCalls())
        if (name.compare(0, std::char_traits<char>::length(kEngineNamespacePrefix), kEngineNamespacePrefix) == 0)
            registered.insert(name);

    EXPECT_FALSE(declared.empty());
    for (const std::string& name : declared)
        EXPECT_EQ(1u, registered.count(name)) << "declared but not registered: " << name;
    for (const std::string& name : registered)
        EXPECT_EQ(1u, declared.count(name)) << "registered but not declared: " << name;
}
