/*
 * Keeps a material's values in two forms: saved properties, which outlast a change of shader, and
 * a property sheet built from them for the current shader. BuildProperties merges the shader's
 * defaults into the saved values and fills the sheet; value setters write the sheet and, where
 * kept, the saved entry, then refresh the hashes that identify the prepared pass states. Drawing
 * goes through the SetPass family, which adds the material's keywords to the active set, picks a
 * pass and hands it the state hash and the sheet. Static functions create, copy, cache and
 * instantiate materials.
 */
#include "Runtime/Shaders/Material.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/PassParameterHash.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/SubShader.h"
#include "Runtime/Textures/ActiveColorSpace.h"

#include <algorithm>
#include <cstring>
#include <map>

IMPLEMENT_OBJECT_SERIALIZE(Material)

namespace {
/// Hide flags of the materials the engine makes for itself.
const int kEngineMaterialHideFlags = kHideAndDontSaveHideFlags;
const char* const kDefaultShaderName = "Diffuse";
const char* const kInstanceSuffix = " (Instance)";

// Instance IDs rather than pointers, so that a material destroyed elsewhere resolves to null and
// can be made anew; 0 means none yet.
int32_t s_DefaultMaterial = 0;
int32_t s_EmptyMaterial = 0;
ProceduralMaterialCloneFunction s_ProceduralClone = nullptr;

/// Saves the active keywords, adds the material's, and restores them at the end of the scope.
class ScopedMaterialKeywords {
public:
    // The whole active set is saved, not just what gets added. With A active and a material that
    // has A and B, the scope runs with A and B and ends with A; taking the material's keywords out
    // again would lose A.
    explicit ScopedMaterialKeywords(const ShaderKeywordSet& material) : m_Saved(ActiveShaderKeywords())
    {
        ActiveShaderKeywords().Add(material);
    }
    ~ScopedMaterialKeywords() { ActiveShaderKeywords() = m_Saved; }
    ScopedMaterialKeywords(const ScopedMaterialKeywords&) = delete;
    ScopedMaterialKeywords& operator=(const ScopedMaterialKeywords&) = delete;

private:
    ShaderKeywordSet m_Saved;
};

// Takes a new object through the steps a loaded one goes through, Reset and then AwakeAfterLoad.
// It has no shader of its own at this point, so callers that assign one must call BuildProperties
// afterwards.
Material* NewMaterialObject()
{
    Object* object = Object::Produce(Material::kClassID, 0, kMemShader, kCreateObjectDefault);
    if (object == nullptr)
        return nullptr;
    Material* material = static_cast<Material*>(object);
    material->Reset();
    material->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return material;
}

/// Whether the vector is the "_ST" or "_TexelSize" companion of one of the sheet's textures.
bool IsTextureCompanion(const Quelmar::PropertySheet& sheet, FastPropertyName vector)
{
    // Matches the whole name, not just its start: for a texture "_Tex", "_Tex_ST" is a companion,
    // but "_Tex2_ST" is not, since "2_ST" remains after the texture's name.
    const char* name = vector.GetName();
    if (name == nullptr)
        return false;
    for (const auto& texture : sheet.GetTextures()) {
        const char* textureName = texture.first.GetName();
        if (textureName == nullptr)
            continue;
        const size_t length = std::strlen(textureName);
        if (std::strncmp(name, textureName, length) == 0 &&
            (std::strcmp(name + length, "_ST") == 0 || std::strcmp(name + length, "_TexelSize") == 0))
            return true;
    }
    return false;
}

// Parses the shader on demand, so the caller gets null only for a null shader or one that has no
// runtime shader even after parsing.
Quelmar::RuntimeShader* BuiltRuntimeShader(Shader* shader)
{
    if (shader == nullptr)
        return nullptr;
    shader->EnsureParsed();
    return shader->GetRuntimeShader();
}
}

Material::Material(MemoryLabel label) : NamedObject(label) {}

Material::~Material()
{
    ReleaseProperties();
    DropPassCache();
}

void Material::ReleaseProperties()
{
    if (m_Properties != nullptr) {
        // The owner is cleared first, so a sheet that outlives this release does not point back to
        // a material that has dropped it.
        m_Properties->SetOwner(nullptr);
        m_Properties->Release();
        m_Properties = nullptr;
    }
    m_PassStateDirty = true;
}

