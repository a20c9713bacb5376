// Event bindings. The managed event holds its record in its first field and, in its second,
// whether it made the record: clean-up frees only a record it made and clears the field, so a
// second clean-up, or a record owned elsewhere (InitPtr), is never freed twice or by the wrong
// owner. Every call but the record's set-up and clean-up raises "GetRef" for an event without one.
#include "Runtime/ScriptBindings/EventBindings.h"

#include <cstdint>

#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/InputEvent.h"
#include "Runtime/IMGUI/InputEventQueue.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

/// The managed Event's own fields, after the object header.
struct ScriptingEventFields {
    // Null until one of the Init calls has run, and again after clean-up. The two fields mirror
    // the managed class in order and size, so a change on either side must be made on both.
    InputEvent* record;
    // Nonzero when the record was allocated by Init or InitCopy and must be deleted here; zero for
    // a borrowed record and for an event without one.
    int32_t ownsRecord;
};

// Steps over the object header to the first managed field. With a 16-byte header and 8-byte
// pointers, record lies at offset 16 of the object and ownsRecord at offset 24. The result points
// into the managed object and is valid only as long as that object is.
ScriptingEventFields* FieldsOf(MonoObject* self)
{
    return self != nullptr ? reinterpret_cast<ScriptingEventFields*>(reinterpret_cast<char*>(self) +
                                                                     GetScriptingObjectHeaderSize())
                           : nullptr;
}

// A null self and an event whose record is null end the same way, with the "GetRef" exception.
// Callers still test the result before using it.
InputEvent* RecordOf(MonoObject* self)
{
    ScriptingEventFields* fields = FieldsOf(self);
    InputEvent* record = fields != nullptr ? fields->record : nullptr;
    if (record == nullptr)
        RaiseNullException("GetRef");
    return record;
}

// Deletes before clearing, since the pointer is needed for the delete. Both fields are reset
// together, so the flag cannot claim ownership of a record that is gone. A borrowed record is only
// forgotten.
void FreeOwnedRecord(ScriptingEventFields& fields)
{
    if (fields.ownsRecord != 0)
        delete fields.record;
    fields.record = nullptr;
    fields.ownsRecord = 0;
}

// A new managed object starts with zeroed fields, so the first call finds nothing to free. On an
// event that already has a record, the old one is released first and does not leak.
void Event_Init(MonoObject* self)
{
    if (ScriptingEventFields* fields = FieldsOf(self))
    {
        FreeOwnedRecord(*fields);
        fields->record = new InputEvent();
        fields->ownsRecord = 1;
    }
}

// Uses FieldsOf and not RecordOf, so cleaning up an event that has no record raises nothing.
void Event_Cleanup(MonoObject* self)
{
    if (ScriptingEventFields* fields = FieldsOf(self))
        FreeOwnedRecord(*fields);
}

// The result is an owned record even when the source event only borrows its own. If the source has
// no record, the exception is raised and self keeps what it had.
void Event_InitCopy(MonoObject* self, MonoObject* other)
{
    InputEvent* source = RecordOf(other);
    ScriptingEventFields* fields = FieldsOf(self);
    if (source == nullptr || fields == nullptr)
        return;
    // The copy is made before the old record is freed. If self and other are the same event,
    // source is the very record that FreeOwnedRecord deletes, and the reverse order would read
    // freed memory.
    InputEvent* copy = new InputEvent(*source);
    FreeOwnedRecord(*fields);
    fields->record = copy;
    fields->ownsRecord = 1;
}

// Borrows nativeEvent: the flag stays zero, so clean-up will not delete it, and its owner must
// keep it alive while the managed event refers to it. A null pointer leaves the event without a
// record, and later accessors raise.
void Event_InitPtr(MonoObject* self, InputEvent* nativeEvent)
{
    if (ScriptingEventFields* fields = FieldsOf(self))
    {
        FreeOwnedRecord(*fields);
        fields->record = nativeEvent;
        fields->ownsRecord = 0;
    }
}

// Gives the stored type without asking the GUI state, unlike get_type, which may report something
// else for the same record.
int Event_get_rawType(MonoObject* self)
{
    InputEvent* record = RecordOf(self);
    return record != nullptr ? record->type : kInputEventIgnore;
}

