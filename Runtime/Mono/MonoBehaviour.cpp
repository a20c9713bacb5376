// Script components: binding a script and building its managed instance, the activation and
// update calls, destruction and engine messages, through the class's method cache; starting
// and stopping the behaviour's coroutines.
#include "Runtime/Mono/MonoBehaviour.h"

#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptAudioFilterModule.h"
#include "Runtime/Mono/ScriptComponentBridge.h"
#include "Runtime/Mono/ScriptRenderingModule.h"
#include "Runtime/Mono/ScriptingArguments.h"
#include "Runtime/Mono/ScriptingExceptionLog.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Objects/AwakeQueue.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/PPtrThreadSafe.h"
#include "Runtime/Serialization/NameAliases.h"

// Joins a native component to a managed object and turns engine events into calls on that object.
// Binding takes the class's method cache, keeps a pointer to its method table and attaches the
// managed wrapper; events then look up their method by slot, where an empty slot means there is
// nothing to call. Activation fills the update lists and runs the awake and enable calls, while
// the start call waits for a delayed callback or the first update pass, whichever comes first.
// Managed code may destroy or disable the component inside a call, so the steps that follow one
// test the instance again. A call that returns an enumerator is carried on as a coroutine linked
// into the behaviour's list.
IMPLEMENT_OBJECT_SERIALIZE(MonoBehaviour)

namespace {

// Delayed-call modes of the start call: the first fixed-step, frame-start or frame pass.
constexpr DelayedCallMode kStartCallModes = kRunInFixedStep | kRunInFrame | kRunAtFrameStart;
const float kStartCallDelay = -10.0f;
// The deactivation mode that leaves the coroutines running.
enum { kDeactivateKeepingCoroutines = 1 };

// Mask bits of GetSupportedMessages.
enum {
    kHasCollisionStay = 1,
    kHasCollisionEnterExit = 2,
    kHasWillRenderObject = 16,
    kHasAnimatorMove = 64,
    kHasAnimatorIK = 128,
    kHasCollision2D = 256
};

// Null until the setters near the end of the file are called. While one is null, its kind of
// collision message is dropped for methods that take the collision as a parameter.
CollisionMessageConverter s_CollisionConverter = nullptr;
CollisionMessageConverter s_Collision2DConverter = nullptr;

// The script of a component, also while the loading thread reads the component: that thread finds
// it as it reads objects. The main thread's load there would take the script out of the activation
// queue and register and wake it off the main thread, under the main thread's lockless lookups.
MonoScript* FindScript(const PPtr<MonoScript>& script)
{
    return FindOrLoadThreadSafe(script);
}

// The result can be null, so callers test it before they queue or cancel calls.
DelayedCallManager* FindDelayedCallManager()
{
    return static_cast<DelayedCallManager*>(GetManagerPtrFromContext(ManagerContext::kDelayedCallManager));
}

// A behaviour without a game object counts as inactive, so it gets no update pass and cannot start
// coroutines through StartCoroutineManaged or StartCoroutineByName.
bool IsGameObjectActive(const MonoBehaviour& behaviour)
{
    GameObject* gameObject = behaviour.GetGameObject();
    return gameObject != nullptr && gameObject->IsActive();
}

// A by-name call's one argument in the form its parameter takes: the managed object itself, or
// the address of a (possibly converted) value.
struct ConvertedArgument {
    // For a converted number this points at one of the value fields below, inside the same struct.
    // The struct must therefore stay in place and alive until the invocation has run.
    void* address = nullptr;
    int32_t intValue = 0;
    float floatValue = 0.0f;
    double doubleValue = 0.0;
};

// Relies on Mono numbering these element types without a gap: bool, char, the 8 to 64 bit
// integers, float and double. Strings, enums and structs fall outside the range.
bool IsPrimitiveElementType(int type)
{
    return type >= MONO_TYPE_BOOLEAN && type <= MONO_TYPE_R8;
}

// The types converted into one another here. A boxed long for an int parameter is not among them,
// so that call goes through the managed helper.
bool IsNumericElementType(int type)
{
    return type == MONO_TYPE_I4 || type == MONO_TYPE_R4 || type == MONO_TYPE_R8;
}

// The type must have passed IsNumericElementType, since whatever is not I4 or R4 is read as a
// double. A double holds every int32 and float exactly, so this step loses nothing.
double ReadNumber(MonoObject* boxed, int type)
{
    void* data = mono_object_unbox(boxed);
    if (type == MONO_TYPE_I4)
        return *static_cast<int32_t*>(data);
    if (type == MONO_TYPE_R4)
        return *static_cast<float*>(data);
    return *static_cast<double*>(data);
}

// Succeeds when the argument can be passed to the method directly and leaves its address in out;
// false sends the caller to InvokeThroughSetupCoroutine. The argument must not be null, because
// its class is read.
bool ConvertArgument(ScriptingMethodPtr method, MonoObject* argument, ConvertedArgument& out)
{
    MonoMethodSignature* signature = mono_method_signature(method->method);
    void* iterator = nullptr;
    // With a null iterator Mono hands back the first parameter's type, or null when the method has
    // none. By-reference parameters are left to the helper.
    MonoType* parameterType = signature != nullptr ? mono_signature_get_params(signature, &iterator) : nullptr;
    if (parameterType == nullptr || mono_type_is_byref(parameterType))
        return false;
    const int parameter = mono_type_get_type(parameterType);
    MonoClass* parameterClass = mono_class_from_mono_type(parameterType);
    MonoClass* argumentClass = mono_object_get_class(argument);
    // A managed object whose class is a value type is a boxed value, with the data behind the
    // object header.
    const bool boxed = mono_class_is_valuetype(argumentClass) != 0;
    const int argumentType = mono_type_get_type(mono_class_get_type(argumentClass));
    if (IsPrimitiveElementType(parameter) && boxed && argumentType == parameter)
    {
        // Points straight into the box without a copy, so the address is good only as long as the
        // boxed argument lives.
        out.address = mono_object_unbox(argument);
        return true;
    }
    if (IsNumericElementType(parameter) && boxed && IsNumericElementType(argumentType))
    {
        // Goes through double whichever way the conversion runs. A boxed float 2.7 for an int
        // parameter becomes 2, cut towards zero; a boxed int 3 for a float parameter becomes 3.0.
        const double value = ReadNumber(argument, argumentType);
        if (parameter == MONO_TYPE_I4)
        {
            out.intValue = int32_t(value);
            out.address = &out.intValue;
        }
        else if (parameter == MONO_TYPE_R4)
        {
            out.floatValue = float(value);
            out.address = &out.floatValue;
        }
        else
        {
            out.doubleValue = value;
            out.address = &out.doubleValue;
        }
        return true;
    }
    // A string goes to a string and an object parameter takes anything, while a struct or enum
    // needs exactly its own class and a class parameter needs a reference of that class or a
    // subclass. An array or generic parameter matches none of these and goes to the helper.
    const bool accepted = (parameter == MONO_TYPE_STRING && argumentType == MONO_TYPE_STRING) ||
                          parameter == MONO_TYPE_OBJECT ||
                          (parameter == MONO_TYPE_VALUETYPE && boxed && argumentClass == parameterClass) ||
                          (parameter == MONO_TYPE_CLASS && !boxed && ScriptingClassIsSubclassOf(argumentClass, parameterClass));
    if (!accepted)
        return false;
    // Mono expects the raw data for a value type and the object pointer for a reference. A struct
    // given to an object parameter therefore stays boxed.
    out.address = (parameter == MONO_TYPE_VALUETYPE) ? mono_object_unbox(argument) : argument;
    return true;
}

// Any other argument and parameter pair: the managed helper makes the call by reflection.
ScriptingObjectPtr InvokeThroughSetupCoroutine(ScriptingObjectPtr instance, const char* methodName,
                                               ScriptingObjectPtr argument, int context, ScriptingExceptionPtr* exception)
{
    // Without the helper method the result is null and the exception is left untouched, which the
    // caller treats like a call that returned nothing.
    ScriptingMethodPtr invokeMember = GetScriptingManager().GetCommonClasses().setupCoroutineInvokeMember;
    if (invokeMember == nullptr)
        return nullptr;
    ScriptingInvocation invocation(invokeMember);
    invocation.context = context;
    invocation.logException = true;
    invocation.arguments.AddObject(instance);
    invocation.arguments.AddString(methodName);
    invocation.arguments.AddObject(argument);
    return invocation.Invoke(exception);
}

// Compares the declared return type, not the returned object. A method declared to return object
// does not count, even if it hands back an enumerator.
bool ReturnsEnumerator(ScriptingMethodPtr method)
{
    ScriptingManager* manager = FindScriptingManager();
    ScriptingClassPtr enumerator = manager != nullptr ? manager->GetCommonClasses().iEnumerator : nullptr;
    return enumerator != nullptr && GetScriptingMethodReturnClass(method) == enumerator;
}

// A delayed continuation of a coroutine made by the method of the name (the filter data).
int IsCoroutineOfMethod(void* userData, void* filterData)
{
    // Returns 1 for a match, which selects the call for cancelling. A coroutine without a method
    // name does not match.
    const char* methodName = static_cast<Coroutine*>(userData)->GetMethodName();
    return methodName != nullptr && std::strcmp(methodName, static_cast<const char*>(filterData)) == 0 ? 1 : 0;
}

}  // namespace

