// MonoBehaviour: the component that carries a script. It binds a script asset, builds the
// script class's managed instance (which is also its wrapper), takes the class's shared method
// cache, and turns activation, the update passes, destruction and engine messages into calls
// of the script's methods; it owns the coroutines it runs. Main thread only; the instance is
// released under the object lock.
#pragma once

#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/IMGUI/GUIListener.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Mono/Serialization/TransferScriptFields.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Transfer/TransferFlags.h"

class Coroutine;
class MonoScript;
class MonoScriptCache;
class ScriptAudioFilter;
struct MessageData;
namespace FMOD {
class DSP;
}

class MonoBehaviour : public Behaviour, public GUIListener {
public:
    typedef Behaviour Super;
    enum { kClassID = kMonoBehaviourClassID };
    explicit MonoBehaviour(MemoryLabel label);
    ~MonoBehaviour() override;

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// Nothing in play mode.
    void Reset() override;
    const char* GetName() const override;
    void SetName(const char* name) override;
    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    bool IsScriptBehaviour() const override { return true; }

    /// Behaviour's fields, "m_Script" and "m_Name", aligned to 4; reading rebinds the script.
    DECLARE_OBJECT_SERIALIZE()

    /// The mask bits of the collision, render and animator messages the script has.
    int CollectSupportedMessages() override;
    /// "OnDisable" of a scriptable object, then "OnDestroy"; refuses a second notification.
    void WillBeDestroyed() override;
    void Deactivate(int mode) override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    void SetScript(const PPtr<MonoScript>& script, ScriptingObjectPtr instance = nullptr);
    void SetScriptFromClass(ScriptingClassPtr klass, ScriptingObjectPtr instance = nullptr);
    void CopyScriptFrom(const MonoBehaviour& other);
    const PPtr<MonoScript>& GetScript() const { return m_Script; }

    /// The managed instance (null without a usable script).
    ScriptingObjectPtr GetInstance() const;
    /// The instance still points back at this behaviour (the script did not destroy it).
    bool IsInstanceAlive() const;
    ScriptingClassPtr GetClass() const;
    EngineString GetScriptClassName() const;
    EngineString GetScriptFullClassName() const;
    int GetScriptKind() const;
    MonoScriptCache* GetScriptCache() const { return m_ScriptCache; }
    /// The method of the slot, or null.
    ScriptingMethodPtr GetMethod(int slot) const;
    /// By name through the cache; null without instance.
    ScriptingMethodPtr FindMethod(const char* name) const;
    /// Calls a parameterless method, logging an exception; true when none was thrown.
    bool CallMethodInactive(ScriptingMethodPtr method);
    /// Calls with at most one argument; what a method returning IEnumerator gives runs as a
    /// coroutine, returned while it runs.
    Coroutine* InvokeMethodOrCoroutineChecked(ScriptingMethodPtr method, ScriptingObjectPtr argument);
    /// The DSP of the script's audio filter. The filter is made on the first request, when the
    /// script has "OnAudioFilterRead" and the game object is active; null without the audio module.
    FMOD::DSP* GetOrCreateAudioFilterDSP();
    /// The DSP of an existing audio filter; null without the audio module or filter.
    FMOD::DSP* GetAudioFilterDSP() const;
    /// Sets the bypass of the filter's DSP (made on demand as above).
    void SetAudioFilterBypass(bool bypass);
    ScriptAudioFilter* GetAudioCustomFilter() const { return m_AudioCustomFilter; }
    /// The types the class requires, from the engine's attribute helper; null without one.
    ScriptingArrayPtr GetRequiredComponents() const;
    bool GetUseGUILayout() const { return m_UseGUILayout != 0; }
    void SetUseGUILayout(bool use) { m_UseGUILayout = use ? 1 : 0; }

    // The GUI listener: the script's "OnGUI" framed by the clip stack, the GUI state and the
    // scripting layer's BeginGUI and EndGUI.
    bool UsesGUILayout() const override { return GetUseGUILayout(); }
    /// False at once without instance or "OnGUI"; an exception ends the call through
    /// "EndGUIFromException" and gives false.
    bool DoGUI(int layoutMode, int skinMode) override;
    /// "OnRenderObject", called by the render manager once per rendered camera: "Start" is made
    /// sure of first; nothing without an instance or on an inactive game object.
    void CallRenderObject();
    /// The image effect of the camera: "Start" is made sure of, then "OnRenderImage" with the
    /// wrappers of the two render textures (null destination: the back buffer).
    void RenderImageFilter(Object* source, Object* destination);
    GUIControlIDList& GetGUIControlIDList() override;
    bool IsDestroying() const { return m_IsDestroying != 0; }
    bool DidAwake() const { return m_DidAwake != 0; }
    bool DidStart() const { return m_DidStart != 0; }
    /// Drops the managed instance and the cache (before the assemblies are reloaded).
    void ReleaseScriptInstance();
    /// Reset, Reset, then AwakeAfterLoad with mode 4 (scriptable objects made by scripts).
    void AwakeFromCreation();

