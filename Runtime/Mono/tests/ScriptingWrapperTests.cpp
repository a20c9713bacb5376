// Wrappers of engine objects as scripts see them, text assets, and the thread-attach registry.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingThreadAttach.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Mono/tests/MonoTestEnvironment.h"
#include "Runtime/Mono/tests/ScriptComponentTestSupport.h"

namespace {

// Drives wrappers from both sides: native helpers create, attach and read them, while static
// methods of a managed class, called by name, report what a script would see. Their results come
// back as objects and are unboxed here. Each wrapper holds an instance ID and a pointer to its
// engine object, and destroying that object clears the pointer while the managed wrapper lives on.
// The later tests cover text assets, counted thread attachment and wrappers kept by a handle.
ScriptingObjectPtr CallCheck(const char* method, ScriptingObjectPtr a, ScriptingObjectPtr b = nullptr)
{
    // Checks with one parameter read just the first entry; the second stays null for them.
    void* arguments[2] = {a, b};
    return CallStaticMethodByName(GetFixtureClass("WrapperChecks"), method, arguments);
}

// A null result also reads as false, so a false answer alone does not prove that the managed check
// ran to its end.
bool CallBool(const char* method, ScriptingObjectPtr a, ScriptingObjectPtr b = nullptr)
{
    return UnboxBool(CallCheck(method, a, b));
}

// The check must return a boxed 32-bit integer; a null result would be dereferenced here.
int CallInt(const char* method, ScriptingObjectPtr a)
{
    return *static_cast<int*>(mono_object_unbox(CallCheck(method, a)));
}

TextAsset* NewTextAsset(const std::string& bytes, bool isBinary)
{
    TextAsset* asset = static_cast<TextAsset*>(Object::Produce(TextAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // The length is passed along with the data, so zero bytes inside the text survive.
    asset->SetScriptText(EngineString(bytes.data(), bytes.size()), isBinary);
    return asset;
}

}  // namespace

// Gives these tests a suite name of their own while they keep the script component fixture with
// its scripted objects, frames and trace.
typedef ScriptComponentTest ScriptingWrapperTest;

TEST_F(ScriptingWrapperTest, OneObjectHasOneWrapperAndADestroyedOneEqualsNull)
{
    TextAsset* first = NewTextAsset("a", false);
    TextAsset* second = NewTextAsset("b", false);
    ScriptingObjectPtr wrapper = GetScriptingWrapperForObject(first);
    ASSERT_NE(nullptr, wrapper);
    EXPECT_EQ(wrapper, GetScriptingWrapperForObject(first));
    // The lookup by instance ID must end at the same managed object; otherwise scripts could hold
    // two wrappers for one asset.
    EXPECT_EQ(wrapper, GetScriptingWrapperForReference(first->GetInstanceID()));
    EXPECT_EQ(first->GetInstanceID(), GetInstanceIDFromScriptingWrapper(wrapper));
    EXPECT_EQ(first, GetCachedPtrFromScriptingWrapper(wrapper));
    ScriptingObjectPtr other = GetScriptingWrapperForObject(second);

    EXPECT_TRUE(CallBool("AreEqual", wrapper, wrapper));
    EXPECT_FALSE(CallBool("AreEqual", wrapper, other));
    EXPECT_FALSE(CallBool("IsNull", wrapper));
    EXPECT_TRUE(CallBool("Exists", wrapper));
    EXPECT_TRUE(CallBool("IsNull", nullptr));

    // From here on the native pointer is dangling and just the wrapper may be used.
    Destroy(first);
    EXPECT_EQ(nullptr, GetCachedPtrFromScriptingWrapper(wrapper));
    EXPECT_FALSE(IsScriptingObjectAlive(wrapper));
    // The managed reference itself is not null; the comparison reports null because the engine
    // object behind it is gone.
    EXPECT_TRUE(CallBool("IsNull", wrapper));
    EXPECT_FALSE(CallBool("Exists", wrapper));
    EXPECT_FALSE(CallBool("AreEqual", wrapper, other));
}

TEST_F(ScriptingWrapperTest, AScriptComponentsWrapperIsItsInstance)
{
    MonoBehaviour* behaviour = NewScriptedObject("TraceScript");
    EXPECT_EQ(behaviour->GetInstance(), GetScriptingWrapperForObject(behaviour));
    EXPECT_EQ(behaviour->GetInstanceID(), GetInstanceIDFromScriptingWrapper(behaviour->GetInstance()));
    MonoBehaviour* missing = NewScriptedObject("NoSuchClass");
    EXPECT_EQ(nullptr, GetScriptingWrapperForObject(missing));
}

TEST_F(ScriptingWrapperTest, AttachingKeepsTheFirstWrapper)
{
    TextAsset* asset = NewTextAsset("a", false);
    // Both wrappers start without an engine object; attaching is what links one of them.
    ScriptingObjectPtr first = CreateManagedWrapperForClassID(TextAsset::kClassID);
    ScriptingObjectPtr second = CreateManagedWrapperForClassID(TextAsset::kClassID);
    EXPECT_EQ(first, AttachScriptingWrapper(first, asset));
    // The asset already has a wrapper, so the newcomer is turned down and the first one returned.
    // Callers must go on with the returned wrapper, since the one they passed in stays unlinked.
    EXPECT_EQ(first, AttachScriptingWrapper(second, asset));
    EXPECT_EQ(nullptr, GetCachedPtrFromScriptingWrapper(second));
}

TEST_F(ScriptingWrapperTest, WrapperFieldsAreLookedUpByNameOncePerClass)
{
    TextAsset* asset = NewTextAsset("a", false);
    MonoBehaviour* behaviour = NewScriptedObject("TraceScript");
    ScriptingObjectPtr wrappers[] = {GetScriptingWrapperForObject(asset), behaviour->GetInstance(),
                                     GetScriptingWrapperForObject(behaviour->GetGameObject())};
    for (ScriptingObjectPtr wrapper : wrappers)
        ASSERT_NE(nullptr, wrapper);

    // Wrappers of three classes in turn, as the bindings of a frame see them.
    const uint64_t before = GetScriptingWrapperFieldLookupCount();
    for (int round = 0; round < 50; ++round)
    {
        EXPECT_EQ(asset, ScriptingObjectToEngineObject(wrappers[0]));
        EXPECT_EQ(behaviour->GetInstanceID(), GetInstanceIDFromScriptingWrapper(wrappers[1]));
        EXPECT_EQ(behaviour->GetGameObject(), GetCachedPtrFromScriptingWrapper(wrappers[2]));
    }
    // Three classes with two fields each, the instance ID and the cached pointer, allow six
    // lookups at most, however many of the 150 reads follow.
    EXPECT_LE(GetScriptingWrapperFieldLookupCount() - before, 6u);

    const uint64_t warm = GetScriptingWrapperFieldLookupCount();
    EXPECT_EQ(asset, ScriptingObjectToEngineObject(wrappers[0]));
    EXPECT_EQ(warm, GetScriptingWrapperFieldLookupCount());

    // A reload forgets the fields: the next access finds both again, on the class it meets.
    ForgetScriptingWrapperFields();
    EXPECT_EQ(asset, ScriptingObjectToEngineObject(wrappers[0]));
    EXPECT_EQ(asset, ScriptingObjectToEngineObject(wrappers[0]));
    // Two reads cost two lookups in all: the first finds both fields again, the second uses what
    // was remembered.
    EXPECT_EQ(warm + 2, GetScriptingWrapperFieldLookupCount());
}

TEST_F(ScriptingWrapperTest, ClassIDsOfManagedClasses)
{
    // A script class reports the ID of its nearest engine base, so both trace scripts give 114
    // like MonoBehaviour. A class with no engine base gives -1, which differs from the valid ID 0
    // of Object.
    const struct {
        const char* className;
        bool engine;
        int classID;
    } rows[] = {
        {"TextAsset", true, 49},  {"MonoBehaviour", true, 114}, {"ScriptableObject", true, 114},
        {"TraceScript", false, 114}, {"DerivedTraceScript", false, 114}, {"Object", true, 0},
        {"PlainClass", false, -1},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.classID, GetClassIDForScriptingClass(GetFixtureClass(row.className, row.engine))) << row.className;
}

TEST_F(ScriptingWrapperTest, TextIsKeptWhenUtf8AndMadeAsciiOtherwise)
{
    // The same bytes "caf\xE9" appear twice: as text the invalid last byte is dropped, as binary
    // it is kept. The row with a zero byte needs the explicit length 3, or the string would end
    // after "a".
    const struct {
        std::string bytes;
        bool isBinary;
        std::string stored;
    } rows[] = {
        {"caf\xC3\xA9", false, "caf\xC3\xA9"},
        {"caf\xE9", false, "caf"},
        {"caf\xE9", true, "caf\xE9"},
        {std::string("a\0b", 3), true, std::string("a\0b", 3)},
    };
    for (const auto& row : rows)
    {
        TextAsset* asset = NewTextAsset(row.bytes, row.isBinary);
        EXPECT_EQ(row.stored, std::string(asset->GetScriptText().data(), asset->GetScriptText().size()));
    }
}

TEST_F(ScriptingWrapperTest, ScriptsReadTextUpToTheFirstZeroAndEveryByte)
{
    // Five bytes with a zero in the middle: the text ends at "ab", while the byte view still
    // counts 5 and reaches the final 'd'.
    TextAsset* asset = NewTextAsset(std::string("ab\0cd", 5), true);
    ScriptingObjectPtr wrapper = GetScriptingWrapperForObject(asset);
    EngineString text = ConvertScriptingStringToUtf8(reinterpret_cast<ScriptingStringPtr>(CallCheck("Text", wrapper)));
    EXPECT_EQ("ab", std::string(text.c_str()));
    EXPECT_EQ(5, CallInt("ByteCount", wrapper));
    EXPECT_EQ('d', CallInt("LastByte", wrapper));
    // The binary flag lets the invalid byte into the asset; reading it as text then gives an empty
    // string, not a shortened one.
    TextAsset* latin = NewTextAsset("caf\xE9", true);
    text = ConvertScriptingStringToUtf8(reinterpret_cast<ScriptingStringPtr>(CallCheck("Text", GetScriptingWrapperForObject(latin))));
    EXPECT_EQ("", std::string(text.c_str()));
}

TEST_F(ScriptingWrapperTest, AThreadAttachesCountedAndAFifthIsRefused)
{
    std::mutex mutex;
    std::condition_variable changed;
    int attached = 0;
    bool release = false;
    std::vector<std::thread> holders;
    // Four threads take all the places and hold them until they are released.
    for (int i = 0; i < 4; ++i)
    {
        holders.emplace_back([&]() {
            bool first = AttachScriptingThread(mono_get_root_domain()) != 0;
            // The second attach on the same thread raises a count, so one detach must leave the
            // thread attached.
            bool second = AttachScriptingThread(mono_get_root_domain()) != 0;
            bool detachOnce = DetachScriptingThread();
            bool stillAttached = IsCurrentThreadAttachedToScripting();
            std::unique_lock<std::mutex> lock(mutex);
            EXPECT_TRUE(first && second && detachOnce && stillAttached);
            ++attached;
            changed.notify_all();
            // Waiting gives up the mutex, so the other holders can report in, while this thread
            // keeps its place.
            changed.wait(lock, [&]() { return release; });
            lock.unlock();
            EXPECT_TRUE(DetachScriptingThread());
            EXPECT_FALSE(IsCurrentThreadAttachedToScripting());
            // With the count back at zero, one more detach is refused and changes nothing.
            EXPECT_FALSE(DetachScriptingThread());
        });
    }
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The fifth thread may start just when all four places are taken; any earlier it could
        // find a free one.
        changed.wait(lock, [&]() { return attached == 4; });
    }
    // Starts as true so that the test fails if the thread body does not set it.
    bool fifthAttached = true;
    std::thread fifth([&]() {
        fifthAttached = AttachScriptingThread(mono_get_root_domain()) != 0 || IsCurrentThreadAttachedToScripting();
    });
    fifth.join();
    EXPECT_FALSE(fifthAttached);
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Set under the mutex, so a holder cannot check the flag, miss the change and then sleep
        // through the notification.
        release = true;
    }
    changed.notify_all();
    for (std::thread& holder : holders)
        holder.join();
}

