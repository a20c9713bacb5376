// The crowd's update per step for 100, 500 and 2000 members on a grid of 4 x 4 tiles of 16 x 16
// unit cells, run by 0, 1, 2 and 8 worker threads, with every member walking (their searches are
// served between the timed steps), in wall time with the CPU time of all threads per update
// (process_cpu_us); and how many updates pass from a destination to the member's
// path at the crowd's own search budget when many members ask at once.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/TestSupport/ProcessCpuTime.h"
#include "Runtime/Navigation/Core/CrowdSimulation.h"
#include "Runtime/Navigation/Core/NavQueryPositions.h"
#include "Runtime/Navigation/Core/tests/CrowdTestSettings.h"
#include "Runtime/Navigation/Core/tests/NavTileSetBuilder.h"

namespace {

constexpr int kTiles = 4;
constexpr int kCells = 16;
constexpr float kSide = float(kTiles * kCells);
/// Updates between turns of every member's destination, so that the crowd keeps walking.
constexpr int kUpdatesPerLeg = 240;
/// Search iterations of the untimed update that serves every destination at once.
constexpr int kUnboundedBudget = 1 << 30;

/// Members spread over the mesh, each with its start and the start mirrored through the centre.
class BenchmarkCrowd {
public:
    BenchmarkCrowd(int members, JobScheduler* scheduler, int budget)
    {
        static const bool initialized = (InitializeMemoryManager(), true);
        (void)initialized;
        m_Mesh = loadNavTileSet(navTileGridSet(kTiles, kCells));
        m_Crowd.init(4, budget);
        m_Crowd.attachNavMesh(m_Mesh.get(), 0.5f);
        m_Crowd.setJobScheduler(scheduler);
        int columns = 1;
        while (columns * columns < members)
            ++columns;
        const float spacing = (kSide - 2.0f) / float(columns);
        for (int i = 0; i < members; ++i) {
            const float start[3] = {1.0f + spacing * float(i % columns), 0, 1.0f + spacing * float(i / columns)};
            int handle = -1;
            if (!m_Crowd.addMember(start, crowdTestSettings(), handle))
                continue;
            m_Handles.push_back(handle);
            m_Ends.push_back({start[0], start[1], start[2], kSide - start[0], 0, kSide - start[2]});
        }
    }

    /// Sends every member to one of its two ends.
    void sendAll(int end)
    {
        dtQueryFilter filter;
        for (float& cost : filter.areaCosts)
            cost = 1.0f;
        filter.includeMask = 0xFFFFFFFFu;
        for (size_t i = 0; i < m_Handles.size(); ++i) {
            const float* point = &m_Ends[i][size_t(end) * 3];
            NavPolyRef ref = 0;
            float nearest[3];
            findNearestPoly(m_Crowd.mainQuery(), point, m_Crowd.queryExtents(), &filter, &ref, nearest);
            m_Crowd.setMemberDestination(m_Handles[i], ref, nearest);
        }
    }

    CrowdSimulation& crowd() { return m_Crowd; }

private:
    NavMeshPointer m_Mesh;
    CrowdSimulation m_Crowd;
    std::vector<int> m_Handles;
    std::vector<std::vector<float>> m_Ends;
};

void BM_CrowdSimulate(benchmark::State& state)
{
    JobScheduler scheduler(int(state.range(1)), kJobGroupCount, -1);
    BenchmarkCrowd crowd(int(state.range(0)), &scheduler, kUnboundedBudget);
    int updates = 0, leg = 1;
    // The queue takes 8 searches per update; the members served first walk on meanwhile.
    auto turn = [&crowd](int end) {
        crowd.sendAll(end);
        for (int i = 0; i < 100000 && crowd.crowd().moveRequestCount() > 0; ++i)
            crowd.crowd().simulate(kCrowdTestStep, nullptr);
    };
    turn(leg);
    const ProcessCpuClock cpu;
    for (auto _ : state) {
        if (++updates % kUpdatesPerLeg == 0) {
            state.PauseTiming();
            leg ^= 1;
            turn(leg);
            state.ResumeTiming();
        }
        crowd.crowd().simulate(kCrowdTestStep, nullptr);
    }
    state.counters["process_cpu_us"] = benchmark::Counter(cpu.Microseconds(), benchmark::Counter::kAvgIterations);
    state.counters["jobs"] = crowd.crowd().lastJobCount();
}
BENCHMARK(BM_CrowdSimulate)
    ->ArgNames({"members", "workers"})
    ->ArgsProduct({{100, 500, 2000}, {0, 1, 2, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

/// Updates from setting every member's destination to each member holding its path: the mean
/// and the largest over the members.
void BM_CrowdDestinationToPath(benchmark::State& state)
{
    const int members = int(state.range(0));
    double meanFrames = 0, maxFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BenchmarkCrowd crowd(members, nullptr, kNavCrowdQueueBudget);
        state.ResumeTiming();
        crowd.sendAll(1);
        std::vector<int> served(size_t(crowd.crowd().memberCapacity()), 0);
        int frames = 0, waiting = members;
        double sum = 0;
        while (waiting > 0 && frames < 100000) {
            crowd.crowd().simulate(kCrowdTestStep, nullptr);
            ++frames;
            for (int handle = 0; handle < crowd.crowd().memberCapacity(); ++handle) {
                const CrowdMember* member = crowd.crowd().memberAt(handle);
                if (member->active && !member->destinationPending && served[size_t(handle)] == 0) {
                    served[size_t(handle)] = frames;
                    sum += frames;
                    --waiting;
                }
            }
        }
        meanFrames = sum / members;
        maxFrames = frames;
    }
    state.counters["meanFrames"] = meanFrames;
    state.counters["maxFrames"] = maxFrames;
}
BENCHMARK(BM_CrowdDestinationToPath)->ArgName("members")->Arg(1)->Arg(8)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
