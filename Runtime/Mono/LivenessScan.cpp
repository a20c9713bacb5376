// Liveness walk over the runtime's public class, field and array queries with an explicit stack.
#include "Runtime/Mono/LivenessScan.h"

#include <cstring>

#include "Runtime/Mono/MonoAdaptation.h"

namespace {

enum { kBatchSize = 64, kDrainEvery = 64, kMinimumCount = 1000, kLiteralFieldAttribute = 0x40 };

// One set for the whole process, shared by all scan states; flags set for one scan hold for the
// next until they are cleared.
std::unordered_set<MonoClass*>& WrapperClasses()
{
    static std::unordered_set<MonoClass*> classes;
    return classes;
}

/// Object header size: the offsets of value-type fields count from the start of a boxed value.
const size_t kObjectHeaderSize = sizeof(MonoObject);

// Enums are value types to Mono but hold just a number, so they are left out here.
bool IsValueTypeNotEnum(MonoClass* klass)
{
    return klass != nullptr && mono_class_is_valuetype(klass) && !mono_class_is_enum(klass);
}

enum FieldKind { kFieldIgnored, kFieldReference, kFieldDescend };

// Decides how a field is followed: not at all, as a reference to push, or as a value stored in
// place whose own fields have to be walked. Strings fall to the default and are ignored, so a
// string is met only through an array or a field of a wider type such as object.
FieldKind ClassifyField(MonoClassField* field)
{
    MonoType* type = mono_field_get_type(field);
    if (mono_type_is_byref(type))
        return kFieldIgnored;
    const int elementType = mono_type_get_type(type);
    if (elementType == MONO_TYPE_TYPEDBYREF)
        return kFieldDescend;
    if (elementType == MONO_TYPE_VALUETYPE || elementType == MONO_TYPE_GENERICINST)
    {
        if (IsValueTypeNotEnum(mono_class_from_mono_type(type)))
            return kFieldDescend;
    }
    // Literals are compile-time constants kept in metadata, with no storage to read.
    if ((mono_field_get_flags(field) & kLiteralFieldAttribute) != 0)
        return kFieldIgnored;
    switch (elementType) {
    case MONO_TYPE_CLASS:
    case MONO_TYPE_SZARRAY:
    case MONO_TYPE_ARRAY:
    case MONO_TYPE_OBJECT:
        return kFieldReference;
    case MONO_TYPE_GENERICINST:
        // Generic structs have already returned above, so a value type that gets here is an enum
        // nested in a generic class.
        return mono_class_is_valuetype(mono_class_from_mono_type(type)) ? kFieldIgnored : kFieldReference;
    default:
        return kFieldIgnored;
    }
}

bool IsStaticField(MonoClassField* field)
{
    return (mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC) != 0;
}

bool ClassHoldsReferences(MonoClass* klass, LivenessState& state);

// Walks up the parents because Mono lists only the fields a class declares itself; inherited
// references would be missed otherwise.
bool FieldsHoldReferences(MonoClass* klass, LivenessState& state)
{
    for (MonoClass* current = klass; current != nullptr; current = mono_class_get_parent(current))
    {
        void* iterator = nullptr;
        while (MonoClassField* field = mono_class_get_fields(current, &iterator))
        {
            if (IsStaticField(field))
                continue;
            const FieldKind kind = ClassifyField(field);
            if (kind == kFieldReference)
                return true;
            if (kind == kFieldDescend)
            {
                MonoClass* fieldClass = mono_class_from_mono_type(mono_field_get_type(field));
                // A field of the very type being asked about adds nothing to the answer, so it is
                // not followed.
                if (fieldClass != klass && ClassHoldsReferences(fieldClass, state))
                    return true;
            }
        }
    }
    return false;
}

// Answers from the class alone whether its instances can lead to other objects, and caches the
// answer in the state. The scan uses it to skip whole objects, arrays and structs: an int[] is
// never walked.
bool ClassHoldsReferences(MonoClass* klass, LivenessState& state)
{
    auto cached = state.holdsReferences.find(klass);
    if (cached != state.holdsReferences.end())
        return cached->second;
    // Recursion through a value type's own fields ends on this provisional answer.
    state.holdsReferences[klass] = false;
    bool holds;
    if (mono_class_get_rank(klass) > 0)
    {
        MonoClass* element = mono_class_get_element_class(klass);
        // An array of references holds by definition; an array of structs holds only if the struct
        // does, so the question moves on to the element.
        holds = !mono_class_is_valuetype(element) || ClassHoldsReferences(element, state);
    }
    else if (klass == mono_get_string_class())
        holds = false;
    else
        holds = FieldsHoldReferences(klass, state);
    state.holdsReferences[klass] = holds;
    return holds;
}

// Records an object once and queues it if it can lead further. An object that matches nothing but
// holds references is kept too, since matches may lie behind it; Report filters it out later.
void Push(MonoObject* object, LivenessState& state)
{
    if (object == nullptr || state.visited.count(object) != 0)
        return;
    MonoClass* klass = mono_object_get_class(object);
    const bool holds = ClassHoldsReferences(klass, state);
    // Neither wanted nor leading anywhere: dropped without being marked, which keeps `visited`
    // small at the price of testing it again when it is met again.
    if (!holds && liveness_object_matches(object, &state) == 0)
        return;
    state.visited.insert(object);
    state.found.push_back(object);
    if (holds)
        state.pending.push_back(object);
}

/// `data` is the start of the object, or the start of an unboxed value when `interior` is set.
void ScanFields(uint8_t* data, bool interior, MonoClass* klass, LivenessState& state)
{
    // An unboxed value has no header, but its field offsets still count one. On a 64-bit runtime
    // with a 16-byte header the first field has offset 16, and data - 16 + 16 is `data` itself.
    uint8_t* base = interior ? data - kObjectHeaderSize : data;
    for (MonoClass* current = klass; current != nullptr; current = mono_class_get_parent(current))
    {
        void* iterator = nullptr;
        while (MonoClassField* field = mono_class_get_fields(current, &iterator))
        {
            if (IsStaticField(field))
                continue;
            const FieldKind kind = ClassifyField(field);
            if (kind == kFieldIgnored)
                continue;
            uint8_t* address = base + mono_field_get_offset(field);
            if (kind == kFieldDescend)
            {
                MonoClass* fieldClass = mono_class_from_mono_type(mono_field_get_type(field));
                // Structs are followed by recursion, not through `pending`, because they have no
                // object of their own to queue; the depth is that of the nested struct types.
                if (ClassHoldsReferences(fieldClass, state))
                    ScanFields(address, true, fieldClass, state);
            }
            else
            {
                MonoObject* value = nullptr;
                std::memcpy(&value, address, sizeof(value));
                Push(value, state);
            }
        }
    }
}

void Drain(LivenessState& state);

void ScanArray(MonoArray* array, MonoClass* arrayClass, LivenessState& state)
{
    MonoClass* element = mono_class_get_element_class(arrayClass);
    const uintptr_t length = mono_array_length(array);
    if (mono_class_is_valuetype(element))
    {
        // One test for the element class spares the walk over all the elements.
        if (!ClassHoldsReferences(element, state))
            return;
        const int size = mono_class_array_element_size(element);
        for (uintptr_t i = 0; i < length; ++i)
        {
            ScanFields(reinterpret_cast<uint8_t*>(mono_array_addr_with_size(array, size, i)), true, element, state);
            // Draining after elements 63, 127 and so on keeps a long array from putting all its
            // children on the stack at once.
            if (i % kDrainEvery == kDrainEvery - 1)
                Drain(state);
        }
        return;
    }
    for (uintptr_t i = 0; i < length; ++i)
    {
        MonoObject* value = nullptr;
        std::memcpy(&value, mono_array_addr_with_size(array, sizeof(MonoObject*), i), sizeof(value));
        Push(value, state);
        if (i % kDrainEvery == kDrainEvery - 1)
            Drain(state);
    }
}

// Works the stack until it is empty, last in first out. The object is popped before it is scanned,
// so the nested call from ScanArray may empty the stack without disturbing this loop.
void Drain(LivenessState& state)
{
    while (!state.pending.empty())
    {
        MonoObject* object = state.pending.back();
        state.pending.pop_back();
        MonoClass* klass = mono_object_get_class(object);
        if (mono_class_get_rank(klass) > 0)
            ScanArray(reinterpret_cast<MonoArray*>(object), klass, state);
        else
            ScanFields(reinterpret_cast<uint8_t*>(object), false, klass, state);
    }
}

// Hands the matches found since the last report to the callback in batches of up to 64. It runs
// after the walk has ended, and the batch array is reused, so the callback must take what it needs
// before it returns.
void Report(LivenessState& state)
{
    void* batch[kBatchSize];
    int count = 0;
    for (size_t i = state.firstUnreported; i < state.found.size(); ++i)
    {
        const int match = liveness_object_matches(state.found[i], &state);
        if (match == 0)
            continue;
        uintptr_t word = reinterpret_cast<uintptr_t>(state.found[i]);
        // Wrapper objects are marked in the lowest bit, which is free because objects are aligned:
        // 0x1000 is passed as 0x1001. The receiver has to clear the bit before using the pointer.
        if (match == 2)
            word |= 1;
        batch[count++] = reinterpret_cast<void*>(word);
        if (count == kBatchSize)
        {
            state.callback(batch, count, state.userData);
            count = 0;
        }
    }
    if (count > 0)
        state.callback(batch, count, state.userData);
    state.firstUnreported = state.found.size();
}

void ScanStaticsOfClass(MonoDomain* domain, MonoClass* klass, LivenessState& state)
{
    MonoVTable* vtable = nullptr;
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
    {
        // Mono gives offset -1 to thread- and context-static fields, which do not lie in the
        // class's ordinary static storage.
        if (!IsStaticField(field) || mono_field_get_offset(field) == uint32_t(-1))
            continue;
        const FieldKind kind = ClassifyField(field);
        if (kind == kFieldIgnored)
            continue;
        // Made only when the first field worth reading turns up, so classes without such statics
        // need no vtable.
        if (vtable == nullptr)
            vtable = mono_class_vtable(domain, klass);
        if (vtable == nullptr)
            return;
        if (kind == kFieldReference)
        {
            MonoObject* value = nullptr;
            mono_field_static_get_value(vtable, field, &value);
            Push(value, state);
            continue;
        }
        MonoClass* fieldClass = mono_class_from_mono_type(mono_field_get_type(field));
        if (!ClassHoldsReferences(fieldClass, state))
            continue;
        // A static struct is copied into a buffer and scanned there as an unboxed value; the
        // references in the copy lead to the same objects.
        std::vector<uint8_t> value(size_t(mono_class_value_size(fieldClass, nullptr)));
        mono_field_static_get_value(vtable, field, value.data());
        ScanFields(value.data(), true, fieldClass, state);
    }
}

/// Generic definitions (and classes nested in them) have no static storage of their own; their
/// metadata names carry the arity after a backquote.
bool IsOpenGeneric(MonoClass* klass)
{
    // The outer classes are checked too: an Enumerator nested in List`1 has no backquote in its
    // own name.
    for (MonoClass* current = klass; current != nullptr; current = mono_class_get_nesting_type(current))
        if (std::strchr(mono_class_get_name(current), '`') != nullptr)
            return true;
    return false;
}

void ScanStaticsOfAssembly(MonoAssembly* assembly, void* userData)
{
    LivenessState& state = *static_cast<LivenessState*>(userData);
    MonoImage* image = mono_assembly_get_image(assembly);
    // The core library's statics are left out, so an object reachable only through them is not
    // found.
    if (image == nullptr || image == mono_get_corlib())
        return;
    MonoDomain* domain = mono_domain_get();
    const int rows = mono_image_get_table_rows(image, MONO_TABLE_TYPEDEF);
    // Row 1 is the module's pseudo-class.
    for (int row = 2; row <= rows; ++row)
    {
        // A type that cannot be loaded has no statics to scan.
        MonoClass* klass = static_cast<MonoClass*>(TryGetScriptingClassOfTypeDefinition(image, row));
        if (klass == nullptr || IsOpenGeneric(klass))
            continue;
        ScanStaticsOfClass(domain, klass, state);
    }
    // Drained per assembly, so the stack does not collect the roots of all assemblies first.
    Drain(state);
}

} // namespace

