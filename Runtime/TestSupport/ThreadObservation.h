// Test helper: watches another thread of this process from outside, so that a test waits until
// that thread is blocked, or has spun for a while, instead of sleeping and hoping it got there.
#pragma once

#include <functional>

#include <pthread.h>
#include <sys/types.h>

/// The calling thread's kernel id.
pid_t CurrentKernelThreadId();

/// Whether the thread of this process sleeps in the kernel: blocked in a wait, a lock or a sleep.
bool IsKernelThreadSleeping(pid_t thread);

/// Processor seconds the thread has used.
double ThreadProcessorSeconds(pthread_t thread);

/// Polls until `condition` holds; false when it did not within `guardSeconds`. The guard only
/// stops a hang: a test asserts the result, so a slow machine can make it fail late, never pass.
bool WaitUntil(const std::function<bool()>& condition, double guardSeconds = 60.0);
