// Building the method cache of a script class: its kind, the by-name map, the built-in slots
// with their signature rules and the engine messages sent to scripts.
#include "Runtime/Mono/MonoScriptCache.h"

#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Utilities/MurmurHash.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Mono/Serialization/ScriptFieldCommandCache.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/Object.h"

namespace {

const char* const kBuiltinSlotNames[kScriptMessageSlotBase] = {
    "Update", "LateUpdate", "FixedUpdate", "Awake", "Start", "Main", "OnRenderObject", "OnEnable", "OnDisable",
    "OnDisableINTERNAL", "Start", "Main", "OnRenderImage", "OnDrawGizmos", "OnGUI", "OnValidate",
    "OnSerializeNetworkView", "OnNetworkInstantiate", "OnDestroy", "OnAudioFilterRead",
    "OnDidApplyAnimationProperties"};

// Makes finding and creating one step, so two threads never build two caches of one class.
Mutex s_CreateMutex;

std::vector<ScriptingClassPtr> ParameterClasses(const ScriptingMethod* method)
{
    std::vector<ScriptingClassPtr> classes;
    MonoMethodSignature* signature = mono_method_signature(method->method);
    if (signature == nullptr)
        return classes;
    void* iterator = nullptr;
    while (MonoType* type = mono_signature_get_params(signature, &iterator))
        classes.push_back(mono_class_from_mono_type(type));
    return classes;
}

bool IsGenericClass(ScriptingClassPtr klass)
{
    if (std::strchr(mono_class_get_name(klass), '`') != nullptr)
        return true;
    return mono_type_get_type(mono_class_get_type(klass)) == MONO_TYPE_GENERICINST;
}

int DecideScriptKind(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return kScriptKindMissing;
    if (mono_class_get_flags(klass) & MONO_TYPE_ATTR_ABSTRACT)
        return kScriptKindAbstract;
    if (IsGenericClass(klass))
        return kScriptKindGeneric;
    ScriptingManager* manager = FindScriptingManager();
    if (manager == nullptr)
        return kScriptKindNotDerived;
    const CommonScriptingClasses& common = manager->GetCommonClasses();
    if (common.monoBehaviour != nullptr && ScriptingClassIsSubclassOf(klass, common.monoBehaviour))
        return kScriptKindMonoBehaviour;
    if (common.scriptableObject != nullptr && ScriptingClassIsSubclassOf(klass, common.scriptableObject))
        return kScriptKindScriptableObject;
    return kScriptKindNotDerived;
}

void ReportError(const EngineString& text, Object* context)
{
    ErrorStringObject(text.c_str(), context);
}

// Slots 12, 16, 17 and 19: the parameters must be (or be bases of) the required classes.
bool CheckParameterList(const char* className, const ScriptingMethod* method,
                        const std::vector<ScriptingClassPtr>& required, Object* context)
{
    const char* name = GetScriptingMethodName(method);
    std::vector<ScriptingClassPtr> parameters = ParameterClasses(method);
    if (parameters.size() != required.size())
    {
        ReportError(FormatString("Script error (%s): %s.\nThe function must have exactly %i parameters.\nThe function will be ignored.",
                                 className, name, int(required.size())),
                    context);
        return false;
    }
    ScriptingClassPtr systemObject = GetScriptingManager().GetCommonClasses().systemObject;
    for (size_t i = 0; i < required.size(); ++i)
    {
        ScriptingClassPtr parameter = parameters[i];
        if (parameter == systemObject || (required[i] != nullptr && ScriptingClassIsSubclassOf(required[i], parameter)))
            continue;
        EngineString names;
        for (size_t j = 0; j < required.size(); ++j)
        {
            if (j > 0)
                names += " and ";
            names += required[j] != nullptr ? mono_class_get_name(required[j]) : "";
        }
        ReportError(FormatString("Script error(%s): %s.\nThe function parameters have to be of type: %s.\nThe function will be ignored.",
                                 className, name, names.c_str()),
                    context);
        return false;
    }
    return true;
}

}  // namespace

MonoScriptCache::MonoScriptCache(uint32_t key, const EngineString& name, ScriptingClassPtr klass)
    : ScriptCacheBase(key, name), m_Class(klass), m_ScriptKind(kScriptKindNotInitialized)
{
}

