// The shared method cache of one script class: the class, its script kind, its instance methods
// by name and the table of the methods that receive the engine's script messages, built and
// signature-checked once and shared through the scripting manager's table of caches. Built on
// the main thread (or a loading thread under the table's lock); only the count and the
// field-command cache pointer are atomic.
#pragma once

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Mono/ScriptCacheBase.h"
#include "Runtime/Mono/ScriptingTypes.h"

class Object;
struct ScriptFieldCommandCache;

/// Slots of the method table; engine message i takes slot kScriptMessageSlotBase + i.
enum ScriptMethodSlot {
    kUpdateSlot = 0,
    kLateUpdateSlot = 1,
    kFixedUpdateSlot = 2,
    kAwakeSlot = 3,
    kStartSlot = 4,
    kMainSlot = 5,
    kRenderObjectSlot = 6,
    kOnEnableSlot = 7,
    kOnDisableSlot = 8,
    kOnDisableInternalSlot = 9,
    kCoroutineStartSlot = 10,
    kCoroutineMainSlot = 11,
    kRenderImageSlot = 12,
    kDrawGizmosSlot = 13,
    kGUISlot = 14,
    kValidateSlot = 15,
    kSerializeNetworkViewSlot = 16,
    kNetworkInstantiateSlot = 17,
    kOnDestroySlot = 18,
    kAudioFilterReadSlot = 19,
    kDidApplyAnimationPropertiesSlot = 20,
    kScriptMessageSlotBase = 21
};

/// What a class can be as a script; 0 and 1 are usable.
enum ScriptKind {
    kScriptKindMonoBehaviour = 0,
    kScriptKindScriptableObject = 1,
    kScriptKindNotInitialized = -1,
    kScriptKindNotDerived = -2,
    kScriptKindClassNotFound = -3,
    kScriptKindAbstract = -4,
    kScriptKindInterface = -5,
    kScriptKindGeneric = -6,
    kScriptKindMissing = -7
};

class MonoScriptCache : public ScriptCacheBase {
public:
    MonoScriptCache(uint32_t key, const EngineString& name, ScriptingClassPtr klass);
    /// Frees the field-command cache.
    ~MonoScriptCache() override;

    ScriptingClassPtr GetClass() const { return m_Class; }
    int GetScriptKind() const { return m_ScriptKind; }
    /// Null for a slot without receiver (or beyond the table).
    ScriptingMethodPtr GetMethod(int slot) const
    {
        return size_t(slot) < m_Methods.size() ? m_Methods[size_t(slot)] : nullptr;
    }
    /// The table indexed by slot; empty for an unusable class.
    ScriptingMethodPtr const* GetMethodTable() const { return m_Methods.empty() ? nullptr : m_Methods.data(); }
    int GetMethodTableSize() const { return int(m_Methods.size()); }
    /// The first instance method of the name in the class or its bases, or null.
    ScriptingMethodPtr FindMethod(const char* name) const;

    /// The engine messages the class's instances handle (MonoBehaviour's mask), or -1 until
    /// the first instance has worked them out.
    int GetSupportedMessages() const { return m_SupportedMessages.load(std::memory_order_relaxed); }
    void SetSupportedMessages(int mask) { m_SupportedMessages.store(mask, std::memory_order_relaxed); }

    /// The class's field-command cache: null until the first transfer of one of its components
    /// publishes one, then never changed.
    std::atomic<ScriptFieldCommandCache*>& GetFieldCommandCacheSlot() { return m_FieldCommandCache; }

    /// Drops the reference GetOrCreateMonoScriptCache gave; when only the table's is left the
    /// table lets it go.
    void ReleaseCache();

private:
    friend MonoScriptCache* GetOrCreateMonoScriptCache(ScriptingClassPtr klass, Object* context);
    void Build(Object* context);
    void FillMethodSlots(Object* context);
    void FillMessageSlots(Object* context);

    ScriptingClassPtr m_Class;
    int m_ScriptKind;
    std::vector<ScriptingMethodPtr> m_Methods;
    std::map<std::string, ScriptingMethodPtr> m_MethodsByName;
    std::atomic<ScriptFieldCommandCache*> m_FieldCommandCache{nullptr};
    std::atomic<int> m_SupportedMessages{-1};
};

/// The table's cache for the class (name "ClassNotFound" without one) or a newly built one, which
/// enters the scripting manager's table when there is one; either holds a reference for the
/// caller, who gives it back with ReleaseCache.
MonoScriptCache* GetOrCreateMonoScriptCache(ScriptingClassPtr klass, Object* context);
/// The warning for an unusable kind ("Unknown" for an empty class name); empty otherwise.
EngineString FormatScriptLoadError(int kind, const char* className);
inline bool IsUsableScriptKind(int kind) { return kind == kScriptKindMonoBehaviour || kind == kScriptKindScriptableObject; }