// Each list node is given its owner, so a manager walking its list can get from the node back to
// the behaviour.
MonoBehaviour::MonoBehaviour(MemoryLabel label)
    : Behaviour(label), m_UpdateNode(this), m_FixedUpdateNode(this), m_LateUpdateNode(this)
{
}

MonoBehaviour::~MonoBehaviour()
{
    // The audio filter goes first: releasing its DSP waits for a mixer block that may be calling
    // the script, so no callback can see the instance being released below.
    ScriptAudioFilter* audioFilter = m_AudioCustomFilter;
    // The member is cleared before the delete, so code that asks for the filter while it is being
    // torn down finds none.
    m_AudioCustomFilter = nullptr;
    delete audioFilter;
    LockObjectMap();
    ReleaseInstance();
    StopAllCoroutines();
    UnlockObjectMap();
    // The nodes are members of this object; a list that still held one after this point would be
    // left with a pointer into freed memory.
    m_UpdateNode.RemoveFromList();
    m_FixedUpdateNode.RemoveFromList();
    m_LateUpdateNode.RemoveFromList();
    GetGUIListenerNode().RemoveFromList();
    delete m_GUIIDList;
    m_ActiveCoroutines.Clear();
}

// The cached wrapper is the instance, and no second pointer is kept. Once ReleaseInstance clears
// the cache, the instance tests in this class see null.
ScriptingObjectPtr MonoBehaviour::GetInstance() const
{
    return static_cast<ScriptingObjectPtr>(GetCachedScriptingObject());
}

bool MonoBehaviour::IsInstanceAlive() const
{
    // Answered from native state, without asking the runtime: the instance's native pointer is
    // set when the instance becomes this object's cached wrapper and cleared when it stops being
    // it, so it names this object exactly while the cached wrapper is there.
    return GetInstance() != nullptr;
}

// Read from the method cache and not from m_Script, so the class is null before binding and after
// a release, even while the script reference is still set.
ScriptingClassPtr MonoBehaviour::GetClass() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->GetClass() : nullptr;
}

int MonoBehaviour::GetScriptKind() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->GetScriptKind() : -1;
}

ScriptingMethodPtr MonoBehaviour::GetMethod(int slot) const
{
    // Message slots are a base plus the message's ID and may lie beyond this class's table, so
    // such a slot reads as an absent method. A table is set only while its cache is held, so
    // testing m_Methods also covers m_ScriptCache. The slot must not be negative.
    if (m_Methods == nullptr || slot >= m_ScriptCache->GetMethodTableSize())
        return nullptr;
    return m_Methods[slot];
}

ScriptingMethodPtr MonoBehaviour::FindMethod(const char* name) const
{
    if (GetInstance() == nullptr || m_ScriptCache == nullptr)
        return nullptr;
    return m_ScriptCache->FindMethod(name);
}

