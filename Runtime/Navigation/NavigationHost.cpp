// The installed navigation host.
#include "Runtime/Navigation/NavigationHost.h"

namespace {
// Holds the callbacks by value, so the caller's NavigationHost need not outlive the
// SetNavigationHost call that installed it.
NavigationHost s_Host;
}  // namespace

void SetNavigationHost(const NavigationHost& host)
{
    s_Host = host;
}

const NavigationHost& GetNavigationHost()
{
    return s_Host;
}

float GetNavigationDeltaTime()
{
    return s_Host.deltaTime != nullptr ? s_Host.deltaTime() : 0.0f;
}
