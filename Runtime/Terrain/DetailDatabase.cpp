// The detail database's prototype mesh data and its texture atlas.
#include "Runtime/Terrain/DetailDatabase.h"

#include <algorithm>
#include <vector>

#include "Runtime/GfxDevice/VertexLayout.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/HideFlags.h"
#include "Runtime/Objects/PPtrThreadSafe.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Textures/TextureAtlas.h"

namespace {
const int kMaxAtlasSize = 2048;

// Empties only the built arrays; the serialized settings of the prototype stay as they are.
void ClearMeshData(DetailPrototype& prototype)
{
    prototype.vertices.clear();
    prototype.normals.clear();
    prototype.uvs.clear();
    prototype.colors.clear();
    prototype.triangles.clear();
}

/// The prototype game object's single-material mesh; null texture when "_MainTex" is none.
bool CopyPrototypeMesh(DetailPrototype& prototype, GameObject& gameObject, Texture2D*& outTexture)
{
    Renderer* renderer = gameObject.QueryComponent<Renderer>();
    MeshFilter* filter = gameObject.QueryComponent<MeshFilter>();
    // Exactly one material is required because each prototype has one texture and one atlas
    // rectangle.
    if (renderer == nullptr || renderer->GetMaterialCount() != 1 || filter == nullptr)
        return false;
    Mesh* mesh = filter->GetSharedMeshPPtr();
    if (mesh == nullptr)
        return false;
    const uint32_t count = mesh->GetVertexCount();
    const uint32_t channels = mesh->GetAvailableChannels();
    std::vector<uint32_t> triangles;
    mesh->GetTriangles(triangles);
    // 16-bit indices: a mesh with more vertices cannot be a detail.
    if (count == 0 || count > 0xFFFF || (channels & kShaderChannelTexCoord0Mask) == 0 || triangles.empty())
        return false;

    prototype.vertices.resize_uninitialized(count);
    mesh->ExtractVertexArray(prototype.vertices.data());
    // The resized arrays start with undefined contents, so both branches must write all `count`
    // elements: a mesh without normals gets straight up, one without colours gets opaque white.
    prototype.normals.resize_uninitialized(count);
    if ((channels & kShaderChannelNormalMask) != 0)
    {
        StrideIterator<Vector3f> normal = mesh->GetNormalBegin();
        for (uint32_t i = 0; i < count; ++i, ++normal)
            prototype.normals[i] = *normal;
    }
    else
        std::fill(prototype.normals.begin(), prototype.normals.end(), Vector3f(0.0f, 1.0f, 0.0f));
    prototype.colors.resize_uninitialized(count);
    if ((channels & kShaderChannelColorMask) != 0)
        mesh->ExtractColorArray(prototype.colors.data());
    else
        std::fill(prototype.colors.begin(), prototype.colors.end(), ColorRGBA32(255, 255, 255, 255));
    prototype.uvs.resize_uninitialized(count);
    mesh->ExtractUvArray(0, prototype.uvs.data());
    prototype.triangles.resize_uninitialized(triangles.size());
    // The narrowing loses nothing for indices that point into the mesh: the check above caps the
    // vertex count at 65535, so the highest such index is 65534.
    for (size_t i = 0; i < triangles.size(); ++i)
        prototype.triangles[i] = uint16_t(triangles[i]);

    // A missing material, or a texture that is not a Texture2D, gives a null texture but still
    // success: the prototype keeps its mesh data and only its texture slot is null.
    Material* material = dynamic_cast<Material*>(static_cast<Object*>(renderer->GetMaterial(0)));
    outTexture = material != nullptr ? dynamic_cast<Texture2D*>(material->GetTexture(FastPropertyName("_MainTex")))
                                     : nullptr;
    return true;
}

/// The unit quad standing on its bottom edge, grey and transparent at the foot.
void MakeTextureQuad(DetailPrototype& prototype)
{
    // The corners run bottom left, top left, top right, bottom right. Colours and uvs use the same
    // order, and the two triangles share the diagonal from corner 0 to corner 2.
    const Vector3f positions[4] = {Vector3f(-0.5f, 0.0f, 0.0f), Vector3f(-0.5f, 1.0f, 0.0f), Vector3f(0.5f, 1.0f, 0.0f),
                                   Vector3f(0.5f, 0.0f, 0.0f)};
    const ColorRGBA32 colors[4] = {ColorRGBA32(160, 160, 160, 0), ColorRGBA32(255, 255, 255, 255),
                                   ColorRGBA32(255, 255, 255, 255), ColorRGBA32(160, 160, 160, 0)};
    const Vector2f uvs[4] = {Vector2f(0.0f, 0.0f), Vector2f(0.0f, 1.0f), Vector2f(1.0f, 1.0f), Vector2f(1.0f, 0.0f)};
    const uint16_t triangles[6] = {0, 1, 2, 2, 3, 0};
    prototype.vertices.assign(positions, positions + 4);
    prototype.colors.assign(colors, colors + 4);
    prototype.uvs.assign(uvs, uvs + 4);
    prototype.triangles.assign(triangles, triangles + 6);
    // A quad has four vertices but no normals, unlike a copied mesh, so code that reads normals
    // cannot assume one for each vertex.
    prototype.normals.clear();
}
}  // namespace

