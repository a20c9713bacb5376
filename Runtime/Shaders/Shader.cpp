/*
 * Turns a shader asset's text into a run-time shader and manages that shader's lifetime. Loading,
 * SetScriptText and EnsureParsed lead to BuildFromText, followed by LookupShadowPasses, because
 * the cached shadow passes point into the run-time shader just replaced. Shaders that fail to
 * build share one error run-time shader by pointer, so code that deletes m_Shader first checks
 * that it is not the shared one. A shader loaded on another thread only notes that it needs
 * parsing and is built later.
 */
#include "Runtime/Shaders/Shader.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectDescription.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Serialization/BuiltinResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Parser/ParserShader.h"
#include "Runtime/Shaders/Parser/ShaderErrors.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderSystem.h"
#include "Runtime/Shaders/SubShader.h"

#include <algorithm>
#include <string>

IMPLEMENT_OBJECT_SERIALIZE(Shader)

const char* const Shader::kErrorShaderResourceName = "Internal-ErrorShader.shader";

namespace {
// The error shader object and its run-time shader are tracked separately, since the run-time
// shader must outlive the object while others share it.
PPtr<Shader> s_ErrorShader;
bool s_ErrorShaderLookedUp = false;
Quelmar::RuntimeShader* s_ErrorRuntimeShader = nullptr;
// Instance IDs are kept rather than pointers, so a shader destroyed while queued resolves to null
// instead of dangling.
std::vector<int32_t> s_ReloadQueue;

void PrintUnsupported(const EngineString& name, const char* what)
{
    PrintToConsole("WARNING: Shader ");
    PrintToConsole("Unsupported: '%s' - %s\n", name.c_str(), what);
}

/// The error shader's run-time shader becomes the shared fallback, and its first pass the
/// programs a pass falls back to.
void EnterErrorRuntimeShader(Quelmar::RuntimeShader* shader)
{
    s_ErrorRuntimeShader = shader;
    const Quelmar::Pass* pass = nullptr;
    // The active subshader is fetched without a range check, so the count is tested first. A null
    // shader or one without passes clears the error pass.
    if (shader != nullptr && shader->GetSubShaderCount() > 0 && shader->GetActiveSubShader().GetPassCount() > 0)
        pass = shader->GetActiveSubShader().GetPass(0);
    SetErrorShaderPass(pass);
}

int CurrentRenderer()
{
    GfxDevice* device = GetGfxDevice();
    return device != nullptr ? device->GetRenderer() : 0;
}
}

Shader::Shader(MemoryLabel label, int creationMode) : TextAsset(label)
{
    // Until an error run-time shader exists, every construction makes this call, so it must
    // tolerate being repeated.
    if (s_ErrorRuntimeShader == nullptr)
        InitQuelmarGlobals();
    // A new shader starts out sharing the error run-time shader, or with null if there is none
    // yet. The pass lookup is left out when the object is created off the main thread.
    m_Shader = s_ErrorRuntimeShader;
    if (creationMode != kCreateObjectFromNonMainThread)
        LookupShadowPasses();
}

Shader::~Shader()
{
    // The error run-time shader stays for the shaders that share it, until CleanupShaderSystem.
    if (s_ErrorShader.GetInstanceID() == GetInstanceID() && GetInstanceID() != 0) {
        s_ErrorShader = PPtr<Shader>();
        s_ErrorShaderLookedUp = false;
    }
    DropRuntimeShader();
}

void Shader::DropRuntimeShader()
{
    if (m_Shader != nullptr && m_Shader != s_ErrorRuntimeShader)
        delete m_Shader;
    m_Shader = nullptr;
    m_ShadowCasterPass = m_ShadowCollectorPass = nullptr;
}

bool Shader::CleanupBeforeDelete()
{
    // The shared error run-time shader keeps its GPU resources, because other shaders may still
    // draw with it.
    if (m_Shader != nullptr && m_Shader != s_ErrorRuntimeShader)
        m_Shader->ReleaseGpuResources();
    return Super::CleanupBeforeDelete();
}

void Shader::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    BuildFromText();
    LookupShadowPasses();
}

