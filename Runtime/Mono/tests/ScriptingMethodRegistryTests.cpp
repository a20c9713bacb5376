// Method and type lookups: search flags, base-class lookups, remembered misses and overloads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "OwnMethodRegistryFixture.h"
#include "Runtime/Mono/IScriptingTypeProvider.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingMethodFactory_Mono.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingThreadAttach.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"

namespace {

// Runs the method registry over DerivedScript and its base BaseScript, and the type registry over
// both Mono and hand-written providers. Both registries keep misses as well as hits, so what a
// lookup answers depends on the lookups before it and on the last Clear. A found method is a
// shared record, which is why the tests compare pointers and not names. The threaded tests repeat
// such lookups at the same time, where the registries must still agree on one record per method
// and ask the provider once for a missing name.
class ScriptingMethodRegistryTest : public OwnMethodRegistryTest {
protected:
    void SetUp() override
    {
        OwnMethodRegistryTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so the failure has to
        // be checked here before the fixture is used.
        if (HasFatalFailure())
            return;
        base = GetFixtureClass("BaseScript");
        ASSERT_NE(nullptr, base);
    }

    MonoClass* base = nullptr;
};

TEST_F(ScriptingMethodRegistryTest, SearchFlagsSelectByKindAndParameters)
{
    struct Case {
        const char* method;
        int flags;
        bool found;
    };
    // Add is static and takes parameters; IsPositive is an instance method without any. Flags
    // narrow the search together, so asking for instance only and static only at once matches
    // neither method.
    const Case cases[] = {
        {"Add", kMethodSearchAny, true},
        {"Add", kMethodSearchStaticOnly, true},
        {"IsPositive", kMethodSearchInstanceOnly, true},
        {"IsPositive", kMethodSearchNoParameters, true},
        {"StaticInBase", kMethodSearchNoParameters, true},
        {"Add", kMethodSearchNoParameters, false},
        {"IsPositive", kMethodSearchStaticOnly, false},
        {"IsPositive", kMethodSearchInstanceOnly | kMethodSearchStaticOnly, false},
        {"Add", kMethodSearchInstanceOnly | kMethodSearchStaticOnly, false},
    };
    for (const Case& c : cases)
    {
        // A miss is remembered whatever its flags were. Without the Clear, the static-only miss of
        // IsPositive would answer the next case too, and its flags would go untested.
        registry->Clear();
        ScriptingMethodPtr method = registry->GetMethod(derived, c.method, c.flags);
        EXPECT_EQ(c.found, method != nullptr) << c.method << " flags " << c.flags;
    }
}

TEST_F(ScriptingMethodRegistryTest, BaseClassMethodsAreFoundThroughTheDerivedClassAndRememberedUnderBoth)
{
    ScriptingMethodPtr throughDerived = registry->GetMethod(derived, "OnlyInBase");
    ASSERT_NE(nullptr, throughDerived);
    EXPECT_EQ(base, mono_method_get_class(throughDerived->method));
    // The lookup through the derived class must hand out the same record as the one through the
    // declaring class, not a second record for one method.
    EXPECT_EQ(throughDerived, registry->GetMethod(base, "OnlyInBase"));
    EXPECT_EQ(throughDerived, registry->GetMethod(derived, "OnlyInBase"));

    registry->Clear();
    // The Clear above matters: the entry remembered under the derived class must not answer a
    // search limited to that class's own methods.
    EXPECT_EQ(nullptr, registry->GetMethod(derived, "OnlyInBase", kMethodSearchThisClassOnly));
}

TEST_F(ScriptingMethodRegistryTest, AFailedLookupAnswersNullForAnyFlagsUntilCleared)
{
    EXPECT_EQ(nullptr, registry->GetMethod(derived, "Add", kMethodSearchNoParameters));
    // Add exists and these flags allow it, but the miss above is kept by class and name without
    // its flags. A narrow search that fails therefore hides the method from wider ones until
    // Clear.
    EXPECT_EQ(nullptr, registry->GetMethod(derived, "Add", kMethodSearchAny));
    registry->Clear();
    EXPECT_NE(nullptr, registry->GetMethod(derived, "Add", kMethodSearchAny));
}

TEST_F(ScriptingMethodRegistryTest, TheFirstOverloadInRuntimeOrderWinsAndIsCached)
{
    ScriptingMethodPtr first = registry->GetMethod(derived, "Overloaded");
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(1, GetScriptingMethodParameterCount(first));
    EXPECT_EQ(first, registry->GetMethod(derived, "Overloaded"));
    // The parameterless overload is found when asked for, and is remembered beside the first.
    ScriptingMethodPtr parameterless = registry->GetMethod(derived, "Overloaded", kMethodSearchNoParameters);
    ASSERT_NE(nullptr, parameterless);
    EXPECT_EQ(0, GetScriptingMethodParameterCount(parameterless));
    // The parameterless record must not replace the first one, or the answer to a plain lookup
    // would depend on what was asked before.
    EXPECT_EQ(first, registry->GetMethod(derived, "Overloaded"));
}

TEST_F(ScriptingMethodRegistryTest, NamesAreMatchedExactly)
{
    EXPECT_EQ(nullptr, registry->GetMethod(derived, "ispositive"));
    EXPECT_EQ(nullptr, registry->GetMethod(nullptr, "IsPositive"));
    EXPECT_NE(nullptr, registry->GetMethodByName("MonoTestFixtures.dll", "MonoTestFixtures", "DerivedScript", "IsPositive"));
}

TEST_F(ScriptingMethodRegistryTest, GetMethodsListsDerivedBeforeBaseMethods)
{
    std::vector<ScriptingMethodPtr> methods;
    registry->GetMethods(derived, methods, kMethodSearchStaticOnly);
    std::vector<std::string> names;
    for (ScriptingMethodPtr method : methods)
        names.push_back(GetScriptingMethodName(method));
    auto add = std::find(names.begin(), names.end(), "Add");
    auto staticInBase = std::find(names.begin(), names.end(), "StaticInBase");
    ASSERT_NE(names.end(), add);
    ASSERT_NE(names.end(), staticInBase);
    EXPECT_LT(add, staticInBase);

    // Emptied so that no StaticInBase from the wider listing can be left over for the check below.
    methods.clear();
    registry->GetMethods(derived, methods, kMethodSearchStaticOnly | kMethodSearchThisClassOnly);
    for (ScriptingMethodPtr method : methods)
        EXPECT_STRNE("StaticInBase", GetScriptingMethodName(method));
}

TEST_F(ScriptingMethodRegistryTest, LookupsFromSeveralAttachedThreadsAgreeOnOneRecordPerMethod)
{
    // Script caches are built on the loading thread while the main thread looks methods up.
    const int kThreads = 3;
    const int kRounds = 200;
    // Sized before the threads start, and each thread writes only its own index, so these vectors
    // need no lock. They are read after the joins.
    std::vector<ScriptingMethodPtr> describe(kThreads, nullptr);
    std::vector<ScriptingMethodPtr> add(kThreads, nullptr);
    std::vector<int> misses(kThreads, 0);
    std::vector<size_t> listed(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&, t]() {
            // A thread has to be attached to Mono before it calls into the runtime, so the scope
            // comes before the first lookup.
            ScriptingThreadAttachScope attach;
            for (int i = 0; i < kRounds; ++i)
            {
                // The names are the same in each thread, Missing0 to Missing199, so the threads
                // compete to record the same misses while others are being added.
                const std::string missing = "Missing" + std::to_string(i);
                if (registry->GetMethod(derived, missing.c_str()) == nullptr)
                    ++misses[t];
                describe[t] = registry->GetMethod(derived, "Describe");
                add[t] = registry->GetMethod(base, "Add");
            }
            std::vector<ScriptingMethodPtr> methods;
            registry->GetMethods(mono_get_string_class(), methods);
            listed[t] = methods.size();
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
    {
        EXPECT_EQ(kRounds, misses[t]);
        EXPECT_NE(nullptr, describe[t]);
        EXPECT_EQ(registry->GetMethod(derived, "Describe"), describe[t]);
        EXPECT_EQ(nullptr, add[t]);  // Add is declared on the derived class only.
        EXPECT_EQ(listed[0], listed[t]);
    }
}

TEST_F(ScriptingMethodRegistryTest, TypeLookupsRememberMissesUntilCleared)
{
    ScriptingTypeRegistry& typeRegistry = manager->GetTypeRegistry();
    typeRegistry.Clear();
    // The class is found although the assembly name is not that of the fixtures, so the name alone
    // does not limit this search.
    EXPECT_EQ(derived, typeRegistry.GetTypeByName("AnyAssembly.dll", "MonoTestFixtures", "DerivedScript"));
    EXPECT_EQ(nullptr, typeRegistry.GetTypeByName("MonoTestFixtures.dll", "MonoTestFixtures", "NotThere"));
    EXPECT_EQ(mono_get_string_class(), typeRegistry.GetTypeByName("mscorlib.dll", "System", "String"));
    EXPECT_EQ(derived, typeRegistry.GetType(derived));
    MonoReflectionType* systemType = mono_type_get_object(mono_domain_get(), mono_class_get_type(derived));
    EXPECT_EQ(derived, typeRegistry.GetTypeFromSystemType(reinterpret_cast<MonoObject*>(systemType)));
    EXPECT_EQ(nullptr, typeRegistry.GetTypeFromSystemType(nullptr));
}

}

namespace {

// Answers from a fixed class and counts how often it is asked.
class CountingTypeProvider : public IScriptingTypeProvider {
public:
    ScriptingClassPtr FindClass(const char*, const char*, const char* className) override
    {
        ++calls;
        return std::strcmp(className, "Known") == 0 ? known : nullptr;
    }
    ScriptingTypePtr TypeFromClass(ScriptingClassPtr klass) override { return klass; }
    void ReleaseType(ScriptingTypePtr) override {}