void Material::DropPassCache()
{
    // The passes keep their device states keyed by the state hash; what the material holds is
    // the flag that its values changed since the last set-up.
    m_PassStateDirty = false;
}

void Material::Reset()
{
    Super::Reset();
    m_CustomRenderQueue = -1;
    ReleaseProperties();
    m_SavedProperties.m_TexEnvs.clear();
    m_SavedProperties.m_Floats.clear();
    m_SavedProperties.m_Colors.clear();
    // With neither a shader reference nor an error shader to fall back on, as may happen early in
    // start-up, there is nothing to build a sheet from, and the material stays without one.
    if (m_Shader.GetInstanceID() != 0 || Shader::GetErrorShader() != nullptr) {
        m_ShaderKeywordSet = MakeShaderKeywordSet(m_ShaderKeywords);
        BuildProperties();
    }
}

void Material::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // The keyword set has to be renewed before BuildProperties, which ends in UpdateHashes and
    // hashes the shadow passes with it.
    m_ShaderKeywordSet = MakeShaderKeywordSet(m_ShaderKeywords);
    ReleaseProperties();
    BuildProperties();
}

int Material::GetRuntimeMemoryBytes() const
{
    return Super::GetRuntimeMemoryBytes() + (m_Properties != nullptr ? m_Properties->GetMemoryEstimate() : 0);
}

// Falls back to the error shader when the reference is empty or no longer resolves, so drawing
// code gets null only when that is absent too. UpdateHashes and SetTexture read m_Shader directly
// and so do not see the fallback.
Shader* Material::GetShader() const
{
    Shader* shader = m_Shader;
    return shader != nullptr ? shader : Shader::GetErrorShader();
}

void Material::SetShader(Shader* shader)
{
    m_Shader = PPtr<Shader>(shader);
    // A null shader is only recorded: the present sheet and hashes stay until the next
    // BuildProperties.
    if (shader == nullptr)
        return;
    BuildProperties();
    DropPassCache();
}

// Rebuilds the sheet from the shader and the saved values. The old sheet goes first, so when no
// runtime shader can be had the material is left with none, and EnsureProperties tries again on
// the next use.
void Material::BuildProperties()
{
    ReleaseProperties();
    Quelmar::RuntimeShader* runtime = BuiltRuntimeShader(GetShader());
    if (runtime == nullptr)
        return;
    m_Properties = runtime->MakeProperties();
    m_Properties->SetOwner(this);

    // The shader's defaults the saved properties lack join them.
    const Quelmar::PropertySheet* defaults = runtime->GetDefaultProperties();
    // The emplace calls leave existing entries alone, so the material's own value wins: a saved
    // 0.3 stays 0.3 when the default is 0.5. Only names the material lacks take the default.
    if (defaults != nullptr) {
        for (const auto& value : defaults->GetFloats())
            m_SavedProperties.m_Floats.emplace(value.first, value.second);
        for (const auto& vector : defaults->GetVectors()) {
            // Texture companions are left out because a texture's scale and offset are saved with
            // its MaterialTexEnv; as colours they would be stored a second time.
            if (IsTextureCompanion(*defaults, vector.first))
                continue;
            const Vector4f& v = vector.second;
            m_SavedProperties.m_Colors.emplace(vector.first, ColorRGBA(v.x, v.y, v.z, v.w));
        }
        for (const auto& texture : defaults->GetTextures()) {
            MaterialTexEnv env;
            if (texture.second.entry != nullptr) {
                const Matrix4x4f& matrix = texture.second.entry->GetMatrix();
                // In the column-major matrix, elements 0 and 5 are the x and y scale and 12 and 13
                // the translation. A default matrix that tiles twice in x and shifts by 0.5 in y
                // gives scale (2, 1) and offset (0, 0.5).
                env.m_Scale = Vector2f(matrix.GetPtr()[0], matrix.GetPtr()[5]);
                env.m_Offset = Vector2f(matrix.GetPtr()[12], matrix.GetPtr()[13]);
            }
            m_SavedProperties.m_TexEnvs.emplace(texture.first, env);
        }
    }

    // The saved values reach the names the shader declares.
    for (const auto& value : m_SavedProperties.m_Floats)
        if (m_Properties->GetFloats().count(value.first) != 0)
            m_Properties->SetFloat(value.first, value.second);
    // Saved names the shader does not declare are skipped here but stay in the saved properties,
    // so they apply again once a shader that declares them is set. Saved colours are in gamma
    // space, hence the conversion on the way to the sheet.
    for (const auto& color : m_SavedProperties.m_Colors)
        if (m_Properties->GetVectors().count(color.first) != 0) {
            const Vector4f v = ColorForSheet(color.first, color.second);
            m_Properties->SetVector4(color.first, v.x, v.y, v.z, v.w);
        }
    for (const auto& texture : m_SavedProperties.m_TexEnvs)
        if (m_Properties->GetTextures().count(texture.first) != 0) {
            const MaterialTexEnv& env = texture.second;
            m_Properties->SetTextureWithPlacement(texture.first, env.m_Texture, env.m_Scale.x, env.m_Scale.y,
                                                  env.m_Offset.x, env.m_Offset.y);
        }
    // Has to come last, since the hashes are taken from the values now in the sheet.
    UpdateHashes();
}