void Shader::AwakeAfterLoadThreaded()
{
    Super::AwakeAfterLoadThreaded();
    // Parsing is put off: the shader lets go of the shared error shader and sets the flag.
    // AwakeAfterLoad or the first EnsureParsed then does the build.
    if (m_Shader == s_ErrorRuntimeShader) {
        m_Shader = nullptr;
        m_ShadowCasterPass = m_ShadowCollectorPass = nullptr;
        m_NeedsParsing = true;
    }
}

void Shader::SetScriptText(const EngineString& text, bool isBinary)
{
    Super::SetScriptText(text, isBinary);
    // The pointers are cleared before the build, which deletes the passes they point to.
    m_ShadowCasterPass = m_ShadowCollectorPass = nullptr;
    BuildFromText();
    LookupShadowPasses();
}

void Shader::EnsureParsed()
{
    if (!m_NeedsParsing)
        return;
    // The build changes the current shader name. EnsureParsed can be reached in the middle of
    // another shader's build, whose name has to be restored afterwards.
    Quelmar::ScopedCurrentShaderName keepName;
    BuildFromText();
    LookupShadowPasses();
}

void Shader::BuildFromText()
{
    // Cleared before building, so that if shader A falls back to B and B back to A, the nested
    // EnsureParsed on A returns at once instead of recursing.
    m_NeedsParsing = false;
    if (m_Shader != s_ErrorRuntimeShader)
        delete m_Shader;
    m_Shader = nullptr;
    const EngineString& text = GetScriptText();
    std::unique_ptr<Quelmar::ParserShader> parsed;
    ShaderErrors errors;
    // Passing this object lets the build resolve fallbacks and dependencies through
    // FindShaderForBuild and ClearDependencies below.
    Quelmar::RuntimeShader* built = Quelmar::CreateRuntimeShaderFromSource(text.data(), text.size(), this, m_ShaderIsBaked,
                                                                           parsed, errors, CurrentRenderer());
    // A text whose name was not read (damage may have taken it) leaves the shader its own.
    if (Quelmar::GetCurrentShaderName().empty())
        Quelmar::SetCurrentShaderName(NamedObject::GetName());
    m_ShaderName = Quelmar::GetCurrentShaderName();
    SetName(m_ShaderName.c_str());
    ReportBuildErrors(errors);
    if (built != nullptr) {
        // The selection must come before the active subshader is examined, as it decides which one
        // that is.
        built->ComputeSubShaderSelection();
        if (!GetGraphicsCaps().hasFixedFunction && s_ErrorRuntimeShader != nullptr && built->GetSubShaderCount() > 0 &&
            s_ErrorRuntimeShader->GetSubShaderCount() > 0 &&
            s_ErrorRuntimeShader->GetActiveSubShader().GetPassCount() > 0) {
            Quelmar::SubShader& active = built->GetActiveSubShader();
            // On a device without fixed-function support, the active subshader may be left with
            // shadow passes only and would draw nothing visible. The error shader's first pass is
            // put in front, and the selection runs again because the subshader's passes have
            // changed.
            if (active.HasOnlyShadowPassesLeft()) {
                PrintUnsupported(m_ShaderName, "Inserting default pass.");
                active.InsertPassFirst(s_ErrorRuntimeShader->GetActiveSubShader().GetPass(0));
                built->ComputeSubShaderSelection();
            }
        }
        m_Shader = built;
        return;
    }
    PrintUnsupported(m_ShaderName, "Setting to default shader.");
    // The error shader loads on first need when start-up has not loaded it yet.
    if (s_ErrorRuntimeShader == nullptr)
        GetErrorShader();
    // This can still be null if no error shader could be loaded. IsSupported then returns false as
    // well, since both pointers are null.
    m_Shader = s_ErrorRuntimeShader;
}

void Shader::ReportBuildErrors(const ShaderErrors& errors)
{
    EngineString shader = DescribeObjectAndFile(*this);
    if (!GetPathName().empty())
        shader += " (text '" + GetPathName() + "')";
    for (const ShaderError& error : errors)
    {
        if (error.warning)
            continue;
        const EngineString line = error.line > 0 ? ", line " + std::to_string(error.line) : EngineString();
        ErrorStringObject((shader + line + ": " + error.message).c_str(), this);
    }
}

