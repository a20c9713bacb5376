// The splat database's run-time side: missing alpha textures, the interleaved layer weights and
// the base map blended from every layer in 16.16 fixed point.
#include "Runtime/Terrain/SplatDatabase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Image/PixelImage.h"
#include "Runtime/Image/TextureFormat.h"
#include "Runtime/Objects/HideFlags.h"
#include "Runtime/Objects/PPtrThreadSafe.h"
#include "Runtime/Textures/GLTextureSettings.h"
#include "Runtime/Terrain/TerrainData.h"

namespace {
// Fixed-point steps and starts of absurd tilings (a tile size of 0) saturate instead of being
// undefined conversions; the wrap masks keep every read inside the level.
int64_t ToFixed(double value)
{
    // NaN comes from divisions such as 0 / 0, for example a tile offset over a terrain of size 0.
    // It has to be caught before the clamp: std::min(limit, NaN) returns limit, so a NaN would
    // otherwise turn into the largest step instead of 0.
    if (!(value == value))
        return 0;
    // The bound is that of int32_t although the result is 64 bits wide. That leaves headroom for
    // what callers do next: a start plus half a step, or the product of two results, stays below
    // 2^62, and the mip number can be narrowed to int without loss.
    const double limit = double(std::numeric_limits<int32_t>::max());
    return int64_t(std::max(-limit, std::min(limit, value)));
}

int MipCount(const Texture2D& texture)
{
    // A texture without mipmaps has level 0 alone, so the caller's clamp to count - 1 pins the
    // chosen mip to 0.
    if (!texture.HasMipMap())
        return 1;
    int count = 1;
    // The longer side decides the count, as the chain runs until both sides reach 1. A 512 x 256
    // texture halves nine times and has 10 levels.
    for (int size = std::max(texture.GetDataWidth(), texture.GetDataHeight()); size > 1; size >>= 1)
        ++count;
    return count;
}

/// One layer's sampler over the level it reads.
struct LayerSampler {
    // Owns the decoded RGBA bytes that texels points into. It stays empty for a layer whose
    // texture is null, where texels points at the shared white texel.
    dynamic_array<uint8_t> pixels{kMemTempAlloc};
    const uint8_t* texels = nullptr;
    int mipWidth = 1;
    // Positions and steps are in texels with 16 fractional bits, so 65536 is one texel. The zero
    // defaults matter: with masks and steps of 0 a sampler stays on texel 0, which is what lets a
    // null layer read a single white texel.
    int64_t xMask = 0, yMask = 0, xStep = 0, yStep = 0, xStart = 0;
    // x restarts on each base-map row while y carries on from row to row. rowBase is the index of
    // the first texel of the row y lies in, worked out once per row.
    int64_t x = 0, y = 0, rowBase = 0;
};

// Stands in for the texels of a null splat texture, so the layer's painted weight shows as white
// instead of leaving a hole in the blend.
const uint8_t kWhiteTexel[4] = {255, 255, 255, 255};

/// Largest base-map side; a larger resolution is refused.
const int kMaxBaseMapResolution = 4096;
/// Largest alpha-map side terrains are made with; a damaged file's larger one makes no alpha
/// texture and no weights (its 32 textures alone would take gigabytes).
const int kMaxAlphamapResolution = 2048;

bool IsAlphamapSideInRange(int side)
{
    // Side 0 counts as out of range here. GetAlphamaps lets a side of 0 pass without an error
    // before it asks.
    return side >= 1 && side <= kMaxAlphamapResolution;
}
}  // namespace

SplatDatabase::~SplatDatabase()
{
    // GetBaseMap covers both states of the base map, registered or still waiting for its ID, so
    // one call is enough.
    if (Texture2D* baseMap = GetBaseMap())
        DestroySingleObject(baseMap);
    // Just the textures this object made are destroyed; the others in m_AlphaTextures are left
    // alone. A made texture that was destroyed earlier resolves to null here and is skipped.
    for (const PPtr<Texture2D>& made : m_MadeAlphaTextures)
        if (Texture2D* texture = made)
            DestroySingleObject(texture);
}

Texture2D* SplatDatabase::GetAlphaTexture(int index) const
{
    if (index < 0 || size_t(index) >= m_AlphaTextures.size())
        return nullptr;
    return FindOrLoadThreadSafe(m_AlphaTextures[size_t(index)]);
}

