/*
 * Resolves shader names to shader objects, for general callers and for shader builds. FindShader
 * searches the manager's name table, tries the renamed form if that fails, and makes sure the
 * result is built. FindShaderForBuild goes through FindShader for unbaked shaders and adds the
 * result to the caller's dependency list; for baked ones it searches that list instead. Since
 * building a shader can look up further shaders, these calls can nest, and the current shader name
 * is saved around them.
 */
#include "Runtime/Shaders/ScriptMapper.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderConstruction.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_OBJECT_SERIALIZE(ScriptMapper)

namespace {
struct ShaderRename {
    const char* oldName;
    const char* currentName;
};

// Names are compared exactly, including the leading space some old names have. The table is
// applied once and not followed further, so each entry must give the final name:
// "Lightmapped/Glossy" goes straight to the "Legacy Shaders" name, not by way of
// "Lightmapped/Specular".
const ShaderRename kShaderRenames[] = {
    {" VertexLit", "VertexLit"},
    {" Diffuse", "Diffuse"},
    {" Glossy", "Specular"},
    {" Bumped", "Bumped Diffuse"},
    {" BumpedSpecular", "Bumped Specular"},
    {"ParallaxBump/Diffuse", "Parallax Diffuse"},
    {"ParallaxBump/Specular", "Parallax Specular"},
    {"Alpha/VertexLit", "Transparent/VertexLit"},
    {"Alpha/Diffuse", "Transparent/Diffuse"},
    {"Alpha/Glossy", "Transparent/Specular"},
    {"Alpha/Bumped", "Transparent/Bumped Diffuse"},
    {"Alpha/BumpedSpecular", "Transparent/Bumped Specular"},
    {"ParallaxBump/AlphaDiffuse", "Transparent/Parallax Diffuse"},
    {"ParallaxBump/AlphaSpecular", "Transparent/Parallax Specular"},
    {"Reflective/Glossy", "Reflective/Specular"},
    {"Reflective/Bumped", "Reflective/Bumped Diffuse"},
    {"Reflective/BumpedSpecular", "Reflective/Bumped Specular"},
    {"ParallaxBump/ReflectDiffuse", "Reflective/Parallax Diffuse"},
    {"ParallaxBump/ReflectSpecular", "Reflective/Parallax Specular"},
    {"Lightmapped/Glossy", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/BumpedSpecular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Lightmapped/VertexLit", "Legacy Shaders/Lightmapped/VertexLit"},
    {"Lightmapped/Diffuse", "Legacy Shaders/Lightmapped/Diffuse"},
    {"Lightmapped/Specular", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped Diffuse", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/Bumped Specular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Diffuse Fast", "Legacy Shaders/Diffuse Fast"},
    {"Self-Illumin/Glossy", "Self-Illumin/Specular"},
    {"Self-Illumin/Bumped", "Self-Illumin/Bumped Diffuse"},
    {"Self-Illumin/BumpedSpecular", "Self-Illumin/Bumped Specular"},
    {"ParallaxBump/IlluminDiffuse", "Self-Illumin/Parallax Diffuse"},
    {"ParallaxBump/IlluminSpecular", "Self-Illumin/Parallax Specular"},
    {" DiffuseDetail", "Diffuse Detail"},
    {" Diffuse (fast)", "Legacy Shaders/Diffuse Fast"},
    {" Decal", "Decal"},
    {"Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", "Nature/Terrain/Diffuse"},
};

bool IsHiddenFromNameLookup(const Object& object)
{
    // All bits of the mask must be set; an object with only some of them still counts as visible.
    return (object.GetHideFlags() & kHideAndDontSaveHideFlags) == kHideAndDontSaveHideFlags;
}
}

const char* FindCurrentShaderName(const EngineString& oldName)
{
    for (const ShaderRename& rename : kShaderRenames)
        if (oldName == rename.oldName)
            return rename.currentName;
    return nullptr;
}

ScriptMapper* GetScriptMapperPtr()
{
    Object* manager = GetManagerFromContext(ManagerContext::kScriptMapper);
    // The class is checked before the cast, so a manager of another class in this slot gives null.
    return manager != nullptr && manager->IsDerivedFrom(ScriptMapper::kClassID) ? static_cast<ScriptMapper*>(manager)
                                                                                : nullptr;
}

void ScriptMapper::AddShader(Shader* shader, const EngineString& name)
{
    // Both tables are filled together because lookups use m_NameToObject, while only
    // m_ObjectToName is serialized.
    const PPtr<Shader> reference(shader);
    m_Shaders.m_ObjectToName[reference] = name;
    m_NameToObject.emplace(name, reference);
}

Shader* ScriptMapper::FindUnderName(const EngineString& name) const
{
    // Several shaders may share a name. The last visible one wins, and a hidden one is returned
    // only if no visible one exists: for entries hidden H, visible A, visible B the result goes H,
    // A, B, whereas for hidden H1 and H2 it stays H1.
    Shader* found = nullptr;
    const auto range = m_NameToObject.equal_range(name);
    for (auto entry = range.first; entry != range.second; ++entry) {
        // The reference is resolved here and gives null when its object is not available; such
        // entries are passed over.
        Shader* shader = entry->second;
        if (shader == nullptr)
            continue;
        if (found != nullptr && IsHiddenFromNameLookup(*shader))
            continue;
        found = shader;
    }
    return found;
}

Shader* ScriptMapper::FindShader(const EngineString& name) const
{
    // The name as given is tried first, so a shader stored under an old name is preferred to the
    // one the rename table points to.
    Shader* shader = FindUnderName(name);
    if (shader == nullptr)
        if (const char* current = FindCurrentShaderName(name))
            shader = FindUnderName(EngineString(current));
    // Whoever reaches a shader by name (scripts, render loops, terrain) gets it built: one whose
    // run-time shader was dropped is built again here.
    if (shader != nullptr)
        shader->EnsureParsed();
    return shader;
}

Shader* ScriptMapper::FindShaderForBuild(const EngineString& name, std::vector<PPtr<Shader>>& dependencies, bool baked)
{
    Shader* found = nullptr;
    {
        Quelmar::ScopedCurrentShaderName keepName;
        if (baked) {
            // The rename is looked up once before the loop; a dependency matches under either
            // name, and the first match in list order wins.
            const char* current = FindCurrentShaderName(name);
            for (const PPtr<Shader>& reference : dependencies) {
                Shader* candidate = reference;
                if (candidate == nullptr)
                    continue;
                // The build sets the shader's name from its source, so the candidate has to be
                // built before its name is compared.
                candidate->EnsureParsed();
                if (candidate->GetShaderName() == name ||
                    (current != nullptr && candidate->GetShaderName() == current)) {
                    found = candidate;
                    break;
                }
            }
        } else if (ScriptMapper* mapper = GetScriptMapperPtr()) {
            found = mapper->FindShader(name);
        }
    }
    if (found == nullptr)
        return nullptr;
    found->EnsureParsed();
    // Each shader is recorded once, however often a build names it. A baked shader's list is only
    // read.
    if (!baked && std::find(dependencies.begin(), dependencies.end(), PPtr<Shader>(found)) == dependencies.end())
        dependencies.push_back(PPtr<Shader>(found));
    return found;
}

void RegisterClass_ScriptMapper()
{
    // The base class is registered first, as the registration below refers to its class ID.
    if (!Object::IsClassIDRegistered(GlobalGameManager::kClassID))
        RegisterClass_GlobalGameManager();
    Object::RegisterClass(ScriptMapper::kClassID, GlobalGameManager::kClassID, "ScriptMapper", sizeof(ScriptMapper),
                          CreateObjectOfClass<ScriptMapper>, false);
}