void Shader::LookupShadowPasses()
{
    m_ShadowCasterPass = m_ShadowCollectorPass = nullptr;
    if (m_Shader == nullptr)
        return;
    // These are plain pointers into m_Shader, so this must run again whenever m_Shader is
    // replaced.
    m_ShadowCasterPass = FindPassWithLightMode(*m_Shader, Quelmar::kLightModeShadowCaster);
    m_ShadowCollectorPass = FindPassWithLightMode(*m_Shader, Quelmar::kLightModeShadowCollector);
}

Quelmar::Pass* Shader::FindPassWithLightMode(Quelmar::RuntimeShader& shader, int mode)
{
    // All subshaders are searched in order, not just the active one. As the fallback's subshaders
    // come last, a shader without a shadow pass of its own gets the fallback's.
    for (int s = 0; s < shader.GetSubShaderCount(); ++s) {
        const Quelmar::SubShader& subShader = shader.GetSubShader(s);
        const int pass = subShader.FindFirstPassWithLightMode(mode);
        if (pass >= 0)
            return subShader.GetPass(pass);
    }
    return nullptr;
}

bool Shader::IsSupported() const
{
    // Support is judged by identity with the shared error shader, so the error shader itself
    // counts as unsupported once its run-time shader has become the shared one.
    return m_Shader != s_ErrorRuntimeShader;
}

int Shader::FindSubShaderWithTagValue(int tag, int value) const
{
    if (m_Shader == nullptr)
        return -1;
    for (int s = 0; s < m_Shader->GetSubShaderCount(); ++s) {
        const ShaderTagMap& tags = m_Shader->GetSubShader(s).GetTags();
        const auto found = tags.find(tag);
        if (found != tags.end() && found->second == value)
            return s;
    }
    return -1;
}

Shader* Shader::GetDependency(const EngineString& name)
{
    if (m_Shader == nullptr)
        return nullptr;
    const EngineString* shaderName = m_Shader->FindDependency(name);
    if (shaderName == nullptr || shaderName->empty())
        return nullptr;
    // This may build the shader found, and for an unbaked shader it also adds it to
    // m_Dependencies, even after the build is over.
    return ScriptMapper::FindShaderForBuild(*shaderName, m_Dependencies, m_ShaderIsBaked);
}

Quelmar::RuntimeShader* Shader::FindShaderForBuild(const EngineString& name)
{
    Shader* shader = ScriptMapper::FindShaderForBuild(name, m_Dependencies, m_ShaderIsBaked);
    return shader != nullptr ? shader->GetRuntimeShader() : nullptr;
}

void Shader::ClearDependencies()
{
    m_Dependencies.clear();
}

Shader* Shader::GetErrorShader()
{
    Shader* shader = s_ErrorShader;
    // While the first lookup is under way the flag is set and the reference still empty, so a
    // nested call returns null here.
    if (shader != nullptr || s_ErrorShaderLookedUp)
        return shader;
    if (!AreBuiltinResourcesInitialized())
        return nullptr;
    // Set before the resource is fetched: a failing build calls GetErrorShader, and without the
    // flag a failure of the error shader itself could recurse without end.
    s_ErrorShaderLookedUp = true;
    Object* resource = GetBuiltinResourceManager().GetResource(kClassID, kErrorShaderResourceName);
    SetErrorShader(resource != nullptr && resource->IsDerivedFrom(kClassID) ? static_cast<Shader*>(resource) : nullptr);
    return s_ErrorShader;
}

void Shader::SetErrorShader(Shader* shader)
{
    s_ErrorShader = PPtr<Shader>(shader);
    // Passing null clears the flag, so the next GetErrorShader looks for the resource again.
    s_ErrorShaderLookedUp = shader != nullptr;
    Quelmar::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    // A shader that has no run-time shader of its own, or whose run-time shader is already the
    // shared one, leaves the current error shader in place.
    if (runtime != nullptr && shader->IsSupported())
        EnterErrorRuntimeShader(runtime);
}

Quelmar::RuntimeShader* Shader::GetErrorRuntimeShader()
{
    return s_ErrorRuntimeShader;
}

void Shader::LoadErrorShader()
{
    GetErrorShader();
}

void Shader::QueueForReload(Shader* shader)
{
    if (shader != nullptr)
        s_ReloadQueue.push_back(shader->GetInstanceID());
}

