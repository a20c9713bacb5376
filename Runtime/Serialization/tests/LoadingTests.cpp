// Loading on the loading thread and integration on the main thread: objects stay out of the
// instance-ID map until integrated, preallocated whole-file loads, the per-call integration
// budget, batch loads with their progress, availability queries, and objects that refer to each
// other while they are read.
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/AwakeQueue.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Serialization/tests/PersistenceTestSupport.h"
#include "Runtime/TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Runs a function on an engine thread.
class Worker {
public:
    explicit Worker(std::function<void()> function) : m_Function(std::move(function))
    {
        m_Thread.Run(Main, this);
    }
    ~Worker() { Join(); }
    void Join()
    {
        if (!m_Joined)
            m_Thread.WaitForExit(false);
        m_Joined = true;
    }

private:
    static int Main(void* self)
    {
        static_cast<Worker*>(self)->m_Function();
        return 0;
    }
    std::function<void()> m_Function;
    Thread m_Thread;
    bool m_Joined = false;
};

Object* LookupLocked(int32_t instanceID)
{
    LockObjectMap();
    Object* object = InstanceIDMap::Lookup(instanceID);
    UnlockObjectMap();
    return object;
}

class LoadingTest : public PersistenceTest {
protected:
    // sharedassets0.assets: textures at path IDs 1, 2 and 7 of widths 1, 2 and 7; an object of the
    // abstract NamedObject class at 9 is added by hand where a test needs it.
    void WriteSharedAssets()
    {
        std::vector<Object*> objects;
        for (int32_t pathID : {1, 2, 7})
        {
            TestTexture& texture = MakeInFile<TestTexture>("sharedassets0.assets", pathID);
            texture.width = pathID;
            objects.push_back(&texture);
        }
        ASSERT_TRUE(Write("sharedassets0.assets", objects));
        Restart();
    }
    int32_t TextureID(int32_t pathID) { return IDOf("sharedassets0.assets", pathID); }
};

} // namespace

TEST_F(LoadingTest, ObjectsReadOnTheLoadingThreadStayOutOfTheMapUntilIntegrated)
{
    WriteSharedAssets();
    float published = -1;
    LoadProgress progress;
    progress.out = &published;
    progress.scale = 0.5f;
    std::vector<Object*> mappedDuringLoad;
    int result = -1;
    {
        Worker worker([&] {
            result = m_Manager->LoadFileOnLoadingThread("sharedassets0.assets", nullptr, nullptr, -1, false, &progress);
            for (int32_t pathID : {1, 2, 7})
                mappedDuringLoad.push_back(LookupLocked(TextureID(pathID)));
        });
    }
    EXPECT_EQ(0, result);
    EXPECT_EQ((std::vector<Object*>{nullptr, nullptr, nullptr}), mappedDuringLoad);
    EXPECT_EQ(3.0f, progress.total);
    EXPECT_EQ(0.5f, published);
    EXPECT_EQ(3u, m_Manager->GetActivationQueueSize());
    EXPECT_TRUE(m_Manager->HasObjectsToIntegrate());
    EXPECT_EQ(nullptr, InstanceIDMap::Lookup(TextureID(1)));
    EXPECT_TRUE(AwakeCalls().empty());

    m_Manager->IntegrateAllLoadedObjects();
    EXPECT_FALSE(m_Manager->HasObjectsToIntegrate());
    for (int32_t pathID : {1, 2, 7})
    {
        TestTexture* texture = static_cast<TestTexture*>(InstanceIDMap::Lookup(TextureID(pathID)));
        ASSERT_NE(nullptr, texture);
        EXPECT_EQ(pathID, texture->width);
        EXPECT_TRUE(texture->IsPersistent());
        EXPECT_TRUE(texture->threadedAwake);
        EXPECT_TRUE(texture->threadedAwakeOffMainThread);
    }
    EXPECT_EQ((std::vector<std::pair<int32_t, int>>{{TextureID(1), 3}, {TextureID(2), 3}, {TextureID(7), 3}}),
              AwakeCalls());
}

