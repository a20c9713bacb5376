// MonoScript: the script asset naming a script class by assembly, namespace and class name,
// with the execution order of its components in the update lists. It resolves its class after
// loading and holds the class's shared method cache.
#pragma once

#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Objects/ClassIDs.h"

class MonoScriptCache;

class MonoScript : public TextAsset {
public:
    typedef TextAsset Super;
    enum { kClassID = kMonoScriptClassID };
    explicit MonoScript(MemoryLabel label) : TextAsset(label) {}
    ~MonoScript() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// Rebuilds the cache unless the mode has bit 2 set.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void AwakeAfterLoadThreaded() override;

    EngineString GetScriptClassName() const override { return m_ClassName; }
    const EngineString& GetNameSpace() const { return m_Namespace; }
    const EngineString& GetAssemblyName() const { return m_AssemblyName; }
    /// The class name, prefixed by the namespace and a dot when there is one.
    EngineString GetScriptFullClassName() const;
    bool IsEditorScript() const { return m_IsEditorScript; }
    int GetExecutionOrder() const { return m_ExecutionOrder; }
    void SetExecutionOrder(int order) { m_ExecutionOrder = order; }

    /// The class of the cache, or null.
    ScriptingClassPtr GetClass() const;
    /// The cache's kind; -1 without cache.
    int GetScriptKind() const;
    MonoScriptCache* GetScriptCache() const { return m_ScriptCache; }

    void Init(const EngineString& text, const EngineString& className, const EngineString& nameSpace,
              const EngineString& assemblyName, bool isEditorScript);
    void InitFromClass(ScriptingClassPtr klass);
    /// Finds the class through the scripting manager and takes its cache in place of the old one.
    void RebuildCache();

    /// NamedObject's fields, then the execution order, hash, names and editor flag (version 4).
    DECLARE_OBJECT_SERIALIZE()

private:
    int32_t m_ExecutionOrder = 0;
    uint32_t m_PropertiesHash = 0;
    MonoScriptCache* m_ScriptCache = nullptr;
    EngineString m_ClassName;
    EngineString m_Namespace;
    EngineString m_AssemblyName;
    bool m_IsEditorScript = false;
};

template <class TransferFunction>
void MonoScript::Transfer(TransferFunction& transfer)
{
    // The text asset's own fields are not stored for scripts.
    NamedObject::Transfer(transfer);
    transfer.SetVersion(4);
    transfer.Transfer(m_ExecutionOrder, "m_ExecutionOrder", 16);
    transfer.Transfer(m_PropertiesHash, "m_PropertiesHash", 16);
    transfer.Transfer(m_ClassName, "m_ClassName", 16);
    transfer.Align();
    transfer.Transfer(m_Namespace, "m_Namespace", 16);
    transfer.Align();
    transfer.Transfer(m_AssemblyName, "m_AssemblyName", 16);
    transfer.Align();
    transfer.Transfer(m_IsEditorScript, "m_IsEditorScript", 1);
}

/// A new script asset for the class, initialised from it and awake.
MonoScript* CreateMonoScriptForClass(ScriptingClassPtr klass);

/// Registers class 115 "MonoScript" (TextAsset first when needed).
void RegisterClass_MonoScript();
/// The class list's entries for classes 49 and 115.
void AddClassHook_MonoScript();
