// Recording of the kit's reports during a step.
#include "Runtime/Physics/PhysicsReports.h"

#include "Platform/PhysX/NxShape.h"

void TriggerMessage::onTrigger(NxShape& triggerShape, NxShape& otherShape, uint32_t status)
{
    TriggerEvent event;
    event.status = status;
    event.trigger = static_cast<Collider*>(triggerShape.userData);
    event.other = static_cast<Collider*>(otherShape.userData);
    m_Events.push_back(event);
}

void ContactMessage::onContactNotify(NxContactPair& pair, uint32_t events)
{
    ContactEvent event;
    event.actors[0] = pair.actors[0];
    event.actors[1] = pair.actors[1];
    event.events = events;
    m_Events.push_back(event);
}

bool BrokenJointMessage::onJointBreak(float breakingImpulse, NxJoint&)
{
    BrokenJointEvent event;
    event.impulse = breakingImpulse;
    m_Events.push_back(event);
    return false;
}