    /// A coroutine of the enumerator, its first step run; null when it ended in that step or
    /// could not start. `method` (null for none) is what made the enumerator.
    Coroutine* CreateCoroutine(ScriptingObjectPtr enumerator, ScriptingMethodPtr method);
    /// "StartCoroutine" with an enumerator: the managed Coroutine, or null.
    ScriptingObjectPtr StartCoroutineManaged(ScriptingObjectPtr enumerator);
    /// "StartCoroutine" by method name with an optional argument: the managed Coroutine, or null.
    ScriptingObjectPtr StartCoroutineByName(const char* name, ScriptingObjectPtr argument);
    /// Ends the coroutines of the named method that wait for a delayed continuation, then the
    /// first other one of that method.
    void StopCoroutine(const char* name);
    void StopAllCoroutines();
    const List<Coroutine>& GetActiveCoroutines() const { return m_ActiveCoroutines; }

    /// The general message handler and support query of class 114.
    static void HandleEngineMessage(Object* receiver, int messageID, MessageData& data);
    static bool CanHandleEngineMessage(Object* receiver, int messageID, MessageData& data);

private:
    void RebuildInstance(ScriptingClassPtr klass, ScriptingObjectPtr instance);
    void BuildInstance(ScriptingClassPtr klass, ScriptingObjectPtr instance);
    void ReleaseInstance();
    void CallAwake();
    /// "Main" then "Start", once.
    void EnsureStarted();
    void CallUpdatePass(int slot);
    bool RenderImageMethodHasAttribute(ScriptingClassPtr attribute) const;
    /// A parameterless call with exception logging; false when it threw or was refused.
    bool CallMethod(ScriptingMethodPtr method);
    void WarnMissingScript();
    static void StartCallback(Object* object, void* userData);

    PPtr<MonoScript> m_Script;
    EngineString m_Name;
    MonoScriptCache* m_ScriptCache = nullptr;
    ScriptingMethodPtr const* m_Methods = nullptr;
    BehaviourListNode m_UpdateNode;
    BehaviourListNode m_FixedUpdateNode;
    BehaviourListNode m_LateUpdateNode;
    List<Coroutine> m_ActiveCoroutines;
    uint8_t m_DidAwake = 0;
    uint8_t m_DidStart = 0;
    uint8_t m_UseGUILayout = 1;
    uint8_t m_IsDestroying = 0;
    /// Made on the first request.
    GUIControlIDList* m_GUIIDList = nullptr;
    /// The audio module's filter for "OnAudioFilterRead", owned.
    ScriptAudioFilter* m_AudioCustomFilter = nullptr;
};

template <class TransferFunction>
void MonoBehaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    PPtr<MonoScript> script = m_Script;
    transfer.Transfer(script, "m_Script", 0);
    if constexpr (TransferFunction::kIsTypeTreeTransfer)
        TransferScriptStringTypeTree(transfer, "m_Name", kMetaFileIdentity, &m_Name);
    else
    {
        transfer.Transfer(m_Name, "m_Name", kMetaFileIdentity);
        transfer.Align();
    }
    if constexpr (TransferFunction::kIsReading)
        SetScript(script);
    else if constexpr (TransferFunction::kIsRemapPPtrTransfer)
    {
        if (transfer.IsWritingBack())
            SetScript(script);
    }
    // A component without a managed instance transfers its header alone.
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr)
        return;
    if constexpr (TransferFunction::kIsReading)
        TransferScriptFieldsRead(transfer, instance, GetClass(), m_ScriptCache);
    else if constexpr (TransferFunction::kIsWriting)
        TransferScriptFieldsWrite(transfer, instance, GetClass(), m_ScriptCache);
    else if constexpr (TransferFunction::kIsRemapPPtrTransfer)
        TransferScriptFieldsRemap(transfer, instance, GetClass(), m_ScriptCache);
    else if constexpr (TransferFunction::kIsTypeTreeTransfer)
        TransferScriptFieldsTypeTree(transfer, instance, GetClass(), m_ScriptCache);
}

/// Makes the managed argument of a collision message from the native contact the message
/// carries. The physics modules install theirs; without one a collision message reaches no script.
typedef ScriptingObjectPtr (*CollisionMessageConverter)(void* contact);
/// 3D collisions (parameter type kMessageParameterCollision); null removes it.
void SetCollisionMessageConverter(CollisionMessageConverter converter);
/// 2D collisions (parameter type kMessageParameterCollision2D); null removes it.
void SetCollision2DMessageConverter(CollisionMessageConverter converter);

/// Registers class 114 "MonoBehaviour" (Behaviour first when needed).
void RegisterClass_MonoBehaviour();
/// The class list's entry for class 114: registration, and the message handler, the two field
/// name aliases and the internal calls of script components registered by its initialise function.
void AddClassHook_MonoBehaviour();
