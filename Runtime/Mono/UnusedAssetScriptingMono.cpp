// What the unused-asset collection asks of the runtime, answered through the liveness scan and
// the bridge's wrapper and script-component queries.
#include "Runtime/Mono/UnusedAssetScriptingMono.h"

#include <unordered_map>

#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/LivenessScan.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/UnusedAssets/UnusedAssetScripting.h"

namespace {


// Holds at most one scan at a time, in m_State, between BeginLivenessScan and EndLivenessScan; the
// scan calls outside that span do nothing. m_References lasts longer: it stays from one scan to
// the next, until the instance is deleted.
class UnusedAssetScriptingMono : public UnusedAssetScripting {
public:
    void BeginLivenessScan(int expectedCount, LivenessReportCallback callback, void* userData) override
    {
        MonoClass* filter = nullptr;
        // Without a manager there are no common classes to ask, and the scan state is created with
        // a null filter.
        if (ScriptingManager* manager = FindScriptingManager())
            filter = manager->GetCommonClasses().object;
        // A scan begun but never ended is freed here, otherwise its state would leak when m_State
        // is overwritten.
        if (m_State != nullptr)
            liveness_state_free(m_State);
        m_State = liveness_state_new(filter, expectedCount, callback, userData);
    }
    void ScanStatics() override
    {
        if (m_State != nullptr)
            liveness_scan_statics(m_State);
    }
    void ScanFromObject(void* managedObject) override
    {
        if (m_State != nullptr)
            liveness_scan_from_object(static_cast<MonoObject*>(managedObject), m_State);
    }
    void EndLivenessScan() override
    {
        if (m_State != nullptr)
            liveness_state_free(m_State);
        // Clearing the pointer turns later scan calls into no-ops and keeps a second end, or the
        // next begin, from freeing the same state twice.
        m_State = nullptr;
    }
    // The cached wrapper: the scan must not make new managed objects.
    void* GetScriptingWrapper(Object& object) override { return object.GetCachedScriptingObject(); }
    // A running coroutine's locals live in its enumerator, which only the coroutine record holds.
    void GetCoroutineObjects(Component& scriptComponent, std::vector<void*>& out) override
    {
        // The class ID check is what makes the static_cast below valid; another kind of component
        // adds nothing to the list.
        if (scriptComponent.GetClassID() != kMonoBehaviourClassID)
            return;
        for (const Coroutine* coroutine : static_cast<MonoBehaviour&>(scriptComponent).GetActiveCoroutines())
            if (coroutine->m_Enumerator != nullptr)
                out.push_back(coroutine->m_Enumerator);
    }
    int32_t GetInstanceIDFromWrapper(void* managedObject) override
    {
        return managedObject != nullptr ? GetInstanceIDFromScriptingWrapper(static_cast<MonoObject*>(managedObject)) : 0;
    }
    int32_t GetScriptAssetInstanceID(Component& scriptComponent) override
    {
        if (scriptComponent.GetClassID() != kMonoBehaviourClassID)
            return 0;
        return static_cast<MonoBehaviour&>(scriptComponent).GetScript().GetInstanceID();
    }
    void PrepareForUnload(Component& scriptComponent) override { scriptComponent.WillBeDestroyed(); }
    void MarkAlwaysReportedObject(void* managedObject, void (*mark)(int32_t, void*), void* userData) override
    {
        // Looked up with find rather than the index operator, so asking about an unregistered
        // class adds no entry. An entry may hold null, hence the second test.
        auto found = m_References.find(mono_object_get_class(static_cast<MonoObject*>(managedObject)));
        if (found != m_References.end() && found->second != nullptr)
            found->second(managedObject, mark, userData);
    }
    void RegisterAlwaysReportedClass(void* managedObject, AlwaysReportedReferences references) override
    {
        SetWrapperClassFlag(static_cast<MonoObject*>(managedObject));
        // The index operator creates a null entry for a class seen for the first time. Registering
        // a class again with null keeps the function it already has, while a non-null function
        // replaces it.
        AlwaysReportedReferences& known = m_References[mono_object_get_class(static_cast<MonoObject*>(managedObject))];
        if (references != nullptr)
            known = references;
    }

private:
    LivenessState* m_State = nullptr;
    std::unordered_map<MonoClass*, AlwaysReportedReferences> m_References;
};

UnusedAssetScriptingMono* s_Instance = nullptr;

} // namespace

void InstallUnusedAssetScripting()
{
    if (s_Instance == nullptr)
        s_Instance = new UnusedAssetScriptingMono();
    SetUnusedAssetScripting(s_Instance);
}

void UninstallUnusedAssetScripting()
{
    // Another implementation may have been installed since, and that one is left in place.
    // Detaching comes before the delete so that the collection is not left with a dangling
    // pointer.
    if (GetUnusedAssetScripting() == s_Instance)
        SetUnusedAssetScripting(nullptr);
    delete s_Instance;
    s_Instance = nullptr;
    // The registered functions went with the instance, so the class flags set by
    // RegisterAlwaysReportedClass are cleared along with them.
    ClearWrapperClassFlags();
}
