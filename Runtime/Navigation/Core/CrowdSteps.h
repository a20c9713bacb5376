// The per-member steps of the crowd's update and the data they read, shared with the job
// scheduler through one process-wide context. Each step changes only the member it is given
// (named by its index in the active list) and reads the others as the schedule allows; steps
// that run as jobs use the query object of their job and allocate nothing.
#pragma once

#include <cstdint>

#include "Runtime/Navigation/Core/AvoidanceSampler.h"
#include "Runtime/Navigation/Core/CrowdMember.h"
#include "Runtime/Navigation/Core/NeighbourGrid.h"

/// The per-update data of the steps, written on the calling thread before a step starts.
struct CrowdJobContext {
    float deltaTime;
    const AvoidancePreset* presets;  ///< kCrowdAvoidancePresetCount
    const NeighbourGrid* grid;
    const dtQueryFilter* filters;  ///< by slot
    CrowdMember* members;          ///< by slot
    const CrowdObstacle* obstacles;  ///< by slot
    const int* activeMembers;  ///< slots, in slot order
    int activeMemberCount;
    const int* activeObstacles;
    int activeObstacleCount;
    /// Grid ids below this are active members; obstacle j has this + j.
    int gridMemberCount;
    /// Member positions (3 floats by active index) as they stood when steering began.
    const float* steeringPositions;
};

/// The box (min x, min z, max x, max z) a body of the radius sweeps in two seconds.
inline void crowdSweptBox(const float* position, const float* velocity, float radius, float* outBox)
{
    float endX = position[0] + 2.0f * velocity[0], endZ = position[2] + 2.0f * velocity[2];
    outBox[0] = (position[0] < endX ? position[0] : endX) - radius;
    outBox[1] = (position[2] < endZ ? position[2] : endZ) - radius;
    outBox[2] = (position[0] > endX ? position[0] : endX) + radius;
    outBox[3] = (position[2] > endZ ? position[2] : endZ) + radius;
}

/// Nearest members and obstacles and the nearby walls (before corners).
void crowdFindNeighbours(const CrowdJobContext& context, int index);
void crowdUpdateWalls(const CrowdJobContext& context, int index, dtNavMeshQuery* query);
/// Corners, shortcuts toward them and the check of the path ahead.
void crowdUpdateCorners(const CrowdJobContext& context, int index, const dtNavMeshQuery* query);
void crowdCheckPath(const CrowdJobContext& context, int index, const dtNavMeshQuery* query);
/// Desired velocity toward the next corner, braking and separation.
void crowdSteer(const CrowdJobContext& context, int index);
/// The avoiding velocity; every member is planned before any is integrated.
void crowdPlanVelocity(const CrowdJobContext& context, int index, AvoidanceSampler& sampler);
void crowdIntegrate(const CrowdJobContext& context, int index);
/// Overlaps with members and obstacles pushed apart, on the calling thread over every member.
void crowdResolveCollisions(const CrowdJobContext& context);
/// The corridor follows the moved position; corners and the remaining distance are renewed.
void crowdFollowPosition(const CrowdJobContext& context, int index, dtNavMeshQuery* query);