void Material::EnsureProperties()
{
    if (m_Properties == nullptr)
        BuildProperties();
}

const Quelmar::PropertySheet* Material::GetProperties()
{
    EnsureProperties();
    return m_Properties;
}

// Recomputes all hashes from scratch. They are zeroed first, so a material without its own shader,
// sheet or runtime shader, or a shader without one of the shadow passes, ends up with 0 rather
// than an old value. The shadow hashes take in the active keywords of this moment, so a later
// change of those calls for another update.
void Material::UpdateHashes()
{
    m_ShadowCasterHash = m_ShadowCollectorHash = m_StateHash = 0;
    Shader* shader = m_Shader;
    if (shader == nullptr || m_Properties == nullptr || shader->GetRuntimeShader() == nullptr)
        return;
    if (Quelmar::Pass* caster = shader->GetShadowCasterPass())
        m_ShadowCasterHash = Quelmar::HashPassParameters(*caster, m_ShaderKeywordSet, m_Properties, ActiveShaderKeywords());
    if (Quelmar::Pass* collector = shader->GetShadowCollectorPass())
        m_ShadowCollectorHash =
            Quelmar::HashPassParameters(*collector, m_ShaderKeywordSet, m_Properties, ActiveShaderKeywords());
    Quelmar::RuntimeShader& runtime = *shader->GetRuntimeShader();
    m_StateHash = Quelmar::HashPropertyValues(runtime.GetPropertyUsage(), m_Properties);
    // The states are prepared under the new hash, the same one ApplyPass later hands to the pass.
    Quelmar::PreparePassStates(runtime, m_StateHash, m_Properties);
}

// The cheaper update after one value has changed: a hash is recomputed only if its pass, or for
// the state hash the runtime shader, uses the property. Setters must write the sheet before
// calling this, as the hashes read the value from there.
void Material::UpdateHashesForProperty(FastPropertyName name)
{
    Shader* shader = m_Shader;
    if (shader == nullptr || m_Properties == nullptr || shader->GetRuntimeShader() == nullptr) {
        m_ShadowCasterHash = m_ShadowCollectorHash = m_StateHash = 0;
        return;
    }
    Quelmar::Pass* caster = shader->GetShadowCasterPass();
    if (caster != nullptr && caster->GetPropertyUse().Contains(name.index))
        m_ShadowCasterHash = Quelmar::HashPassParameters(*caster, m_ShaderKeywordSet, m_Properties, ActiveShaderKeywords());
    Quelmar::Pass* collector = shader->GetShadowCollectorPass();
    if (collector != nullptr && collector->GetPropertyUse().Contains(name.index))
        m_ShadowCollectorHash =
            Quelmar::HashPassParameters(*collector, m_ShaderKeywordSet, m_Properties, ActiveShaderKeywords());
    Quelmar::RuntimeShader& runtime = *shader->GetRuntimeShader();
    const std::vector<ShaderPropertyID>& used = runtime.GetPropertyUsage();
    if (std::find(used.begin(), used.end(), name.index) != used.end()) {
        m_StateHash = Quelmar::HashPropertyValues(used, m_Properties);
        Quelmar::PreparePassStates(runtime, m_StateHash, m_Properties);
    }
}

void Material::SetShaderKeywords(const std::vector<EngineString>& names)
{
    m_ShaderKeywords = names;
    // The names are what the material keeps; the set is derived from them and must follow each
    // change, before the hashes that depend on it.
    m_ShaderKeywordSet = MakeShaderKeywordSet(m_ShaderKeywords);
    UpdateHashes();
}