MonoScriptCache::~MonoScriptCache()
{
    FreeScriptFieldCommandCache(m_FieldCommandCache.exchange(nullptr));
}

ScriptingMethodPtr MonoScriptCache::FindMethod(const char* name) const
{
    auto found = m_MethodsByName.find(name);
    return found != m_MethodsByName.end() ? found->second : nullptr;
}

void MonoScriptCache::ReleaseCache()
{
    ScriptingManager* manager = FindScriptingManager();
    uint32_t key = GetKey();
    EngineString name = GetClassName();
    // With other references left the table is asked to let go; when only its own reference
    // remains it drops that one too, which destroys the cache.
    bool othersLeft = GetReferenceCount() > 1;
    Release();
    if (othersLeft && manager != nullptr)
        manager->ReleaseScriptCache(key, name);
}

void MonoScriptCache::Build(Object* context)
{
    m_ScriptKind = DecideScriptKind(m_Class);
    if (m_ScriptKind < 0)
        return;

    std::vector<ScriptingMethodPtr> methods;
    GetScriptingMethodRegistry().GetMethods(m_Class, methods, kMethodSearchInstanceOnly);
    for (ScriptingMethodPtr method : methods)
        m_MethodsByName.emplace(GetScriptingMethodName(method), method);

    MessageRegistry* registry = GetMessageRegistry();
    int messageCount = registry != nullptr ? registry->GetMessageCount() : 0;
    m_Methods.assign(size_t(kScriptMessageSlotBase + messageCount), nullptr);
    FillMethodSlots(context);
    FillMessageSlots(context);
}

void MonoScriptCache::FillMethodSlots(Object* context)
{
    const CommonScriptingClasses& common = GetScriptingManager().GetCommonClasses();
    const char* className = mono_class_get_name(m_Class);
    for (int slot = 0; slot < kScriptMessageSlotBase; ++slot)
    {
        ScriptingMethodPtr method = FindMethod(kBuiltinSlotNames[slot]);
        if (method == nullptr)
            continue;
        const char* name = kBuiltinSlotNames[slot];
        bool accepted = true;
        switch (slot)
        {
            case kRenderImageSlot:
                accepted = CheckParameterList(className, method, {common.renderTexture, common.renderTexture}, context);
                break;
            case kSerializeNetworkViewSlot:
                if (GetScriptingMethodParameterCount(method) == 1)
                    accepted = CheckParameterList(className, method, {common.bitStream}, context);
                else
                    accepted = CheckParameterList(className, method, {common.bitStream, common.networkMessageInfo}, context);
                break;
            case kNetworkInstantiateSlot:
                accepted = CheckParameterList(className, method, {common.networkMessageInfo}, context);
                break;
            case kAudioFilterReadSlot:
                accepted = CheckParameterList(className, method, {common.floatArrayClass, common.systemInt32}, context);
                break;
            default:
            {
                if (GetScriptingMethodParameterCount(method) != 0)
                {
                    ReportError(EngineString("Script error (") + className + "): " + name + "() can not take parameters.", context);
                    accepted = false;
                    break;
                }
                bool isCoroutine = common.iEnumerator != nullptr && GetScriptingMethodReturnClass(method) == common.iEnumerator;
                if (!isCoroutine || slot == kCoroutineStartSlot || slot == kCoroutineMainSlot)
                    break;
                if (slot != kStartSlot && slot != kMainSlot)
                    ReportError(EngineString("Script error (") + className + "): " + name + "() can not be a coroutine.", context);
                accepted = false;
                break;
            }
        }
        if (accepted)
            m_Methods[size_t(slot)] = method;
    }
}

