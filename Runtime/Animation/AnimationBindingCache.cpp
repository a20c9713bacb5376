/*
 * Resolves a clip's binding against a transform and fills in a GenericBoundValue, through which
 * values are then read and written. BindGeneric picks the route in a fixed order: animator curves,
 * the active flag, custom bindings, script fields, then fields of other components. Field routes
 * use tables built on first need from a type tree, sorted by name hash and searched by Lookup,
 * which turns an offset into an address. Class tables live as long as the cache, while script
 * tables can be dropped by a global callback and are rebuilt at the next bind. A bound field holds
 * a raw address, so it must not outlive the object it points into.
 */
#include "Runtime/Animation/AnimationBindingCache.h"

#include "Runtime/Animation/AnimationBindingAdapters.h"
#include "Runtime/Animation/LegacyCurveBinder.h"
#include "Runtime/AnimatorCore/NameId.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Transfer/TypeTree.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace {
/// Field nodes with this meta flag are never animated.
const uint32_t kNotAnimatableFlag = 0x800000;
/// A "UInt8" with this meta flag is a Boolean.
const uint32_t kByteIsBooleanFlag = 0x100;

// Null before creation and after destruction; CreateAnimationBindingCache and the clearing
// callback both test for that.
AnimationBindingCache* s_Cache = nullptr;

// Walks the tree depth first and joins names with dots: a child "x" of "m_Size" is hashed as
// "m_Size.x". The root's own name is not part of the path. With an instance, offsets are measured
// from its start; without one, the tree's byte offsets are used.
void CollectFields(const TypeTree& node, const std::string& path, const uint8_t* instance, size_t instanceSize,
                   std::vector<BindableField>& out)
{
    for (const TypeTree* child : node.children)
    {
        const std::string childPath = path.empty() ? child->name : path + "." + child->name;
        int32_t kind = 0;
        // The flag excludes this node only. The recursion below still visits its children, which
        // are judged by their own flags.
        if ((child->metaFlags & kNotAnimatableFlag) == 0)
        {
            if (child->type == "float")
                kind = kGenericFloatField;
            else if (child->type == "bool" || (child->type == "UInt8" && (child->metaFlags & kByteIsBooleanFlag) != 0))
                kind = kGenericBoolField;
        }
        int32_t offset = -1;
        if (kind != 0)
        {
            if (instance != nullptr)
            {
                // Only addresses inside the managed instance: the script's own fields, never the
                // behaviour's native header.
                const uint8_t* field = static_cast<const uint8_t*>(child->fieldAddress);
                // For an instance of 64 bytes at address 1000, a field at 1024 gets offset 24,
                // while one at 1064 is left out.
                if (field != nullptr && field >= instance && size_t(field - instance) < instanceSize)
                    offset = int32_t(field - instance);
            }
            else
                offset = child->byteOffset;
        }
        // Offset -1 stands both for a node that cannot be animated and for a field outside the
        // instance.
        if (offset != -1)
            out.push_back(BindableField{ComputeNameId(childPath.c_str()), offset, kind});
        CollectFields(*child, childPath, instance, instanceSize, out);
    }
}