EngineString MonoBehaviour::GetScriptClassName() const
{
    // The script is asked first, so a name can be given even when no class is bound. The class is
    // the fallback for a behaviour built from a class alone.
    if (MonoScript* script = FindScript(m_Script))
        return script->GetScriptClassName();
    if (ScriptingClassPtr klass = GetClass())
        return GetScriptingClassName(klass);
    return EngineString();
}

EngineString MonoBehaviour::GetScriptFullClassName() const
{
    if (MonoScript* script = FindScript(m_Script))
        return script->GetScriptFullClassName();
    ScriptingClassPtr klass = GetClass();
    if (klass == nullptr)
        return EngineString();
    EngineString nameSpace = GetScriptingClassNamespace(klass);
    // A class Door in namespace Game gives "Game.Door"; without a namespace the result is plain
    // "Door".
    if (nameSpace.empty())
        return GetScriptingClassName(klass);
    return nameSpace + "." + GetScriptingClassName(klass);
}

// An attached component has no name of its own: it reports its game object's, and SetName renames
// that object. m_Name serves behaviours without one.
const char* MonoBehaviour::GetName() const
{
    if (GameObject* gameObject = GetGameObject())
        return gameObject->GetName();
    return m_Name.c_str();
}

void MonoBehaviour::SetName(const char* name)
{
    if (GameObject* gameObject = GetGameObject())
        gameObject->SetName(name);
    else
        m_Name = name;
}

void MonoBehaviour::Reset()
{
    Super::Reset();
}

// Binding.

void MonoBehaviour::WarnMissingScript()
{
    // Silent while a class is bound, so SetScript can call this for an unchanged script without
    // producing a message.
    if (GetClass() == nullptr)
        ReportLogMessage("The referenced script on this Behaviour is missing!", 0, "", __LINE__, kLogModeScriptWarning, this);
}

void MonoBehaviour::SetScript(const PPtr<MonoScript>& script, ScriptingObjectPtr instance)
{
    // The same script is skipped only if it is already bound or is null; with its cache released,
    // it is built again. On this path the passed instance is not attached.
    if (script == m_Script && (m_ScriptCache != nullptr || script.IsNull()))
    {
        WarnMissingScript();
        return;
    }
    // Stored before the rebuild, because BuildInstance resolves m_Script and prefers its class to
    // the one passed in.
    m_Script = script;
    // Tools that write data files bind scripts without a runtime: only the reference is kept.
    if (!IsScriptingRuntimeRunning())
        return;
    MonoScript* resolved = FindScript(m_Script);
    // A script that cannot be resolved still goes on with a null class, so the old instance is
    // released and BuildInstance does the reporting.
    RebuildInstance(resolved != nullptr ? resolved->GetClass() : nullptr, instance);
}

void MonoBehaviour::SetScriptFromClass(ScriptingClassPtr klass, ScriptingObjectPtr instance)
{
    if (klass == nullptr)
    {
        WarnMissingScript();
        return;
    }
    // ID 0 gives a null script reference, and the class is then bound directly through
    // RebuildInstance at the end.
    int scriptID = FindScriptingManager() != nullptr ? GetScriptingManager().FindMonoScriptForClass(klass) : 0;
    if (MonoScript* script = PPtr<MonoScript>(scriptID))
    {
        int kind = script->GetScriptKind();
        if (IsUsableScriptKind(kind))
        {
            if (script->GetClass() != nullptr)
            {
                // Binding through the script stores the reference as well, which a rebuild from
                // the class alone would not do.
                SetScript(PPtr<MonoScript>(script), instance);
                return;
            }
            ErrorStringObject(FormatString("Instance of %s couldn't be created. All script needs to successfully compile first!",
                                           GetScriptingClassName(klass)).c_str(), this);
        }
        else
        {
            ErrorStringObject(FormatString("Instance of %s couldn't be created. The the script class needs to derive from ScriptableObject.",
                                           GetScriptingClassName(klass)).c_str(), this);
        }
    }
    RebuildInstance(klass, instance);
}

// Copies the binding and not the instance: no instance is passed on, so this behaviour gets a
// newly created one. The class is used when the other behaviour has no script to refer to.
void MonoBehaviour::CopyScriptFrom(const MonoBehaviour& other)
{
    if (MonoScript* script = other.m_Script)
        SetScript(PPtr<MonoScript>(script));
    else
        SetScriptFromClass(other.GetClass());
}

// The removal must come first, so that OnDisable reaches the old instance and the update lists are
// left while the old method table is still there. Adding again then joins lists according to the
// new table. The awake and start flags are kept: a component that already woke gets OnEnable on
// its new instance, but no second Awake.
void MonoBehaviour::RebuildInstance(ScriptingClassPtr klass, ScriptingObjectPtr instance)
{
    bool wasAdded = IsAddedToManager();
    if (wasAdded)
        RemoveFromManager();
    BuildInstance(klass, instance);
    // Asked again because OnDisable and the constructor run managed code in between, which may
    // have changed the component's state.
    if (wasAdded && IsAddedToManager())
        AddToManager();
}

