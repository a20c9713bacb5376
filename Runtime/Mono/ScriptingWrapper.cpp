// Managed wrappers of engine objects over the runtime's field access and the object model's
// cached-wrapper slot.
#include "Runtime/Mono/ScriptingWrapper.h"

#include "Runtime/Mono/NativeBackedClasses.h"

#include <atomic>
#include <cstring>
#include <unordered_map>

#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/NativeBackedClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/PPtr.h"

namespace {

// The two fields of the engine's Object, found by name once per class of the wrappers passed.
struct WrapperFields {
    // Stays null when the class has no field of that name; the getters then return 0 or null and
    // the setters store nothing.
    MonoClassField* instanceID = nullptr;
    MonoClassField* nativeObject = nullptr;
};

// Each thread keeps its own table, so the hot path takes no lock; a reload bumps the generation
// and every table empties itself on its next use.
std::atomic<unsigned> s_FieldTableGeneration{0};
// Grows by 2 for each table miss and not at all for a hit, so a steady value shows that wrappers
// are served from the tables.
std::atomic<uint64_t> s_FieldLookupsByName{0};

// Needs a non-null wrapper, whose class is read at once. The returned reference points into this
// thread's table and stays good until a later call finds a new generation and clears it, so
// callers use it immediately and don't keep it.
const WrapperFields& FieldsOf(ScriptingObjectPtr wrapper)
{
    static thread_local std::unordered_map<MonoClass*, WrapperFields> table;
    static thread_local unsigned generation = 0;
    const unsigned current = s_FieldTableGeneration.load(std::memory_order_acquire);
    // Has to come before the lookup: after a reload a new class may lie at an old class's address
    // and would otherwise be given the old class's fields.
    if (generation != current)
    {
        table.clear();
        generation = current;
    }
    MonoClass* klass = mono_object_get_class(wrapper);
    auto found = table.find(klass);
    if (found != table.end())
        return found->second;
    WrapperFields fields;
    // The runtime's search by name also goes through base classes, so a derived wrapper class
    // finds the fields its engine base declares. A failed search is stored as null too and is not
    // repeated.
    fields.instanceID = mono_class_get_field_from_name(klass, "m_ObjectInstanceID");
    fields.nativeObject = mono_class_get_field_from_name(klass, "m_NativeObject");
    s_FieldLookupsByName.fetch_add(2, std::memory_order_relaxed);
    return table.emplace(klass, fields).first->second;
}

ScriptingClassPtr EngineObjectClass()
{
    ScriptingManager* manager = FindScriptingManager();
    return manager != nullptr ? manager->GetCommonClasses().object : nullptr;
}

}  // namespace

// Touches no table itself, since a thread can reach only its own. With the generation going from 0
// to 1, a thread that still holds 0 clears its table on its next FieldsOf call.
void ForgetScriptingWrapperFields()
{
    s_FieldTableGeneration.fetch_add(1, std::memory_order_release);
}

uint64_t GetScriptingWrapperFieldLookupCount()
{
    return s_FieldLookupsByName.load(std::memory_order_relaxed);
}

int GetInstanceIDFromScriptingWrapper(ScriptingObjectPtr wrapper)
{
    if (wrapper == nullptr)
        return 0;
    const WrapperFields& fields = FieldsOf(wrapper);
    int instanceID = 0;
    if (fields.instanceID != nullptr)
        mono_field_get_value(wrapper, fields.instanceID, &instanceID);
    return instanceID;
}

void* GetCachedPtrFromScriptingWrapper(ScriptingObjectPtr wrapper)
{
    if (wrapper == nullptr)
        return nullptr;
    const WrapperFields& fields = FieldsOf(wrapper);
    void* pointer = nullptr;
    if (fields.nativeObject != nullptr)
        mono_field_get_value(wrapper, fields.nativeObject, &pointer);
    return pointer;
}

// Unlike the getters, the two setters make no null test, so the caller must pass a wrapper.
void SetInstanceIDOfScriptingWrapper(ScriptingObjectPtr wrapper, int instanceID)
{
    const WrapperFields& fields = FieldsOf(wrapper);
    if (fields.instanceID != nullptr)
        mono_field_set_value(wrapper, fields.instanceID, &instanceID);
}

// The runtime takes the address of the value to store, hence &object. Passing null as the object
// detaches the wrapper, which from then on is resolved through its instance ID.
void SetCachedPtrOfScriptingWrapper(ScriptingObjectPtr wrapper, void* object)
{
    const WrapperFields& fields = FieldsOf(wrapper);
    if (fields.nativeObject != nullptr)
        mono_field_set_value(wrapper, fields.nativeObject, &object);
}

// The lock makes the test for a kept wrapper and the store one step. When two threads each bring a
// wrapper for the same object, the first is attached and the second caller gets that first one
// back, its own wrapper left unfilled. Callers must go on with the returned wrapper, not the one
// they passed.
ScriptingObjectPtr AttachScriptingWrapper(ScriptingObjectPtr wrapper, Object* object)
{
    if (wrapper == nullptr || object == nullptr)
        return nullptr;
    LockObjectMap();
    ScriptingObjectPtr kept = static_cast<ScriptingObjectPtr>(object->GetCachedScriptingObject());
    if (kept == nullptr)
    {
        SetCachedPtrOfScriptingWrapper(wrapper, object);
        SetInstanceIDOfScriptingWrapper(wrapper, object->GetInstanceID());
        object->SetCachedScriptingObject(wrapper);
        kept = wrapper;
    }
    UnlockObjectMap();
    return kept;
}

