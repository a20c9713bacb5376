// Shader: the asset holding one shader's text. Loading (or replacing the text) builds the text
// into a run-time shader; a shader that cannot be built draws with the shared error shader. It
// caches its shadow-caster and shadow-collector passes and takes part in two reloads: shaders
// whose GPU programs failed are replaced by the error shader at the next flush, and every
// run-time shader is released and rebuilt when the graphics device is recreated. Main thread only.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Shaders/ShaderConstruction.h"
#include "Runtime/Shaders/ShaderState.h"

#include <vector>

namespace Quelmar {
class Pass;
class RuntimeShader;
}

class Shader : public TextAsset, public Quelmar::ShaderBuildLookup, public Quelmar::ShaderStateOwner {
public:
    typedef TextAsset Super;
    enum { kClassID = kShaderClassID };
    /// The built-in resource holding the error shader.
    static const char* const kErrorShaderResourceName;

    Shader(MemoryLabel label, int creationMode);
    explicit Shader(MemoryLabel label) : Shader(label, 0) {}
    ~Shader() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void AwakeAfterLoadThreaded() override;
    bool CleanupBeforeDelete() override;
    /// The shader name the text declares.
    const char* GetName() const override { return m_ShaderName.c_str(); }
    const EngineString& GetShaderName() const { return m_ShaderName; }

    /// Stores the text and builds it; false when the error shader is used.
    void SetScriptText(const EngineString& text, bool isBinary) override;
    using TextAsset::SetScriptText;
    /// Builds the text again when the run-time shader was dropped.
    void EnsureParsed();

    bool IsSupported() const;
    /// The run-time shader to draw with: its own, the error one, or null while released.
    Quelmar::RuntimeShader* GetRuntimeShader() const { return m_Shader; }
    Quelmar::Pass* GetShadowCasterPass() const { return m_ShadowCasterPass; }
    Quelmar::Pass* GetShadowCollectorPass() const { return m_ShadowCollectorPass; }
    bool NeedsParsing() const { return m_NeedsParsing; }
    /// Index of the first subshader whose tag holds the value, or -1.
    int FindSubShaderWithTagValue(int tag, int value) const;
    /// The shader named for the dependency, resolved as builds resolve names; null when absent.
    Shader* GetDependency(const EngineString& name);
    std::vector<PPtr<Shader>>& GetDependencies() { return m_Dependencies; }
    bool IsBaked() const { return m_ShaderIsBaked; }
    void SetBaked(bool baked) { m_ShaderIsBaked = baked; }

    /// The first pass, over all subshaders, whose light mode is `mode`; null when none.
    static Quelmar::Pass* FindPassWithLightMode(Quelmar::RuntimeShader& shader, int mode);

    /// The error shader asset, looked up in the built-in resources on first use; null when missing.
    static Shader* GetErrorShader();
    /// Enters the error shader asset (null forgets it); GetErrorShader does it on first use.
    static void SetErrorShader(Shader* shader);
    static Quelmar::RuntimeShader* GetErrorRuntimeShader();
    static void LoadErrorShader();

    static void QueueForReload(Shader* shader);
    /// Replaces the run-time shader of every queued shader by the error shader; every material
    /// drops its cached pass state.
    static void ReleasePendingQuelmarShaders();
    /// Drops every run-time shader (device reset); the shaders listed are to be rebuilt.
    static void ReleaseAllQuelmarShaders(std::vector<PPtr<Shader>>& released);
    static void RecreateAllQuelmarShaders(const std::vector<PPtr<Shader>>& shaders);
    static void ReloadAllQuelmarShaders();
    /// Deletes the error run-time shader; every shader still using it must be gone.
    static void ReleaseErrorRuntimeShader();
    /// Shut-down: the error run-time shader and the shader system's globals.
    static void CleanupShaderSystem();

    /// The text-asset fields, "m_Dependencies", "m_ShaderIsBaked" (always written as true).
    DECLARE_OBJECT_SERIALIZE()

    // Builds.
    Quelmar::RuntimeShader* FindShaderForBuild(const EngineString& name) override;
    void ClearDependencies() override;
    // Draws.
    void QueueForReload() override { QueueForReload(this); }

private:
    /// Builds m_Script into the run-time shader (the error shader when that fails). A text whose
    /// name could not be read keeps the shader's own name.
    void BuildFromText();
    /// Logs each error of a build with the shader, its file, its text's path and the line.
    void ReportBuildErrors(const ShaderErrors& errors);
    void LookupShadowPasses();
    void DropRuntimeShader();

    Quelmar::RuntimeShader* m_Shader = nullptr;
    Quelmar::Pass* m_ShadowCasterPass = nullptr;
    Quelmar::Pass* m_ShadowCollectorPass = nullptr;
    EngineString m_ShaderName;
    std::vector<PPtr<Shader>> m_Dependencies;
    bool m_ShaderIsBaked = false;
    bool m_NeedsParsing = false;
};

template <class TransferFunction>
void Shader::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Dependencies, "m_Dependencies");
    bool baked = transfer.IsWriting() ? true : m_ShaderIsBaked;
    transfer.Transfer(baked, "m_ShaderIsBaked");
    if (transfer.IsReading())
        m_ShaderIsBaked = baked;
    transfer.Align();
}

/// Registers class 48 "Shader" (TextAsset first when needed).
void RegisterClass_Shader();