void Shader::ReleasePendingQuelmarShaders()
{
    if (s_ReloadQueue.empty())
        return;
    for (int32_t id : s_ReloadQueue) {
        Shader* shader = PPtr<Shader>(id);
        // This also handles a shader queued twice: after the first round it holds the error
        // shader, so the second skips it and nothing is deleted twice. Nothing is rebuilt here.
        if (shader == nullptr || shader->m_Shader == s_ErrorRuntimeShader)
            continue;
        delete shader->m_Shader;
        shader->m_Shader = s_ErrorRuntimeShader;
        shader->m_ShadowCasterPass = shader->m_ShadowCollectorPass = nullptr;
    }
    // Swapping with an empty vector also gives back the memory, which clear would keep.
    std::vector<int32_t>().swap(s_ReloadQueue);
    // Cached passes may belong to the run-time shaders just deleted, so the caches are dropped
    // before anything draws.
    Material::DropAllPassCaches();
}

void Shader::ReleaseAllQuelmarShaders(std::vector<PPtr<Shader>>& released)
{
    dynamic_array<Object*> shaders(kMemShader);
    Object::FindObjectsOfClass(kClassID, &shaders, false);
    for (Object* object : shaders) {
        Shader& shader = static_cast<Shader&>(*object);
        // Shaders holding the error shader are listed too, though they release nothing, so that
        // RecreateAllQuelmarShaders tries to build them again.
        released.push_back(PPtr<Shader>(&shader));
        if (shader.m_Shader == s_ErrorRuntimeShader)
            continue;
        delete shader.m_Shader;
        shader.m_Shader = nullptr;
        shader.m_ShadowCasterPass = shader.m_ShadowCollectorPass = nullptr;
        // If a lookup reaches this shader before its turn in the recreation, EnsureParsed builds
        // it then.
        shader.m_NeedsParsing = true;
    }
    Material::DropAllPassCaches();
}

void Shader::RecreateAllQuelmarShaders(const std::vector<PPtr<Shader>>& shaders)
{
    for (const PPtr<Shader>& reference : shaders) {
        Shader* shader = reference;
        // The error shader is passed over because its run-time shader was not released and other
        // shaders still point to it.
        if (shader == nullptr || shader == static_cast<Shader*>(s_ErrorShader))
            continue;
        Quelmar::ScopedCurrentShaderName keepName;
        shader->BuildFromText();
        shader->LookupShadowPasses();
    }
    Material::UpdateAllHashes();
}

// The device's recreation asks for this. The shell keeps one graphics context for the whole run
// and nothing recreates the device (see the devices' RecreateGraphicsResources), so nothing in
// the player calls it.
void Shader::ReloadAllQuelmarShaders()
{
    std::vector<PPtr<Shader>> shaders;
    ReleaseAllQuelmarShaders(shaders);
    RecreateAllQuelmarShaders(shaders);
}

void Shader::ReleaseErrorRuntimeShader()
{
    Quelmar::RuntimeShader* runtime = s_ErrorRuntimeShader;
    if (runtime == nullptr)
        return;
    // The shared pointer and the error pass are cleared before the delete, so neither is left
    // pointing to freed memory.
    EnterErrorRuntimeShader(nullptr);
    if (Shader* errorShader = s_ErrorShader)
        if (errorShader->m_Shader == runtime)
            errorShader->m_Shader = nullptr;
    delete runtime;
}

void Shader::CleanupShaderSystem()
{
    // This comes first because it uses s_ErrorShader to find the object that holds the run-time
    // shader.
    ReleaseErrorRuntimeShader();
    s_ErrorShader = PPtr<Shader>();
    s_ErrorShaderLookedUp = false;
    CleanupQuelmarGlobals();
}

void RegisterClass_Shader()
{
    if (!Object::IsClassIDRegistered(TextAsset::kClassID))
        RegisterClass_TextAsset();
    // A lambda creates the object because the constructor needs the creation mode to tell whether
    // it runs on the main thread.
    Object::RegisterClass(Shader::kClassID, TextAsset::kClassID, "Shader", sizeof(Shader),
                          [](MemoryLabel label, int mode) -> Object* { return ORVEL_NEW(Shader, label)(label, mode); },
                          false);
}