DetailDatabase::~DetailDatabase()
{
    if (m_Atlas != nullptr)
        DestroySingleObject(m_Atlas);
    m_Atlas = nullptr;
}

const DetailPatch* DetailDatabase::GetPatch(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_PatchCount || y >= m_PatchCount)
        return nullptr;
    // Rows of y follow each other: with m_PatchCount 4, patch (1, 2) is element 9. The size test
    // is separate because the patch count and the array are set independently, so the array may be
    // shorter than the grid.
    const size_t index = size_t(x) + size_t(y) * size_t(m_PatchCount);
    return index < m_Patches.size() ? &m_Patches[index] : nullptr;
}

bool DetailDatabase::IsPatchEmpty(int x, int y) const
{
    const DetailPatch* patch = GetPatch(x, y);
    // A position outside the grid counts as empty too, so callers need no range check of their
    // own.
    return patch == nullptr || patch->numberOfObjects.empty();
}

void DetailDatabase::SetupPrototypeMeshes(dynamic_array<Texture2D*>& outTextures)
{
    outTextures.resize_initialized(m_DetailPrototypes.size(), nullptr);
    // Sets every slot to null, whatever the caller's array held before.
    std::fill(outTextures.begin(), outTextures.end(), nullptr);
    for (size_t i = 0; i < m_DetailPrototypes.size(); ++i)
    {
        DetailPrototype& prototype = m_DetailPrototypes[i];
        // Starting from nothing matters on a repeated run: GenerateTextureAtlas has moved the old
        // uvs into atlas rectangles, and mapping them a second time would shrink them again.
        ClearMeshData(prototype);
        // usePrototypeMesh alone picks the source. A mesh prototype whose game object is missing
        // does not fall back to its texture; it ends with no mesh data.
        GameObject* gameObject = prototype.usePrototypeMesh != 0 ? static_cast<GameObject*>(prototype.prototype) : nullptr;
        Texture2D* texture = prototype.usePrototypeMesh == 0 ? static_cast<Texture2D*>(prototype.prototypeTexture) : nullptr;
        if (gameObject != nullptr)
        {
            if (!CopyPrototypeMesh(prototype, *gameObject, outTextures[i]))
            {
                ClearMeshData(prototype);
                outTextures[i] = nullptr;
            }
        }
        else if (texture != nullptr)
        {
            MakeTextureQuad(prototype);
            outTextures[i] = texture;
        }
    }
}