Texture2D* SplatDatabase::GetBaseMap() const
{
    // The waiting map comes first, because until UploadBaseMap runs m_BaseMap does not refer to
    // it.
    return m_UnregisteredBaseMap != nullptr ? m_UnregisteredBaseMap : FindOrLoadThreadSafe(m_BaseMap);
}

void SplatDatabase::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    if ((mode & kDidLoadThreadedAwakeFromLoad) != 0)
        return;
    // Rounds up to whole textures of four layers: 5 layers give (5 + 3) / 4 = 2, and 0 layers give
    // 0. Layers past kMaxSplatLayers get no texture.
    const size_t needed = (std::min(m_Splats.size(), size_t(kMaxSplatLayers)) + 3) / 4;
    for (size_t k = 0; k < needed; ++k)
    {
        // A list shorter than the layers need grows to fit.
        if (k < m_AlphaTextures.size() && static_cast<Texture2D*>(m_AlphaTextures[k]) != nullptr)
            continue;
        // Texture 0 starts with red full and the rest empty, which gives layer 0 the whole weight
        // at each texel. Textures made for later layers start at zero so they add nothing until
        // painted.
        const ColorRGBA fill = k == 0 ? ColorRGBA(1.0f, 0.0f, 0.0f, 0.0f) : ColorRGBA(0.0f, 0.0f, 0.0f, 0.0f);
        Texture2D* texture = CreateAlphaTexture(fill);
        if (texture != nullptr)
            m_MadeAlphaTextures.push_back(PPtr<Texture2D>(texture));
        // A failed creation still takes its slot as a null reference. Texture k must stay at index
        // k, because it carries the weights of layers 4k to 4k + 3.
        if (k < m_AlphaTextures.size())
            m_AlphaTextures[k] = PPtr<Texture2D>(texture);
        else
            m_AlphaTextures.push_back(PPtr<Texture2D>(texture));
    }
    m_BaseMapStale = true;
}

// Makes one square alpha texture at the current alpha-map resolution, filled with a single colour.
// Returns null when the object, the resolution or the storage fails, having destroyed whatever was
// made by then.
Texture2D* SplatDatabase::CreateAlphaTexture(const ColorRGBA& color)
{
    Texture2D* texture = NewTexture2DObject();
    if (texture == nullptr)
        return nullptr;
    const int resolution = m_AlphamapResolution;
    if (!IsAlphamapSideInRange(resolution))
    {
        ErrorStringObject("Terrain alpha map resolution is out of range", m_Owner);
        DestroySingleObject(texture);
        return nullptr;
    }
    if (!texture->InitTexture(resolution, resolution, kTexFormatARGB32, kTextureCreateMipMaps, 1, 0))
    {
        DestroySingleObject(texture);
        return nullptr;
    }
    texture->SetWrapMode(kTexWrapClamp);
    // Clamps to 0..1 and rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.
    auto toByte = [](float value) { return uint8_t(std::max(0.0f, std::min(1.0f, value)) * 255.0f + 0.5f); };
    // The byte order must match kTexFormatARGB32, alpha first. The red fill of texture 0 becomes
    // 0, 255, 0, 0.
    const uint8_t texel[4] = {toByte(color.a), toByte(color.r), toByte(color.g), toByte(color.b)};
    PixelImage level;
    if (texture->GetImageReference(level, 0, 0))
    {
        for (int row = 0; row < level.GetHeight(); ++row)
        {
            // Each row is addressed through GetRowPtr, so the fill does not rely on rows lying
            // next to each other in memory.
            uint8_t* out = level.GetRowPtr(row);
            for (int column = 0; column < level.GetWidth(); ++column)
                std::memcpy(out + column * 4, texel, 4);
        }
    }
    else
        ErrorStringObject("Unable to retrieve image reference", m_Owner);
    texture->UpdateImageData();
    char name[32];
    std::snprintf(name, sizeof(name), "SplatAlpha %u", unsigned(m_AlphaTextures.size()));
    texture->SetName(name);
    return texture;
}

