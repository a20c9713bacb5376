// The schedule of the crowd's update: how many jobs its steps take, that the results do not
// depend on how many workers run them or on whether a job group could be had, that the update
// allocates nothing once its arrays have grown, and the phases it times.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Navigation/Core/CrowdJobs.h"
#include "Runtime/Navigation/Core/NavMemory.h"
#include "Runtime/Navigation/Core/tests/CrowdTestSupport.h"
#include "Runtime/TestSupport/LogCapture.h"

namespace {

/// 4 x 4 tiles of 8 x 8 unit cells.
constexpr int kTiles = 4;
constexpr int kCells = 8;
constexpr float kSide = float(kTiles * kCells);

/// Members on a grid 1.2 apart across the mesh, each sent to the point mirrored through the
/// centre, so that they all meet in the middle.
class ScheduledCrowd : public CrowdHarness {
public:
    void populate(int count, JobScheduler* scheduler)
    {
        attach(navTileGridSet(kTiles, kCells));
        m_Crowd.setJobScheduler(scheduler);
        const int columns = 25;
        for (int i = 0; i < count; ++i) {
            float x = 1.0f + 1.2f * float(i % columns), z = 1.0f + 1.2f * float(i / columns);
            int handle = add(x, 0, z);
            ASSERT_TRUE(send(handle, kSide - x, 0, kSide - z));
        }
    }

    /// Every member's position, velocity, state and path, as bytes.
    std::vector<uint8_t> snapshot() const
    {
        std::vector<uint8_t> bytes;
        auto append = [&bytes](const void* data, size_t size) {
            const uint8_t* begin = static_cast<const uint8_t*>(data);
            bytes.insert(bytes.end(), begin, begin + size);
        };
        for (int handle = 0; handle < m_Crowd.memberCapacity(); ++handle) {
            const CrowdMember& m = member(handle);
            if (!m.active)
                continue;
            append(m.position, sizeof(m.position));
            append(m.velocity, sizeof(m.velocity));
            append(&m.state, sizeof(m.state));
            append(m.corridor.path(), sizeof(NavPolyRef) * size_t(m.corridor.pathCount()));
        }
        return bytes;
    }
};

class CrowdSchedule : public ::testing::Test, public ScheduledCrowd {};

/// The same crowd run by the given number of workers (or with every job group taken first).
std::vector<uint8_t> runCrowd(int workers, int members, int updates, bool takeAllGroups = false)
{
    JobScheduler scheduler(workers, kJobGroupCount, -1);
    std::vector<int> taken;
    if (takeAllGroups)
        for (int i = 0; i < kJobGroupCount; ++i)
            taken.push_back(scheduler.BeginGroup(1));
    std::vector<uint8_t> result;
    {
        ScheduledCrowd crowd;
        crowd.populate(members, &scheduler);
        crowd.step(updates);
        EXPECT_EQ(crowdJobCount(members, workers), crowd.m_Crowd.lastJobCount());
        result = crowd.snapshot();
    }
    for (int group : taken)
        scheduler.WaitForGroup(group);
    return result;
}

struct RecordingContext : public dtContext {
    void beginTimer(int label) override { events.push_back("begin " + std::to_string(label)); }
    void endTimer(int label) override { events.push_back("end " + std::to_string(label)); }
    std::vector<std::string> events;
};

}  // namespace

TEST(CrowdJobCount, FollowsMembersAndWorkers)
{
    struct Case {
        int members, workers, jobs;
    };
    const Case cases[] = {{49, 7, 1}, {500, 0, 1}, {500, 1, 8}, {500, 7, 10}, {2000, 7, 32}, {2000, 8, 36},
                          {5000, 20, 64}, {2000, 2, 12}, {99, 7, 1}, {100, 7, 2}, {0, 7, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.jobs, crowdJobCount(c.members, c.workers)) << c.members << " members, " << c.workers << " workers";
}

TEST_F(CrowdSchedule, FortyNineMembersRunAsOneJob)
{
    JobScheduler scheduler(7, kJobGroupCount, -1);
    populate(49, &scheduler);
    step(1);
    EXPECT_EQ(1, m_Crowd.lastJobCount());
}

TEST_F(CrowdSchedule, FiveHundredMembersWithOneWorkerRunAsEightJobs)
{
    JobScheduler scheduler(1, kJobGroupCount, -1);
    populate(500, &scheduler);
    step(1);
    EXPECT_EQ(8, m_Crowd.lastJobCount());
    // Later ranges are at most one larger: 500 = 4 x 62 + 4 x 63.
    EXPECT_EQ(8, crowdJobRangeCount());
}

TEST(CrowdScheduleResults, SevenWorkersGiveTheBitsOfTheCallingThreadAlone)
{
    const std::vector<uint8_t> serial = runCrowd(0, 500, 300);
    const std::vector<uint8_t> parallel = runCrowd(7, 500, 300);
    ASSERT_EQ(serial.size(), parallel.size());
    EXPECT_TRUE(serial == parallel);
}

TEST(CrowdScheduleResults, WithEveryJobGroupTakenTheStepsRunOnTheCallingThread)
{
    const std::vector<uint8_t> serial = runCrowd(0, 500, 30);
    LogCapture log;
    const std::vector<uint8_t> withoutGroups = runCrowd(7, 500, 30, true);
    EXPECT_TRUE(serial == withoutGroups);
    const std::vector<std::string> messages = log.GetMessages();
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const std::string& message) {
        return message.find("JobScheduler: too many job groups") != std::string::npos;
    }));
    for (const std::string& message : messages)
        EXPECT_EQ(std::string::npos, message.find("Invalid job group ID")) << "nothing is submitted to group -1";
}

TEST_F(CrowdSchedule, AnUpdateAllocatesNothingOnceItsArraysHaveGrown)
{
    JobScheduler scheduler(7, kJobGroupCount, -1);
    populate(500, &scheduler);
    // The searches served in the meantime allocate nothing either.
    step(30);
    const unsigned long long before = navMemoryAllocationCount();
    step(30);
    EXPECT_EQ(before, navMemoryAllocationCount());
}

TEST_F(CrowdSchedule, TheRequestPhaseAndTheGridRebuildAreTimed)
{
    populate(3, nullptr);
    RecordingContext context;
    m_Crowd.simulate(kCrowdTestStep, &context);
    EXPECT_EQ((std::vector<std::string>{"begin 6", "end 6", "begin 4", "end 4"}), context.events);

    context.events.clear();
    context.enableTimer(false);
    m_Crowd.simulate(kCrowdTestStep, &context);
    EXPECT_TRUE(context.events.empty());
}
