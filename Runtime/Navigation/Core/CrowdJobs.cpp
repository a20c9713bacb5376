// The crowd's job schedule, its process-wide job context and its job query objects.
#include "Runtime/Navigation/Core/CrowdJobs.h"

#include <cstdint>

#include "Runtime/Core/Jobs/JobScheduler.h"

namespace {

CrowdJobContext s_Context;
int s_JobCount = 1;
int s_RangeBegin[kCrowdMaxJobs + 1];
// One query object per job index, so jobs of a group that run at the same time never work through
// the same query.
dtNavMeshQuery* s_JobQueries[kCrowdMaxJobs];

// The order of the loops holds only within one range. Other jobs of the group may already be in a
// later loop, so a per-member call must not depend on what a later loop writes to members outside
// its range.
void runRange(CrowdStep step, int job)
{
    const CrowdJobContext& context = s_Context;
    const int begin = s_RangeBegin[job], end = s_RangeBegin[job + 1];
    dtNavMeshQuery* query = s_JobQueries[job];
    switch (step) {
    case CrowdStep::NeighboursAndPaths:
        for (int i = begin; i < end; ++i) {
            crowdFindNeighbours(context, i);
            crowdUpdateWalls(context, i, query);
        }
        for (int i = begin; i < end; ++i)
            crowdUpdateCorners(context, i, query);
        for (int i = begin; i < end; ++i)
            crowdCheckPath(context, i, query);
        break;
    case CrowdStep::Steering:
        for (int i = begin; i < end; ++i)
            crowdSteer(context, i);
        break;
    case CrowdStep::Planning: {
        // One sampler serves the whole range because crowdPlanVelocity clears it before adding a
        // member's discs and walls.
        AvoidanceSampler sampler;
        for (int i = begin; i < end; ++i)
            crowdPlanVelocity(context, i, sampler);
        break;
    }
    case CrowdStep::Integration:
        for (int i = begin; i < end; ++i)
            crowdIntegrate(context, i);
        break;
    case CrowdStep::Following:
        for (int i = begin; i < end; ++i)
            crowdFollowPosition(context, i, query);
        break;
    }
}

// A job function per step: the scheduler sizes chunks and wake-ups from what earlier jobs of the
// same function cost, and the steps' costs differ by far.
template <CrowdStep step>
int runCrowdJob(void* userData)
{
    // The job index travels in the pointer value itself, so there is no job data to allocate or
    // keep alive.
    runRange(step, int(reinterpret_cast<intptr_t>(userData)));
    return 0;
}

JobFunc crowdJobFunction(CrowdStep step)
{
    switch (step) {
    case CrowdStep::NeighboursAndPaths: return runCrowdJob<CrowdStep::NeighboursAndPaths>;
    case CrowdStep::Steering: return runCrowdJob<CrowdStep::Steering>;
    case CrowdStep::Planning: return runCrowdJob<CrowdStep::Planning>;
    case CrowdStep::Integration: return runCrowdJob<CrowdStep::Integration>;
    case CrowdStep::Following: return runCrowdJob<CrowdStep::Following>;
    }
    // Reached only by a value outside the enumerators; it keeps every path returning a function.
    return runCrowdJob<CrowdStep::NeighboursAndPaths>;
}

}  // namespace

int crowdJobCount(int activeMembers, int workerCount)
{
    if (workerCount <= 0 || activeMembers < kCrowdMembersPerJob)
        return 1;
    int count = kCrowdMaxJobs;
    if (4 * (workerCount + 1) < count)
        count = 4 * (workerCount + 1);
    // With 1000 members and 8 workers the thread limit gives 36 and this one 20, so 20 jobs run.
    // The early return guarantees at least 50 members here, so the division never yields 0.
    if (activeMembers / kCrowdMembersPerJob < count)
        count = activeMembers / kCrowdMembersPerJob;
    return count;
}

CrowdJobContext& crowdJobContext()
{
    return s_Context;
}

// Call it after activeMemberCount is set and again whenever that changes, since the steps read
// only the stored ranges.
void splitCrowdJobRanges(int jobCount)
{
    s_JobCount = jobCount < 1 ? 1 : (jobCount > kCrowdMaxJobs ? kCrowdMaxJobs : jobCount);
    int next = 0;
    for (int job = 0; job < s_JobCount; ++job) {
        s_RangeBegin[job] = next;
        // Each job takes an equal share of what is left: 10 members in 4 jobs give sizes 2, 2, 3,
        // 3 and begins 0, 2, 4, 7, 10.
        next += (s_Context.activeMemberCount - next) / (s_JobCount - job);
    }
    s_RangeBegin[s_JobCount] = s_Context.activeMemberCount;
}

int crowdJobRangeCount()
{
    return s_JobCount;
}

void runCrowdStep(CrowdStep step, JobScheduler* scheduler)
{
    int group = -1;
    if (s_JobCount > 1 && scheduler != nullptr)
        group = scheduler->BeginGroup(s_JobCount);
    if (group < 0) {
        // One job, or no group to be had: the same ranges in order on this thread.
        for (int job = 0; job < s_JobCount; ++job)
            runRange(step, job);
        return;
    }
    // A job the scheduler refuses runs here under its own index, so its range is still covered and
    // its query stays unshared.
    for (int job = 0; job < s_JobCount; ++job)
        if (!scheduler->SubmitJob(group, crowdJobFunction(step), reinterpret_cast<void*>(intptr_t(job)), nullptr))
            runRange(step, job);
    scheduler->WaitForGroup(group);
}

bool replaceCrowdJobQueries(const dtNavMesh* mesh)
{
    destroyCrowdJobQueries();
    for (dtNavMeshQuery*& query : s_JobQueries) {
        query = createNavMeshQuery(mesh, 0);
        if (query == nullptr) {
            destroyCrowdJobQueries();
            return false;
        }
    }
    return true;
}

void destroyCrowdJobQueries()
{
    for (dtNavMeshQuery*& query : s_JobQueries) {
        destroyNavMeshQuery(query);
        // Nulling keeps a second call from destroying the same query twice and makes crowdJobQuery
        // report null.
        query = nullptr;
    }
}

// Reaches only the queries that exist now; after replaceCrowdJobQueries it has to be called again.
void setCrowdJobQueriesHeightQuery(dtHeightQuery* heightQuery)
{
    for (dtNavMeshQuery* query : s_JobQueries)
        if (query != nullptr)
            query->heightQuery = heightQuery;
}

dtNavMeshQuery* crowdJobQuery(int job)
{
    return job >= 0 && job < kCrowdMaxJobs ? s_JobQueries[job] : nullptr;
}