void MonoBehaviour::BuildInstance(ScriptingClassPtr klass, ScriptingObjectPtr instance)
{
    // ReleaseInstance expects the object map to be locked. The old cache is given back here too,
    // before m_ScriptCache is overwritten below.
    LockObjectMap();
    ReleaseInstance();
    UnlockObjectMap();

    MonoScript* script = FindScript(m_Script);
    // The resolved script's class wins; the klass parameter counts only when m_Script resolves to
    // nothing.
    m_ScriptCache = GetOrCreateMonoScriptCache(script != nullptr ? script->GetClass() : klass, this);
    ScriptingClassPtr cacheClass = m_ScriptCache->GetClass();
    // On this path the cache stays set, but the method table and the instance stay null. GetMethod
    // then returns null for each slot, so later events pass the component by.
    if (!IsUsableScriptKind(m_ScriptCache->GetScriptKind()))
    {
        EngineString name = GetScriptFullClassName();
        ReportLogMessage(FormatScriptLoadError(m_ScriptCache->GetScriptKind(), name.c_str()).c_str(), 0, "", __LINE__,
                         kLogModeScriptWarning, this);
        return;
    }
    // The table belongs to the cache and is only borrowed, so it may be used no longer than
    // m_ScriptCache is held.
    m_Methods = m_ScriptCache->GetMethodTable();
    // An instance handed in comes from the caller, so it is attached as it is and no constructor
    // is run on it here.
    if (instance != nullptr)
    {
        AttachScriptingWrapper(instance, this);
        return;
    }
    ScriptingObjectPtr created = NewScriptingObject(cacheClass);
    if (created == nullptr)
    {
        ReportLogMessage(FormatString("The script behaviour '%s' could not be instantiated!", GetScriptFullClassName().c_str()).c_str(),
                         0, "", __LINE__, kLogModeScriptWarning, this);
        return;
    }
    // Attached before the constructor runs, so that constructor code can already reach the native
    // object through the wrapper.
    AttachScriptingWrapper(created, this);
    ScriptingExceptionPtr exception = nullptr;
    CallDefaultConstructor(created, &exception);
    // A throwing constructor is logged, but the instance stays attached and goes on receiving
    // calls.
    if (exception != nullptr)
        LogScriptingException(reinterpret_cast<ScriptingObjectPtr>(exception), GetInstanceID(), "");
}

// Callers hold the object map lock. A second call does nothing, since each part is tested and
// cleared.
void MonoBehaviour::ReleaseInstance()
{
    if (ScriptingObjectPtr instance = GetInstance())
    {
        // The wrapper may outlive this object in managed code; with ID 0 it no longer refers to
        // the component.
        SetInstanceIDOfScriptingWrapper(instance, 0);
        SetCachedScriptingObject(nullptr);
    }
    // Dropped before the cache is given back, because the table may go with it.
    m_Methods = nullptr;
    if (m_ScriptCache != nullptr)
    {
        m_ScriptCache->ReleaseCache();
        m_ScriptCache = nullptr;
    }
}

// Leaves m_Script alone, so a later SetScript with the same script finds no cache and builds a new
// instance.
void MonoBehaviour::ReleaseScriptInstance()
{
    LockObjectMap();
    ReleaseInstance();
    UnlockObjectMap();
}

// Calls.

bool MonoBehaviour::CallMethod(ScriptingMethodPtr method)
{
    // A missing method gives the same false as a failed call. Callers that act on failure, such as
    // CallAwake, must test the method first.
    if (method == nullptr)
        return false;
    return InvokeScriptingMethodWithoutArguments(method, GetInstance(), GetInstanceID());
}

bool MonoBehaviour::CallMethodInactive(ScriptingMethodPtr method)
{
    return CallMethod(method);
}

// Calls a method with at most one argument and, if it returns an enumerator, starts a coroutine
// from it. Null therefore has many meanings: no method, a refused or failed call, an ordinary
// method that ran, or a coroutine that ended during its first run.
Coroutine* MonoBehaviour::InvokeMethodOrCoroutineChecked(ScriptingMethodPtr method, ScriptingObjectPtr argument)
{
    if (method == nullptr)
        return nullptr;
    if (!CheckCurrentThreadAttachedToScripting())
        return nullptr;
    const int parameterCount = GetScriptingMethodParameterCount(method);
    const char* name = GetScriptingMethodName(method);
    // Refuses methods with two or more parameters, and one parameter without an argument. An
    // argument for a method without parameters is accepted and dropped.
    if (parameterCount > 1 || (parameterCount == 1 && argument == nullptr))
    {
        EngineString text = FormatString("Failed to call function %s of class %s\n", name, GetScriptClassName().c_str());
        // For a method with two parameters the text says "with 1 parameter" if an argument came
        // along, and "with no parameters" if not.
        if (parameterCount > 1 && argument != nullptr)
            text += FormatString("Calling function %s with 1 parameter but the function requires %d.", name, parameterCount);
        else
            text += FormatString("Calling function %s with no parameters but the function requires %d.", name, parameterCount);
        ErrorStringObject(text.c_str(), this);
        return nullptr;
    }
    ScriptingInvocation invocation(method);
    invocation.object = GetInstance();
    invocation.context = GetInstanceID();
    invocation.logException = true;
    // Declared outside the branches because the invocation may hold an address inside it until
    // Invoke returns.
    ConvertedArgument converted;
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = nullptr;
    // When the direct conversion fails, the helper makes the call by name instead, and its result
    // is handled just like that of a direct call.
    if (parameterCount == 1 && argument != nullptr && !ConvertArgument(method, argument, converted))
    {
        result = InvokeThroughSetupCoroutine(GetInstance(), name, argument, GetInstanceID(), &exception);
    }
    else
    {
        if (parameterCount == 1 && argument != nullptr)
        {
            invocation.arguments.AddObject(argument);
            // AddObject takes up the argument's place; its entry is then replaced by the converted
            // address, which for a value type must point at the data and not at the box.
            invocation.arguments.arguments[0] = converted.address;
        }
        result = invocation.Invoke(&exception);
    }
    if (exception != nullptr || result == nullptr || !ReturnsEnumerator(method))
        return nullptr;
    return CreateCoroutine(result, method);
}

// Works from the class alone, so an instance is not needed. The result is null for an unbound
// behaviour or when the managed helper method was not found.
ScriptingArrayPtr MonoBehaviour::GetRequiredComponents() const
{
    ScriptingClassPtr klass = GetClass();
    ScriptingManager* manager = FindScriptingManager();
    if (klass == nullptr || manager == nullptr || manager->GetCommonClasses().getRequiredComponents == nullptr)
        return nullptr;
    ScriptingInvocation invocation(manager->GetCommonClasses().getRequiredComponents);
    invocation.context = GetInstanceID();
    invocation.logException = true;
    invocation.arguments.AddObject(GetSystemTypeOfClass(klass));
    ScriptingExceptionPtr exception = nullptr;
    return reinterpret_cast<ScriptingArrayPtr>(invocation.Invoke(&exception));
}