void MonoScriptCache::FillMessageSlots(Object* context)
{
    MessageRegistry* registry = GetMessageRegistry();
    if (registry == nullptr)
        return;
    const CommonScriptingClasses& common = GetScriptingManager().GetCommonClasses();
    for (int i = 0; i < registry->GetMessageCount(); ++i)
    {
        MessageIdentifier message = registry->GetMessageIdentifier(i);
        if ((message.GetOptions() & kSendToScripts) == 0)
            continue;
        ScriptingMethodPtr method = FindMethod(message.GetName());
        if (method == nullptr)
            continue;
        std::vector<ScriptingClassPtr> parameters = ParameterClasses(method);
        EngineString reason;
        if (parameters.size() >= 2)
            reason = "The message must have 0 or 1 parameters.\n";
        else if (parameters.size() == 1)
        {
            ScriptingClassPtr p = parameters[0];
            int type = message.GetParameterType();
            const char* typeName = message.GetParameterClassName();
            if (type == kMessageParameterNone && typeName == nullptr)
                reason = "The message may not have any parameters.\n";
            else
            {
                bool accepted = false;
                if (typeName != nullptr)
                {
                    MonoManager* monoManager = FindMonoManager();
                    accepted = monoManager != nullptr && p == monoManager->GetEngineClass(typeName, true);
                }
                accepted = accepted || p == common.systemObject;
                accepted = accepted || (type == kMessageParameterCollision && p == common.collision);
                accepted = accepted || (type == kMessageParameterCollision2D && p == common.collision2D);
                if (!accepted && type >= 0 && type < kClassCount)
                {
                    int classID = GetClassIDForScriptingClass(p);
                    accepted = classID != -1 && Object::IsDerivedFromClassID(type, classID);
                }
                accepted = accepted || type == kMessageParameterControllerHit;
                accepted = accepted || (type == kMessageParameterBool && p == mono_get_boolean_class());
                accepted = accepted || (type == kMessageParameterFloat && p == mono_get_single_class());
                accepted = accepted || (type == kMessageParameterInt && p == mono_get_int32_class());
                if (!accepted)
                {
                    EngineString name;
                    if (typeName != nullptr)
                        name = typeName;
                    else if (type == kMessageParameterCollision)
                        name = "Collision";
                    else if (type == kMessageParameterCollision2D)
                        name = "Collision2D";
                    else if (type >= 0 && type < kClassCount)
                        name = Object::ClassIDToString(type);
                    reason = EngineString("This message parameter has to be of type: ") + name + "\n";
                }
            }
        }
        if (!reason.empty())
        {
            ReportError(EngineString("Script error: ") + message.GetName() + "\n" + reason + "The message will be ignored.", context);
            continue;
        }
        m_Methods[size_t(kScriptMessageSlotBase + i)] = method;
    }
}

MonoScriptCache* GetOrCreateMonoScriptCache(ScriptingClassPtr klass, Object* context)
{
    EngineString name = "ClassNotFound";
    if (klass != nullptr)
        name = FormatString("%s:%s:%s", GetScriptingClassImageName(klass), mono_class_get_namespace(klass),
                            mono_class_get_name(klass));
    uint32_t key = MurmurHash2(name.c_str(), name.size(), kScriptMethodHashSeed);

    MutexLocker lock(s_CreateMutex);
    ScriptingManager* manager = FindScriptingManager();
    if (manager != nullptr)
    {
        if (ScriptCacheBase* found = manager->FindAndRetainScriptCache(key, name))
            return static_cast<MonoScriptCache*>(found);
    }
    // The first reference is the caller's; the table, when there is one, takes a second.
    MonoScriptCache* cache = new MonoScriptCache(key, name, klass);
    cache->Build(context);
    if (manager != nullptr)
    {
        cache->Retain();
        if (!manager->RegisterScriptCache(cache))
            cache->Release();
    }
    return cache;
}

EngineString FormatScriptLoadError(int kind, const char* className)
{
    const char* name = className != nullptr && className[0] != '\0' ? className : "Unknown";
    switch (kind)
    {
        case kScriptKindNotInitialized: return FormatString("The class named '%s' is not yet initialized!", name);
        case kScriptKindNotDerived: return FormatString("The class named '%s' is not derived from MonoBehaviour or ScriptableObject!", name);
        case kScriptKindClassNotFound: return FormatString("The class named '%s' does not exist!", name);
        case kScriptKindAbstract: return FormatString("The class named '%s' is abstract. The script class can't be abstract!", name);
        case kScriptKindInterface: return FormatString("The class named '%s' is an interface. The script can't be an interface!", name);
        case kScriptKindGeneric: return FormatString("The class named '%s' is generic. Generic MonoBehaviours are not supported!", name);
        case kScriptKindMissing: return EngineString("The referenced script on this Behaviour is missing!");
        default: return EngineString();
    }
}