BindableFieldTable* BuildFieldTable(int classID, ScriptingObjectPtr instance, ScriptingClassPtr scriptClass,
                                    Object& object)
{
    TypeTree tree;
    // The tree is taken from this one object, yet the table later serves other objects of the same
    // class, so only offsets may go into it, never addresses.
    GenerateTypeTree(object, tree);
    std::vector<BindableField> fields;
    const size_t instanceSize =
        instance != nullptr ? size_t(mono_class_instance_size(mono_object_get_class(instance))) : 0;
    CollectFields(tree, std::string(), reinterpret_cast<const uint8_t*>(instance), instanceSize, fields);
    // Lookup's binary search needs this order. The stable sort keeps fields with equal hashes in
    // tree order, so the first one met in the walk is the one found.
    std::stable_sort(fields.begin(), fields.end(),
                     [](const BindableField& a, const BindableField& b) { return a.hash < b.hash; });
    // Header and entries share one block, so a single free releases both. Three fields of 12 bytes
    // each add 36 bytes after the header, and `table + 1` is where they begin.
    const size_t size = sizeof(BindableFieldTable) + sizeof(BindableField) * fields.size();
    void* memory = ORVEL_MALLOC(kMemAnimation, size);
    BindableFieldTable* table = new (memory) BindableFieldTable();
    table->owner = scriptClass;
    table->classID = classID;
    table->count = int32_t(fields.size());
    table->entries = fields.empty() ? nullptr : reinterpret_cast<BindableField*>(table + 1);
    if (!fields.empty())
        std::memcpy(table->entries, fields.data(), sizeof(BindableField) * fields.size());
    return table;
}

void FreeFieldTable(BindableFieldTable* table)
{
    if (table != nullptr)
        ORVEL_FREE(kMemAnimation, table);
}

int Lookup(const BindableFieldTable& table, uint32_t attribute, void* base, Object* target, GenericBoundValue& bound)
{
    const BindableField* begin = table.entries;
    const BindableField* end = begin + table.count;
    const BindableField* found = std::lower_bound(
        begin, end, attribute, [](const BindableField& field, uint32_t hash) { return field.hash < hash; });
    // The search stops at the first hash that is not smaller, so equality must still be tested:
    // among 10, 20 and 30, looking for 25 stops at 30 and does not bind. The end test has to
    // precede the access to `found`.
    if (table.count == 0 || found == end || found->hash != attribute)
    {
        bound.kind = kGenericUnbound;
        return kGenericNotBound;
    }
    // For a script, `base` is the managed instance while `target` is the native behaviour; for
    // other components both are the same object.
    bound.value = static_cast<uint8_t*>(base) + found->offset;
    bound.kind = found->kind;
    bound.target = target;
    return found->kind == kGenericFloatField ? kGenericBoundFloat : kGenericBoundBool;
}

/// The behaviour of the game object whose script derives from the binding's script, or null.
MonoBehaviour* FindBehaviour(const GenericBinding& binding, GameObject& gameObject)
{
    MonoScript* script = PPtr<MonoScript>(binding.script.GetInstanceID());
    ScriptingClassPtr scriptClass = script != nullptr ? script->GetClass() : nullptr;
    // Without a script class there is nothing to match components against, so the search is not
    // started.
    if (scriptClass == nullptr)
        return nullptr;
    return static_cast<MonoBehaviour*>(FindComponentForBinding(gameObject, MonoBehaviour::kClassID, scriptClass));
}

void ClearScriptTablesCallback()
{
    if (s_Cache != nullptr)
        s_Cache->ClearScriptTables();
}
} // namespace

void GenericBoundValue::SetFloat(float number) const
{
    // Kinds 5 to 7 are written directly; any other kind goes through the binding. An unbound
    // record without a binding therefore ignores the write.
    switch (kind)
    {
    case kGenericGameObjectActive: static_cast<GameObject*>(target)->SetActive(CurveValueIsTrue(number)); break;
    case kGenericBoolField: *static_cast<uint8_t*>(value) = CurveValueIsTrue(number) ? 1 : 0; break;
    case kGenericFloatField: *static_cast<float*>(value) = number; break;
    default:
        if (binding != nullptr)
            binding->SetFloat(*this, number);
        break;
    }
}

float GenericBoundValue::GetFloat() const
{
    switch (kind)
    {
    case kGenericGameObjectActive: return static_cast<GameObject*>(target)->IsSelfActive() ? 1.0f : 0.0f;
    case kGenericBoolField: return *static_cast<const uint8_t*>(value) != 0 ? 1.0f : 0.0f;
    case kGenericFloatField: return *static_cast<const float*>(value);
    default: return binding != nullptr ? binding->GetFloat(*this) : 0.0f;
    }
}