void MonoBehaviour::CallAwake()
{
    // Set before the call, so that activation triggered from inside Awake does not run it a second
    // time.
    m_DidAwake = 1;
    ScriptingMethodPtr awake = GetMethod(kAwakeSlot);
    // A missing Awake is fine, but one that fails disables the component.
    if (awake != nullptr && !CallMethod(awake))
        SetEnabled(false);
}

void MonoBehaviour::EnsureStarted()
{
    if (m_DidStart)
        return;
    // Set before the calls, since the start code may itself lead to another update pass or start
    // request.
    m_DidStart = 1;
    // The main slot runs before the start slot and may destroy the component, hence the check in
    // between. Either may be a coroutine. No argument is passed, so a method with a parameter is
    // refused with an error.
    InvokeMethodOrCoroutineChecked(GetMethod(kCoroutineMainSlot), nullptr);
    if (IsInstanceAlive())
        InvokeMethodOrCoroutineChecked(GetMethod(kCoroutineStartSlot), nullptr);
}

// Does nothing more if an update pass came first, as EnsureStarted keeps the flag.
void MonoBehaviour::StartCallback(Object* object, void*)
{
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(object);
    if (behaviour->GetInstance() != nullptr)
        behaviour->EnsureStarted();
}

void MonoBehaviour::CallUpdatePass(int slot)
{
    if (GetInstance() == nullptr)
        return;
    // Guarantees that the start call precedes the first update of whatever kind. The method is
    // looked up afterwards, and instance and game object are tested again, because the start code
    // may have rebound, destroyed or deactivated them.
    EnsureStarted();
    ScriptingMethodPtr method = GetMethod(slot);
    if (method != nullptr && IsInstanceAlive() && IsGameObjectActive(*this))
        CallMethod(method);
}

void MonoBehaviour::CallRenderObject()
{
    CallUpdatePass(kRenderObjectSlot);
}

void MonoBehaviour::RenderImageFilter(Object* source, Object* destination)
{
    if (GetInstance() == nullptr)
        return;
    // An image filter may be the first call a component gets, so it starts the component just as
    // the update passes do.
    EnsureStarted();
    ScriptingMethodPtr method = GetMethod(kRenderImageSlot);
    if (method == nullptr || !IsInstanceAlive())
        return;
    ScriptingInvocation invocation(method);
    invocation.object = GetInstance();
    invocation.context = GetInstanceID();
    invocation.logException = true;
    invocation.arguments.AddObject(GetScriptingWrapperForObject(source));
    invocation.arguments.AddObject(GetScriptingWrapperForObject(destination));
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
}

bool MonoBehaviour::RenderImageMethodHasAttribute(ScriptingClassPtr attribute) const
{
    ScriptingMethodPtr method = GetMethod(kRenderImageSlot);
    return method != nullptr && attribute != nullptr && ScriptingMethodHasAttribute(method->method, attribute);
}

void MonoBehaviour::Update() { CallUpdatePass(kUpdateSlot); }
void MonoBehaviour::LateUpdate() { CallUpdatePass(kLateUpdateSlot); }
void MonoBehaviour::FixedUpdate() { CallUpdatePass(kFixedUpdateSlot); }

// Activation.

void MonoBehaviour::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    GameObject* gameObject = GetGameObject();
    bool active = gameObject != nullptr && gameObject->IsActive();
    if (GetInstance() != nullptr)
    {
        // The callback needs an active game object but not an enabled component, so it comes
        // before the enabled test.
        if ((mode & kAnimationAwakeFromLoad) != 0 && active && GetMethod(kDidApplyAnimationPropertiesSlot) != nullptr)
            CallMethod(GetMethod(kDidApplyAnimationPropertiesSlot));
        // Awake is not called here on this path: AddToManager makes that call when the component
        // is added.
        if (GetEnabled() && active)
        {
            Super::AwakeAfterLoad(mode);
            return;
        }
        if (!m_DidAwake)
        {
            // A ScriptableObject needs no active game object, so it wakes at once. A disabled
            // component wakes here only if its game object is active; on an inactive one,
            // m_DidAwake stays clear for a later activation.
            const bool scriptable = GetScriptKind() == kScriptKindScriptableObject;
            if (active || scriptable)
            {
                CallAwake();
                // Awake may have destroyed the object, so the base class must not go on with it.
                if (!IsInstanceAlive())
                    return;
            }
            if (scriptable)
            {
                // Such an object does not depend on being added to a manager for its enable call;
                // WillBeDestroyed makes the matching disable calls.
                CallMethodInactive(GetMethod(kOnEnableSlot));
                if (!IsInstanceAlive())
                    return;
            }
        }
    }
    Super::AwakeAfterLoad(mode);
}

void MonoBehaviour::AwakeFromCreation()
{
    ResetToDefaults();
    Reset();
    AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

// The update, render and GUI registrations come before Awake and OnEnable. The image filter and
// the audio filter come after, so a component that disables itself in either call gets neither.
void MonoBehaviour::AddToManager()
{
    if (GetInstance() == nullptr)
        return;
    if (GetMethod(kCoroutineStartSlot) != nullptr || GetMethod(kCoroutineMainSlot) != nullptr)
    {
        // Queued under the instance ID, which RemoveFromManager uses with the same callback to
        // cancel it.
        if (DelayedCallManager* calls = FindDelayedCallManager())
            calls->CallDelayed(StartCallback, GetInstanceID(), kStartCallDelay, nullptr, 0.0f, nullptr, kStartCallModes);
    }
    MonoScript* script = m_Script;
    // A behaviour bound to a class without a script takes order 0.
    const int order = script != nullptr ? script->GetExecutionOrder() : 0;
    if (BehaviourManagersExist())
    {
        // Each list is joined only if the class has the method, so scripts without an update cost
        // nothing in the update passes.
        if (GetMethod(kUpdateSlot) != nullptr)
            GetBehaviourManager().AddBehaviour(m_UpdateNode, order);
        if (GetMethod(kFixedUpdateSlot) != nullptr)
            GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, order);
        if (GetMethod(kLateUpdateSlot) != nullptr)
            GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, order);
    }
    IScriptRenderingModule* rendering = GetScriptRenderingModule();
    if (GetMethod(kRenderObjectSlot) != nullptr && rendering != nullptr)
        rendering->AddRenderObject(*this);
    if (GetMethod(kGUISlot) != nullptr)
        if (GUIManager* gui = GetGUIManagerPtr())
            gui->AddGUIListener(*this);
    if (!m_DidAwake)
    {
        CallAwake();
        // Awake may have destroyed the component or, by failing, disabled it; either way the
        // remaining steps are left out.
        if (!IsInstanceAlive() || !GetEnabled())
            return;
    }
    // The game object is asked again, since Awake may have deactivated it.
    if (GetMethod(kOnEnableSlot) != nullptr && IsGameObjectActive(*this))
    {
        CallMethod(GetMethod(kOnEnableSlot));
        if (!IsInstanceAlive() || !GetEnabled())
            return;
    }
    if (GetMethod(kRenderImageSlot) != nullptr && rendering != nullptr)
    {
        const CommonScriptingClasses& classes = GetScriptingManager().GetCommonClasses();
        rendering->AddImageFilter(*this, RenderImageMethodHasAttribute(classes.imageEffectTransformsToLDR),
                                  RenderImageMethodHasAttribute(classes.imageEffectOpaque));
    }
    SetAudioFilterBypass(false);
}

