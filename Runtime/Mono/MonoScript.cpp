// Script assets: class resolution through the scripting manager and the cache they hold.
#include "Runtime/Mono/MonoScript.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"

IMPLEMENT_OBJECT_SERIALIZE(MonoScript)

namespace {
}

MonoScript::~MonoScript()
{
    if (m_ScriptCache != nullptr)
        m_ScriptCache->ReleaseCache();
}

void MonoScript::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    if ((mode & kDidLoadThreadedAwakeFromLoad) == 0)
        RebuildCache();
}

void MonoScript::AwakeAfterLoadThreaded()
{
    Super::AwakeAfterLoadThreaded();
    RebuildCache();
}

EngineString MonoScript::GetScriptFullClassName() const
{
    if (m_Namespace.empty())
        return m_ClassName;
    return m_Namespace + "." + m_ClassName;
}

ScriptingClassPtr MonoScript::GetClass() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->GetClass() : nullptr;
}

int MonoScript::GetScriptKind() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->GetScriptKind() : kScriptKindNotInitialized;
}

void MonoScript::Init(const EngineString& text, const EngineString& className, const EngineString& nameSpace,
                      const EngineString& assemblyName, bool isEditorScript)
{
    SetScriptText(text);
    m_ClassName = className;
    m_Namespace = nameSpace;
    m_AssemblyName = assemblyName;
    m_IsEditorScript = isEditorScript;
    m_PropertiesHash = 0;
    if (ScriptingManager* manager = FindScriptingManager())
        manager->RegisterMonoScript(GetInstanceID());
}

void MonoScript::InitFromClass(ScriptingClassPtr klass)
{
    EngineString assembly = GetScriptingClassImageName(klass);
    assembly += ".dll";
    Init(EngineString(), GetScriptingClassName(klass), GetScriptingClassNamespace(klass), assembly, false);
}

void MonoScript::RebuildCache()
{
    ScriptingClassPtr klass = nullptr;
    if (MonoManager* manager = FindMonoManager())
        klass = manager->FindClassInAssembly(m_ClassName.c_str(), m_Namespace.c_str(), m_AssemblyName.c_str());
    MonoScriptCache* old = m_ScriptCache;
    m_ScriptCache = GetOrCreateMonoScriptCache(klass, this);
    if (old != nullptr)
        old->ReleaseCache();
}

MonoScript* CreateMonoScriptForClass(ScriptingClassPtr klass)
{
    MonoScript* script = static_cast<MonoScript*>(Object::Produce(MonoScript::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (script == nullptr)
        return nullptr;
    script->Reset();
    script->InitFromClass(klass);
    script->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return script;
}

void RegisterClass_MonoScript()
{
    if (!Object::IsClassIDRegistered(TextAsset::kClassID))
        RegisterClass_TextAsset();
    Object::RegisterClass(MonoScript::kClassID, TextAsset::kClassID, "MonoScript", sizeof(MonoScript),
                          CreateObjectOfClass<MonoScript>, false);
}

void AddClassHook_MonoScript()
{
    AddClassRegistrationHook(TextAsset::kClassID, RegisterClass_TextAsset, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(MonoScript::kClassID, RegisterClass_MonoScript, nullptr, nullptr, nullptr);
}