void GenericBoundValue::SetObjectReference(int32_t instanceID) const
{
    // There is no switch on the kind: object references pass only through a binding, and without
    // one writes are ignored and reads give 0.
    if (binding != nullptr)
        binding->SetObjectReference(*this, instanceID);
}

int32_t GenericBoundValue::GetObjectReference() const
{
    return binding != nullptr ? binding->GetObjectReference(*this) : 0;
}

AnimationBindingCache::AnimationBindingCache() : m_IsActiveHash(ComputeNameId("m_IsActive"))
{
    // Null marks a custom type without a binding and a class whose table is not built yet, so both
    // arrays must be cleared before use.
    std::fill(m_CustomBindings, m_CustomBindings + kCustomBindingTypeCount, nullptr);
    std::fill(m_ClassTables, m_ClassTables + kBindingClassTableCount, nullptr);
}

AnimationBindingCache::~AnimationBindingCache()
{
    ClearScriptTables();
    // Only the tables belong to the cache. The registered bindings are not freed here.
    for (BindableFieldTable*& table : m_ClassTables)
    {
        FreeFieldTable(table);
        table = nullptr;
    }
}

void AnimationBindingCache::RegisterBinding(int classID, int customType, const IAnimationBinding* binding)
{
    // Negative types are ignored as well. Type 0 can be stored but never binds, because
    // BindGeneric and BindCustom both take 0 to mean that there is no custom type.
    if (customType < 0 || customType >= kCustomBindingTypeCount)
        return;
    m_Registrations.push_back(std::make_pair(int32_t(classID), int32_t(customType)));
    m_CustomBindings[customType] = binding;
}

const IAnimationBinding* AnimationBindingCache::GetCustomBinding(int customType) const
{
    return customType >= 0 && customType < kCustomBindingTypeCount ? m_CustomBindings[customType] : nullptr;
}

void AnimationBindingCache::ClearScriptTables()
{
    // Values bound earlier point into script instances, not into these tables, so freeing the
    // tables leaves those values as they were.
    for (BindableFieldTable* table : m_ScriptTables)
        FreeFieldTable(table);
    m_ScriptTables.clear();
}

int AnimationBindingCache::BindGeneric(const GenericBinding& binding, Transform& transform, GenericBoundValue& bound)
{
    // The result is a float although the record is not written, so its kind stays as the caller
    // set it.
    if (binding.classID == kAnimatorClassID)
        return kGenericBoundFloat;
    if (binding.classID == kGameObjectClassID)
    {
        // The path test keeps a curve from deactivating the animator's own game object.
        if (binding.attribute != m_IsActiveHash || binding.path == 0 || transform.GetGameObject() == nullptr)
            return kGenericNotBound;
        bound.value = nullptr;
        bound.kind = kGenericGameObjectActive;
        bound.binding = nullptr;
        bound.target = transform.GetGameObject();
        return kGenericBoundBool;
    }
    // Must come before the script test: a custom binding may name the MonoBehaviour class too, as
    // the enabled flag does, and would otherwise be looked up as a script field.
    if (binding.customType != 0)
        return BindCustom(binding, transform, bound);
    if (binding.classID == MonoBehaviour::kClassID)
        return BindScriptField(binding, transform, bound);
    return BindComponentField(binding, transform, bound);
}

int AnimationBindingCache::BindCustom(const GenericBinding& binding, Transform& transform, GenericBoundValue& bound)
{
    GameObject* gameObject = transform.GetGameObject();
    if (gameObject == nullptr || binding.customType == 0)
        return kGenericNotBound;
    Object* target = binding.classID == MonoBehaviour::kClassID
                         ? static_cast<Object*>(FindBehaviour(binding, *gameObject))
                         : static_cast<Object*>(gameObject->QueryComponentOfClass(binding.classID));
    const IAnimationBinding* custom = GetCustomBinding(binding.customType);
    if (custom == nullptr || target == nullptr)
        return kGenericNotBound;
    // Filled in a local record so that a failed Bind leaves the caller's untouched. The target is
    // set first because the adapters' Bind does not store it. The custom type becomes the kind, so
    // it must not be 5, 6 or 7, which SetFloat and GetFloat handle without the binding.
    GenericBoundValue record;
    record.kind = binding.customType;
    record.binding = custom;
    record.target = target;
    const int result = custom->Bind(*target, binding, record);
    if (result == kGenericNotBound)
        return kGenericNotBound;
    bound = record;
    return result;
}

