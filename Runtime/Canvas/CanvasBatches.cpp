/*
 * Turns a canvas's render entries into one mesh with a submesh per batch, plus arrays of
 * materials, property blocks and nested flags indexed by the same batch number. A build sorts a
 * copy of the entries, trims them to whole quads within the vertex limit, groups neighbours that
 * share material and texture into runs, then writes vertices and indices run by run. Both passes
 * must visit the runs in the same order, because the indices are counted and not stored. The mesh
 * survives from one build to the next until ReleaseCanvasBatches destroys it.
 */
#include "Runtime/Canvas/CanvasBatches.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/VertexData.h"
#include "Runtime/Objects/HideFlags.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/MaterialPropertyList.h"
#include "Runtime/Textures/Texture.h"

namespace {

// What the sort compares, plus the entry's place in the input, which is not compared but fetches
// the entry afterwards. Sorting these small keys avoids moving whole entries about.
struct SortKey {
    int32_t depth;
    int32_t position;
    int32_t material;
    int32_t texture;
};

// Neighbouring sorted entries drawn as one batch. The pointer leads into the build's sorted
// scratch array, so a run must not outlive it. A nested canvas's placeholder is a run of its own
// with no vertices and drawable unset.
struct CanvasBatchRun {
    int32_t vertexCount;
    const UIRenderEntry* first;
    int32_t entryCount;
    bool drawable;
};

/// Scratch arrays of up to this many bytes (with room for their alignment) live on the stack.
constexpr size_t kStackScratchBytes = 2000;
constexpr int kScratchAlignment = 16;

/// A scratch array of a build: on the stack when small, else from the temporary allocator, so
/// that building a canvas's batches takes nothing from the general heap.
template <class T>
class ScratchArray {
public:
    static_assert(std::is_trivially_copyable<T>::value, "scratch elements are copied as bytes");
    // The elements are left unconstructed, so each must be written before it is read. With 16-byte
    // keys, 124 entries take 1984 bytes and stay on the stack (1984 + 15 < 2000); 125 go to the
    // allocator.
    explicit ScratchArray(size_t count) : m_Count(count)
    {
        const size_t bytes = count * sizeof(T);
        if (bytes + kScratchAlignment - 1 < kStackScratchBytes)
        {
            m_Data = reinterpret_cast<T*>(m_Stack);
            return;
        }
        m_Data = static_cast<T*>(
            AllocateMemory(bytes, kScratchAlignment, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__));
        m_OnHeap = true;
    }
    ~ScratchArray()
    {
        if (m_OnHeap)
            FreeMemory(m_Data, kMemTempAlloc);
    }
    // A copied array would point into the other object's stack buffer or free the same block
    // twice.
    ScratchArray(const ScratchArray&) = delete;
    ScratchArray& operator=(const ScratchArray&) = delete;

    T* begin() { return m_Data; }
    T* end() { return m_Data + m_Count; }
    T& operator[](size_t i) { return m_Data[i]; }
    size_t size() const { return m_Count; }

private:
    alignas(kScratchAlignment) unsigned char m_Stack[kStackScratchBytes];
    T* m_Data = nullptr;
    size_t m_Count = 0;
    bool m_OnHeap = false;
};

// Rectangles that merely touch count as overlapping, since the comparisons are strict. A NaN edge
// makes its comparisons false and so never separates two rectangles, which keeps their drawing
// order.
bool RectsOverlap(const Rectf& a, const Rectf& b)
{
    return !(a.x + a.width < b.x || b.x + b.width < a.x || a.y + a.height < b.y || b.y + b.height < a.y);
}

/// The vertices an entry contributes: whole quads only.
int32_t WholeQuadVertices(const UIRenderEntry& entry)
{
    if (entry.vertices == nullptr || entry.vertexCount <= 0)
        return 0;
    // An incomplete last quad is dropped: with four vertices to a quad, 10 vertices give 8.
    return entry.vertexCount - entry.vertexCount % kUIVerticesPerQuad;
}

}  // namespace