// Works in two passes. The first settles the side length and reports textures that don't fit it;
// the second copies the weights. The output is sized and zeroed in between, so a texture that
// can't be read leaves its four layers at weight 0.
void SplatDatabase::GetAlphamaps(dynamic_array<uint8_t>& out, int& resolution)
{
    const int layerCount = int(std::min(m_Splats.size(), size_t(kMaxSplatLayers)));
    const int textureCount = (layerCount + 3) / 4;
    int size = std::max(0, int(m_AlphamapResolution));
    for (int k = 0; k < textureCount; ++k)
    {
        Texture2D* texture = GetAlphaTexture(k);
        char message[160];
        if (texture == nullptr)
        {
            std::snprintf(message, sizeof(message), "splatdatabase alphamap %d is null", k);
            ErrorStringObject(message, m_Owner);
        }
        else if (texture->GetDataWidth() != size)
        {
            if (k == 0)
            {
                std::snprintf(message, sizeof(message),
                              "splatdatabase alphamap %d texture size doesn't match alphamap resolution setting: "
                              "please resave the terrain asset.",
                              k);
                ReportLogMessage(message, 0, "", __LINE__, kLogModeScriptWarning, m_Owner);
                // Texture 0 overrides the setting, and the textures after it are compared with its
                // side. With a setting of 512 and texture 0 at 256, a texture 1 of 256 passes and
                // one of 512 is reported here and skipped in the second pass. If texture 0 is
                // null, the setting stands.
                size = texture->GetDataWidth();
            }
            else
            {
                std::snprintf(message, sizeof(message),
                              "splatdatabase alphamap %d texture size doesn't match to other alphamap textures.", k);
                ErrorStringObject(message, m_Owner);
            }
        }
    }
    // The check comes after the loop because the side may have come from texture 0 rather than
    // from the setting. It must precede the resize, whose byte count grows with the square of the
    // side.
    if (size != 0 && !IsAlphamapSideInRange(size))
    {
        ErrorStringObject("Terrain alpha map resolution is out of range", m_Owner);
        size = 0;
    }
    resolution = size;
    out.resize_initialized(size_t(layerCount) * size_t(size) * size_t(size), 0);
    if (size == 0)
        return;
    dynamic_array<uint8_t> texels(kMemTempAlloc);
    for (int k = 0; k < textureCount; ++k)
    {
        Texture2D* texture = GetAlphaTexture(k);
        bool read = false;
        // Height is tested here as well as width. The read fills size x size texels, so the
        // texture must have exactly that shape to match the buffer.
        if (texture != nullptr && texture->GetDataWidth() == size && texture->GetDataHeight() == size)
        {
            texels.resize_uninitialized(size_t(size) * size_t(size) * 4);
            read = texture->ReadMipLevelRGBA32(0, texels.data());
        }
        if (!read)
        {
            char message[64];
            std::snprintf(message, sizeof(message), "splatdatabase alphamap %d is invalid", k);
            ErrorStringObject(message, m_Owner);
            continue;
        }
        const int first = k * 4;
        // The last texture may be partly used. With 6 layers, texture 1 starts at layer 4 and
        // gives min(4, 6 - 4) = 2 channels; copying all four would write into the next texel's
        // weights.
        const int channels = std::min(4, layerCount - first);
        for (size_t texel = 0; texel < size_t(size) * size_t(size); ++texel)
            for (int c = 0; c < channels; ++c)
                out[size_t(layerCount) * texel + size_t(first + c)] = texels[texel * 4 + size_t(c)];
    }
}