int AnimationBindingCache::BindScriptField(const GenericBinding& binding, Transform& transform,
                                           GenericBoundValue& bound)
{
    GameObject* gameObject = transform.GetGameObject();
    MonoBehaviour* behaviour = gameObject != nullptr ? FindBehaviour(binding, *gameObject) : nullptr;
    ScriptingObjectPtr instance = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
    if (instance == nullptr)
    {
        bound.kind = kGenericUnbound;
        return kGenericNotBound;
    }
    // Taken from the behaviour found, not from the binding's script: the behaviour may be of a
    // derived class, and offsets must fit its own layout.
    ScriptingClassPtr scriptClass = behaviour->GetClass();
    BindableFieldTable* table = nullptr;
    for (BindableFieldTable* candidate : m_ScriptTables)
        if (candidate->owner == scriptClass)
        {
            table = candidate;
            break;
        }
    if (table == nullptr)
    {
        // Built from the live instance, then kept for every later behaviour of exactly this class.
        table = BuildFieldTable(MonoBehaviour::kClassID, instance, scriptClass, *behaviour);
        m_ScriptTables.push_back(table);
    }
    return Lookup(*table, binding.attribute, instance, behaviour, bound);
}

int AnimationBindingCache::BindComponentField(const GenericBinding& binding, Transform& transform,
                                              GenericBoundValue& bound)
{
    GameObject* gameObject = transform.GetGameObject();
    // The class ID indexes m_ClassTables, so 235 is the highest that can be bound.
    if (gameObject == nullptr || binding.classID >= kBindingClassTableCount)
        return kGenericNotBound;
    Component* component = gameObject->QueryComponentOfClass(binding.classID);
    if (component == nullptr)
        return kGenericNotBound;
    // A reference to the slot, so the assignment below also stores the table for later binds. With
    // no managed instance, offsets count from the start of the component.
    BindableFieldTable*& table = m_ClassTables[binding.classID];
    if (table == nullptr)
        table = BuildFieldTable(binding.classID, nullptr, nullptr, *component);
    return Lookup(*table, binding.attribute, component, component, bound);
}

void CreateAnimationBindingCache()
{
    // Both the start-up callback and GetAnimationBindingCache come through here; the early return
    // keeps a second call from replacing the cache and registering the callback twice.
    if (s_Cache != nullptr)
        return;
    s_Cache = ORVEL_NEW(AnimationBindingCache, kMemAnimation)();
    RegisterAnimationBindingAdapters(*s_Cache);
    GetGlobalCallbacks().arrays[GlobalCallbacks::kLegacyAnimation].Register(ClearScriptTablesCallback);
}

void DestroyAnimationBindingCache()
{
    if (s_Cache == nullptr)
        return;
    GetGlobalCallbacks().arrays[GlobalCallbacks::kLegacyAnimation].Unregister(ClearScriptTablesCallback);
    ORVEL_DELETE(s_Cache, kMemAnimation);
    s_Cache = nullptr;
}

AnimationBindingCache& GetAnimationBindingCache()
{
    // After a destroy this makes a new cache that holds only the adapters registered in
    // CreateAnimationBindingCache; registrations made elsewhere have to be repeated.
    CreateAnimationBindingCache();
    return *s_Cache;
}

ORVEL_RUNTIME_CALLBACKS(AnimationBindingCache, CreateAnimationBindingCache, DestroyAnimationBindingCache, 0);
