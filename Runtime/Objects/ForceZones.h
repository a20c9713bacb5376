// The process-wide list of force zones that particle and tree code sample, and
// the sampling of their summed force for an object's bounds. No zone class
// exists in this program, so the list stays empty. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector4f.h"

class Component;

/// The fields of a zone that sampling reads, in the zone's order.
struct ForceZoneSettings {
    /// 0 directional, otherwise spherical.
    int32_t mode;
    float radius;
    float mainStrength;
    float turbulence;
    float pulseMagnitude;
    float pulseFrequency;
};

/// A link of the circular, doubly linked zone list; the head has no zone.
struct ForceZoneNode {
    ForceZoneNode* prev;
    ForceZoneNode* next;
    /// The zone component; its game object's Transform gives position and
    /// direction.
    Component* zone;
    const ForceZoneSettings* settings;
};

/// The list head, empty from static initialisation on.
ForceZoneNode& GetForceZoneList();
/// Links the node at the end of the list (unlinked first when linked).
void AddForceZone(ForceZoneNode& node);
/// Unlinks the node; nothing when it is unlinked.
void RemoveForceZone(ForceZoneNode& node);
/// Unlinks every node (at exit).
void ClearForceZoneList();

/// The summed (direction x strength, turbulence) of every zone of the list for
/// an object with the given world-space bounds, pulsing with the time manager's
/// force-zone time.
void SampleForceZones(Vector4f& result, const ForceZoneNode& list, const AABB& bounds);
