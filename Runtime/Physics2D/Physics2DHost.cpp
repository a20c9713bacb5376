// The installed host and its readings.
#include "Runtime/Physics2D/Physics2DHost.h"

#include "Runtime/Core/Math/AABB.h"

namespace {
// Starts with all entries null, so the readings below return their defaults even before a host is
// installed.
Physics2DHost s_Host;
const float kDefaultFixedDeltaTime = 0.02f;
}  // namespace

void SetPhysics2DHost(const Physics2DHost& host)
{
    // The struct is copied, so the caller's own need not outlive the call; the functions it points
    // to must.
    s_Host = host;
}

const Physics2DHost& GetPhysics2DHost()
{
    return s_Host;
}

float GetPhysics2DFixedDeltaTime()
{
    return s_Host.fixedDeltaTime != nullptr ? s_Host.fixedDeltaTime() : kDefaultFixedDeltaTime;
}

float GetPhysics2DInverseDeltaTime()
{
    return s_Host.inverseDeltaTime != nullptr ? s_Host.inverseDeltaTime() : 0.0f;
}

double GetPhysics2DFrameTime()
{
    return s_Host.frameTime != nullptr ? s_Host.frameTime() : 0.0;
}

double GetPhysics2DLastFixedStepTime()
{
    return s_Host.lastFixedStepTime != nullptr ? s_Host.lastFixedStepTime() : 0.0;
}

Sprite* GetPhysics2DRendererSprite(GameObject& gameObject)
{
    return s_Host.rendererSprite != nullptr ? s_Host.rendererSprite(gameObject) : nullptr;
}

bool GetPhysics2DLocalAABBFromRenderer(GameObject& gameObject, AABB& bounds)
{
    // Cleared first, so the caller's old box does not survive when no callback is installed.
    bounds = AABB();
    return s_Host.localAABBFromRenderer != nullptr && s_Host.localAABBFromRenderer(gameObject, bounds);
}