// Builds one sampler per layer, then walks the base map pixel by pixel and sums each layer's texel
// times its weight. Level 0 is written first and the smaller levels are rebuilt from it.
void SplatDatabase::RecalculateBaseMap(bool upload)
{
    const int S = m_BaseMapResolution;
    if (S < 1 || S > kMaxBaseMapResolution)
    {
        ErrorStringObject("Terrain base map resolution is out of range", m_Owner);
        // Clearing the flag stops UpdateBaseMapIfStale from reporting the same error on each call.
        // The other early returns leave the flag set, so the work is tried again.
        m_BaseMapStale = false;
        return;
    }
    Texture2D* baseMap = GetBaseMap();
    if (baseMap == nullptr)
    {
        Object* object = Object::Produce(Texture2D::kClassID, 0, kMemTexture, kCreateObjectFromNonMainThread);
        baseMap = static_cast<Texture2D*>(object);
        if (baseMap == nullptr)
            return;
        baseMap->Reset();
        // Stored before InitTexture so that the object has an owner even if that call fails: the
        // destructor finds it through GetBaseMap, and a later run reuses it.
        m_UnregisteredBaseMap = baseMap;
        if (!baseMap->InitTexture(S, S, kTexFormatRGBA32, kTextureCreateMipMaps, 1, 0))
            return;
    }
    else if (baseMap->GetDataWidth() != S || baseMap->GetDataHeight() != S ||
             baseMap->GetTextureFormat() != kTexFormatRGBA32 || !baseMap->HasMipMap())
        baseMap->Resize(S, S, kTexFormatRGBA32, true);
    PixelImage target;
    if (!baseMap->GetImageReference(target, 0, 0) || target.GetWidth() != S || target.GetHeight() != S)
        return;

    const int layerCount = int(std::min(m_Splats.size(), size_t(kMaxSplatLayers)));
    const Vector3f size = m_Owner != nullptr ? m_Owner->GetHeightmap().GetSize() : Vector3f(0.0f, 0.0f, 0.0f);
    std::vector<LayerSampler> layers(static_cast<size_t>(layerCount));
    bool anyGamma = false;
    for (int i = 0; i < layerCount; ++i)
    {
        const SplatPrototype& prototype = m_Splats[size_t(i)];
        LayerSampler& layer = layers[size_t(i)];
        Texture2D* texture = FindOrLoadThreadSafe(prototype.texture);
        if (texture == nullptr)
        {
            char message[48];
            std::snprintf(message, sizeof(message), "Terrain splat %d is null.", i);
            ErrorStringObject(message, m_Owner);
            layer.texels = kWhiteTexel;
            continue;
        }
        if (texture->GetStoredColorSpace() != 0)
            anyGamma = true;
        const float tilesX = size.x / prototype.tileSize.x;
        const float tilesY = size.z / prototype.tileSize.y;
        // Base-map pixels covered by one tile, at least 1 so the division below has no zero
        // divisor. A tile size of 0 makes tilesX infinite and the quotient 0, which is raised to
        // 1.
        const int64_t pX = std::max<int64_t>(1, ToFixed(float(S) / tilesX));
        const int64_t pY = std::max<int64_t>(1, ToFixed(float(S) / tilesY));
        const int64_t texW = texture->GetDataWidth(), texH = texture->GetDataHeight();
        // Texels per base-map pixel by area; half its base-2 logarithm is the mip whose texels are
        // about one pixel wide. A 2048-unit terrain with 16-unit tiles has 128 tiles, 4 pixels
        // each on a 512 map. A 512 x 512 texture gives 262144 / 16 = 16384, whose logarithm is 14,
        // so mip 7 with 4 x 4 texels is read.
        const int64_t ratio = (texW * texH) / (pX * pY);
        int mip = int(ToFixed(0.5 * std::log2(float(ratio))));
        // A texture smaller than its tile gives a ratio of 0, whose logarithm is minus infinity.
        // ToFixed saturates that and the clamp brings it to mip 0.
        mip = std::max(0, std::min(mip, MipCount(*texture) - 1));
        const int minimum = std::max(1, GetMinimumMipSize(texture->GetTextureFormat()));
        const int mipW = std::max(int(texW >> mip), minimum);
        const int mipH = std::max(int(texH >> mip), minimum);
        layer.pixels.resize_initialized(size_t(mipW) * size_t(mipH) * 4, 0);
        if (!texture->ReadMipLevelRGBA32(mip, layer.pixels.data()))
        {
            ErrorStringObject("Failed to get pixels of splat texture", m_Owner);
            // A failed read may have left part of the buffer filled. Zeroing it makes the layer
            // add black.
            std::fill(layer.pixels.begin(), layer.pixels.end(), uint8_t(0));
        }
        layer.texels = layer.pixels.data();
        layer.mipWidth = mipW;
        // Covers the whole level in 16.16: a 4-texel width gives 0x3FFFF, so position 4.0
        // (0x40000) wraps to 0.
        layer.xMask = int64_t(mipW) * 65536 - 1;
        layer.yMask = int64_t(mipH) * 65536 - 1;
        // Texels to advance per base-map pixel. In the example above, 128 * 4 / 512 * 65536 =
        // 65536, exactly one texel.
        layer.xStep = ToFixed(double(tilesX * float(mipW) / float(S) * 65536.0f));
        layer.yStep = ToFixed(double(tilesY * float(mipH) / float(S) * 65536.0f));
        layer.xStart = ToFixed(double(float(mipW) * tilesX * (prototype.tileOffset.x / size.x) * 65536.0f));
        // Half a step is added so that samples fall on pixel centres. x gets the same half step at
        // the start of each row.
        layer.y = layer.yMask &
                  (ToFixed(double(tilesY * (prototype.tileOffset.y / size.z) * float(mipH) * 65536.0f)) +
                   layer.yStep / 2);
    }
    baseMap->SetStoredColorSpaceNoDirty(anyGamma ? 1 : 0);

    if (layerCount == 0)
    {
        for (int row = 0; row < S; ++row)
            std::memset(target.GetRowPtr(row), 255, size_t(S) * 4);
    }
    else
    {
        dynamic_array<uint8_t> weights(kMemTempAlloc);
        int R = 0;
        GetAlphamaps(weights, R);
        // Alpha-map texels per base-map pixel in 16.16, rounded down, so the last pixel still
        // falls inside the map. For R = 512 and S = 1024 it is 32768, and pixel 3 reads texel
        // 98304 >> 16 = 1. Without usable weights R is 0 and so is the step.
        const int64_t d = (int64_t(R) * 65536) / S;
        for (int r = 0; r < S; ++r)
        {
            for (LayerSampler& layer : layers)
            {
                layer.x = (layer.xStart + layer.xStep / 2) & layer.xMask;
                layer.rowBase = (layer.y >> 16) * layer.mipWidth;
            }
            uint32_t* out = reinterpret_cast<uint32_t*>(target.GetRowPtr(r));
            // The 64-bit product is needed: row 4095 times a step in 16.16 can exceed 32 bits.
            const size_t weightRow = size_t((int64_t(r) * d) >> 16) * size_t(R);
            for (int c = 0; c < S; ++c)
            {
                const size_t texel = weightRow + size_t((int64_t(c) * d) >> 16);
                uint32_t pixel = 0;
                for (int l = 0; l < layerCount; ++l)
                {
                    LayerSampler& layer = layers[size_t(l)];
                    // The test on R also guards the index, as weights is empty when R is 0. The
                    // blended map is then black.
                    const uint32_t w = R > 0 ? weights[size_t(layerCount) * texel + size_t(l)] : 0;
                    const uint8_t* t = layer.texels + size_t(layer.rowBase + (layer.x >> 16)) * 4;
                    layer.x = (layer.x + layer.xStep) & layer.xMask;
                    // Three channels are summed inside one 32-bit word without clamping, so they
                    // stay apart as long as a texel's weights add up to no more than about one
                    // full byte. One layer at full weight gives (255 * 255) >> 8 = 254. The top
                    // byte, alpha, gets no term of its own.
                    pixel += ((t[0] * w) >> 8) | (((t[1] * w) >> 8) << 8) | (((t[2] * w) >> 8) << 16);
                }
                out[c] = pixel;
            }
            for (LayerSampler& layer : layers)
                layer.y = (layer.y + layer.yStep) & layer.yMask;
        }
    }
    // Must follow the writes to target, since the smaller levels are derived from level 0.
    baseMap->RebuildMipMap();
    if (upload)
        UploadBaseMap();
    m_BaseMapStale = false;
}

void SplatDatabase::UploadBaseMap()
{
    Texture2D* baseMap = GetBaseMap();
    if (baseMap == nullptr)
        return;
    if (baseMap == m_UnregisteredBaseMap)
    {
        // The ID has to exist before the PPtr is made. The raw pointer is cleared last, after
        // which GetBaseMap resolves the map through m_BaseMap. For an already registered map this
        // block is skipped, so repeated uploads keep the same ID.
        Object::AssignNewInstanceID(baseMap);
        m_BaseMap = PPtr<Texture2D>(baseMap);
        m_UnregisteredBaseMap = nullptr;
    }
    baseMap->SetHideFlags(kHideAndDontSaveHideFlags);
    baseMap->SetWrapMode(kTexWrapClamp);
    baseMap->AwakeAfterLoad(kDefaultAwakeFromLoad);
}

bool SplatDatabase::UpdateBaseMapIfStale()
{
    if (!m_BaseMapStale)
        return false;
    RecalculateBaseMap(true);
    // True means the map was stale and a recalculation was run, including one that returned early.
    return true;
}