    int calls = 0;
    ScriptingClassPtr known = nullptr;
};

TEST(ScriptingTypeRegistry, AMissIsAskedOnceAndAnsweredFromTheCacheUntilCleared)
{
    CountingTypeProvider provider;
    ScriptingTypeRegistry types(&provider);
    EXPECT_EQ(nullptr, types.GetTypeByName("A.dll", "N", "Later"));
    // Only a non-null value is needed, and TypeFromClass hands it back unchanged. The provider
    // knows no Later even now, so the proof that the second answer came from the cache is the call
    // count staying at 1.
    provider.known = reinterpret_cast<ScriptingClassPtr>(&provider);
    EXPECT_EQ(nullptr, types.GetTypeByName("A.dll", "N", "Later"));
    EXPECT_EQ(1, provider.calls);
    // The key is (assembly, full name): another assembly name is another entry.
    types.GetTypeByName("B.dll", "N", "Later");
    EXPECT_EQ(2, provider.calls);
    types.Clear();
    EXPECT_EQ(provider.known, types.GetTypeByName("A.dll", "N", "Known"));
    EXPECT_EQ(provider.known, types.GetTypeByName("A.dll", "N", "Known"));
    // The Clear forces one new call, 2 + 1 = 3; the second lookup of Known adds none, so hits are
    // kept too.
    EXPECT_EQ(3, provider.calls);
}

// Each lookup waits (up to a limit) for a second lookup to be inside the provider at once.
class RendezvousTypeProvider : public IScriptingTypeProvider {
public:
    ScriptingClassPtr FindClass(const char*, const char*, const char*) override
    {
        ++calls;
        ++inside;
        // At most 300 waits of at least 1 ms each. If two lookups can be in here together, they
        // meet and calls becomes 2. If the registry lets in one at a time, the first waits out the
        // limit, leaves, and the second is answered from the recorded miss.
        for (int wait = 0; wait < 300 && inside.load() < 2; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        --inside;
        return nullptr;
    }
    ScriptingTypePtr TypeFromClass(ScriptingClassPtr klass) override { return klass; }
    void ReleaseType(ScriptingTypePtr) override {}

    std::atomic<int> calls{0};
    std::atomic<int> inside{0};
};

TEST(ScriptingTypeRegistry, ConcurrentLookupsOfOneNameAskTheProviderOnce)
{
    // The loading thread looks types up by name while the main thread does.
    RendezvousTypeProvider provider;
    ScriptingTypeRegistry types(&provider);
    std::thread other([&]() { types.GetTypeByName("A.dll", "N", "Missing"); });
    types.GetTypeByName("A.dll", "N", "Missing");
    // Joined before the count is read, and before the provider and registry that the thread uses
    // go out of scope.
    other.join();
    EXPECT_EQ(1, provider.calls.load());
}

}
