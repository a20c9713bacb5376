// The schedule of the crowd's per-member steps on the engine's job scheduler: how many jobs, the
// ranges of the active list they take, and the process-wide job context and job query objects
// (one crowd per process). A step runs as one job group the calling thread waits for; with one
// job, or when no group can be had, its ranges run one after another on the calling thread.
#pragma once

#include "Runtime/Navigation/Core/CrowdSteps.h"

class JobScheduler;

/// Enough for four jobs a thread on a device of sixteen processors: with fewer jobs than that a
/// step's last round of jobs leaves threads idle (16 jobs on 9 threads take two rounds of 1/16).
constexpr int kCrowdMaxJobs = 64;
constexpr int kCrowdMembersPerJob = 50;

enum class CrowdStep : uint8_t {
    NeighboursAndPaths,  ///< neighbours, walls, corners, shortcuts, path checks
    Steering,
    Planning,
    Integration,
    Following,
};

/// 1 without worker threads or below 50 members; otherwise the smallest of 64,
/// 4 x (workers + 1) and members / 50.
int crowdJobCount(int activeMembers, int workerCount);

/// The context the steps read, filled by the crowd before its steps run.
CrowdJobContext& crowdJobContext();
/// Splits the context's active list into `jobCount` ranges, later ones at most one larger.
void splitCrowdJobRanges(int jobCount);
int crowdJobRangeCount();
/// Runs the step over every range. scheduler may be null (one range at a time on this thread).
void runCrowdStep(CrowdStep step, JobScheduler* scheduler);

/// The job query objects (no search nodes) over the mesh, replacing earlier ones. False, with
/// none left, when one cannot be made.
bool replaceCrowdJobQueries(const dtNavMesh* mesh);
void destroyCrowdJobQueries();
void setCrowdJobQueriesHeightQuery(dtHeightQuery* heightQuery);
/// Null before replaceCrowdJobQueries.
dtNavMeshQuery* crowdJobQuery(int job);
