// Off-mesh links in the crowd's update: members that reach a link enter it or wait while another
// member crosses it, and members on a link are carried across it. Both run on the calling thread
// in slot order, so of two members at one link the lower slot crosses first.
#include "Runtime/Navigation/Core/CrowdSimulation.h"

#include <cmath>

#include "Runtime/Navigation/Core/NavCornerPath.h"
#include "Runtime/Navigation/Core/NavVectorMath.h"

namespace {

/// A member this close to a link's start, in radii on x/z, enters the link.
constexpr float kLinkTriggerRadii = 2.25f;
/// Links are crossed at twice the member's speed.
constexpr float kLinkSpeedFactor = 2.0f;
/// Share of the link's length, at most, spent walking from the entry point to the link's start.
constexpr float kLinkApproachShare = 0.15f;
/// A link no longer than this (x/z) is crossed at once.
constexpr float kShortestLink = 1e-6f;

}  // namespace

void CrowdSimulation::triggerLinks()
{
    for (int i = 0; i < m_ActiveMemberCount; ++i) {
        const int handle = m_ActiveMembers[i];
        CrowdMember& member = m_Members[handle];
        if (member.state == kCrowdOnLink)
            continue;
        const int last = member.cornerCount - 1;
        const bool atLink = last >= 0 && (member.cornerFlags[last] & kNavCornerOffMeshLink) != 0 &&
                            navDistance2D(&member.cornerPoints[last * 3], member.position) <
                                kLinkTriggerRadii * member.settings.radius;
        if (!atLink) {
            if (member.state == kCrowdWaitingForLink)
                member.state = kCrowdWalking;
            continue;
        }
        member.state = kCrowdWaitingForLink;
        const NavPolyRef link = member.cornerPolygons[last];
        if (m_OccupiedLinks.contains(link))
            continue;  // another member is crossing it
        float start[3], end[3];
        if (!member.corridor.enterLink(link, start, end, m_MainQuery)) {
            member.corridor.markValid(false);
            continue;
        }
        m_OccupiedLinks.add(link);
        LinkTraversal& traversal = m_Traversals[handle];
        navCopy3(traversal.entry, member.position);
        navCopy3(traversal.linkStart, start);
        navCopy3(traversal.linkEnd, end);
        traversal.link = link;
        traversal.progress = 0.0f;
        traversal.length = navDistance2D(start, end);
        member.state = kCrowdOnLink;
        member.cornerCount = 0;
        member.neighbourCount = 0;
    }
}

void CrowdSimulation::crossLinks(float dt)
{
    for (int i = 0; i < m_ActiveMemberCount; ++i) {
        const int handle = m_ActiveMembers[i];
        CrowdMember& member = m_Members[handle];
        LinkTraversal& traversal = m_Traversals[handle];
        if (member.stopped || traversal.link == 0 || (member.settings.flags & kCrowdTraverseLinks) == 0)
            continue;
        const float maxSpeed = member.settings.maxSpeed;
        traversal.progress += dt * kLinkSpeedFactor * maxSpeed;
        float heading[3];
        if (traversal.length <= kShortestLink) {
            // A link without length (a ladder straight up, say) leaves nothing to walk along.
            finishTraversal(handle);
            navSubtract3(heading, traversal.linkEnd, traversal.linkStart);
        } else {
            if (traversal.progress > traversal.length)
                finishTraversal(handle);
            float approach = kLinkTriggerRadii * member.settings.radius;
            if (approach > kLinkApproachShare * traversal.length)
                approach = kLinkApproachShare * traversal.length;
            if (traversal.progress < approach) {
                navLerp3(member.position, traversal.entry, traversal.linkStart, traversal.progress / approach);
                navSubtract3(heading, traversal.linkStart, traversal.entry);
            } else {
                // Clamped, so that the last step ends on the link's end instead of beyond it.
                float along = (traversal.progress - approach) / (traversal.length - approach);
                along = along < 0.0f ? 0.0f : (along > 1.0f ? 1.0f : along);
                navLerp3(member.position, traversal.linkStart, traversal.linkEnd, along);
                navSubtract3(heading, traversal.linkEnd, traversal.linkStart);
            }
        }
        const float length = std::sqrt(heading[0] * heading[0] + heading[2] * heading[2]);
        if (length > 0.0f)
            navSet3(member.velocity, heading[0] / length * maxSpeed, 0.0f, heading[2] / length * maxSpeed);
        else
            navSet3(member.velocity, 0.0f, 0.0f, 0.0f);
    }
}