// The list and render object removals stand before the instance test, so a component whose
// instance is gone is still taken out.
void MonoBehaviour::RemoveFromManager()
{
    m_UpdateNode.RemoveFromList();
    m_FixedUpdateNode.RemoveFromList();
    m_LateUpdateNode.RemoveFromList();
    GetGUIListenerNode().RemoveFromList();
    IScriptRenderingModule* rendering = GetScriptRenderingModule();
    if (rendering != nullptr)
        rendering->RemoveRenderObject(*this);
    if (GetInstance() == nullptr)
        return;
    if (GetMethod(kRenderImageSlot) != nullptr && rendering != nullptr)
        rendering->RemoveImageFilter(*this);
    // OnDisable is matched to Awake: a component that never woke gets no disable call. Each
    // managed call may destroy the instance, so it is tested again before each step below.
    if (IsInstanceAlive() && m_DidAwake && GetMethod(kOnDisableSlot) != nullptr)
        CallMethod(GetMethod(kOnDisableSlot));
    if (IsInstanceAlive() && m_DidAwake && GetMethod(kOnDisableInternalSlot) != nullptr)
        CallMethod(GetMethod(kOnDisableInternalSlot));
    if (IsInstanceAlive() && (GetMethod(kCoroutineStartSlot) != nullptr || GetMethod(kCoroutineMainSlot) != nullptr))
    {
        // A start call still waiting is withdrawn, and m_DidStart stays clear, so the next
        // activation queues it anew.
        if (DelayedCallManager* calls = FindDelayedCallManager())
            calls->CancelCalls(GetInstanceID(), StartCallback);
    }
    // The filter is bypassed and not deleted, so the next activation can use it again.
    if (IsInstanceAlive())
        SetAudioFilterBypass(true);
}

// The audio filter.

FMOD::DSP* MonoBehaviour::GetOrCreateAudioFilterDSP()
{
    IScriptAudioFilterModule* module = GetScriptAudioFilterModule();
    if (module == nullptr)
        return nullptr;
    // The conditions apply only to creating the filter. An existing one is returned even on an
    // inactive game object, which lets RemoveFromManager switch it to bypass.
    if (m_AudioCustomFilter == nullptr)
    {
        GameObject* gameObject = GetGameObject();
        if (GetMethod(kAudioFilterReadSlot) == nullptr || gameObject == nullptr || !gameObject->IsActive())
            return nullptr;
        m_AudioCustomFilter = module->CreateCustomFilter(this);
        if (m_AudioCustomFilter == nullptr)
            return nullptr;
    }
    return module->GetCustomFilterDSP(m_AudioCustomFilter);
}

// Does not create a filter, which is how SetAudioFilterBypass can tell a new one from an existing
// one.
FMOD::DSP* MonoBehaviour::GetAudioFilterDSP() const
{
    IScriptAudioFilterModule* module = GetScriptAudioFilterModule();
    return module != nullptr && m_AudioCustomFilter != nullptr ? module->GetExistingCustomFilterDSP(m_AudioCustomFilter)
                                                              : nullptr;
}

void MonoBehaviour::SetAudioFilterBypass(bool bypass)
{
    IScriptAudioFilterModule* module = GetScriptAudioFilterModule();
    if (module == nullptr)
        return;
    // Must be read before GetOrCreateAudioFilterDSP, after which a filter would exist in both
    // cases. A new filter gets its bypass state first and is then attached, once.
    const bool existed = GetAudioFilterDSP() != nullptr;
    if (FMOD::DSP* dsp = GetOrCreateAudioFilterDSP())
    {
        module->SetDSPBypass(dsp, bypass);
        if (!existed)
            module->AttachNewCustomFilter(*this);
    }
}

// Coroutines end here and not in RemoveFromManager, so merely disabling the component leaves them
// running.
void MonoBehaviour::Deactivate(int mode)
{
    if (mode != kDeactivateKeepingCoroutines)
        StopAllCoroutines();
    Super::Deactivate(mode);
}

// Coroutines.

