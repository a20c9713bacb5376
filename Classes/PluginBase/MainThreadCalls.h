// Calls that other threads hand to the main thread: the platform's completion handlers (the
// game service's, for one) arrive on threads of their own, and a plugin queues what must run
// on the main thread here. The player loop runs the queue once a frame, before it delivers the
// plugin messages. Any thread queues; the main thread runs. One lock guards the queue.
#pragma once

#include <functional>

void PerformOnMainThread(const std::function<void()>& call);
/// Main thread: runs the calls queued before this pass, in queueing order; a call queued
/// during the pass waits for the next one. The number run.
int RunMainThreadCalls();