EngineString Material::GetTag(const EngineString& tag, bool activeOnly, const EngineString& defaultValue) const
{
    Quelmar::RuntimeShader* runtime = BuiltRuntimeShader(GetShader());
    if (runtime == nullptr)
        return defaultValue;
    // A tag ID of -1 means the shader has no such tag, and the caller's default is returned.
    const ShaderTagID value = runtime->GetTag(GetShaderTagID(tag), activeOnly);
    return value != -1 ? GetShaderTagName(value) : defaultValue;
}

// Counts the passes of the active subshader. Unlike GetTag this does not trigger parsing, so a
// shader not yet built counts as 0.
int Material::GetPassCount() const
{
    Shader* shader = GetShader();
    Quelmar::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr || runtime->GetSubShaderCount() == 0)
        return 0;
    return runtime->GetActiveSubShader().GetPassCount();
}

int Material::GetActualRenderQueue() const
{
    // Zero is a valid custom queue; a negative value such as the -1 set by Reset leaves the choice
    // to the shader.
    if (m_CustomRenderQueue >= 0)
        return m_CustomRenderQueue;
    Shader* shader = GetShader();
    Quelmar::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    return runtime != nullptr ? runtime->GetRenderQueue() : kUnbuiltShaderQueue;
}

Vector4f Material::ColorForSheet(FastPropertyName name, const ColorRGBA& color) const
{
    if (m_Properties != nullptr && m_Properties->IsColorName(name) && IsActiveColorSpaceLinear())
        return Vector4f(GammaToLinearSpace(color.r), GammaToLinearSpace(color.g), GammaToLinearSpace(color.b), color.a);
    return Vector4f(color.r, color.g, color.b, color.a);
}

void Material::SetFloat(FastPropertyName name, float value)
{
    EnsureProperties();
    auto saved = m_SavedProperties.m_Floats.find(name);
    // Only an existing saved entry is updated. A name without one changes in the sheet alone, and
    // the value is gone when the sheet is next rebuilt.
    if (saved != m_SavedProperties.m_Floats.end())
        saved->second = value;
    if (m_Properties != nullptr)
        m_Properties->SetFloat(name, value);
    SetPassStateDirty();
    UpdateHashesForProperty(name);
}

float Material::GetFloat(FastPropertyName name) const
{
    // Being const, the getter cannot build the sheet, so it answers 0 until something else has
    // built it.
    if (m_Properties == nullptr)
        return 0.0f;
    const auto found = m_Properties->GetFloats().find(name);
    return found != m_Properties->GetFloats().end() ? found->second : 0.0f;
}

void Material::SetColor(FastPropertyName name, const ColorRGBA& color)
{
    EnsureProperties();
    auto saved = m_SavedProperties.m_Colors.find(name);
    // The saved entry keeps the colour as given, in gamma space; only the sheet receives the
    // converted one. Storing the converted value here would convert it twice at the next
    // BuildProperties.
    if (saved != m_SavedProperties.m_Colors.end())
        saved->second = color;
    SetPassStateDirty();
    if (m_Properties != nullptr) {
        const Vector4f v = ColorForSheet(name, color);
        m_Properties->SetVector4(name, v.x, v.y, v.z, v.w);
    }
    UpdateHashesForProperty(name);
}

void Material::SetColorComponent(FastPropertyName name, int component, float value)
{
    if (component < 0 || component > 3)
        return;
    EnsureProperties();
    auto saved = m_SavedProperties.m_Colors.find(name);
    // Indexing from r relies on ColorRGBA holding r, g, b and a as consecutive floats, so
    // component 2 is b.
    if (saved != m_SavedProperties.m_Colors.end())
        (&saved->second.r)[component] = value;
    SetPassStateDirty();
    if (m_Properties != nullptr) {
        // Alpha stays linear, as every other colour path keeps it.
        const bool convert = component < 3 && m_Properties->IsColorName(name) && IsActiveColorSpaceLinear();
        m_Properties->SetVectorComponent(name, component, convert ? GammaToLinearSpace(value) : value);
    }
    UpdateHashesForProperty(name);
}