Coroutine* MonoBehaviour::CreateCoroutine(ScriptingObjectPtr enumerator, ScriptingMethodPtr method)
{
    ScriptingManager* manager = FindScriptingManager();
    if (enumerator == nullptr || manager == nullptr)
        return nullptr;
    const CommonScriptingClasses& common = manager->GetCommonClasses();
    // The interface methods are resolved to the enumerator's own implementations, which are what
    // each step of the coroutine invokes. Without both, the coroutine cannot run.
    ScriptingMethodPtr moveNext = GetScriptingMethodOverride(enumerator, common.enumeratorMoveNext);
    ScriptingMethodPtr current = GetScriptingMethodOverride(enumerator, common.enumeratorGetCurrent);
    if (moveNext == nullptr || current == nullptr)
    {
        EngineString text = method != nullptr
                                ? FormatString("Coroutine '%s' couldn't be started!", GetScriptingMethodName(method))
                                : EngineString("Coroutine couldn't be started!");
        ReportLogMessage(text.c_str(), 0, "", __LINE__, kLogModeLog, this);
        return nullptr;
    }
    Coroutine* coroutine = new Coroutine();
    coroutine->m_Enumerator = enumerator;
    // The pinned handle keeps the collector from freeing or moving the enumerator, so the raw
    // pointer stored above stays valid.
    coroutine->m_EnumeratorHandle = ScriptingGCHandleNewPinned(enumerator);
    // Null when started from an enumerator; the method is what gives a coroutine the name used for
    // stopping it.
    coroutine->m_Method = method;
    coroutine->m_MoveNext = moveNext;
    coroutine->m_Current = current;
    coroutine->m_Behaviour = this;
    // Linked before the first run, so that StopAllCoroutines called from inside the coroutine
    // finds it.
    m_ActiveCoroutines.PushBack(coroutine->m_ListNode);

    coroutine->Run();
    // Read before the release, which may free the coroutine. A count of 1 means this function held
    // the last reference, as when nothing waits to continue it, and null is returned; with 2 or
    // more, someone else keeps it alive and the pointer may be handed out.
    const int countBeforeRelease = coroutine->m_RefCount;
    Coroutine::Release(coroutine);
    return countBeforeRelease < 2 ? nullptr : coroutine;
}

ScriptingObjectPtr MonoBehaviour::StartCoroutineManaged(ScriptingObjectPtr enumerator)
{
    if (!IsGameObjectActive(*this))
    {
        ErrorStringObject(FormatString("Coroutine couldn't be started because the the game object '%s' is inactive!", GetName()).c_str(),
                          this);
        return nullptr;
    }
    return CreateScriptingCoroutine(CreateCoroutine(enumerator, nullptr));
}

ScriptingObjectPtr MonoBehaviour::StartCoroutineByName(const char* name, ScriptingObjectPtr argument)
{
    if (!IsGameObjectActive(*this))
    {
        ErrorStringObject(FormatString("Coroutine '%s' couldn't be started because the the game object '%s' is inactive!", name,
                                       GetName())
                              .c_str(),
                          this);
        return nullptr;
    }
    // Null also when the behaviour has no instance, so that case ends in the same error as an
    // unknown name.
    ScriptingMethodPtr method = FindMethod(name);
    if (method == nullptr)
    {
        ErrorStringObject(FormatString("Coroutine '%s' couldn't be started!", name).c_str(), this);
        return nullptr;
    }
    // A method that does not return an enumerator is still called; there is just no coroutine to
    // wrap.
    return CreateScriptingCoroutine(InvokeMethodOrCoroutineChecked(method, argument));
}

void MonoBehaviour::StopCoroutine(const char* name)
{
    // Pending continuations go first, so none can resume what is stopped below. The filter only
    // reads the name, which makes casting away const harmless; the name must not be null, as it is
    // compared with strcmp.
    if (DelayedCallManager* calls = FindDelayedCallManager())
        calls->CancelCalls(GetInstanceID(), Coroutine::ContinueCoroutine, IsCoroutineOfMethod, const_cast<char*>(name));
    for (Coroutine* coroutine : m_ActiveCoroutines)
    {
        const char* methodName = coroutine->GetMethodName();
        if (methodName != nullptr && std::strcmp(methodName, name) == 0)
        {
            coroutine->Stop();
            // Leaves the loop at once, because Stop takes the coroutine out of the list being
            // walked.
            return;
        }
    }
}

void MonoBehaviour::StopAllCoroutines()
{
    if (m_ActiveCoroutines.IsEmpty())
        return;
    if (DelayedCallManager* calls = FindDelayedCallManager())
        calls->CancelCalls(GetInstanceID(), Coroutine::ContinueCoroutine);
    // Takes the first node afresh each time instead of iterating, as Stop changes the list; the
    // loop ends when the list is empty.
    while (ListNode<Coroutine>* node = m_ActiveCoroutines.First())
        node->GetOwner()->Stop();
}

void MonoBehaviour::WillBeDestroyed()
{
    Super::WillBeDestroyed();
    // Reached a second time when, for example, OnDestroy destroys its own component. The flag is
    // not cleared, so the calls below run at most once.
    if (m_IsDestroying)
    {
        ErrorString("DestroyImmediate should not be called on the same game object when destroying a MonoBehaviour");
        return;
    }
    m_IsDestroying = 1;
    // OnDestroy is matched to Awake as well: an object that never woke is destroyed without a
    // call.
    if (GetInstance() == nullptr || !m_DidAwake)
        return;
    // Components get their disable calls from RemoveFromManager. A ScriptableObject gets them
    // here, as the counterpart of the enable call in AwakeAfterLoad.
    if (GetScriptKind() == kScriptKindScriptableObject)
    {
        CallMethod(GetMethod(kOnDisableSlot));
        if (IsInstanceAlive())
            CallMethod(GetMethod(kOnDisableInternalSlot));
    }
    if (IsInstanceAlive() && GetMethod(kOnDestroySlot) != nullptr)
        CallMethod(GetMethod(kOnDestroySlot));
}

// Engine messages.

int MonoBehaviour::CollectSupportedMessages()
{
    if (GetInstance() == nullptr || m_ScriptCache == nullptr)
        return 0;
    // The mask follows from the class alone: looked up by name once per class, not per object.
    int mask = m_ScriptCache->GetSupportedMessages();
    // A negative value means not worked out yet, while 0 is a valid result for a class that
    // handles none of these messages.
    if (mask >= 0)
        return mask;
    auto has = [&](const char* name) { return m_ScriptCache->FindMethod(name) != nullptr; };
    // A class with OnCollisionEnter and OnAnimatorIK gives 2 | 128 = 130. Enter and exit share a
    // bit, and so do the three 2D messages, so one method of a group is enough to set it.
    mask = 0;
    if (has("OnCollisionStay"))
        mask |= kHasCollisionStay;
    if (has("OnCollisionEnter") || has("OnCollisionExit"))
        mask |= kHasCollisionEnterExit;
    if (has("OnWillRenderObject"))
        mask |= kHasWillRenderObject;
    if (has("OnAnimatorMove"))
        mask |= kHasAnimatorMove;
    if (has("OnAnimatorIK"))
        mask |= kHasAnimatorIK;
    if (has("OnCollisionEnter2D") || has("OnCollisionExit2D") || has("OnCollisionStay2D"))
        mask |= kHasCollision2D;
    m_ScriptCache->SetSupportedMessages(mask);
    return mask;
}

