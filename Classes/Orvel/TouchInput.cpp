// Touch slots: events into slots, the per-frame settling of phases, the frame queries and the
// view filter sets.
#include "Classes/Orvel/TouchInput.h"

#include "Classes/Orvel/AppControllerInterface.h"
#include "Classes/Orvel/ScreenManagerIPhone.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UIView.h"
#include "Runtime/Core/Log/LogAssert.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <set>

namespace {
TouchSlot s_Slots[kMaxTouchSlots];
std::atomic<unsigned> s_FrameCounter{1};
std::set<const UIView*> s_IgnoredViews;
std::set<const UIView*> s_RedirectedViews;

bool IsEnded(int phase)
{
    return phase == UITouchPhaseEnded || phase == UITouchPhaseCancelled;
}

unsigned Counter()
{
    return s_FrameCounter.load(std::memory_order_relaxed);
}

void ResetSlotValues(TouchSlot& slot, int phase)
{
    slot.value.positionDelta[0] = slot.value.positionDelta[1] = 0.0f;
    slot.value.timeDelta = 0.0f;
    slot.value.tapCount = 0;
    slot.value.phase = phase;
    slot.pendingPhase = 0;
}

TouchSlot* FindSlot(const UITouch* touch)
{
    unsigned counter = Counter();
    for (TouchSlot& slot : s_Slots) {
        if (slot.touch != touch || IsEnded(slot.pendingPhase))
            continue;
        if (slot.frame >= counter && IsEnded(slot.value.phase))
            continue;
        return &slot;
    }
    for (TouchSlot& slot : s_Slots) {
        if (slot.touch == nullptr) {
            slot.touch = touch;
            return &slot;
        }
    }
    return nullptr;
}

const UIView* LocationView(const UITouch* touch)
{
    if (s_RedirectedViews.count(touch->view()) != 0) {
        AppControllerInterface* controller = GetAppControllerInterface();
        if (controller != nullptr && controller->engineView() != nullptr)
            return controller->engineView();
    }
    return touch->view();
}

void ApplyTouch(TouchSlot& slot, const UITouch* touch)
{
    unsigned counter = Counter();
    int phase = touch->phase();
    bool changedThisFrame = slot.frame >= counter;
    if (phase == UITouchPhaseBegan) {
        slot.timestamp = static_cast<float>(touch->timestamp());
        ResetSlotValues(slot, phase);
    } else if (!changedThisFrame) {
        ResetSlotValues(slot, phase);
    } else if (IsEnded(phase)) {
        if (slot.value.phase == UITouchPhaseBegan)
            slot.pendingPhase = phase;
        else
            slot.value.phase = phase;
    } else if (phase == UITouchPhaseMoved && slot.value.phase == UITouchPhaseStationary) {
        slot.value.phase = UITouchPhaseMoved;
    }

    const UIView* view = LocationView(touch);
    CGPoint location = touch->locationInView(view);
    CGPoint previous = touch->previousLocationInView(view);
    float x = 0.0f, y = 0.0f, previousX = 0.0f, previousY = 0.0f;
    ConvertTouchLocation(location.x, location.y, view, x, y);
    ConvertTouchLocation(previous.x, previous.y, view, previousX, previousY);
    slot.value.position[0] = x;
    slot.value.position[1] = y;
    slot.value.rawPosition[0] = location.x;
    slot.value.rawPosition[1] = location.y;
    slot.value.positionDelta[0] += x - previousX;
    slot.value.positionDelta[1] += y - previousY;
    slot.value.tapCount = static_cast<int>(touch->tapCount());
    float timestamp = std::max(0.0f, static_cast<float>(touch->timestamp()));
    slot.value.timeDelta = std::max(0.0f, slot.value.timeDelta + std::max(0.0f, timestamp - slot.timestamp));
    slot.timestamp = timestamp;
    slot.frame = counter;
}

void ResetSlots()
{
    s_FrameCounter.store(1, std::memory_order_relaxed);
    for (int i = 0; i < kMaxTouchSlots; ++i) {
        std::memset(&s_Slots[i], 0, sizeof(TouchSlot));
        s_Slots[i].value.fingerId = i;
        s_Slots[i].value.phase = UITouchPhaseCancelled;
    }
}

const bool s_SlotsSet = (ResetSlots(), true);
}

