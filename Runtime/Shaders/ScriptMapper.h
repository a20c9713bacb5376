// ScriptMapper: the global manager holding the table from shader names to shader objects that
// the build stored in the first data file. It answers lookups by name (with a fixed table of
// old names that map to current ones) and the lookups shader builds make, which record what an
// unbaked shader names as its dependencies. Main thread only.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/PPtrTransfer.h"

#include <map>
#include <vector>

class Shader;

struct ShaderReferenceLess {
    bool operator()(const PPtr<Shader>& a, const PPtr<Shader>& b) const { return a.GetInstanceID() < b.GetInstanceID(); }
};

typedef std::map<PPtr<Shader>, EngineString, ShaderReferenceLess> ShaderObjectToName;

/// The serialized part of the table: each shader with its name.
struct NameToObjectMap {
    ShaderObjectToName m_ObjectToName;

    static const char* GetTypeString() { return "NameToObjectMap"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ObjectToName, "m_ObjectToName");
    }
};

class ScriptMapper : public GlobalGameManager {
public:
    typedef GlobalGameManager Super;
    enum { kClassID = kScriptMapperClassID };
    typedef ShaderObjectToName ObjectToName;
    typedef std::multimap<EngineString, PPtr<Shader>> NameToObject;

    explicit ScriptMapper(MemoryLabel label) : GlobalGameManager(label) {}

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// The shader under the name, else under the name's current name when it is an old one;
    /// null otherwise.
    Shader* FindShader(const EngineString& name) const;
    /// The lookup of shader builds: a baked shader resolves names only among its dependencies;
    /// an unbaked one asks the manager and records what it found in `dependencies`. The shader
    /// found is built.
    static Shader* FindShaderForBuild(const EngineString& name, std::vector<PPtr<Shader>>& dependencies, bool baked);

    /// Adds an entry (the data builder's and the tests' way to fill the table).
    void AddShader(Shader* shader, const EngineString& name);
    const ObjectToName& GetObjectToName() const { return m_Shaders.m_ObjectToName; }

    /// "m_Shaders" ("NameToObjectMap") with "m_ObjectToName"; reading rebuilds the name table.
    DECLARE_OBJECT_SERIALIZE()

private:
    Shader* FindUnderName(const EngineString& name) const;

    NameToObjectMap m_Shaders;
    NameToObject m_NameToObject;
};

/// The current name an old built-in shader name stands for, or null.
const char* FindCurrentShaderName(const EngineString& oldName);
/// The manager, or null when the first data file had none.
ScriptMapper* GetScriptMapperPtr();

template <class TransferFunction>
void ScriptMapper::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Shaders, "m_Shaders");
    if (transfer.IsReading()) {
        m_NameToObject.clear();
        for (const auto& entry : m_Shaders.m_ObjectToName)
            m_NameToObject.emplace(entry.second, entry.first);
    }
}

/// Registers class 94 "ScriptMapper".
void RegisterClass_ScriptMapper();