TEST_F(ScriptingWrapperTest, ACallFromAnUnattachedThreadIsRefused)
{
    MonoBehaviour* behaviour = NewScriptedObject("TraceScript");
    RunFrame();
    // Throws away what the first frame traced; the empty trace at the end then proves that neither
    // call reached the script.
    TakeTrace();
    ConsoleCapture capture;
    std::thread unattached([&]() {
        behaviour->Update();
        // The second way into a script, by method, has to refuse by itself, hence two messages in
        // all.
        behaviour->InvokeMethodOrCoroutineChecked(behaviour->FindMethod("Update"), nullptr);
    });
    unattached.join();
    EXPECT_EQ(2, capture.Count("Thread is not attached to scripting runtime")) << capture.Get();
    EXPECT_EQ("", TakeTrace());
}

TEST_F(ScriptingWrapperTest, ARecordKeepsItsHandleWrapperAndPointsItAtTheRecord)
{
    // Only the address of this variable matters; it plays the native record.
    int record = 0;
    // Zero means no wrapper yet. The first call stores a new handle here by reference, and the
    // second call finds the wrapper through it.
    ScriptingGCHandle handle = 0;
    ScriptingClassPtr klass = GetFixtureClass("RecordWrapper");
    ScriptingObjectPtr wrapper = GetOrCreateHandleWrapper(handle, &record, klass);
    ASSERT_NE(nullptr, wrapper);
    EXPECT_NE(0u, handle);
    EXPECT_EQ(wrapper, GetOrCreateHandleWrapper(handle, &record, klass));
    ScriptingInvocation invocation(klass, "Record");
    invocation.object = wrapper;
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr address = invocation.Invoke(&exception);
    ASSERT_NE(nullptr, address);
    // The managed method returns the stored address as a boxed 64-bit integer, which is compared
    // as a number.
    EXPECT_EQ(reinterpret_cast<intptr_t>(&record), *static_cast<int64_t*>(mono_object_unbox(address)));
    // The handle belongs to whoever owns the record, so it is freed here.
    ScriptingGCHandleFree(handle);
}
