// The procedural queue: requests, input changes, uploads per update and removal, driven on the
// test's thread through ProcessWork, and with its processing thread for waits, removal during a
// running job and a stress run. Without a device every upload of an output is logged once, which
// counts the uploads.
#include "Runtime/ProceduralMaterials/tests/ProceduralTestSupport.h"

#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/TextureNameMap.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/ProceduralMaterials/LinkedPackage.h"
#include "Runtime/ProceduralMaterials/ThreadedProceduralQueue.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/TestSupport/LogCapture.h"

#include <atomic>
#include <cstring>
#include <chrono>
#include <thread>

namespace {

// Exercises ThreadedProceduralQueue from outside: a test builds materials with the fixture, asks
// for links or generations, lets the jobs run and then checks the queue's counters, the material's
// flags and inputs and the number of logged uploads. ProcessWork does the linking and generating,
// and Update does the main thread's share: uploading finished results, applying leftover input
// changes and giving time to animated materials. Until a test calls Start, jobs run just where
// ProcessWork is called, so the steps in between can be checked one by one. The threaded tests
// meet through polled queue state or atomics, and the fixture stops the queue before it destroys
// materials.
class TestClock : public TimeManagerInterface {
public:
    double GetCurTime() const override { return time; }
    int GetFrameCount() const override { return 0; }
    // Nothing advances this by itself, so a test can compare a material's animation time exactly
    // with the value it set.
    double time = 0.0;
};

class ProceduralQueueTest : public ProceduralFixture {
protected:
    // The queue is created but not started, so the tests themselves decide when a job runs.
    void SetUp() override
    {
        m_Queue.reset(new ThreadedProceduralQueue());
        ASSERT_TRUE(m_Queue->IsValid());
        // Materials and textures find the queue through this global slot: SetInputValue and the
        // destruction of a texture reach it without being handed m_Queue.
        SetProceduralQueue(m_Queue.get());
    }
    // The order matters. A test's clock is a local of its body, so its pointer goes first. Stop
    // then ends the processing thread before the base class destroys the materials it could be
    // working on, and the queue itself is freed last. Stop also has to cope with a queue that was
    // never started, as in the tests that drive ProcessWork by hand.
    void TearDown() override
    {
        SetTimeManagerInterface(nullptr);
        m_Queue->Stop();
        ProceduralFixture::TearDown();
        m_Queue.reset();
    }
    /// A 1x1 material of "wood" with its colour input "tint" (UID 10).
    ProceduralMaterial& MakeTinted(const char* name, int behavior = 2)
    {
        ProceduralMaterial& material = MakeMaterial(name);
        // Sizes are exponents of two, so 0 and 0 give 2^0 by 2^0, a single texel. That keeps
        // generation cheap and lets a 4-byte buffer hold a whole output.
        material.SetSize(0, 0);
        material.SetLoadingBehavior(behavior);
        // Input sets the resend flag by default, so the value counts as not yet given to the
        // engine.
        SubstanceInput tint = Input("tint", kSubstanceInputFloat4);
        tint.internalIdentifier = 10;
        tint.maximum = 1.0f;
        tint.minimum = 0.0f;
        material.GetInputs().push_back(tint);
        return material;
    }
    // Behaviour 0 links without generating, so the material comes back linked with no request and
    // no finished result left in the queue. Tests that need a change or a request to wait start
    // from here, since both act differently on an unlinked material.
    ProceduralMaterial& MakeLinked(const char* name)
    {
        ProceduralMaterial& material = MakeTinted(name, 0);
        m_Queue->RequestLink(material);
        m_Queue->ProcessWork();
        EXPECT_NE(nullptr, material.GetLinkedPackage());
        return material;
    }
    static SubstanceInputValue Color(float r, float g, float b)
    {
        SubstanceInputValue value;
        value.scalar[0] = r;
        value.scalar[1] = g;
        value.scalar[2] = b;
        value.scalar[3] = 1.0f;
        return value;
    }
    // Reads the value stored in the material, not one still waiting in the queue. This is how the
    // tests tell an applied change from a pending one.
    static float Tint(ProceduralMaterial& material, int component)
    {
        return material.FindInput("tint")->value.scalar[component];
    }
    /// Destroys a fixture object ahead of the tear-down.
    void Destroy(Object& object)
    {
        // The entry is nulled, not erased, and the tear-down skips nulls, so the object is not
        // destroyed twice. The list has no lock: a test that calls this from another thread must
        // leave the list alone meanwhile.
        for (Object*& entry : m_Objects)
            if (entry == &object)
                entry = nullptr;
        DestroySingleObject(&object);
    }

