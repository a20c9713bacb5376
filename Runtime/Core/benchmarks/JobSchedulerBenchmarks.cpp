// Job groups of small jobs: the cost per job of submitting, running on the workers and waiting,
// with and without worker threads; and how a frame of two groups of medium jobs (a few
// microseconds each, on data of their own) speeds up with more workers, beside the same jobs
// called in a loop.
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

const int kFrameJobs = 64;
const int kJobFloats = 1024;

/// A few microseconds of arithmetic over the job's own floats.
int ScaleJob(void* userData)
{
    float* values = static_cast<float*>(userData);
    for (int pass = 0; pass < 24; ++pass)
        for (int i = 0; i < kJobFloats; ++i)
            values[i] = values[i] * 0.999f + 0.5f;
    return 0;
}

std::vector<float> MakeJobData()
{
    return std::vector<float>(size_t(kFrameJobs) * kJobFloats * 16, 1.0f);
}

float* JobData(std::vector<float>& data, int job)
{
    // Each job's floats start on a page of their own.
    return data.data() + size_t(job) * kJobFloats * 16;
}

void BM_JobFrame(benchmark::State& state)
{
    JobScheduler scheduler(int(state.range(0)), kJobGroupCount, -1);
    std::vector<float> data = MakeJobData();
    for (auto _ : state)
    {
        for (int pass = 0; pass < 2; ++pass)
        {
            int group = scheduler.BeginGroup(kFrameJobs);
            for (int i = 0; i < kFrameJobs; ++i)
                scheduler.SubmitJob(group, ScaleJob, JobData(data, i), nullptr);
            scheduler.WaitForGroup(group);
        }
        benchmark::DoNotOptimize(data.data());
    }
    state.SetItemsProcessed(state.iterations() * kFrameJobs * 2);
}
BENCHMARK(BM_JobFrame)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The reference: the frame's jobs called one after another.
void BM_JobFramePlainLoop(benchmark::State& state)
{
    std::vector<float> data = MakeJobData();
    for (auto _ : state)
    {
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < kFrameJobs; ++i)
                ScaleJob(JobData(data, i));
        benchmark::DoNotOptimize(data.data());
    }
    state.SetItemsProcessed(state.iterations() * kFrameJobs * 2);
}
BENCHMARK(BM_JobFramePlainLoop)->UseRealTime()->Unit(benchmark::kMicrosecond);
}