// The caller releases the state with liveness_state_free. The count is only a hint with a floor of
// 1000: 250 expected objects reserve room for 4000 found and visited ones and 1000 pending.
LivenessState* liveness_state_new(MonoClass* filter, int expectedCount, LivenessCallback callback, void* userData)
{
    const size_t count = size_t(expectedCount > kMinimumCount ? expectedCount : kMinimumCount);
    LivenessState* state = new LivenessState();
    state->filter = filter;
    state->callback = callback;
    state->userData = userData;
    state->found.reserve(4 * count);
    state->pending.reserve(count);
    state->visited.reserve(4 * count);
    return state;
}

void liveness_scan_statics(LivenessState* state)
{
    // Only objects from here on are reported. `found` and `visited` keep the results of earlier
    // scans, so an object already visited with this state is not reported again.
    state->firstUnreported = state->found.size();
    state->pending.clear();
    // Mono calls the function with the assembly first and the state as its user data.
    mono_assembly_foreach(reinterpret_cast<MonoFunc>(ScanStaticsOfAssembly), state);
    Drain(*state);
    Report(*state);
}

void liveness_scan_from_object(MonoObject* root, LivenessState* state)
{
    state->firstUnreported = state->found.size();
    state->pending.clear();
    // The root is marked and reported like any object it reaches: the collection keeps its roots
    // anyway, and a root an earlier scan already walked is not walked again.
    if (root != nullptr && state->visited.count(root) == 0)
    {
        state->visited.insert(root);
        state->found.push_back(root);
        state->pending.push_back(root);
    }
    Drain(*state);
    Report(*state);
}

void liveness_state_free(LivenessState* state)
{
    delete state;
}

// Gives 2 for an object whose class is flagged, 1 for one that passes the filter, 0 otherwise. The
// flag is tested first, so flagged classes are reported whatever the filter is; a null filter lets
// everything through.
int liveness_object_matches(MonoObject* object, LivenessState* state)
{
    MonoClass* klass = mono_object_get_class(object);
    if (WrapperClasses().count(klass) != 0)
        return 2;
    if (state->filter == nullptr || mono_object_isinst(object, state->filter) != nullptr)
        return 1;
    return 0;
}

// Flags the object's exact class, and with it every instance of that class; derived classes need a
// flag of their own.
void SetWrapperClassFlag(MonoObject* object)
{
    if (object != nullptr)
        WrapperClasses().insert(mono_object_get_class(object));
}

void ClearWrapperClassFlags()
{
    WrapperClasses().clear();
}