ScriptingObjectPtr GetScriptingWrapperForObject(Object* object)
{
    if (object == nullptr)
        return nullptr;
    if (ScriptingObjectPtr existing = static_cast<ScriptingObjectPtr>(object->GetCachedScriptingObject()))
        return existing;
    // Scripts share this one class ID, so it can't tell which managed class to create.
    if (object->GetClassID() == kMonoBehaviourClassID)
        return nullptr;
    ScriptingObjectPtr wrapper = CreateManagedWrapperForClassID(object->GetClassID());
    if (wrapper == nullptr)
        return nullptr;
    return AttachScriptingWrapper(wrapper, object);
}

ScriptingObjectPtr GetScriptingWrapperForReference(int instanceID)
{
    return GetScriptingWrapperForObject(ResolveInstanceID(instanceID));
}

Object* ScriptingObjectToEngineObject(ScriptingObjectPtr wrapper)
{
    if (wrapper == nullptr)
        return nullptr;
    if (Object* cached = static_cast<Object*>(GetCachedPtrFromScriptingWrapper(wrapper)))
        return cached;
    Object* object = ResolveInstanceID(GetInstanceIDFromScriptingWrapper(wrapper));
    // A script whose cached pointer is cleared counts as gone even if its ID still resolves to an
    // object.
    return object != nullptr && object->GetClassID() != kMonoBehaviourClassID ? object : nullptr;
}

void RaiseNullExceptionForMissingObject()
{
    RaiseNullExceptionNoMessage();
}

// Follows the same steps as ScriptingObjectToEngineObject; the two must stay in agreement, or a
// wrapper could compare unequal to null and still give no object.
bool IsScriptingObjectAlive(ScriptingObjectPtr wrapper)
{
    if (wrapper == nullptr)
        return false;
    if (GetCachedPtrFromScriptingWrapper(wrapper) != nullptr)
        return true;
    Object* object = ResolveInstanceID(GetInstanceIDFromScriptingWrapper(wrapper));
    return object != nullptr && object->GetClassID() != kMonoBehaviourClassID;
}

bool CompareBaseObjects(ScriptingObjectPtr a, ScriptingObjectPtr b)
{
    bool aNull = !IsScriptingObjectAlive(a);
    bool bNull = !IsScriptingObjectAlive(b);
    // A destroyed wrapper against null gives true, a destroyed one against a live one false. Only
    // two live wrappers get as far as comparing IDs.
    if (aNull || bNull)
        return aNull && bNull;
    return GetInstanceIDFromScriptingWrapper(a) == GetInstanceIDFromScriptingWrapper(b);
}

int GetClassIDForScriptingClass(ScriptingClassPtr klass)
{
    ScriptingClassPtr engineObject = EngineObjectClass();
    ScriptingManager* manager = FindScriptingManager();
    if (engineObject == nullptr || manager == nullptr)
        return -1;
    ScriptingClassPtr monoBehaviour = manager->GetCommonClasses().monoBehaviour;
    bool isScript = monoBehaviour != nullptr && klass != nullptr && ScriptingClassIsSubclassOf(klass, monoBehaviour);
    // Climbs from the class towards the engine's Object and stops as soon as a class lies outside
    // it; each `continue` below moves on to the parent.
    for (ScriptingClassPtr current = klass; current != nullptr && ScriptingClassIsSubclassOf(current, engineObject);
         current = GetScriptingClassParent(current))
    {
        const char* name = GetScriptingClassName(current);
        if (std::strcmp(name, "ScriptableObject") == 0 && std::strcmp(GetScriptingClassNamespace(current), "OrvelEngine") == 0)
            name = "MonoBehaviour";
        int classID = Object::StringToClassID(name);
        if (classID == -1)
            continue;
        // A script class may bear the name of an engine class. A script called "Camera" would
        // match that class ID here, so it is passed over and the climb goes on to the
        // MonoBehaviour ancestor.
        if (isScript && !Object::IsDerivedFromClassID(classID, kMonoBehaviourClassID))
            continue;
        return classID;
    }
    return -1;
}

ScriptingObjectPtr GetOrCreateHandleWrapper(ScriptingGCHandle& handle, void* record, ScriptingClassPtr klass)
{
    if (handle != 0)
    {
        if (ScriptingObjectPtr target = ScriptingGCHandleGetTarget(handle))
            return target;
        // The target is gone but the handle still takes a slot in the runtime, so it is freed
        // before being replaced. Zeroing it leaves the caller with a valid "no handle" state if
        // the allocation below fails.
        ScriptingGCHandleFree(handle);
        handle = 0;
    }
    ScriptingObjectPtr wrapper = NewScriptingObject(klass);
    if (wrapper == nullptr)
        return nullptr;
    // A pinned handle is a strong reference: the wrapper neither moves nor gets collected until
    // the handle is freed.
    handle = ScriptingGCHandleNewPinned(wrapper);
    // The first field of the object's layout, which may be declared by a base class.
    SetNativeRecordOfScriptingObject(wrapper, record);
    return wrapper;
}