    std::unique_ptr<ThreadedProceduralQueue> m_Queue;
    /// Uploads without a device are logged; tests that count them capture their own.
    LogCapture m_Quiet;
};

// Pins how many results one Update uploads. Each material has a single output, so materials,
// results and log lines count alike: 50 - 41 leaves 9 finished, and the second call brings the log
// to 41 + 9 = 50.
TEST_F(ProceduralQueueTest, FiftyFinishedResultsUploadAs41Then9)
{
    for (int i = 0; i < 50; ++i)
        m_Queue->RequestGeneration(MakeTinted(("M" + std::to_string(i)).c_str()));
    // A generation asked for an unlinked material waits as a link first, which is why all 50 show
    // up in this queue.
    EXPECT_EQ(50u, m_Queue->GetLinkQueueLength());
    // One call runs until no work is left, taking each material through its link and its
    // generation.
    m_Queue->ProcessWork();
    EXPECT_EQ(0u, m_Queue->GetLinkQueueLength());
    ASSERT_EQ(50u, m_Queue->GetFinishedCount());
    // Started only after the jobs have run, so it counts nothing but what the two updates log.
    LogCapture uploads;
    m_Queue->Update(false);
    EXPECT_EQ(9u, m_Queue->GetFinishedCount());
    EXPECT_EQ(41u, uploads.Count());
    m_Queue->Update(false);
    EXPECT_EQ(0u, m_Queue->GetFinishedCount());
    EXPECT_EQ(50u, uploads.Count());
    EXPECT_TRUE(m_Queue->IsIdle());
}

TEST_F(ProceduralQueueTest, UpdateTrueDropsTheGenerationRequestsAndUpdateFalseKeepsThem)
{
    ProceduralMaterial& material = MakeLinked("M");
    m_Queue->RequestGeneration(material);
    // The second request for the same material merges with the first, hence a count of 1 and not
    // 2.
    m_Queue->RequestGeneration(material);
    EXPECT_EQ(1u, m_Queue->GetRequestCount());
    // No thread is running and ProcessWork is not called, so only Update itself could change the
    // count.
    m_Queue->Update(false);
    EXPECT_EQ(1u, m_Queue->GetRequestCount());
    m_Queue->Update(true);
    EXPECT_EQ(0u, m_Queue->GetRequestCount());
    EXPECT_TRUE(m_Queue->IsIdle());
}

TEST_F(ProceduralQueueTest, InputChangesKeepTheLatestValueAndReachTheEngineWithTheGeneration)
{
    ProceduralMaterial& material = MakeLinked("M");
    m_Queue->RequestGeneration(material);
    // Both changes come after the request and still join it. They name the same input, so the blue
    // one replaces the green one before either is applied.
    material.SetInputValue("tint", Color(0.0f, 1.0f, 0.0f));
    material.SetInputValue("tint", Color(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(0.0f, Tint(material, 2)) << "applied only with the generation";
    m_Queue->ProcessWork();
    EXPECT_EQ(0.0f, Tint(material, 1));
    EXPECT_EQ(1.0f, Tint(material, 2));
    // The resend flag is cleared once the value has been handed over, so a clear bit is the sign
    // that the engine has it.
    EXPECT_EQ(0u, material.FindInput("tint")->flags & kSubstanceInputResend) << "sent to the engine";
    uint8_t pixel[4] = {};
    // Renders directly from the engine handle, past the queue's own result, so the pixel shows
    // which value the engine holds: blue 1.0 becomes 255. The fixture fills only the upper 32 bits
    // of the UID with the package's UID. The cast keeps the lower 32, by which the linked handle
    // knows the output.
    ASSERT_EQ(kSubstanceOK, substanceHandleRenderOutput(material.GetLinkedPackage()->handle,
                                                        uint32_t(material.GetTextures()[0]->GetSubstanceTextureUID()),
                                                        1, 1, 1, pixel, 4));
    EXPECT_EQ(0, pixel[1]);
    EXPECT_EQ(255, pixel[2]);

    // A later change reaches the engine too, though its input has nothing left to send again.
    material.SetInputValue("tint", Color(1.0f, 0.0f, 0.0f));
    // Here the change came before the request, the reverse of the order above. Either order must
    // bring the value to the engine.
    m_Queue->RequestGeneration(material);
    m_Queue->ProcessWork();
    ASSERT_EQ(kSubstanceOK, substanceHandleRenderOutput(material.GetLinkedPackage()->handle,
                                                        uint32_t(material.GetTextures()[0]->GetSubstanceTextureUID()),
                                                        1, 1, 1, pixel, 4));
    EXPECT_EQ(255, pixel[0]);
    EXPECT_EQ(0, pixel[2]);
}

TEST_F(ProceduralQueueTest, AChangeWithoutLinkedPackageOrInTheLinkQueueAppliesAtOnce)
{
    ProceduralMaterial& material = MakeTinted("M");
    // The material is now unlinked and in the link queue. No generation is waiting to carry the
    // change, so it goes straight into the material.
    m_Queue->RequestLink(material);
    material.SetInputValue("tint", Color(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(0.5f, Tint(material, 1));
    // A link still waiting keeps the load from counting as done.
    EXPECT_TRUE(m_Queue->IsLoadDone() == false);
    m_Queue->ProcessWork();
    // Linking must not put the input back to an earlier value.
    EXPECT_EQ(0.5f, Tint(material, 1));
}

TEST_F(ProceduralQueueTest, AChangeThatNoRequestTookUpIsAppliedAtTheNextUpdate)
{
    ProceduralMaterial& material = MakeLinked("M");
    material.SetInputValue("tint", Color(0.0f, 0.25f, 0.0f));
    EXPECT_EQ(0.0f, Tint(material, 1));
    // A pending change alone, without any request, keeps the queue from being idle.
    EXPECT_FALSE(m_Queue->IsIdle());
    // Update writes the orphaned change into the material but asks for no generation, so the
    // request count stays 0.
    m_Queue->Update(false);
    EXPECT_EQ(0.25f, Tint(material, 1));
    EXPECT_EQ(0u, m_Queue->GetRequestCount());
    // A request made after the change takes it over instead.
    material.SetInputValue("tint", Color(0.0f, 0.75f, 0.0f));
    m_Queue->RequestGeneration(material);
    // The request now owns the change, so Update leaves it alone: the material keeps 0.25 until
    // the job runs, and 0.75 waits with the request.
    m_Queue->Update(false);
    EXPECT_EQ(0.25f, Tint(material, 1));
    EXPECT_EQ(1u, m_Queue->GetRequestCount());
}

TEST_F(ProceduralQueueTest, AGenerationWithoutLinkedPackageQueuesALinkAndFlagsManualLoading)
{
    // Tests run in play mode.
    const struct {
        int behavior;
        bool flagged;
        bool generatedAfterLink;
    } cases[] = {{0, true, true}, {5, true, true}, {1, false, true}, {2, false, true}};
    // The flag records that a generation was wanted before the link existed. Behaviours 0 and 5
    // get it, while 1 and 2 do not, and in all four cases one ProcessWork links the material and
    // then generates it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behavior);
        ProceduralMaterial& material = MakeTinted("M", c.behavior);
        m_Queue->RequestGeneration(material);
        EXPECT_EQ(1u, m_Queue->GetLinkQueueLength());
        EXPECT_EQ(0u, m_Queue->GetRequestCount());
        EXPECT_EQ(c.flagged, (material.GetFlags() & kProceduralFlagGenerateWithoutLink) != 0);
        m_Queue->ProcessWork();
        EXPECT_EQ(c.generatedAfterLink ? 1u : 0u, m_Queue->GetFinishedCount());
        // The two updates empty the queue between cases, since the next round again expects
        // exactly one finished result.
        m_Queue->Update(true);
        LogCapture quiet;
        m_Queue->Update(false);
    }
    // A manual material linked without a generation asked for is not generated.
    ProceduralMaterial& manual = MakeTinted("Manual", 0);
    m_Queue->RequestLink(manual);
    // Same behaviour 0 as the first case above. The only difference is that no generation was
    // asked for, so the job ends after the link.
    m_Queue->ProcessWork();
    EXPECT_NE(nullptr, manual.GetLinkedPackage());
    EXPECT_EQ(0u, m_Queue->GetFinishedCount());
}

TEST_F(ProceduralQueueTest, BrokenAndRemovedMaterialsAreIgnoredAndRemovedOnce)
{
    ProceduralMaterial& broken = MakeTinted("Broken");
    broken.SetFlags(kProceduralFlagBroken);
    m_Queue->RequestLink(broken);
    m_Queue->RequestGeneration(broken);
    // For a healthy unlinked material this change would apply at once. The broken flag comes
    // first, so the value is neither applied nor queued and green stays 0.
    broken.SetInputValue("tint", Color(0.0f, 1.0f, 0.0f));
    EXPECT_TRUE(m_Queue->IsIdle());
    EXPECT_EQ(0.0f, Tint(broken, 1));

    ProceduralMaterial& material = MakeLinked("M");
    m_Queue->RequestGeneration(material);
    m_Queue->RemoveMaterial(material);
    EXPECT_NE(0u, material.GetFlags() & kProceduralFlagRemoved);
    EXPECT_TRUE(m_Queue->IsIdle());
    // Repeated on purpose: the material already carries the removed flag and has nothing left in
    // the queue, so a second call must be accepted.
    m_Queue->RemoveMaterial(material);
}

TEST_F(ProceduralQueueTest, DestroyingOneOutputTextureRemovesItsWholeMaterial)
{
    ProceduralMaterial& material = MakeTinted("M", 2);
    material.GetTextures();
    m_Queue->RequestGeneration(material);
    m_Queue->ProcessWork();
    ASSERT_EQ(1u, m_Queue->GetFinishedCount());
    // Together with the finished result, this request and the change below give the material an
    // entry in each stage of the queue. Removal has to clear them all, or a later job or update
    // would reach a removed material.
    m_Queue->RequestGeneration(material);
    material.SetInputValue("tint", Color(1.0f, 1.0f, 1.0f));
    Destroy(*material.GetTextures()[0]);
    EXPECT_NE(0u, material.GetFlags() & kProceduralFlagRemoved);
    EXPECT_EQ(0u, m_Queue->GetFinishedCount());
    EXPECT_TRUE(m_Queue->IsIdle());
}

TEST_F(ProceduralQueueTest, AnimatedMaterialsGetNoTimeWhileALoadWaits)
{
    TestClock clock;
    clock.time = 5.0;
    SetTimeManagerInterface(&clock);
    ProceduralMaterial& animated = MakeLinked("Animated");
    // The flag is added with OR so that flags set while linking survive.
    animated.SetFlags(animated.GetFlags() | kProceduralFlagAnimated);
    animated.GetInputs().push_back(Input("$time", kSubstanceInputFloat1));
    animated.FindInput("$time")->maximum = 100.0f;
    m_Queue->RegisterAnimated(animated);

    // A material of the current load, linked and generated by the thread while the load waits.
    m_Queue->IncrementLoadCounter();
    // Made after the counter went up, so its stamp matches the current load and the wait below
    // covers it. The assertion guards that order.
    ProceduralMaterial& loaded = MakeTinted("Loaded", 1);
    ASSERT_EQ(m_Queue->GetLoadCounter(), loaded.GetLoadStamp());
    m_Queue->RequestLink(loaded);
    // WaitForLoadedMaterials blocks the calling thread, so the processing thread has to do the
    // link and the generation.
    m_Queue->Start();
    {
        LogCapture uploads;
        m_Queue->WaitForLoadedMaterials(nullptr);
        EXPECT_EQ(1u, uploads.Count()) << "the wait uploads the load's output";
    }
    EXPECT_TRUE(m_Queue->IsLoadDone());
    // The clock stands at 5, so any animation step during the wait would have left a value other
    // than 0 here.
    EXPECT_EQ(0.0f, animated.FindInput("$time")->value.scalar[0]);
    EXPECT_EQ(0.0f, animated.GetLastAnimationTime());

    m_Queue->Update(true);
    EXPECT_EQ(0.0f, animated.GetLastAnimationTime()) << "nor while requests are cancelled";
    // The first plain update after the load passes the clock's time on, and the last animation
    // time becomes 5.
    m_Queue->Update(false);
    EXPECT_EQ(5.0f, animated.GetLastAnimationTime());
}

// A level load's wait on its loading thread: the progress total grows by the materials waiting to
// be linked, and the wait ends, with the progress done, only after the main thread has uploaded
// their outputs.
TEST_F(ProceduralQueueTest, ALoadWaitCountsItsLinkedMaterialsAndEndsOnlyAfterTheirUploads)
{
    m_Queue->IncrementLoadCounter();
    for (const char* name : {"A", "B", "C"})
        m_Queue->RequestLink(MakeTinted(name, 1));
    // The figures are chosen to be traceable: 10 of 10 steps are done beforehand, three links
    // raise the total to 13, and at the end the shown value is 0.9 * 13 / 13 = 0.9.
    LoadProgress progress;
    float shown = 0.0f;
    progress.out = &shown;
    progress.scale = 0.9f;
    progress.total = 10.0f;
    progress.done = 10.0f;
    std::atomic<bool> ended{false};
    std::thread loading([&]() {
        m_Queue->WaitForLoadedMaterials(&progress);
        ended.store(true);
    });
    // The total may be read only once the wait is under way, because the loading thread adds the
    // three materials to it on its way in.
    while (!m_Queue->IsWaiting())
        std::this_thread::yield();
    EXPECT_EQ(13.0f, progress.total);
    LogCapture uploads;
    m_Queue->ProcessWork();
    EXPECT_EQ(3u, m_Queue->GetFinishedCount());
    EXPECT_FALSE(ended.load()) << "the results are not uploaded yet";
    // The uploads happen in Update on this thread, so it has to keep calling it until the loading
    // thread has noticed that nothing is left.
    while (!ended.load())
        m_Queue->Update(false);
    // Joined before the progress is read again, since the loading thread writes its fields.
    loading.join();
    EXPECT_EQ(13.0f, progress.done);
    EXPECT_FLOAT_EQ(0.9f, shown);
    EXPECT_EQ(3u, uploads.Count());
    EXPECT_TRUE(m_Queue->IsLoadDone());
}

TEST_F(ProceduralQueueTest, RemovalDuringARunningJobWaitsForItAndLeavesNoRecord)
{
    ProceduralMaterial& material = MakeLinked("M");
    m_Queue->RequestGeneration(material);
    std::atomic<bool> removed(false);
    // Declared outside the block so that they are joined after the input lock is released. Joining
    // inside it would never return, because the worker waits for that lock.
    std::thread worker, remover;
    {
        // The job, run by a thread of the test, stops at the input lock until the test lets it go.
        MutexLocker inputs(GetProceduralInputMutex());
        worker = std::thread([&] { m_Queue->ProcessWork(); });
        // The count drops to 0 when the worker takes the request, so from here on the job is
        // running and no longer merely queued.
        while (m_Queue->GetRequestCount() != 0)
            std::this_thread::yield();
        remover = std::thread([&] {
            m_Queue->RemoveMaterial(material);
            removed = true;
        });
        // Gives a removal that does not wait about 20 ms to return and show itself in the check
        // below.
        for (int i = 0; i < 20; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_FALSE(removed.load()) << "removal must wait for the running job";
        EXPECT_FALSE(m_Queue->IsIdle());
    }
    worker.join();
    remover.join();
    EXPECT_TRUE(removed.load());
    // The job did run to its end, yet its result must not stay behind for a removed material.
    EXPECT_EQ(0u, m_Queue->GetFinishedCount());
    EXPECT_TRUE(m_Queue->IsIdle());
}

// The loading thread destroys an output texture (which removes its material) while the main
// thread's Update uploads the material's result: the removal waits for the upload, so the texture
// is not destroyed under it. The device's upload call is where the main thread stops until the
// removal has started. The flags are relaxed atomics: they order nothing, so that under
// ThreadSanitizer only the queue's own locks can order the upload before the destruction.
std::atomic<int> s_UploadStage{0};
// Set by the loading thread once the destruction has returned.
std::atomic<bool> s_RemovalReturned{false};
// The stalled upload's last look at s_RemovalReturned: true means that the destruction finished
// while the upload was still running.
std::atomic<bool> s_RemovedDuringUpload{false};

// The stage runs from 0 to 1 when the main thread is inside the upload, and to 2 when the loading
// thread is about to destroy the texture. The upload moves on only after that, so the two
// operations are sure to overlap.
class StallingUploadDevice : public RecordingGfxDevice {
public:
    void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize, int width, int height,
                         int format, int mipCount, uint32_t uploadFlags, int skipMipLevels, int usage,
                         int colorSpace) override
    {
        RecordingGfxDevice::UploadTexture2D(texture, dimension, data, dataSize, width, height, format, mipCount,
                                            uploadFlags, skipMipLevels, usage, colorSpace);
        // Only the first upload on the main thread stalls. Later ones, or any on another thread,
        // find nobody to answer and return at once.
        if (!CurrentThread::IsMainThread() || s_UploadStage.load(std::memory_order_relaxed) != 0)
            return;
        s_UploadStage.store(1, std::memory_order_relaxed);
        // Bounded at 20000 sleeps of 100 microseconds, at least two seconds, so a loading thread
        // that never answers fails the test instead of hanging it.
        for (int i = 0; i < 20000 && s_UploadStage.load(std::memory_order_relaxed) != 2; ++i)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        // A removal that wrongly does not wait gets about 100 ms to return. When it does wait, the
        // loop runs its full length.
        for (int i = 0; i < 100 && !s_RemovalReturned.load(std::memory_order_relaxed); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        s_RemovedDuringUpload.store(s_RemovalReturned.load(std::memory_order_relaxed), std::memory_order_relaxed);
    }
    // The loading thread's deletion is counted, not recorded: the record list belongs to the main thread.
    void DeleteTexture(TextureID texture) override
    {
        if (CurrentThread::IsMainThread())
            return RecordingGfxDevice::DeleteTexture(texture);
        GetTextureNameMap().Erase(texture);
        ++offMainDeletions;
    }
    // Atomic because it is raised on the loading thread and read on the main one.
    std::atomic<int> offMainDeletions{0};
};

TEST_F(ProceduralQueueTest, ARemovalOnTheLoadingThreadWaitsForTheUploadOfItsResult)
{
    ProceduralMaterial& material = MakeLinked("M");
    m_Queue->RequestGeneration(material);
    m_Queue->ProcessWork();
    ASSERT_EQ(1u, m_Queue->GetFinishedCount());
    ProceduralTexture& texture = *material.GetTextures()[0];
    StallingUploadDevice* device = new StallingUploadDevice();
    SetGfxDevice(device);  // owned by the device slot from here on
    // These flags outlive a test, so a repeated run in the same process would start with the old
    // values. They are reset before the thread that reads them exists.
    s_UploadStage = 0;
    s_RemovalReturned = false;
    s_RemovedDuringUpload = false;
    std::thread loading([&] {
        while (s_UploadStage.load(std::memory_order_relaxed) != 1)
            std::this_thread::yield();
        // Announced just before the destruction, not after it: the destruction is expected to
        // block until the upload ends, and the upload waits for this stage.
        s_UploadStage.store(2, std::memory_order_relaxed);
        Destroy(texture);
        s_RemovalReturned.store(true, std::memory_order_relaxed);
    });
    m_Queue->Update(false);
    loading.join();
    EXPECT_FALSE(s_RemovedDuringUpload.load()) << "the texture was destroyed during its upload";
    EXPECT_EQ(1, device->CountCalls("UploadTexture2D"));
    // Shows that the texture's device copy was deleted on the loading thread, so the removal
    // really took the path under test.
    EXPECT_EQ(1, device->offMainDeletions.load());
    // The slot owns the device, so its counters have to be read before this line.
    SetGfxDevice(nullptr);
    EXPECT_NE(0, material.GetFlags() & kProceduralFlagRemoved);
    EXPECT_EQ(0u, m_Queue->GetFinishedCount());
    EXPECT_TRUE(m_Queue->IsIdle());
}

TEST_F(ProceduralQueueTest, AStressRunOfLinksChangesGenerationsAndRemovalsEndsIdle)
{
    m_Queue->Start();
    LogCapture uploads;
    std::vector<ProceduralMaterial*> live;
    for (int round = 0; round < 200; ++round) {
        // Cycles through behaviours 0, 1 and 2, so manual and automatic materials mix.
        ProceduralMaterial& material = MakeTinted(("M" + std::to_string(round)).c_str(), round % 3);
        live.push_back(&material);
        m_Queue->RequestGeneration(material);
        for (ProceduralMaterial* other : live) {
            other->SetInputValue("tint", Color(float(round % 7) / 7.0f, 0.5f, 0.0f));
            if (round % 2)
                m_Queue->RequestGeneration(*other);
        }
        // Every eleventh round, starting with round 0, cancels the waiting requests in the middle
        // of the traffic.
        m_Queue->Update(round % 11 == 0);
        // Keeps at most six materials alive: the seventh pushes out the oldest, whose job may be
        // running at that moment.
        if (live.size() > 6) {
            // A material first or one of its textures.
            ProceduralMaterial* victim = live.front();
            live.erase(live.begin());
            // In odd rounds the texture's destruction already removes the material, and destroying
            // the material then removes it a second time.
            if (round % 2)
                Destroy(*victim->GetTextures()[0]);
            Destroy(*victim);
        }
    }
    // Asks again for each survivor, so the final check does not depend on which requests a
    // cancelling update dropped.
    for (ProceduralMaterial* material : live)
        m_Queue->RequestGeneration(*material);
    // Finished results leave the queue only through Update, so merely waiting for the thread would
    // never reach idle.
    while (!m_Queue->IsIdle()) {
        m_Queue->Update(false);
        std::this_thread::yield();
    }
    for (ProceduralMaterial* material : live)
        EXPECT_NE(nullptr, material->GetLinkedPackage());
}

TEST_F(ProceduralQueueTest, ImagesChangedOnTheMainThreadWhileTheThreadGeneratesEndIdle)
{
    SubstanceArchive& package = Make<SubstanceArchive>("photos");
    package.SetPackageBytes(TestImagePackage());
    Texture2D* pictures[2];
    for (int i = 0; i < 2; ++i) {
        pictures[i] = &Make<Texture2D>(i == 0 ? "light" : "dark");
        ASSERT_TRUE(pictures[i]->InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 0));
        // Fills all 64 bytes, alpha included, so any pixel of an output tells which picture it
        // came from: 200 or 20.
        std::memset(pictures[i]->GetRawImageData(), i == 0 ? 200 : 20, 4 * 4 * 4);
    }
    std::vector<ProceduralMaterial*> materials;
    for (int i = 0; i < 4; ++i) {
        ProceduralMaterial& material = MakeMaterial(("P" + std::to_string(i)).c_str());
        // MakeMaterial has set the material up for "wood" with output 100. The package, prototype
        // and UID are replaced here before the load below uses them.
        material.SetSubstancePackageReference(PPtr<SubstanceArchive>(&package));
        material.SetPrototypeName("photo");
        material.GetTextures()[0]->SetSubstanceTextureUID(uint64_t(300) << 32);
        material.SetSize(2, 2);
        material.SetLoadingBehavior(1);
        SubstanceInput input = Input("photo", kSubstanceInputImage);
        input.type = kSubstanceInputTypeTexture;
        input.internalIdentifier = 30;
        input.value.texture = PPtr<Texture2D>(pictures[0]);
        material.GetInputs().push_back(input);
        // These objects do not come from a file, so the load step is called by hand, after the
        // input list is complete.
        material.AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
        materials.push_back(&material);
    }
    m_Queue->Start();
    for (int round = 0; round < 100; ++round) {
        for (ProceduralMaterial* material : materials) {
            SubstanceInputValue value;
            value.texture = pictures[round % 2]->GetInstanceID();
            material->SetInputValue("photo", value);
            // Every fifth round sets the textures up again on the main thread while the processing
            // thread may be generating into them.
            if (round % 5 == 0)
                material->SetupTextures(false);
            m_Queue->RequestGeneration(*material);
        }
        m_Queue->Update(false);
    }
    while (!m_Queue->IsIdle()) {
        m_Queue->Update(false);
        std::this_thread::yield();
    }
    for (ProceduralMaterial* material : materials) {
        ASSERT_NE(nullptr, material->GetLinkedPackage());
        EXPECT_EQ(4u, material->GetImageInputs()[0].description.width);
        uint8_t pixel[4] = {};
        ASSERT_EQ(kSubstanceOK, substanceHandleRenderOutput(material->GetLinkedPackage()->handle,
                                                            uint32_t(material->GetTextures()[0]->GetSubstanceTextureUID()),
                                                            1, 1, 1, pixel, 4));
        // The last round is 99, and 99 % 2 = 1 selects the dark picture, whose bytes are all 20.
        EXPECT_EQ(20, pixel[0]) << "the last image set";
    }
}

}  // namespace