ColorRGBA Material::GetColor(FastPropertyName name) const
{
    if (m_Properties == nullptr)
        return ColorRGBA(0, 0, 0, 0);
    const auto found = m_Properties->GetVectors().find(name);
    if (found == m_Properties->GetVectors().end())
        return ColorRGBA(0, 0, 0, 0);
    const Vector4f& v = found->second;
    // Undoes the conversion of ColorForSheet under the same conditions, so a colour set as 0.5 and
    // stored as about 0.214 reads back as about 0.5. The two tests must stay in step.
    if (m_Properties->IsColorName(name) && IsActiveColorSpaceLinear())
        return ColorRGBA(LinearToGammaSpace(v.x), LinearToGammaSpace(v.y), LinearToGammaSpace(v.z), v.w);
    return ColorRGBA(v.x, v.y, v.z, v.w);
}

void Material::SetMatrix(FastPropertyName name, const Matrix4x4f& matrix)
{
    EnsureProperties();
    // Matrices go to the sheet only, as 16 floats, with no saved counterpart. After a change of
    // shader they have to be set again.
    if (m_Properties != nullptr)
        m_Properties->SetArray(name, 16, matrix.GetPtr());
    SetPassStateDirty();
    UpdateHashesForProperty(name);
}

void Material::SetTexture(FastPropertyName name, Texture* texture)
{
    EnsureProperties();
    auto saved = m_SavedProperties.m_TexEnvs.find(name);
    // The saved reference is updated even when the shader has no runtime form yet; BuildProperties
    // then carries the texture to the sheet once there is one.
    if (saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Texture = PPtr<Texture>(texture);
    Shader* shader = m_Shader;
    if (shader != nullptr && shader->GetRuntimeShader() != nullptr && m_Properties != nullptr) {
        SetPassStateDirty();
        m_Properties->SetTexture(name, texture);
    }
    UpdateHashesForProperty(name);
}

Texture* Material::GetTexture(FastPropertyName name) const
{
    // Reads the saved entry rather than the sheet, so it also works before a sheet has been built.
    const auto saved = m_SavedProperties.m_TexEnvs.find(name);
    return saved != m_SavedProperties.m_TexEnvs.end() ? static_cast<Texture*>(saved->second.m_Texture) : nullptr;
}

void Material::SetTextureOffset(FastPropertyName name, const Vector2f& offset)
{
    EnsureProperties();
    auto saved = m_SavedProperties.m_TexEnvs.find(name);
    if (saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Offset = offset;
    if (m_Properties != nullptr)
        m_Properties->SetTextureOffset(name, offset.x, offset.y);
    SetPassStateDirty();
    UpdateHashesForProperty(name);
}

void Material::SetTextureScale(FastPropertyName name, const Vector2f& scale)
{
    EnsureProperties();
    auto saved = m_SavedProperties.m_TexEnvs.find(name);
    if (saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Scale = scale;
    if (m_Properties != nullptr)
        m_Properties->SetTextureScale(name, scale.x, scale.y);
    SetPassStateDirty();
    UpdateHashesForProperty(name);
}

void Material::SetTextureScaleOffsetComponent(FastPropertyName name, int component, float value)
{
    if (component < 0 || component > 3)
        return;
    EnsureProperties();
    auto saved = m_SavedProperties.m_TexEnvs.find(name);
    if (saved != m_SavedProperties.m_TexEnvs.end()) {
        MaterialTexEnv& env = saved->second;
        // Components 0 and 1 are the x and y scale, 2 and 3 the x and y offset; component 2 with
        // value 0.25 shifts the texture by a quarter in x and leaves the rest alone.
        float* slots[4] = {&env.m_Scale.x, &env.m_Scale.y, &env.m_Offset.x, &env.m_Offset.y};
        *slots[component] = value;
    }
    if (m_Properties != nullptr)
        m_Properties->SetTextureScaleOffsetComponent(name, component, value);
    SetPassStateDirty();
    UpdateHashesForProperty(name);
}

bool Material::HasProperty(FastPropertyName name) const
{
    return m_Properties != nullptr && m_Properties->HasProperty(name);
}

void Material::CopyPropertiesFromMaterial(Material* other)
{
    if (other == nullptr) {
        ErrorString("Trying to copy properties from null material.");
        return;
    }
    // Copying from itself has to stop here, because ReleaseProperties below would drop the very
    // sheet that is then copied.
    if (other == this)
        return;
    m_SavedProperties = other->m_SavedProperties;
    other->EnsureProperties();
    ReleaseProperties();
    if (other->m_Properties != nullptr) {
        // The material gets a sheet of its own, so later setters on either one do not reach the
        // other. The shader reference is not taken over.
        m_Properties = new Quelmar::PropertySheet(*other->m_Properties);
        m_Properties->SetOwner(this);
    }
    SetPassStateDirty();
    UpdateHashes();
}

const VertexChannelBindings* Material::ApplyPass(Quelmar::Pass* pass, Shader& shader, bool useCache)
{
    // Only drawing with the material's own shader clears the dirty flag; a pass of a replacement
    // shader leaves it set for the next ordinary draw.
    if (useCache && m_PassStateDirty)
        DropPassCache();
    if (pass == nullptr)
        return nullptr;
    return pass->ApplyPass(m_StateHash, m_Properties, &shader);
}

int Material::GetActiveSubShaderIndex() const
{
    Shader* shader = GetShader();
    Quelmar::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    return runtime != nullptr ? runtime->GetActiveSubShaderIndex() : 0;
}

const VertexChannelBindings* Material::SetPass(int pass, int subShader)
{
    return SetPassWithShader(pass, GetShader(), subShader);
}

// Sets up a pass of any given shader, which may differ from the material's own, with this
// material's sheet and keywords. Null comes back for a missing shader or an index out of range,
// and the keywords are restored on each way out because the scope object is made first.
const VertexChannelBindings* Material::SetPassWithShader(int pass, Shader* shader, int subShader)
{
    ScopedMaterialKeywords keywords(m_ShaderKeywordSet);
    if (shader == nullptr)
        return nullptr;
    EnsureProperties();
    Quelmar::RuntimeShader* runtime = BuiltRuntimeShader(shader);
    if (runtime == nullptr || subShader < 0 || subShader >= runtime->GetSubShaderCount())
        return nullptr;
    Quelmar::SubShader& sub = runtime->GetSubShader(subShader);
    if (pass < 0 || pass >= sub.GetPassCount())
        return nullptr;
    // The pass is applied while the scope still holds, so it sees the material's keywords among
    // the active ones.
    return ApplyPass(sub.GetPass(pass), *shader, shader == GetShader());
}

const VertexChannelBindings* Material::SetShadowCasterPass(int subShader)
{
    return SetShadowCasterPassWithShader(GetShader(), subShader);
}

const VertexChannelBindings* Material::SetShadowCollectorPass(int subShader)
{
    return SetShadowCollectorPassWithShader(GetShader(), subShader);
}

const VertexChannelBindings* Material::SetShadowCasterPassWithShader(Shader* shader, int subShader)
{
    ScopedMaterialKeywords keywords(m_ShaderKeywordSet);
    if (shader == nullptr)
        return nullptr;
    EnsureProperties();
    Quelmar::RuntimeShader* runtime = BuiltRuntimeShader(shader);
    if (runtime == nullptr || subShader < 0 || subShader >= runtime->GetSubShaderCount())
        return nullptr;
    Quelmar::SubShader& sub = runtime->GetSubShader(subShader);
    if (!sub.CastsShadows())
        return nullptr;
    // A subshader's own caster comes first; a negative index means it has none, and the
    // shader-wide caster pass is used instead. If that is null as well, ApplyPass returns null.
    const int own = sub.GetShadowCasterPass();
    Quelmar::Pass* pass = own >= 0 ? sub.GetPass(own) : shader->GetShadowCasterPass();
    return ApplyPass(pass, *shader, shader == GetShader());
}

const VertexChannelBindings* Material::SetShadowCollectorPassWithShader(Shader* shader, int subShader)
{
    ScopedMaterialKeywords keywords(m_ShaderKeywordSet);
    if (shader == nullptr)
        return nullptr;
    EnsureProperties();
    Quelmar::RuntimeShader* runtime = BuiltRuntimeShader(shader);
    if (runtime == nullptr || subShader < 0 || subShader >= runtime->GetSubShaderCount())
        return nullptr;
    Quelmar::SubShader& sub = runtime->GetSubShader(subShader);
    // The same choice as for casters: the subshader's own collector, then the shader-wide one.
    const int own = sub.GetShadowCollectorPass();
    Quelmar::Pass* pass = own >= 0 ? sub.GetPass(own) : shader->GetShadowCollectorPass();
    return ApplyPass(pass, *shader, shader == GetShader());
}

Material* Material::CreateMaterial(Shader* shader, int hideFlags)
{
    if (shader == nullptr) {
        ErrorString("Creating a material requires a shader.");
        return nullptr;
    }
    Material* material = NewMaterialObject();
    if (material == nullptr)
        return nullptr;
    material->SetHideFlags(hideFlags);
    material->SetName(shader->GetName());
    material->m_Shader = PPtr<Shader>(shader);
    // NewMaterialObject woke the material before it had this shader, so the sheet is built again
    // for the right one.
    material->BuildProperties();
    return material;
}

Material* Material::CreateMaterialCopy(const Material& source, int hideFlags)
{
    Material* material = NewMaterialObject();
    if (material == nullptr)
        return nullptr;
    material->SetHideFlags(hideFlags);
    material->SetName(source.GetName());
    material->m_Shader = source.m_Shader;
    material->m_SavedProperties = source.m_SavedProperties;
    // The sheet is built from the saved properties, not copied, so values the source holds only in
    // its sheet, such as matrices, do not come along.
    material->BuildProperties();
    return material;
}

namespace {
Shader* MappedShader(const char* name)
{
    ScriptMapper* mapper = GetScriptMapperPtr();
    return mapper != nullptr ? mapper->FindShader(EngineString(name)) : nullptr;
}

/// The cached material when it is still made of `shader`; else destroys it and clears the cache.
Material* CachedMaterialOf(int32_t& cache, const Shader* shader)
{
    // Compares the stored reference rather than GetShader, which would put the error shader in
    // place of a lost one. A mismatch destroys the cached material, so callers must not hold on to
    // it across a change of shader.
    Material* material = PPtr<Material>(cache);
    if (material != nullptr && shader != nullptr &&
        material->GetShaderReference().GetInstanceID() == shader->GetInstanceID())
        return material;
    if (material != nullptr)
        DestroySingleObject(material);
    cache = 0;
    return nullptr;
}

/// The material kept under `cache` when it is still made of `shader`; else a new one of it.
Material* MaterialOfShader(int32_t& cache, Shader* shader, int hideFlags)
{
    if (Material* material = CachedMaterialOf(cache, shader))
        return material;
    // With a null shader the old material is already destroyed, the cache stays 0, and the caller
    // gets null.
    Material* material = shader != nullptr ? Material::CreateMaterial(shader, hideFlags) : nullptr;
    cache = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}
}

Material* Material::GetDefaultMaterial()
{
    Shader* shader = MappedShader(kDefaultShaderName);
    // The error shader stands in when the mapper or the default shader is missing. If the default
    // shader turns up later, the shader no longer matches and the cached material is replaced.
    if (shader == nullptr)
        shader = Shader::GetErrorShader();
    return MaterialOfShader(s_DefaultMaterial, shader, kEngineMaterialHideFlags);
}

Material* Material::GetMaterialOfNamedShader(int32_t& cache, const char* shaderName, int hideFlags)
{
    return MaterialOfShader(cache, MappedShader(shaderName), hideFlags);
}

// The render loops draw an empty material slot with the default material (their own rule), so
// nothing in the player asks for this one.
Material* Material::GetEmptyMaterial()
{
    Material* material = PPtr<Material>(s_EmptyMaterial);
    if (material != nullptr)
        return material;
    material = NewMaterialObject();
    if (material == nullptr)
        return nullptr;
    material->SetHideFlags(kEngineMaterialHideFlags);
    s_EmptyMaterial = material->GetInstanceID();
    return material;
}

// Gives a renderer its own copy of a material, once. If renderer 42 passes "Brick" it gets "Brick
// (Instance)", and passing that copy again returns the same object; renderer 43 passing it would
// get a further copy. Renderer ID 0 owns nothing, so it gets a new copy on each call.
Material* Material::GetInstantiatedMaterial(Material* material, int32_t rendererInstanceID, bool allowOutsidePlayMode)
{
    if (material == nullptr)
        material = GetDefaultMaterial();
    if (material == nullptr)
        return nullptr;
    if (material->m_OwnerRenderer == rendererInstanceID && rendererInstanceID != 0)
        return material;
    // Only reports the problem; the copy is still made.
    if (!allowOutsidePlayMode && !IsPlayMode())
        ErrorString("Instantiating material due to calling renderer.material during edit mode. This will leak materials "
                    "into the scene. You most likely want to use renderer.sharedMaterial instead.");
    Material* copy = nullptr;
    // Procedural materials are cloned by the installed function, and without one there is no copy.
    // Other classes are produced under the source's own class ID, so a derived material keeps its
    // type.
    if (material->GetClassID() == kProceduralMaterialClassID) {
        if (s_ProceduralClone == nullptr)
            return nullptr;
        copy = s_ProceduralClone(*material);
    } else {
        Object* object = Object::Produce(material->GetClassID(), 0, kMemShader, kCreateObjectDefault);
        if (object != nullptr && object->IsDerivedFrom(kClassID))
            copy = static_cast<Material*>(object);
    }
    if (copy == nullptr)
        return nullptr;
    copy->SetName((EngineString(material->GetName()) + kInstanceSuffix).c_str());
    copy->m_Shader = material->m_Shader;
    copy->m_OwnerRenderer = rendererInstanceID;
    if (material->m_Properties != nullptr) {
        // The sheet itself is copied, so values with no saved entry come along too, unlike in
        // CreateMaterialCopy.
        copy->m_Properties = new Quelmar::PropertySheet(*material->m_Properties);
        copy->m_Properties->SetOwner(copy);
    }
    copy->m_CustomRenderQueue = material->m_CustomRenderQueue;
    copy->m_SavedProperties = material->m_SavedProperties;
    copy->m_ShaderKeywords = material->m_ShaderKeywords;
    copy->m_ShaderKeywordSet = material->m_ShaderKeywordSet;
    // Shader, values and keywords are the same as the source's, so its hashes are taken over
    // instead of computed again.
    copy->m_ShadowCasterHash = material->m_ShadowCasterHash;
    copy->m_ShadowCollectorHash = material->m_ShadowCollectorHash;
    copy->m_StateHash = material->m_StateHash;
    return copy;
}

void Material::SetProceduralMaterialCloneFunction(ProceduralMaterialCloneFunction function)
{
    s_ProceduralClone = function;
}

namespace {
template <class Function>
void ForEachMaterial(Function function)
{
    // The materials are collected first and visited afterwards, so the function does not run
    // during the search itself.
    dynamic_array<Object*> materials(kMemShader);
    Object::FindObjectsOfClass(Material::kClassID, &materials, false);
    for (Object* object : materials)
        function(static_cast<Material&>(*object));
}
}

void Material::DropAllPassCaches()
{
    ForEachMaterial([](Material& material) { material.DropPassCache(); });
}

void Material::UpdateAllHashes()
{
    ForEachMaterial([](Material& material) { material.UpdateHashes(); });
}

// Sets up a pass of an engine shader found by name, keeping one material per name between calls. A
// failed lookup leaves a 0 entry in the map, so the next call simply tries again, as it does when
// the material has been destroyed.
const VertexChannelBindings* SetupInternalShaderMaterialPass(const char* shaderName, int pass)
{
    static std::map<EngineString, int32_t> s_Materials;
    if (shaderName == nullptr)
        return nullptr;
    const EngineString name(shaderName);
    Material* material = PPtr<Material>(s_Materials[name]);
    if (material == nullptr) {
        ScriptMapper* mapper = GetScriptMapperPtr();
        Shader* shader = mapper != nullptr ? mapper->FindShader(name) : nullptr;
        if (shader == nullptr)
            return nullptr;
        material = Material::CreateMaterial(shader, kEngineMaterialHideFlags);
        if (material == nullptr)
            return nullptr;
        s_Materials[name] = material->GetInstanceID();
    }
    Shader* shader = material->GetShader();
    Quelmar::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr)
        return nullptr;
    // The pass number counts within the subshader that is active now, which is asked for on each
    // call rather than remembered.
    return material->SetPass(pass, runtime->GetActiveSubShaderIndex());
}

void RegisterClass_Material()
{
    // The base class has to be registered before a class that names it as its parent.
    if (!Object::IsClassIDRegistered(NamedObject::kClassID))
        RegisterClass_NamedObject();
    Object::RegisterClass(Material::kClassID, NamedObject::kClassID, "Material", sizeof(Material),
                          CreateObjectOfClass<Material>, false);
}