// Orders entries so that equal materials and textures meet without changing what covers what. An
// entry lies one deeper than the deepest earlier entry it overlaps. If B overlaps A and a later C
// stands apart, the depths are 0, 1, 0 and the result is A, C, B, so A and C can share a batch.
// The time grows with the square of the count. The output needs room for count entries and must
// not be the input array.
int SortRenderEntries(const UIRenderEntry* entries, int count, UIRenderEntry* out)
{
    count = std::max(count, 0);
    ScratchArray<SortKey> keys{size_t(count)};
    for (int i = 0; i < count; ++i)
    {
        int32_t depth = 0;
        // Only earlier entries are looked at, and their keys are already filled in.
        for (int j = 0; j < i; ++j)
            if (RectsOverlap(entries[i].rect, entries[j].rect))
                depth = std::max(depth, keys[size_t(j)].depth + 1);
        keys[size_t(i)] = SortKey{depth, i, entries[i].material, entries[i].texture};
    }
    // The sort is not stable and need not be: two overlapping entries always differ in depth, so
    // entries of equal depth may be drawn in any order.
    std::sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
        if (a.depth != b.depth)
            return a.depth < b.depth;
        if (a.material != b.material)
            return a.material < b.material;
        return a.texture < b.texture;
    });
    for (int i = 0; i < count; ++i)
        out[i] = entries[keys[size_t(i)].position];
    return count;
}

// Maps alpha 0..1 to a factor of 1..256, so that a shift by 8 can replace a division by 255: 1
// gives 256, 0.5 gives 129, 0 gives 1. The mask wraps and does not clamp, so the caller must keep
// alpha in range.
int CanvasAlphaFactor(float alpha)
{
    const int a = int(std::floor(alpha * 255.0f + 0.5f));
    return (a & 255) + 1;
}

// Adding 1 to the tint makes 255 leave a colour unchanged (c * 256 >> 8) and 0 turn it to 0. The
// canvas factor touches alpha only: with c.a and tint.a 255 and f 129, 255 * 129 >> 8 is 128, and
// 255 * 129 >> 8 is 128 again.
ColorRGBA32 TintUIColor(ColorRGBA32 c, ColorRGBA32 tint, int f)
{
    ColorRGBA32 result;
    result.r = uint8_t((c.r * (tint.r + 1)) >> 8);
    result.g = uint8_t((c.g * (tint.g + 1)) >> 8);
    result.b = uint8_t((c.b * (tint.b + 1)) >> 8);
    result.a = uint8_t((c.a * (((tint.a * f) >> 8) + 1)) >> 8);
    return result;
}

namespace {
/// Frees the materials and property blocks; the mesh stays for the next rebuild, which resizes its
/// vertices in place instead of making a new object each time the canvas changes.
void ReleaseBatchMaterials(CanvasBatches& batches)
{
    // Swapping with an empty temporary gives the storage back as well. The property blocks are
    // owned by the batches through plain pointers, so they are deleted before their array goes;
    // null ones are allowed.
    dynamic_array<int32_t>(kMemDynamicArray).swap(batches.materials);
    for (MaterialPropertyList* block : batches.propertyBlocks)
        delete block;
    dynamic_array<MaterialPropertyList*>(kMemDynamicArray).swap(batches.propertyBlocks);
}
}  // namespace

// Clearing the mesh pointer lets the next build make a new mesh and makes a second release
// harmless.
void ReleaseCanvasBatches(CanvasBatches& batches)
{
    if (batches.mesh != nullptr)
    {
        DestroySingleObject(batches.mesh);
        batches.mesh = nullptr;
    }
    ReleaseBatchMaterials(batches);
}

