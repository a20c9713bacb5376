// The records of a crowd: a member's settings and state, its crossing of an off-mesh link, the
// moving cylinders that are not members, and a queued destination. All are plain records the
// crowd keeps in arrays indexed by slot (handle); a slot's records may be moved bytewise.
#pragma once

#include <cstdint>

#include "Runtime/Navigation/Core/NearbyWalls.h"
#include "Runtime/Navigation/Core/PolygonCorridor.h"

/// Member flags.
constexpr uint8_t kCrowdAvoidObstacles = 1;  ///< neighbours, walls and avoidance are used
constexpr uint8_t kCrowdTraverseLinks = 2;   ///< off-mesh links are crossed by the crowd
constexpr uint8_t kCrowdAutoBrake = 4;       ///< slow down before the end of the path

/// Member states.
constexpr uint8_t kCrowdIdle = 0;            ///< no destination
constexpr uint8_t kCrowdWalking = 1;
constexpr uint8_t kCrowdOnLink = 2;          ///< crossing an off-mesh link
constexpr uint8_t kCrowdWaitingForLink = 3;  ///< at a link another member is crossing

constexpr int kCrowdAvoidancePresetCount = 5;
constexpr int kCrowdMaxNeighbours = 8;
constexpr int kCrowdMaxCorners = 4;
constexpr int kCrowdCorridorCapacity = 256;
/// Polygons a queued destination keeps after it was slid along the surface.
constexpr int kCrowdDestinationPathCapacity = 32;

/// What a member is; copied whole into the member.
struct CrowdMemberSettings {
    float radius;           ///< at least 0.00001 (its owner guarantees it)
    float height;           ///< at least 0.00001
    float maxAcceleration;  ///< units per second squared
    float maxSpeed;         ///< units per second
    int32_t priority;       ///< larger is more important
    uint8_t flags;          ///< kCrowdAvoidObstacles, kCrowdTraverseLinks, kCrowdAutoBrake
    uint8_t avoidancePreset;  ///< 0-4; a larger index samples with preset 4
    uint32_t walkableMask;  ///< the include mask of the member's filter
};

struct CrowdNeighbour {
    int id;             ///< grid id: an index of the active members, or their count + an obstacle index
    float timeToTouch;  ///< seconds
};

struct CrowdMember {
    PolygonCorridor corridor;
    NearbyWalls walls;
    CrowdMemberSettings settings;
    CrowdNeighbour neighbours[kCrowdMaxNeighbours];  ///< nearest first
    int neighbourCount;  ///< while the slot is free: the next free slot
    NavPolyRef cornerPolygons[kCrowdMaxCorners];
    float cornerPoints[kCrowdMaxCorners * 3];
    uint8_t cornerFlags[kCrowdMaxCorners];  ///< kNavCornerEnd, kNavCornerOffMeshLink
    int cornerCount;
    float position[3];        ///< the simulated position
    float displacement[3];    ///< the collision push of the current iteration
    float desiredVelocity[3];
    float velocity[3];
    float plannedVelocity[3];  ///< the avoidance result
    /// During the update the position before moving; afterwards (position - that) / dt.
    float actualVelocity[3];
    float remainingDistance;  ///< cached path length to the end; -1: to be computed
    float shortcutTimer;      ///< seconds accumulated toward the next search shortcut
    float desiredSpeed;
    uint8_t state;
    uint8_t active;
    uint8_t stopped;             ///< desired speed forced to 0
    uint8_t braking;             ///< automatic braking acted this update
    uint8_t destinationPending;  ///< a MoveRequest exists for this member
};

/// A member's crossing of an off-mesh link.
struct LinkTraversal {
    float entry[3];      ///< where the member stood when it entered
    float linkStart[3];
    float linkEnd[3];
    NavPolyRef link;     ///< 0: not crossing
    float progress;      ///< distance travelled
    float length;        ///< x/z distance from link start to link end
};

/// A moving cylinder that members avoid.
struct CrowdObstacle {
    float position[3];
    float velocity[3];
    float radius;
    float height;
};

/// Move request kinds.
constexpr uint8_t kMoveRequestDropped = 0;
constexpr uint8_t kMoveRequestDone = 1;
constexpr uint8_t kMoveRequestPathWanted = 2;
constexpr uint8_t kMoveRequestSearching = 3;
constexpr uint8_t kMoveRequestTargetMove = 4;  ///< move the corridor's target only

/// A destination waiting to be served by the update.
struct MoveRequest {
    uint8_t kind;
    int member;
    NavPolyRef destinationPolygon;
    float destination[3];
    uint32_t queueHandle;  ///< the path queue's handle while searching
    NavPolyRef adjustPolygon;  ///< 0: no adjustment
    float adjust[3];
    NavPolyRef destinationPath[kCrowdDestinationPathCapacity];
    int destinationPathCount;
};