TEST_F(LoadingTest, PreallocatedWholeFileLoadsComputeTheirInstanceIDs)
{
    WriteSharedAssets();
    const size_t mappedBefore = m_Manager->GetRemapper().GetMappedCount();
    m_Manager->GetRemapper().RaiseHighestInstanceID(100);
    const int32_t pathIDs[] = {1, 2, 7};
    int32_t instanceIDs[3] = {0, 0, 0};
    EXPECT_EQ(0, m_Manager->LoadFileOnLoadingThread("sharedassets0.assets", pathIDs, instanceIDs, 3, true, nullptr));
    EXPECT_EQ((std::vector<int32_t>{104, 106, 116}), std::vector<int32_t>(instanceIDs, instanceIDs + 3));
    EXPECT_EQ(116, m_Manager->GetRemapper().GetHighestInstanceID());
    EXPECT_FALSE(m_Manager->GetRemapper().IsPreallocating());
    EXPECT_EQ(mappedBefore, m_Manager->GetRemapper().GetMappedCount());

    AwakeQueue queue;
    m_Manager->MoveActivationQueueToAwakeQueue(queue);
    EXPECT_FALSE(m_Manager->HasObjectsToIntegrate());
    EXPECT_EQ(3u, queue.GetBucketSize(AwakeQueue::kAssetBucket));
    queue.RegisterInstanceIDs();
    for (int32_t instanceID : instanceIDs)
    {
        Object* object = InstanceIDMap::Lookup(instanceID);
        ASSERT_NE(nullptr, object);
        EXPECT_FALSE(object->IsPersistent());
    }
    EXPECT_TRUE(AwakeCalls().empty());
    m_Manager->AwakeLoadedObjects(queue);
    EXPECT_EQ(3u, AwakeCalls().size());
}

TEST_F(LoadingTest, PreallocatedLoadsRefuseNegativeAndOverflowingPathIDs)
{
    WriteSharedAssets();
    LogCapture log;
    const int32_t negative[] = {1, -4};
    EXPECT_EQ(1, m_Manager->LoadFileOnLoadingThread("sharedassets0.assets", negative, nullptr, 2, true, nullptr));
    const int32_t huge[] = {1, 0x7FFFFFF0};
    EXPECT_EQ(1, m_Manager->LoadFileOnLoadingThread("sharedassets0.assets", huge, nullptr, 2, true, nullptr));
    EXPECT_FALSE(m_Manager->HasObjectsToIntegrate());
    EXPECT_FALSE(m_Manager->GetRemapper().IsPreallocating());
    EXPECT_EQ((std::vector<std::string>{
                  "The file 'sharedassets0.assets' lists an object with a negative path ID and can not be loaded.",
                  "The objects of the file 'sharedassets0.assets' do not fit in the remaining instance IDs."}),
              log.GetMessages());
    EXPECT_EQ(1, m_Manager->LoadFileOnLoadingThread("missing.assets", nullptr, nullptr, -1, false, nullptr));
}

TEST_F(LoadingTest, IntegrationWaitsForPermissionAndTakesOneRecordAtLeast)
{
    WriteSharedAssets();
    ASSERT_EQ(0, m_Manager->LoadFileOnLoadingThread("sharedassets0.assets", nullptr, nullptr, -1, false, nullptr));
    m_Manager->IntegrateLoadedObjects(10.0f);
    EXPECT_EQ(3u, m_Manager->GetActivationQueueSize());

    std::atomic<bool> waited(false);
    Worker worker([&] {
        m_Manager->AllowIntegrationAndWait();
        waited = true;
    });
    while (!m_Manager->IsIntegrationAllowed())
        Thread::Sleep(0.001);
    for (size_t left = 2;; --left)
    {
        m_Manager->IntegrateLoadedObjects(0.0f);
        EXPECT_EQ(left, m_Manager->GetActivationQueueSize());
        if (left == 0)
            break;
    }
    worker.Join();
    EXPECT_TRUE(waited);
    EXPECT_FALSE(m_Manager->IsIntegrationAllowed());
    EXPECT_EQ(3u, AwakeCalls().size());
    for (int32_t pathID : {1, 2, 7})
        EXPECT_NE(nullptr, InstanceIDMap::Lookup(TextureID(pathID)));
}

namespace {
std::atomic<bool> s_ReadHeld(false);
std::atomic<bool> s_ReadReleased(false);

void HoldTheRead()
{
    s_ReadHeld = true;
    while (!s_ReadReleased)
        Thread::Sleep(0.001);
}
}  // namespace

