// Dispatch queues: a serial queue runs its tasks one after another, in the order they were
// queued, on a thread of its own named after the queue's label; the main queue is a task list
// the main thread runs when its run loop turns (the shell's frame drains it). Queueing works
// from any thread. Blocks are std::function here.
#pragma once

#include <functional>

struct dispatch_queue_s;
typedef dispatch_queue_s* dispatch_queue_t;
typedef std::function<void()> dispatch_block_t;

/// A new serial queue; its thread starts at once.
dispatch_queue_t dispatch_queue_create(const char* label, const void* attributes);
/// The process's main queue (never released).
dispatch_queue_t dispatch_get_main_queue();
const char* dispatch_queue_get_label(dispatch_queue_t queue);
void dispatch_async(dispatch_queue_t queue, const dispatch_block_t& block);
/// Runs the block on the queue and waits for it. Never on the main queue from the main thread.
void dispatch_sync(dispatch_queue_t queue, const dispatch_block_t& block);
/// Lets the queue go: the tasks queued already still run, then its thread ends. Not the main queue.
void dispatch_release(dispatch_queue_t queue);

/// The main thread's side: runs the main-queue tasks queued before this call, in order (a task
/// queued meanwhile waits for the next call). The number run.
int DispatchDrainMainQueue();