// The GUI state has the last word on the type that scripts see. Without a state there is nothing
// to consult, and the stored type is returned as it is.
int Event_get_type(MonoObject* self)
{
    InputEvent* record = RecordOf(self);
    if (record == nullptr)
        return kInputEventIgnore;
    GUIState* state = GetGUIStatePtr();
    return state != nullptr ? state->GetEventType(*record) : record->type;
}

// Changes the stored type, which get_rawType returns directly and get_type hands to the GUI state
// as part of the record.
void Event_set_type(MonoObject* self, int value)
{
    if (InputEvent* record = RecordOf(self))
        record->type = value;
}

// Like get_type, but the answer depends on the control that asks, so one event can have different
// types for two control IDs. Without a GUI state the ID has no effect.
int Event_GetTypeForControl(MonoObject* self, int controlID)
{
    InputEvent* record = RecordOf(self);
    if (record == nullptr)
        return kInputEventIgnore;
    GUIState* state = GetGUIStatePtr();
    return state != nullptr ? state->GetEventTypeForControl(*record, controlID) : record->type;
}

void Event_INTERNAL_CALL_Internal_SetMousePosition(MonoObject* self, const Vector2f* value)
{
    if (InputEvent* record = RecordOf(self))
        record->mousePosition = *value;
}

// The vector is written through the caller's pointer, and only when there is a record; otherwise
// it keeps its previous contents.
void Event_Internal_GetMousePosition(MonoObject* self, Vector2f* value)
{
    if (InputEvent* record = RecordOf(self))
        *value = record->mousePosition;
}

void Event_INTERNAL_CALL_Internal_SetMouseDelta(MonoObject* self, const Vector2f* value)
{
    if (InputEvent* record = RecordOf(self))
        record->delta = *value;
}

void Event_Internal_GetMouseDelta(MonoObject* self, Vector2f* value)
{
    if (InputEvent* record = RecordOf(self))
        *value = record->delta;
}

// The field is a template argument, so each property becomes its own function with an address to
// register. T must be the exact declared type of the field, or the instantiation does not compile;
// it also sets the width of the value returned to the managed side. Without a record the result is
// zero.
template <class T, T InputEvent::*Field>
T Event_Get(MonoObject* self)
{
    InputEvent* record = RecordOf(self);
    return record != nullptr ? record->*Field : T();
}

// The counterpart of Event_Get: value is stored as given, with no range check, in the same type T
// that the getter returns.
template <class T, T InputEvent::*Field>
void Event_Set(MonoObject* self, T value)
{
    if (InputEvent* record = RecordOf(self))
        record->*Field = value;
}

// The key code field holds 16 bits; a stored value keeps its low 16.
int Event_get_keyCode(MonoObject* self)
{
    InputEvent* record = RecordOf(self);
    return record != nullptr ? record->keyCode : 0;
}

// For example, 0x10041 is stored as 0x0041, and -1 as 0xFFFF, so a value outside 0 to 65535 does
// not read back as it was set.
void Event_set_keyCode(MonoObject* self, int value)
{
    if (InputEvent* record = RecordOf(self))
        record->keyCode = uint16_t(value & 0xFFFF);
}

// The fallback is an empty string and not null, so the string creation is given valid text in
// either case.
MonoString* Event_get_commandName(MonoObject* self)
{
    InputEvent* record = RecordOf(self);
    return CreateScriptingStringFromUtf8(record != nullptr ? record->GetCommandName() : "");
}

// The converted text is a temporary, so the pointer given to SetCommandName is valid only during
// that call.
void Event_set_commandName(MonoObject* self, MonoString* value)
{
    if (InputEvent* record = RecordOf(self))
        record->SetCommandName(ConvertScriptingStringToUtf8(value).c_str());
}

// An event without a record leaves the current record in place: GUI code always has one.
void Event_Internal_SetNativeEvent(InputEvent* nativeEvent)
{
    // The GUI state may be absent, and the call then has no effect.
    GUIState* state = GetGUIStatePtr();
    if (state != nullptr && nativeEvent != nullptr)
        state->SetNativeEvent(nativeEvent);
}

void Event_Use(MonoObject* self)
{
    if (InputEvent* record = RecordOf(self))
        record->Use();
}

// Fills the record that outEvent already has instead of allocating one, so the event must have
// been set up first. The tests run left to right: the queue is popped only once a record is there
// to receive the event, so none is lost. False means that nothing was delivered.
MonoBoolean Event_PopEvent(MonoObject* outEvent)
{
    InputEvent* record = RecordOf(outEvent);
    InputEventQueue* queue = GetInputEventQueuePtr();
    return record != nullptr && queue != nullptr && queue->Pop(*record);
}

}  // namespace