TEST_F(LoadingTest, IntegrationStallsAtARecordStillBeingRead)
{
    // One thread reads a texture and is held inside its threaded after-load, its record first in
    // the queue and not completed; another lets the main thread integrate.
    WriteSharedAssets();
    // Asked for here: the held reader keeps the manager's lock, which the lookup takes.
    const int32_t textureID = TextureID(7);
    s_ReadHeld = s_ReadReleased = false;
    TestTexture::s_ThreadedAwakeHook = HoldTheRead;
    Object* read = nullptr;
    Worker reader([&] { read = FindOrLoadObjectThreadSafe(textureID); });
    while (!s_ReadHeld)
        Thread::Sleep(0.001);
    Worker loader([&] { m_Manager->AllowIntegrationAndWait(); });
    // A failed check still lets both threads finish.
    struct Finish {
        PersistentManager& manager;
        Worker& reader;
        ~Finish()
        {
            s_ReadReleased = true;
            reader.Join();
            TestTexture::s_ThreadedAwakeHook = nullptr;
            while (manager.GetActivationQueueSize() != 0)
                manager.IntegrateLoadedObjects(10.0f);
        }
    } finish{*m_Manager, reader};
    while (!m_Manager->IsIntegrationAllowed())
        Thread::Sleep(0.001);

    LogCapture log;
    m_Manager->IntegrateLoadedObjects(10.0f);
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("Stalling Integration because ThreadAwake for object is not completed", log.GetMessages()[0]);
    EXPECT_EQ(1u, m_Manager->GetActivationQueueSize()) << "the record stays";
    EXPECT_EQ(nullptr, LookupLocked(textureID));

    s_ReadReleased = true;
    reader.Join();
    TestTexture::s_ThreadedAwakeHook = nullptr;
    m_Manager->IntegrateLoadedObjects(10.0f);
    loader.Join();
    EXPECT_EQ(0u, m_Manager->GetActivationQueueSize());
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(read, LookupLocked(textureID));
    EXPECT_EQ(1u, log.Count()) << "a completed record integrates without a word";
}

TEST_F(LoadingTest, TheMainThreadTakesQueuedObjectsItAsksFor)
{
    WriteSharedAssets();
    Object* queued = nullptr;
    {
        // Through the object model's thread-safe resolution, as a script-field read would.
        Worker worker([&] { queued = FindOrLoadObjectThreadSafe(TextureID(2)); });
    }
    ASSERT_NE(nullptr, queued);
    EXPECT_EQ(nullptr, InstanceIDMap::Lookup(TextureID(2)));
    EXPECT_TRUE(m_Manager->IsObjectAvailable(TextureID(2)));
    // Asked again on the loading thread, the queued object is handed out once more.
    EXPECT_EQ(queued, m_Manager->LoadObjectOnLoadingThread(TextureID(2)));
    EXPECT_EQ(1u, m_Manager->GetActivationQueueSize());

    Object* taken = PPtr<Object>(TextureID(2));
    EXPECT_EQ(queued, taken);
    EXPECT_EQ(taken, InstanceIDMap::Lookup(TextureID(2)));
    EXPECT_FALSE(m_Manager->HasObjectsToIntegrate());
    EXPECT_EQ((std::vector<std::pair<int32_t, int>>{{TextureID(2), 3}}), AwakeCalls());
}

TEST_F(LoadingTest, BatchLoadsSkipWhatIsLoadedAndAdvanceTheProgressForEveryEntry)
{
    WriteSharedAssets();
    Object* loaded = PPtr<Object>(TextureID(1));
    ASSERT_NE(nullptr, loaded);
    m_Manager->LoadObjectOnLoadingThread(TextureID(2));
    const int32_t unknownID = 5000;
    const int32_t batch[] = {TextureID(1), TextureID(2), unknownID, 0, TextureID(7)};
    LoadProgress progress;
    progress.total = 10;
    float published = 0;
    progress.out = &published;
    m_Manager->LoadObjectsOnLoadingThread(batch, 5, &progress);
    EXPECT_EQ(5.0f, progress.done);
    EXPECT_FLOAT_EQ(0.5f, published);
    EXPECT_EQ(2u, m_Manager->GetActivationQueueSize());
    m_Manager->IntegrateAllLoadedObjects();
    EXPECT_NE(nullptr, InstanceIDMap::Lookup(TextureID(7)));

    // Progress is capped at its total, and a total of 0 publishes 1.
    LoadProgress empty;
    empty.out = &published;
    empty.Advance(1);
    EXPECT_EQ(0.0f, empty.done);
    EXPECT_EQ(1.0f, published);
}

