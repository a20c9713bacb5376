// The clock the peers' connection attempts, keep-alives and time-outs read: the system's
// monotonic clock unless a test installs a source of its own. Main thread.
#pragma once

namespace RakNet {

typedef double (*PeerClockSource)();
/// Null restores the monotonic clock.
void SetPeerClockSource(PeerClockSource source);
/// Seconds on the installed clock.
double GetPeerClockSeconds();

}  // namespace RakNet
