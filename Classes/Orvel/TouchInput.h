// The 16 touch slots: the engine view's touch handlers write touches into them as events
// arrive, and the end-of-frame step before each engine frame settles their phases, so that
// the scripting layer's touch queries and the touch-to-mouse emulation see a stable picture
// per frame. Main thread only; the frame counter alone is also read by the accelerometer
// handler's thread (atomically, without a lock).
#pragma once

#include "Platform/UIKit/UITouch.h"

#include <cstddef>

/// The scripting layer's touch value, copied bit for bit: 40 bytes of 4-byte fields, the same
/// on every target (no pointers).
struct OrvelTouchValue {
    int fingerId;
    float position[2];       ///< engine screen coordinates, origin bottom left
    float rawPosition[2];    ///< the location in the location view, points, origin top left
    float positionDelta[2];  ///< movement since the slot's last frame, engine coordinates
    float timeDelta;         ///< seconds since the slot's last frame, never negative
    int tapCount;
    int phase;               ///< 0 began, 1 moved, 2 stationary, 3 ended, 4 cancelled
};
static_assert(sizeof(OrvelTouchValue) == 40, "the scripting layer's touch value is 40 bytes");
static_assert(offsetof(OrvelTouchValue, phase) == 36, "phase is the last field of the touch value");

struct TouchSlot {
    OrvelTouchValue value;
    const UITouch* touch;  ///< the touch that owns the slot; null = free
    unsigned frame;        ///< the frame counter when the slot last changed
    float timestamp;       ///< the touch's last event time, seconds
    int pendingPhase;      ///< 3 or 4 when an end arrived in the frame of the begin; else 0
};

const int kMaxTouchSlots = 16;

void HandleTouches(const UITouchSet& changed, const UITouchSet& all);
/// Settles the slots for the next engine frame (the first step of EndTouchFrame).
void SettleTouchSlots();
/// Slots with a touch whose phase is neither ended nor cancelled.
int GetActiveTouchCount();
/// Slots with a touch that belong to the current frame: the scripting layer's touch count.
int GetFrameTouchCount();
/// The index-th slot (in slot order) with a touch of the current frame; false when none.
bool GetFrameTouch(int index, OrvelTouchValue& touch);
/// The frame counter to 1 and every slot free and cancelled.
void ResetTouchSlots();
/// The same, then the device's orientation notifications stop.
void ResetTouchSlotsForQuit();

/// Mode 1: touches of the view are located relative to the engine view; mode 0: ignored;
/// other modes: neither.
void SetViewTouchMode(const UIView* view, int mode);
void ForgetViewTouchMode(const UIView* view);
/// A location in `view` (points, origin top left) in engine screen coordinates.
void ConvertTouchLocation(float x, float y, const UIView* view, float& engineX, float& engineY);

const TouchSlot& GetTouchSlot(int index);
/// The frame counter; a slot belongs to the current frame when its frame + 1 equals it. Any thread.
unsigned GetTouchFrameCounter();
/// Whether the slot has a touch that belongs to the current frame.
bool IsTouchSlotInCurrentFrame(const TouchSlot& slot);