void DetailDatabase::PrepareTextureAtlas()
{
    if (m_PreloadTextureAtlasData.empty() || m_Atlas != nullptr)
        return;
    dynamic_array<Texture2D*> textures(kMemTempAlloc);
    for (const PPtr<Texture2D>& reference : m_PreloadTextureAtlasData)
    {
        Texture2D* texture = FindOrLoadThreadSafe(reference);
        // All or nothing: rectangles are matched to prototypes by index, so skipping one texture
        // would shift those after it. Leaving here keeps m_Atlas null, and GenerateTextureAtlas
        // then packs on the main thread.
        if (texture == nullptr)
            return;
        textures.push_back(texture);
    }
    Texture2D* atlas = static_cast<Texture2D*>(
        Object::Produce(Texture2D::kClassID, 0, kMemTexture, kCreateObjectFromNonMainThread));
    if (atlas == nullptr)
        return;
    atlas->Reset();
    m_Atlas = atlas;
    m_AtlasRects.resize_initialized(textures.size(), Rectf());
    bool gamma = false;
    // The atlas has a single colour space, so one texture with a nonzero value decides for all: 0,
    // 1, 0 gives 1.
    for (Texture2D* texture : textures)
        gamma = gamma || texture->GetStoredColorSpace() != 0;
    m_Atlas->SetStoredColorSpaceNoDirty(gamma ? 1 : 0);
    PackTextures(*m_Atlas, kMaxAtlasSize, int(textures.size()), textures.data(), m_AtlasRects.data(), 0, false, false);
}

void DetailDatabase::GenerateTextureAtlas()
{
    dynamic_array<Texture2D*> textures(kMemTempAlloc);
    // Needed for a prepared atlas as well: its textures are already packed, but the prototypes
    // still need vertices and uvs to map.
    SetupPrototypeMeshes(textures);

    // Packed on the reading thread, which left it out of the instance-ID map: it only needs its ID,
    // its flags and its upload.
    const bool prepared = m_Atlas != nullptr && m_Atlas->GetInstanceID() == 0;
    if (prepared)
    {
        // `prepared` is taken before this call because the new ID ends the state it tests, and the
        // final step below still depends on it.
        Object::AssignNewInstanceID(m_Atlas);
        m_Atlas->SetHideFlags(kHideAndDontSaveHideFlags);
        m_Atlas->SetWrapMode(kTexWrapClamp);
    }
    else
    {
        // An atlas from an earlier run is packed again in place, so the object returned by
        // GetAtlas stays the same.
        if (m_Atlas == nullptr)
        {
            m_Atlas = NewTexture2DObject();
            // m_IsStale stays true on this path, so the next GenerateTextureAtlasIfStale tries
            // again.
            if (m_Atlas == nullptr)
                return;
            m_Atlas->SetHideFlags(kHideAndDontSaveHideFlags);
            m_Atlas->InitTexture(2, 2, kTexFormatARGB32, kTextureCreateMipMaps, 1, 0);
            m_Atlas->SetWrapMode(kTexWrapClamp);
        }
        bool gamma = false;
        // Entries can be null here, unlike in PrepareTextureAtlas, because a prototype may have no
        // usable texture. The null entry keeps its place so that rectangle i still belongs to
        // prototype i.
        for (Texture2D* texture : textures)
            gamma = gamma || (texture != nullptr && texture->GetStoredColorSpace() != 0);
        m_Atlas->SetStoredColorSpaceNoDirty(gamma ? 1 : 0);
        m_AtlasRects.resize_initialized(textures.size(), Rectf());
        PackTextures(*m_Atlas, kMaxAtlasSize, int(textures.size()), textures.data(), m_AtlasRects.data(), 0, true,
                     false);
    }

    // A prepared atlas may hold fewer rectangles than there are prototypes: those keep their uvs.
    for (size_t i = 0; i < m_DetailPrototypes.size() && i < m_AtlasRects.size(); ++i)
    {
        // Maps the unit square into the rectangle: with x 0.5, y 0, width 0.25 and height 0.5, uv
        // (1, 1) becomes (0.75, 0.5).
        const Rectf& rect = m_AtlasRects[i];
        for (Vector2f& uv : m_DetailPrototypes[i].uvs)
            uv = Vector2f(rect.x + uv.x * rect.width, rect.y + uv.y * rect.height);
    }
    // Comes last, once the ID, hide flags and wrap mode are set on the prepared atlas.
    if (prepared)
        m_Atlas->AwakeAfterLoad(kDefaultAwakeFromLoad);
    m_IsStale = false;
}