bool MonoBehaviour::CanHandleEngineMessage(Object* receiver, int messageID, MessageData&)
{
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(receiver);
    // Looks only at the instance and the method; whether a disabled component takes the message is
    // decided in HandleEngineMessage.
    return behaviour->GetInstance() != nullptr && behaviour->GetMethod(kScriptMessageSlotBase + messageID) != nullptr;
}

void MonoBehaviour::HandleEngineMessage(Object* receiver, int messageID, MessageData& data)
{
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(receiver);
    ScriptingMethodPtr method = behaviour->GetMethod(kScriptMessageSlotBase + messageID);
    if (behaviour->GetInstance() == nullptr || method == nullptr)
        return;
    MessageRegistry* registry = GetMessageRegistry();
    MessageIdentifier message = registry->GetMessageIdentifier(messageID);
    // A disabled component still gets messages, except those marked with this option.
    if (!behaviour->GetEnabled() && (message.GetOptions() & kDontSendToDisabledBehaviours) != 0)
        return;
    if (!CheckCurrentThreadAttachedToScripting())
        return;
    ScriptingInvocation invocation(method);
    invocation.object = behaviour->GetInstance();
    invocation.context = behaviour->GetInstanceID();
    invocation.logException = true;
    // A method without parameters is called bare, whatever data the message carries, so no
    // collision object is built for it.
    if (GetScriptingMethodParameterCount(method) == 1)
    {
        switch (data.type)
        {
            case kMessageParameterNone: break;
            case kMessageParameterInt: invocation.arguments.AddInt(int(data.data)); break;
            case kMessageParameterBool: invocation.arguments.AddBoolean(data.data != 0); break;
            case kMessageParameterFloat:
                invocation.arguments.AddFloat(data.GetData<float>());
                break;
            case kMessageParameterControllerHit:
            {
                ScriptingObjectPtr object = data.GetData<ScriptingObjectPtr>();
                ScriptingTypePtr expected = GetScriptingMethodFirstParameterType(method);
                // The object is already a managed one and is checked against the declared
                // parameter, as Mono does not verify argument types on invoke. A null object
                // passes.
                if (object != nullptr && expected != nullptr &&
                    !ScriptingClassIsSubclassOf(GetScriptingClassOfObject(object), expected))
                {
                    ErrorStringObject(FormatString("%s couldn't be called because the expected parameter %s doesn't match %s.",
                                                   GetScriptingMethodName(method), GetScriptingClassName(expected),
                                                   GetScriptingClassName(GetScriptingClassOfObject(object)))
                                          .c_str(),
                                      behaviour);
                    return;
                }
                invocation.arguments.AddObject(object);
                break;
            }
            case kMessageParameterCollision:
            case kMessageParameterCollision2D:
            {
                CollisionMessageConverter convert =
                    data.type == kMessageParameterCollision ? s_CollisionConverter : s_Collision2DConverter;
                // Without a converter there is no managed form of the collision, so the method is
                // not called.
                if (convert == nullptr)
                    return;
                invocation.arguments.AddObject(convert(data.GetData<void*>()));
                break;
            }
            default:
                // Other message types are taken to carry a native object pointer, which is passed
                // as its managed wrapper.
                invocation.arguments.AddObject(GetScriptingWrapperForObject(data.GetData<Object*>()));
                break;
        }
    }
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = invocation.Invoke(&exception);
    // Message methods may be coroutines too. The returned pointer is not needed, as the
    // behaviour's list and the pending calls keep track of it.
    if (exception == nullptr && result != nullptr && ReturnsEnumerator(method))
        behaviour->CreateCoroutine(result, method);
}

void SetCollisionMessageConverter(CollisionMessageConverter converter)
{
    s_CollisionConverter = converter;
}

void SetCollision2DMessageConverter(CollisionMessageConverter converter)
{
    s_Collision2DConverter = converter;
}

// Registration.

void RegisterClass_MonoBehaviour()
{
    // The base class must be known first, since the registration below names it as parent.
    if (!Object::IsClassIDRegistered(Behaviour::kClassID))
        RegisterClass_Behaviour();
    Object::RegisterClass(MonoBehaviour::kClassID, Behaviour::kClassID, "MonoBehaviour", sizeof(MonoBehaviour),
                          CreateObjectOfClass<MonoBehaviour>, false);
}

namespace {

// The awake queue's order of a script component: its script's execution order, 0 without one.
int ScriptComponentExecutionOrder(Object& component)
{
    // The queue passes a plain Object, and the cast relies on it being a script component.
    MonoScript* script = static_cast<MonoBehaviour&>(component).GetScript();
    return script != nullptr ? script->GetExecutionOrder() : 0;
}

void InitializeMonoBehaviourClass()
{
    if (MessageRegistry* registry = GetMessageRegistry())
        registry->RegisterAllMessagesHandler(MonoBehaviour::kClassID, MonoBehaviour::HandleEngineMessage,
                                             MonoBehaviour::CanHandleEngineMessage);
    RegisterFieldNameAlias("GUISkin", "customStyles", "m_CustomStyles");
    RegisterFieldNameAlias("MonoBehaviour", "m_EditorClassIdentifier", "m_ScriptingClassIdentifier");
    InstallScriptComponentSupport();
    SetScriptExecutionOrderFunction(ScriptComponentExecutionOrder);
}

void CleanupMonoBehaviourClass()
{
    // Undoes the last two steps of the initialization in reverse order.
    SetScriptExecutionOrderFunction(nullptr);
    RemoveScriptComponentSupport();
}

}  // namespace

void AddClassHook_MonoBehaviour()
{
    AddClassRegistrationHook(MonoBehaviour::kClassID, RegisterClass_MonoBehaviour, InitializeMonoBehaviourClass, nullptr,
                             CleanupMonoBehaviourClass);
}
