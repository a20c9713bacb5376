// The force-zone list and its sampling.
#include "Runtime/Objects/ForceZones.h"

#include <cmath>

#include "Runtime/Core/Math/MathUtility.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Objects/Transform.h"

namespace {
// Holds zones in a ring around a static head and adds up their force on a bounding box. The head
// linked to itself is the empty list, so linking and unlinking need no special case at the ends. A
// node's null next pointer means unlinked, so new nodes must start with null links.
ForceZoneNode s_ForceZoneList = {&s_ForceZoneList, &s_ForceZoneList, nullptr, nullptr};

void NoForceZoneSetUp()
{
}

Vector4f SampleZone(const ForceZoneNode& node, const AABB& bounds, float time)
{
    const ForceZoneSettings& zone = *node.settings;
    GameObject* gameObject = node.zone != nullptr ? node.zone->GetGameObject() : nullptr;
    Transform* transform = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
    if (transform == nullptr)
        return Vector4f(0, 0, 0, 0);

    const Vector3f& centre = bounds.GetCenter();
    // The position terms shift the phase by 1 radian per 10 units along x or z, so neighbouring
    // objects don't pulse in step.
    float phase = time * kPI * zone.pulseFrequency + 0.1f * centre.x + 0.1f * centre.z;
    // The three cosines sum to between -3 and 3, so the pulse stays within about 1 ±
    // pulseMagnitude.
    float pulse =
        1.0f + zone.pulseMagnitude * (std::cos(phase) + std::cos(0.375f * phase) + std::cos(0.05f * phase)) * 0.333f;
    if (zone.mode == 0)
    {
        Vector3f direction = Normalize(transform->TransformDirection(Vector3f(0, 0, 1)));
        return Vector4f(direction * (zone.mainStrength * pulse), zone.turbulence * pulse);
    }
    Vector3f position = transform->GetPosition();
    // Fades with squared distance to the box: radius 10 and distance 5 give 1 - 25/100 = 0.75.
    float attenuation = 1.0f - SqrDistancePointAABB(position, bounds) / (zone.radius * zone.radius);
    // Written negated so that a NaN, as from 0/0 with a zero radius, also yields no force.
    if (!(attenuation > 0.0f))
        return Vector4f(0, 0, 0, 0);
    Vector3f target(centre.x, centre.y + bounds.GetExtent().y * 0.5f, centre.z);
    // Points from the zone towards the object, so a positive strength pushes outwards.
    Vector3f direction = Normalize(target - position);
    return Vector4f(direction * (zone.mainStrength * pulse * attenuation), zone.turbulence * pulse * attenuation);
}
}  // namespace

ORVEL_RUNTIME_CALLBACKS(ForceZoneList, NoForceZoneSetUp, ClearForceZoneList, 0);

ForceZoneNode& GetForceZoneList()
{
    return s_ForceZoneList;
}

void AddForceZone(ForceZoneNode& node)
{
    // Linking a node twice would corrupt the ring; adding a linked node again moves it to the end.
    RemoveForceZone(node);
    node.prev = s_ForceZoneList.prev;
    node.next = &s_ForceZoneList;
    s_ForceZoneList.prev->next = &node;
    s_ForceZoneList.prev = &node;
}

void RemoveForceZone(ForceZoneNode& node)
{
    if (node.next == nullptr)
        return;
    node.prev->next = node.next;
    node.next->prev = node.prev;
    node.prev = nullptr;
    node.next = nullptr;
}

void ClearForceZoneList()
{
    // Each removal advances the head's next link until it points at itself. Nodes are unlinked,
    // not freed.
    while (s_ForceZoneList.next != &s_ForceZoneList)
        RemoveForceZone(*s_ForceZoneList.next);
}

void SampleForceZones(Vector4f& result, const ForceZoneNode& list, const AABB& bounds)
{
    result = Vector4f(0, 0, 0, 0);
    // Without a time manager the time is 0, and the pulse varies by position alone.
    const float time =
        float(GetTimeManagerInterface() != nullptr ? GetTimeManagerInterface()->GetForceZoneTime() : 0.0);
    for (const ForceZoneNode* node = list.next; node != &list; node = node->next)
    {
        Vector4f contribution = SampleZone(*node, bounds, time);
        result.x += contribution.x;
        result.y += contribution.y;
        result.z += contribution.z;
        result.w += contribution.w;
    }
}
