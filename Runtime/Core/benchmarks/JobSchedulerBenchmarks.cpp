// Job groups of small jobs: the cost per job of submitting, running on the workers and waiting,
// with and without worker threads.
#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Core/Jobs/JobScheduler.h"

namespace {
int SumJob(void* userData)
{
    const int* values = static_cast<const int*>(userData);
    int sum = 0;
    for (int i = 0; i < 64; ++i)
        sum += values[i];
    return sum;
}

void BM_JobGroup(benchmark::State& state)
{
    JobScheduler scheduler(int(state.range(0)), kJobGroupCount, -1);
    const int jobCount = 256;
    std::vector<int> values(64, 1);
    std::vector<int> results(jobCount);
    for (auto _ : state)
    {
        int group = scheduler.BeginGroup(jobCount);
        for (int i = 0; i < jobCount; ++i)
            scheduler.SubmitJob(group, SumJob, values.data(), &results[size_t(i)]);
        scheduler.WaitForGroup(group);
        benchmark::DoNotOptimize(results.data());
    }
    state.SetItemsProcessed(state.iterations() * jobCount);
}
BENCHMARK(BM_JobGroup)->Arg(0)->Arg(1)->Arg(3)->UseRealTime();

// The reference: the same jobs called one after another.
void BM_PlainLoop(benchmark::State& state)
{
    const int jobCount = 256;
    std::vector<int> values(64, 1);
    std::vector<int> results(jobCount);
    for (auto _ : state)
    {
        for (int i = 0; i < jobCount; ++i)
        {
            benchmark::DoNotOptimize(values.data());
            results[size_t(i)] = SumJob(values.data());
        }
        benchmark::DoNotOptimize(results.data());
    }
    state.SetItemsProcessed(state.iterations() * jobCount);
}
BENCHMARK(BM_PlainLoop)->UseRealTime();
}
