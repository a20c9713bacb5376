// The generic binding cache: turns one clip binding (path and attribute hashes, script, class,
// custom type) into a bound value relative to a transform of the animated hierarchy, through
// sorted tables of the animatable float and Boolean fields per class and per script class, and
// through the custom bindings other subsystems make their properties animatable with. One per
// process; main thread only.
#pragma once

#include "Runtime/Animation/AnimationClipBindingConstant.h"
#include "Runtime/Animation/IAnimationBinding.h"
#include "Runtime/Mono/ScriptingTypes.h"

#include <cstdint>
#include <utility>
#include <vector>

class Object;
class Transform;

/// Kinds of a bound value; custom binding types (20 and above) are kinds of their own.
enum GenericBoundKind {
    kGenericUnbound = 0,
    kGenericFloatField = 5,
    kGenericBoolField = 6,
    kGenericGameObjectActive = 7
};
/// Results of a binding.
enum { kGenericBoundBool = 100001, kGenericBoundFloat = 100002, kGenericNotBound = -1 };
enum { kCustomBindingTypeCount = 25, kBindingClassTableCount = 236 };

struct GenericBoundValue {
    /// The field for kinds 5 and 6; what a custom binding stores for its kinds; null for kind 7.
    void* value = nullptr;
    int32_t kind = kGenericUnbound;
    const IAnimationBinding* binding = nullptr;
    /// The component, behaviour or game object bound.
    Object* target = nullptr;

    /// Kind 7 and 6 take a value outside (-0.001, 0.001) as true.
    void SetFloat(float value) const;
    float GetFloat() const;
    void SetObjectReference(int32_t instanceID) const;
    int32_t GetObjectReference() const;
};

struct BindableField {
    uint32_t hash;
    int32_t offset;
    int32_t kind;
};

/// A header and its entries in one allocation, entries sorted by hash.
struct BindableFieldTable {
    /// The script class of a script table, null for a class table.
    ScriptingClassPtr owner;
    int32_t classID;
    int32_t count;
    BindableField* entries;
};

class AnimationBindingCache {
public:
    AnimationBindingCache();
    ~AnimationBindingCache();
    AnimationBindingCache(const AnimationBindingCache&) = delete;
    AnimationBindingCache& operator=(const AnimationBindingCache&) = delete;

    /// Keeps the pair and stores the binding at its type, replacing an earlier one; a type of 25
    /// or more is ignored.
    void RegisterBinding(int classID, int customType, const IAnimationBinding* binding);
    /// 100002, 100001 or -1. The caller clears the record's kind and target first.
    int BindGeneric(const GenericBinding& binding, Transform& transform, GenericBoundValue& bound);
    /// Through a registered custom binding only; -1 with the record untouched when it fails.
    int BindCustom(const GenericBinding& binding, Transform& transform, GenericBoundValue& bound);
    /// Frees every script table; class tables and registrations stay.
    void ClearScriptTables();

    const std::vector<std::pair<int32_t, int32_t>>& GetRegistrations() const { return m_Registrations; }
    const IAnimationBinding* GetCustomBinding(int customType) const;
    size_t GetScriptTableCount() const { return m_ScriptTables.size(); }

private:
    int BindScriptField(const GenericBinding& binding, Transform& transform, GenericBoundValue& bound);
    int BindComponentField(const GenericBinding& binding, Transform& transform, GenericBoundValue& bound);

    std::vector<std::pair<int32_t, int32_t>> m_Registrations;
    const IAnimationBinding* m_CustomBindings[kCustomBindingTypeCount];
    BindableFieldTable* m_ClassTables[kBindingClassTableCount];
    std::vector<BindableFieldTable*> m_ScriptTables;
    uint32_t m_IsActiveHash;
};

/// The process-wide cache, made on first use in programs that never ran the start-up callbacks.
AnimationBindingCache& GetAnimationBindingCache();
void CreateAnimationBindingCache();
void DestroyAnimationBindingCache();