void RegisterEventBindings()
{
    Add("OrvelEngine.Event::Init", reinterpret_cast<const void*>(&Event_Init));
    Add("OrvelEngine.Event::Cleanup", reinterpret_cast<const void*>(&Event_Cleanup));
    Add("OrvelEngine.Event::InitCopy", reinterpret_cast<const void*>(&Event_InitCopy));
    Add("OrvelEngine.Event::InitPtr", reinterpret_cast<const void*>(&Event_InitPtr));
    Add("OrvelEngine.Event::get_rawType", reinterpret_cast<const void*>(&Event_get_rawType));
    Add("OrvelEngine.Event::get_type", reinterpret_cast<const void*>(&Event_get_type));
    Add("OrvelEngine.Event::set_type", reinterpret_cast<const void*>(&Event_set_type));
    Add("OrvelEngine.Event::GetTypeForControl", reinterpret_cast<const void*>(&Event_GetTypeForControl));
    Add("OrvelEngine.Event::INTERNAL_CALL_Internal_SetMousePosition",
        reinterpret_cast<const void*>(&Event_INTERNAL_CALL_Internal_SetMousePosition));
    Add("OrvelEngine.Event::Internal_GetMousePosition", reinterpret_cast<const void*>(&Event_Internal_GetMousePosition));
    Add("OrvelEngine.Event::INTERNAL_CALL_Internal_SetMouseDelta",
        reinterpret_cast<const void*>(&Event_INTERNAL_CALL_Internal_SetMouseDelta));
    Add("OrvelEngine.Event::Internal_GetMouseDelta", reinterpret_cast<const void*>(&Event_Internal_GetMouseDelta));
    // Getter and setter of a property must name the same field and the same T; the type is
    // repeated in the template arguments because it fixes the signature that the managed
    // declaration has to match.
    Add("OrvelEngine.Event::get_button", reinterpret_cast<const void*>(&Event_Get<int32_t, &InputEvent::button>));
    Add("OrvelEngine.Event::set_button", reinterpret_cast<const void*>(&Event_Set<int32_t, &InputEvent::button>));
    Add("OrvelEngine.Event::get_modifiers", reinterpret_cast<const void*>(&Event_Get<int32_t, &InputEvent::modifiers>));
    Add("OrvelEngine.Event::set_modifiers", reinterpret_cast<const void*>(&Event_Set<int32_t, &InputEvent::modifiers>));
    Add("OrvelEngine.Event::get_pressure", reinterpret_cast<const void*>(&Event_Get<float, &InputEvent::pressure>));
    Add("OrvelEngine.Event::set_pressure", reinterpret_cast<const void*>(&Event_Set<float, &InputEvent::pressure>));
    Add("OrvelEngine.Event::get_clickCount", reinterpret_cast<const void*>(&Event_Get<int32_t, &InputEvent::clickCount>));
    Add("OrvelEngine.Event::set_clickCount", reinterpret_cast<const void*>(&Event_Set<int32_t, &InputEvent::clickCount>));
    // The character is a 16-bit unit, the width of a managed char, so it must not be registered as
    // int32_t like its neighbours.
    Add("OrvelEngine.Event::get_character", reinterpret_cast<const void*>(&Event_Get<uint16_t, &InputEvent::character>));
    Add("OrvelEngine.Event::set_character", reinterpret_cast<const void*>(&Event_Set<uint16_t, &InputEvent::character>));
    Add("OrvelEngine.Event::get_commandName", reinterpret_cast<const void*>(&Event_get_commandName));
    Add("OrvelEngine.Event::set_commandName", reinterpret_cast<const void*>(&Event_set_commandName));
    Add("OrvelEngine.Event::get_keyCode", reinterpret_cast<const void*>(&Event_get_keyCode));
    Add("OrvelEngine.Event::set_keyCode", reinterpret_cast<const void*>(&Event_set_keyCode));
    Add("OrvelEngine.Event::Internal_SetNativeEvent", reinterpret_cast<const void*>(&Event_Internal_SetNativeEvent));
    Add("OrvelEngine.Event::Use", reinterpret_cast<const void*>(&Event_Use));
    Add("OrvelEngine.Event::PopEvent", reinterpret_cast<const void*>(&Event_PopEvent));
}