TEST_F(LoadingTest, AvailabilityOfFileObjects)
{
    WriteSharedAssets();
    RawFileBuilder builder;
    builder.data = {0, 0, 0, 0};
    builder.objects.push_back(RawObjectRecord{1, 0, 4, NamedObject::kClassID, NamedObject::kClassID, 0});
    builder.objects.push_back(RawObjectRecord{2, 0, 4, TestTexture::kClassID, TestTexture::kClassID, 1});
    WriteBytes("abstract.assets", builder.Build());
    EXPECT_TRUE(m_Manager->IsObjectAvailable(TextureID(7)));
    EXPECT_FALSE(m_Manager->IsObjectAvailable(IDOf("abstract.assets", 1)));
    EXPECT_FALSE(m_Manager->IsObjectAvailable(IDOf("abstract.assets", 2)));
    EXPECT_FALSE(m_Manager->IsObjectAvailable(IDOf("sharedassets0.assets", 3)));
    EXPECT_FALSE(m_Manager->IsObjectAvailable(77777));
    EXPECT_FALSE(IsObjectAvailable(0));
}

TEST_F(LoadingTest, LoadingAndIntegratingConcurrently)
{
    // Several files loaded whole on the loading thread while the main thread integrates each frame.
    const int kFiles = 4;
    const int kObjectsPerFile = 24;
    for (int f = 0; f < kFiles; ++f)
    {
        const std::string path = "level" + std::to_string(f);
        std::vector<Object*> objects;
        for (int i = 1; i <= kObjectsPerFile; ++i)
        {
            TestMaterial& material = MakeInFile<TestMaterial>(path.c_str(), i);
            material.shader = PPtr<Object>(IDOf(path.c_str(), i == kObjectsPerFile ? 1 : i + 1));
            objects.push_back(&material);
        }
        ASSERT_TRUE(Write(path.c_str(), objects));
    }
    Restart();
    std::atomic<bool> done(false);
    Worker worker([&] {
        for (int f = 0; f < kFiles; ++f)
        {
            m_Manager->LoadFileOnLoadingThread("level" + std::to_string(f), nullptr, nullptr, -1, false, nullptr);
            m_Manager->AllowIntegrationAndWait();
        }
        done = true;
    });
    while (!done)
    {
        m_Manager->IntegrateLoadedObjects(0.002f);
        Thread::Sleep(0.001);
    }
    worker.Join();
    EXPECT_FALSE(m_Manager->HasObjectsToIntegrate());
    for (int f = 0; f < kFiles; ++f)
    {
        const std::string path = "level" + std::to_string(f);
        TestMaterial* first = static_cast<TestMaterial*>(InstanceIDMap::Lookup(IDOf(path.c_str(), 1)));
        ASSERT_NE(nullptr, first);
        EXPECT_EQ(IDOf(path.c_str(), 2), first->shader.GetInstanceID());
    }
    EXPECT_EQ(size_t(kFiles * kObjectsPerFile), AwakeCalls().size());
}

TEST_F(LoadingTest, LoadedObjectsAreRepairedBeforeAnyOfThemAwakens)
{
    for (int32_t pathID : {1, 2})
        MakeInFile<TestMaterial>("level0", pathID);
    ASSERT_TRUE(Write("level0", {InstanceIDMap::Lookup(IDOf("level0", 1)), InstanceIDMap::Lookup(IDOf("level0", 2))}));
    Restart();
    {
        Worker worker([&] { m_Manager->LoadFileOnLoadingThread("level0", nullptr, nullptr, -1, false, nullptr); });
    }
    m_Manager->IntegrateAllLoadedObjects();
    for (int32_t pathID : {1, 2})
    {
        TestMaterial* material = static_cast<TestMaterial*>(InstanceIDMap::Lookup(IDOf("level0", pathID)));
        ASSERT_NE(nullptr, material);
        EXPECT_EQ(std::vector<size_t>{0}, material->awakeCallsAtConsistencyCheck);
    }
    EXPECT_EQ(2u, AwakeCalls().size());
}

TEST_F(LoadingTest, AnObjectLoadedOnTheMainThreadIsRepairedBeforeItAwakens)
{
    MakeInFile<TestMaterial>("level0", 1);
    ASSERT_TRUE(Write("level0", {InstanceIDMap::Lookup(IDOf("level0", 1))}));
    Restart();
    TestMaterial* material = static_cast<TestMaterial*>(m_Manager->ReadObject(IDOf("level0", 1)));
    ASSERT_NE(nullptr, material);
    EXPECT_EQ(std::vector<size_t>{0}, material->awakeCallsAtConsistencyCheck);
    EXPECT_EQ(1u, AwakeCalls().size());
}