// The entries themselves are not changed, as the trimming below works on the sorted copy, but
// their vertex arrays are read in place and must stay alive during the call. No entries at all
// give a mesh without vertices or submeshes.
void BuildCanvasBatches(const UIRenderEntry* entries, int count, float alpha, bool normals, bool positionUVs,
                        CanvasBatches& batches)
{
    ReleaseBatchMaterials(batches);
    count = std::max(count, 0);
    ScratchArray<UIRenderEntry> sorted{size_t(count)};
    if (count > 0)
        SortRenderEntries(entries, count, sorted.begin());

    // Entries that would take the mesh past the 16-bit index range are left out.
    int32_t total = 0;
    int32_t refused = 0;
    for (UIRenderEntry& entry : sorted)
    {
        if (entry.nestedCanvas)
            continue;
        const int32_t vertices = WholeQuadVertices(entry);
        // A refused entry stays in the list with no vertices and does not end the loop, so a
        // smaller one after it may still fit. Every later step relies on the counts set here.
        if (total + vertices > kMaxCanvasBatchVertices)
        {
            ++refused;
            entry.vertexCount = 0;
            continue;
        }
        entry.vertexCount = vertices;
        total += vertices;
    }
    if (refused > 0)
        ErrorString(FormatString("Canvas has more than %d vertices; %d elements are not drawn.",
                                 int(kMaxCanvasBatchVertices), int(refused))
                        .c_str());

    dynamic_array<CanvasBatchRun> runs(kMemTempAlloc);
    for (size_t i = 0; i < sorted.size();)
    {
        const UIRenderEntry& first = sorted[i];
        CanvasBatchRun run{0, &first, 1, !first.nestedCanvas};
        if (first.nestedCanvas)
        {
            runs.push_back(run);
            ++i;
            continue;
        }
        run.vertexCount = first.vertexCount;
        size_t next = i + 1;
        // A placeholder ends the run, so equal entries on both sides of a nested canvas give three
        // batches: the nested canvas must be drawn between them.
        while (next < sorted.size() && !sorted[next].nestedCanvas && sorted[next].material == first.material &&
               sorted[next].texture == first.texture)
        {
            run.vertexCount += sorted[next].vertexCount;
            ++run.entryCount;
            ++next;
        }
        runs.push_back(run);
        i = next;
    }

    if (batches.mesh == nullptr)
    {
        batches.mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        batches.mesh->Reset();
        batches.mesh->SetHideFlags(kHideAndDontSaveHideFlags);
        batches.mesh->SetName("BatchedMesh");
    }
    Mesh& mesh = *batches.mesh;

    // Optional streams are packed without gaps: position UVs use stream 1 when there are no
    // normals, else stream 2.
    StreamLayout layout = {};
    int stream = 0;
    layout.channelMasks[stream++] = kCanvasStreamUIVertexChannels;
    if (normals)
        layout.channelMasks[stream++] = kCanvasStreamNormalTangentChannels;
    if (positionUVs)
        layout.channelMasks[stream++] = kCanvasStreamPositionUVChannels;
    uint32_t channels = 0;
    for (int s = 0; s < stream; ++s)
        channels |= layout.channelMasks[s];
    mesh.GetVertexData().Resize(uint32_t(total), channels, layout, kFullPrecisionChannelFormats);

    const int alphaFactor = CanvasAlphaFactor(alpha);
    // Taken after Resize, which may move the vertex storage. The iterators of optional channels
    // are used only under the flags that added those channels.
    StrideIterator<Vector3f> positions = mesh.GetVertexBegin();
    StrideIterator<ColorRGBA32> colors = mesh.GetColorBegin();
    StrideIterator<Vector2f> uv0 = mesh.GetUvBegin(0);
    StrideIterator<Vector2f> uv1 = mesh.GetUvBegin(1);
    StrideIterator<Vector3f> normalOut = mesh.GetNormalBegin();
    StrideIterator<Vector4f> tangentOut = mesh.GetTangentBegin();
    int32_t offset = 0;
    for (const CanvasBatchRun& run : runs)
    {
        if (!run.drawable)
            continue;
        for (int e = 0; e < run.entryCount; ++e)
        {
            const UIRenderEntry& entry = run.first[e];
            const Vector3f normal = entry.matrix.MultiplyVector3(Vector3f(0.0f, 0.0f, -1.0f));
            const Vector3f tangent = entry.matrix.MultiplyVector3(Vector3f(1.0f, 0.0f, 0.0f));
            for (int32_t v = 0; v < entry.vertexCount; ++v)
            {
                const UIVertex& source = entry.vertices[v];
                const int32_t out = offset + v;
                positions[out] = entry.matrix.MultiplyPoint3(source.position);
                colors[out] = TintUIColor(source.color, entry.color, alphaFactor);
                uv0[out] = source.uv;
                // The second UV set carries the position before the entry's matrix is applied,
                // unlike the mesh's own positions.
                if (positionUVs)
                    uv1[out] = Vector2f(source.position.x, source.position.y);
                if (normals)
                {
                    normalOut[out] = normal;
                    tangentOut[out] = Vector4f(tangent.x, tangent.y, tangent.z, -1.0f);
                }
            }
            offset += entry.vertexCount;
        }
    }

    // Placeholders get an empty submesh too, so that submesh, material and run share one index.
    mesh.SetSubMeshCount(uint32_t(runs.size()));
    // Counts on across the submeshes, since all of them index the same vertex array: the third
    // quad of the mesh starts at vertex 8 and gives 8, 9, 10, 10, 11, 8.
    uint32_t quad = 0;
    dynamic_array<uint16_t> indices(kMemTempAlloc);
    for (size_t r = 0; r < runs.size(); ++r)
    {
        const uint32_t quads = uint32_t(runs[r].vertexCount / kUIVerticesPerQuad);
        indices.resize_uninitialized(size_t(quads) * kUIIndicesPerQuad);
        for (uint32_t q = 0; q < quads; ++q, ++quad)
        {
            const uint16_t base = uint16_t(quad * kUIVerticesPerQuad);
            uint16_t* out = indices.data() + size_t(q) * kUIIndicesPerQuad;
            out[0] = base;
            out[1] = uint16_t(base + 1);
            out[2] = uint16_t(base + 2);
            out[3] = uint16_t(base + 2);
            out[4] = uint16_t(base + 3);
            out[5] = base;
        }
        mesh.ReplaceSubMeshIndices(int(r), uint32_t(indices.size()), indices.data(), nullptr, kPrimitiveTriangles);
        mesh.RecalculateSubMeshVertexRange(int(r));
    }
    mesh.RecalculateBounds();
    // The vertices were written straight through the iterators, so the mesh has to be told which
    // channels changed.
    mesh.SetChannelsDirty(channels, true);

    static const FastPropertyName kMainTex("_MainTex");
    // Both arrays were emptied at the start, so a placeholder's slot keeps material 0 and a null
    // block.
    batches.materials.resize_initialized(runs.size(), 0);
    batches.propertyBlocks.resize_initialized(runs.size(), nullptr);
    batches.nestedFlags.resize_initialized(runs.size(), 0);
    for (size_t r = 0; r < runs.size(); ++r)
    {
        const CanvasBatchRun& run = runs[r];
        batches.nestedFlags[r] = run.drawable ? 0 : 1;
        if (!run.drawable)
            continue;
        batches.materials[r] = run.first->material;
        Object* object = PPtr<Object>(run.first->texture);
        // An ID that finds no object, or one that is not a texture, leaves the block null; the
        // batch keeps its material.
        if (object != nullptr && object->IsDerivedFrom(kTextureClassID))
        {
            Texture* texture = static_cast<Texture*>(object);
            MaterialPropertyList* block = new MaterialPropertyList();
            block->AddTexture(kMainTex.index, texture->GetDimension(), texture->GetTextureID());
            batches.propertyBlocks[r] = block;
        }
    }
    // Kept beside the mesh because this alpha is baked into the vertex colours: another alpha
    // needs another build.
    batches.alpha = alpha;
}