void HandleTouches(const UITouchSet& changed, const UITouchSet& all)
{
    unsigned counter = Counter();
    for (TouchSlot& slot : s_Slots) {
        if (slot.frame < counter && IsEnded(slot.value.phase))
            slot.touch = nullptr;
    }

    for (const UITouch* touch : changed) {
        if (touch == nullptr || s_IgnoredViews.count(touch->view()) != 0)
            continue;
        if (TouchSlot* slot = FindSlot(touch))
            ApplyTouch(*slot, touch);
    }

    for (TouchSlot& slot : s_Slots) {
        if (slot.touch == nullptr || IsEnded(slot.value.phase) || IsEnded(slot.pendingPhase))
            continue;
        if (std::find(all.begin(), all.end(), slot.touch) == all.end()) {
            slot.value.phase = UITouchPhaseCancelled;
            ErrorString("Stale touch detected!");
        }
    }
}

void SettleTouchSlots()
{
    unsigned counter = Counter();
    for (TouchSlot& slot : s_Slots) {
        if (slot.touch == nullptr || slot.frame >= counter || IsEnded(slot.value.phase))
            continue;
        if (IsEnded(slot.pendingPhase)) {
            slot.value.phase = slot.pendingPhase;
            slot.pendingPhase = 0;
            slot.value.positionDelta[0] = slot.value.positionDelta[1] = 0.0f;
            slot.frame = counter;
        }
    }
    for (TouchSlot& slot : s_Slots) {
        if (slot.touch == nullptr || slot.frame >= counter || IsEnded(slot.value.phase))
            continue;
        slot.value.phase = UITouchPhaseStationary;
        slot.value.positionDelta[0] = slot.value.positionDelta[1] = 0.0f;
        slot.frame = counter;
    }
    s_FrameCounter.store(counter + 1, std::memory_order_relaxed);
}

int GetActiveTouchCount()
{
    int count = 0;
    for (const TouchSlot& slot : s_Slots) {
        if (slot.touch != nullptr && !IsEnded(slot.value.phase))
            ++count;
    }
    return count;
}

bool IsTouchSlotInCurrentFrame(const TouchSlot& slot)
{
    return slot.touch != nullptr && slot.frame + 1 == Counter();
}

int GetFrameTouchCount()
{
    int count = 0;
    for (const TouchSlot& slot : s_Slots) {
        if (IsTouchSlotInCurrentFrame(slot))
            ++count;
    }
    return count;
}

bool GetFrameTouch(int index, OrvelTouchValue& touch)
{
    int seen = 0;
    for (const TouchSlot& slot : s_Slots) {
        if (!IsTouchSlotInCurrentFrame(slot))
            continue;
        if (seen++ == index) {
            std::memcpy(&touch, &slot.value, sizeof(OrvelTouchValue));
            return true;
        }
    }
    return false;
}

void ResetTouchSlots()
{
    ResetSlots();
}

void ResetTouchSlotsForQuit()
{
    ResetSlots();
    UIDevice& device = UIDevice::currentDevice();
    if (device.isGeneratingDeviceOrientationNotifications())
        device.endGeneratingDeviceOrientationNotifications();
}

void SetViewTouchMode(const UIView* view, int mode)
{
    ForgetViewTouchMode(view);
    if (mode == 1)
        s_RedirectedViews.insert(view);
    else if (mode == 0)
        s_IgnoredViews.insert(view);
}

void ForgetViewTouchMode(const UIView* view)
{
    s_IgnoredViews.erase(view);
    s_RedirectedViews.erase(view);
}

void ConvertTouchLocation(float x, float y, const UIView* view, float& engineX, float& engineY)
{
    CGSize size = view != nullptr ? view->bounds().size : CGSize{};
    const ScreenManagerIPhone& screen = GetScreenManagerIPhone();
    engineX = size.width > 0.0f ? x / size.width * static_cast<float>(screen.GetWidth()) : 0.0f;
    engineY = size.height > 0.0f ? (1.0f - y / size.height) * static_cast<float>(screen.GetHeight()) : 0.0f;
}

const TouchSlot& GetTouchSlot(int index)
{
    return s_Slots[index < 0 || index >= kMaxTouchSlots ? 0 : index];
}

unsigned GetTouchFrameCounter()
{
    return Counter();
}