namespace {

// An asset whose read on the loading thread loads the asset it refers to at once and keeps it,
// as a script component's reference field does. A read nested deeper than kDeepestRead loads
// nothing more: an object read again and again without end would exhaust the stack.
class TestLinkedAsset : public NamedObject {
public:
    typedef NamedObject Super;
    enum { kClassID = kTextAssetClassID };
    static const int kDeepestRead = 8;
    explicit TestLinkedAsset(MemoryLabel label) : NamedObject(label) {}
    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    DECLARE_OBJECT_SERIALIZE()

    PPtr<Object> next;
    Object* loadedNext = nullptr;
};

int s_ReadDepth = 0;
std::map<int32_t, int> s_ReadsOfID;

template <class TransferFunction>
void TestLinkedAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(next, "m_Next");
}

void TestLinkedAsset::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
    ++s_ReadsOfID[GetInstanceID()];
    if (next.GetInstanceID() == 0 || s_ReadDepth >= kDeepestRead)
        return;
    ++s_ReadDepth;
    loadedNext = GetPersistentManagerInterface()->LoadObjectOnLoadingThread(next.GetInstanceID());
    --s_ReadDepth;
}

void TestLinkedAsset::TransferWrite(BinaryWriteTransfer& transfer) { Transfer(transfer); }
void TestLinkedAsset::TransferRemapPPtrs(PPtrRemapTransfer& transfer) { Transfer(transfer); }
void TestLinkedAsset::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginNode("Base", "TextAsset", this, 0);
    Transfer(transfer);
    transfer.EndNode();
}

void RegisterPersistenceAndLinkedAssetClasses()
{
    RegisterPersistenceTestClasses();
    Object::RegisterClass(TestLinkedAsset::kClassID, NamedObject::kClassID, "TextAsset", int(sizeof(TestLinkedAsset)),
                          CreateObjectOfClass<TestLinkedAsset>, false);
}

class LinkedLoadingTest : public LoadingTest {
protected:
    void SetUp() override
    {
        LoadingTest::SetUp();
        RegisterSerializationTestClasses(RegisterPersistenceAndLinkedAssetClasses);
        s_ReadDepth = 0;
        s_ReadsOfID.clear();
    }
};

} // namespace

TEST_F(LinkedLoadingTest, ObjectsThatReferToEachOtherAreEachReadOnceOnTheLoadingThread)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> links;  // path ID, the path ID it refers to (0: none)
    };
    const Case cases[] = {
        {"one refers to itself", {{1, 1}}},
        {"two refer to each other", {{1, 2}, {2, 1}}},
        {"three in a ring", {{1, 2}, {2, 3}, {3, 1}}},
        {"a chain", {{1, 2}, {2, 3}, {3, 0}}},
    };
    for (const Case& test : cases)
        for (const bool wholeFile : {false, true})
        {
            SCOPED_TRACE(std::string(test.what) + (wholeFile ? ", the whole file" : ", the first object"));
            std::vector<Object*> objects;
            for (const auto& link : test.links)
            {
                TestLinkedAsset& asset = MakeInFile<TestLinkedAsset>("sharedassets0.assets", link.first);
                asset.next.SetInstanceID(link.second != 0 ? IDOf("sharedassets0.assets", link.second) : 0);
                objects.push_back(&asset);
            }
            ASSERT_TRUE(Write("sharedassets0.assets", objects));
            Restart();
            s_ReadsOfID.clear();
            {
                Worker worker([&] {
                    if (wholeFile)
                        m_Manager->LoadFileOnLoadingThread("sharedassets0.assets", nullptr, nullptr, -1, false, nullptr);
                    else
                        m_Manager->LoadObjectOnLoadingThread(IDOf("sharedassets0.assets", 1));
                });
            }
            EXPECT_EQ(test.links.size(), m_Manager->GetActivationQueueSize());
            m_Manager->IntegrateAllLoadedObjects();
            for (const auto& link : test.links)
            {
                const int32_t instanceID = IDOf("sharedassets0.assets", link.first);
                EXPECT_EQ(1, s_ReadsOfID[instanceID]) << "path ID " << link.first;
                TestLinkedAsset* asset = static_cast<TestLinkedAsset*>(InstanceIDMap::Lookup(instanceID));
                ASSERT_NE(nullptr, asset) << "path ID " << link.first;
                Object* next = link.second != 0 ? InstanceIDMap::Lookup(IDOf("sharedassets0.assets", link.second)) : nullptr;
                EXPECT_EQ(next, asset->loadedNext) << "path ID " << link.first;
            }
            Restart();
        }
}
