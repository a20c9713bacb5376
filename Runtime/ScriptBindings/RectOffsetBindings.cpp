// RectOffset bindings: the native record's set-up and clean-up, its four sides, and rectangles
// grown or shrunk by it.
#include "Runtime/ScriptBindings/RectOffsetBindings.h"

#include <cstdint>

#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/IMGUI/RectOffset.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/NativeBackedClasses.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

// Gives scripts access to a native RectOffset record that belongs to a managed object. Init sets
// the record up and Cleanup ends it; the calls in between look it up from the managed object each
// time and keep no pointer. When the lookup finds no record, getters answer 0, setters do nothing
// and the rectangle calls return their input unchanged. Add and Remove are opposites built from
// the same four values.
void RectOffset_Init(ScriptingObjectPtr self) { InitNativeRecordOfScriptingObject<RectOffset>(self); }
void RectOffset_Cleanup(ScriptingObjectPtr self) { CleanupNativeRecordOfScriptingObject<RectOffset>(self); }

// The side is a template argument, so each side gets a function of its own with its own address,
// which registration needs. One body serves all four getters.
template <int32_t RectOffset::*Member>
int RectOffset_Get(ScriptingObjectPtr self)
{
    RectOffset* offset = GetNativeRecordForBinding<RectOffset>(self);
    return offset != nullptr ? offset->*Member : 0;
}

// Stores the value as given, with no range check; negative sides are accepted.
template <int32_t RectOffset::*Member>
void RectOffset_Set(ScriptingObjectPtr self, int value)
{
    if (RectOffset* offset = GetNativeRecordForBinding<RectOffset>(self))
        offset->*Member = value;
}

// The total comes from the record at each call, so it follows any side changed just before.
int RectOffset_get_horizontal(ScriptingObjectPtr self)
{
    RectOffset* offset = GetNativeRecordForBinding<RectOffset>(self);
    return offset != nullptr ? offset->GetHorizontal() : 0;
}

int RectOffset_get_vertical(ScriptingObjectPtr self)
{
    RectOffset* offset = GetNativeRecordForBinding<RectOffset>(self);
    return offset != nullptr ? offset->GetVertical() : 0;
}

// Grows a rectangle outward: the corner moves by left and top, and the size grows by the totals.
// With left 2, top 3 and totals of 6 and 8, (10, 20, 100, 50) becomes (8, 17, 106, 58).
Rectf RectOffset_INTERNAL_CALL_Add(ScriptingObjectPtr self, const Rectf* rect)
{
    const RectOffset* offset = GetNativeRecordForBinding<RectOffset>(self);
    if (offset == nullptr)
        return *rect;
    return Rectf(rect->x - offset->m_Left, rect->y - offset->m_Top, rect->width + offset->GetHorizontal(),
                 rect->height + offset->GetVertical());
}

// Undoes Add: with the same offset (8, 17, 106, 58) goes back to (10, 20, 100, 50). Nothing is
// clamped, so a width of 4 less a total of 6 is passed on as -2.
Rectf RectOffset_INTERNAL_CALL_Remove(ScriptingObjectPtr self, const Rectf* rect)
{
    const RectOffset* offset = GetNativeRecordForBinding<RectOffset>(self);
    if (offset == nullptr)
        return *rect;
    return Rectf(rect->x + offset->m_Left, rect->y + offset->m_Top, rect->width - offset->GetHorizontal(),
                 rect->height - offset->GetVertical());
}

}  // namespace

void RegisterRectOffsetBindings()
{
    Add("OrvelEngine.RectOffset::Init", reinterpret_cast<const void*>(&RectOffset_Init));
    Add("OrvelEngine.RectOffset::Cleanup", reinterpret_cast<const void*>(&RectOffset_Cleanup));
    // Getter and setter of a side must name the same member pointer; a mix-up would still compile,
    // as all four share one type.
    Add("OrvelEngine.RectOffset::get_left", reinterpret_cast<const void*>(&RectOffset_Get<&RectOffset::m_Left>));
    Add("OrvelEngine.RectOffset::set_left", reinterpret_cast<const void*>(&RectOffset_Set<&RectOffset::m_Left>));
    Add("OrvelEngine.RectOffset::get_right", reinterpret_cast<const void*>(&RectOffset_Get<&RectOffset::m_Right>));
    Add("OrvelEngine.RectOffset::set_right", reinterpret_cast<const void*>(&RectOffset_Set<&RectOffset::m_Right>));
    Add("OrvelEngine.RectOffset::get_top", reinterpret_cast<const void*>(&RectOffset_Get<&RectOffset::m_Top>));
    Add("OrvelEngine.RectOffset::set_top", reinterpret_cast<const void*>(&RectOffset_Set<&RectOffset::m_Top>));
    Add("OrvelEngine.RectOffset::get_bottom", reinterpret_cast<const void*>(&RectOffset_Get<&RectOffset::m_Bottom>));
    Add("OrvelEngine.RectOffset::set_bottom", reinterpret_cast<const void*>(&RectOffset_Set<&RectOffset::m_Bottom>));
    Add("OrvelEngine.RectOffset::get_horizontal", reinterpret_cast<const void*>(&RectOffset_get_horizontal));
    Add("OrvelEngine.RectOffset::get_vertical", reinterpret_cast<const void*>(&RectOffset_get_vertical));
    Add("OrvelEngine.RectOffset::INTERNAL_CALL_Add", reinterpret_cast<const void*>(&RectOffset_INTERNAL_CALL_Add));
    Add("OrvelEngine.RectOffset::INTERNAL_CALL_Remove", reinterpret_cast<const void*>(&RectOffset_INTERNAL_CALL_Remove));
}
