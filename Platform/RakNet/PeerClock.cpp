// The peers' clock.
#include "Platform/RakNet/PeerClock.h"

#include <chrono>

namespace RakNet {
namespace {
PeerClockSource s_Source = nullptr;
}

void SetPeerClockSource(PeerClockSource source)
{
    s_Source = source;
}

double GetPeerClockSeconds()
{
    if (s_Source != nullptr)
        return s_Source();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace RakNet
