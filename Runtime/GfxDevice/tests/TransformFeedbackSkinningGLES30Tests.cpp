// Skinning by transform feedback on Mesa's OpenGL ES 3.0: the vertices captured into a vertex
// buffer equal the core's CPU skinning kernels for 1, 2 and 4 bones per vertex with each bone
// method forced through the capabilities; the method follows the bone count and the limits;
// a texture method shrunk to fewer bones still skins right; records of one key share a program
// and a flush draws in program order; a program that fails to build is logged and never drawn.
#include "GLES30DeviceFixture.h"

#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Core/Math/SkinningKernels.h"
#include "Runtime/GfxDevice/GLES/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GLES/GLES3VBO.h"
#include "Runtime/GfxDevice/GLES/TransformFeedbackSkinningGLES30.h"
#include "Runtime/GfxDevice/GPUSkinningInfo.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VertexLayout.h"
#include "Runtime/TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {
const uint32_t kPositionNormalTangent = kShaderChannelVertexMask | kShaderChannelNormalMask | kShaderChannelTangentMask;
const float kTolerance = 1e-5f;

/// Deterministic numbers in [-1, 1).
class Sequence {
public:
    // The next two draws advance one shared state, so the values depend on the order of the calls
    // as well as on the seed.
    explicit Sequence(uint32_t seed) : m_State(seed) {}
    float Next()
    {
        // Unsigned arithmetic wraps at 2^32. Dropping the low 8 bits leaves 24, which a float
        // holds exactly; divided by 2^23 they span [0, 2), and subtracting 1 gives [-1, 1).
        m_State = m_State * 1664525u + 1013904223u;
        return float(m_State >> 8) / float(1 << 23) - 1.0f;
    }
    // Takes one step of the state whatever the count is, so two meshes of one seed differ in their
    // bone indices alone: a draw that gives 21 of 32 bones gives 5 of 16. The count must be above
    // zero.
    int Index(int count)
    {
        m_State = m_State * 1664525u + 1013904223u;
        return int((m_State >> 8) % uint32_t(count));
    }

private:
    uint32_t m_State;
};

// Floats of one interleaved vertex. The position is counted whether or not its bit is set; normals
// add 3 and tangents 4, so the full mask gives 10 floats or 40 bytes.
int FloatsOf(uint32_t mask)
{
    return 3 + ((mask & kShaderChannelNormalMask) ? 3 : 0) + ((mask & kShaderChannelTangentMask) ? 4 : 0);
}

// Scales three floats in place and leaves a tangent's fourth alone. The vector must not be zero,
// as its length is the divisor.
void Normalize3(float* v)
{
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int i = 0; i < 3; ++i)
        v[i] /= length;
}

/// A skinned mesh: source vertices of the channels, the skin of its bones per vertex, and the
/// bone matrices (rotations and translations).
struct SkinnedMeshData {
    uint32_t mask = kPositionNormalTangent;
    int bonesPerVertex = 4;
    int vertexCount = 0;
    std::vector<float> vertices;
    // Packed bytes per vertex: a lone int32 index for 1 bone, otherwise all weights and then all
    // indices, which is 16 bytes for 2 bones and 32 for 4. SkinnedOnCPU reads the same bytes as
    // the kernels' influence structs, so the order must match theirs.
    std::vector<uint8_t> skin;
    std::vector<Matrix4x4f> bones;

    int Stride() const { return FloatsOf(mask) * int(sizeof(float)); }

    SkinnedMeshData(uint32_t channels, int perVertex, int count, int boneCount, uint32_t seed)
        : mask(channels), bonesPerVertex(perVertex), vertexCount(count)
    {
        Sequence random(seed);
        const int floats = FloatsOf(mask);
        for (int v = 0; v < count; ++v) {
            // Room for the largest vertex. Normals start at float 3 and tangents at float 6, so a
            // mask with tangents must have normals as well.
            float vertex[10] = {};
            for (int i = 0; i < floats; ++i)
                vertex[i] = random.Next();
            if (mask & kShaderChannelNormalMask)
                Normalize3(vertex + 3);
            if (mask & kShaderChannelTangentMask) {
                Normalize3(vertex + 6);
                // The fourth float is the sign of the bitangent, so it is made exactly 1 or -1 and
                // kept out of the normalisation.
                vertex[9] = vertex[9] < 0.0f ? -1.0f : 1.0f;
            }
            vertices.insert(vertices.end(), vertex, vertex + floats);
            // A single bone has an implied weight of 1, so the index is stored without one.
            if (perVertex == 1) {
                const int32_t index = random.Index(boneCount);
                AppendBytes(&index, sizeof(index));
                continue;
            }
            float weights[4] = {};
            int32_t indices[4] = {};
            float total = 0.0f;
            for (int b = 0; b < perVertex; ++b) {
                // The floor of 0.1 keeps each influence large enough to matter and the total away
                // from zero. Weights of 0.3 and 0.9 become 0.25 and 0.75 after the division below.
                // One bone may be drawn twice for a vertex.
                weights[b] = 0.1f + std::fabs(random.Next());
                total += weights[b];
                indices[b] = random.Index(boneCount);
            }
            for (int b = 0; b < perVertex; ++b)
                weights[b] /= total;
            AppendBytes(weights, sizeof(float) * size_t(perVertex));
            AppendBytes(indices, sizeof(int32_t) * size_t(perVertex));
        }
        // The poses come from a generator of their own, so SetBones can replace them later without
        // touching the vertices or the skin.
        SetBones(boneCount, seed + 1);
    }
    void SetBones(int boneCount, uint32_t seed)
    {
        Sequence random(seed);
        bones.resize(size_t(boneCount));
        for (Matrix4x4f& bone : bones) {
            // The compiler may evaluate these arguments in whatever order it likes, so the poses
            // can differ between builds. Both the CPU and the GPU read the finished matrices, so
            // the comparison doesn't depend on it.
            const Vector3f euler(random.Next() * 3.0f, random.Next() * 3.0f, random.Next() * 3.0f);
            const Vector3f position(random.Next(), random.Next(), random.Next());
            // With unit scale the matrix is a rigid motion, so its rotation part is right for
            // normals and tangents too and no inverse transpose is needed.
            bone.SetTRS(position, EulerToQuaternion(euler), Vector3f(1.0f, 1.0f, 1.0f));
        }
    }
    void AppendBytes(const void* data, size_t bytes)
    {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        skin.insert(skin.end(), p, p + bytes);
    }

    /// The CPU kernels' result, normals and tangents made unit length (the GPU program
    /// normalises them; the kernels do not).
    std::vector<float> SkinnedOnCPU() const
    {
        // The output has the layout and size of the source, which lets the captured buffer be
        // compared with it float by float.
        std::vector<float> out(vertices.size());
        const float* begin = vertices.data();
        const float* end = begin + vertices.size();
        const bool normals = (mask & kShaderChannelNormalMask) != 0;
        const bool tangents = (mask & kShaderChannelTangentMask) != 0;
        const Matrix4x4f* palette = bones.data();
        // Picks the kernel by bone count, then by the richest channel: tangents are tested first
        // because their kernel writes the normals too. Counts other than 1 and 2 are read as 4
        // bones per vertex.
        if (bonesPerVertex == 1) {
            const int32_t* indices = reinterpret_cast<const int32_t*>(skin.data());
            if (tangents)
                SkinVertices1BonePosNormalTangent(palette, begin, end, indices, out.data());
            else if (normals)
                SkinVertices1BonePosNormal(palette, begin, end, indices, out.data());
            else
                SkinVertices1BonePos(palette, begin, end, indices, out.data());
        } else if (bonesPerVertex == 2) {
            const BoneInfluence2* influences = reinterpret_cast<const BoneInfluence2*>(skin.data());
            if (tangents)
                SkinVertices2BonesPosNormalTangent(palette, begin, end, influences, out.data());
            else if (normals)
                SkinVertices2BonesPosNormal(palette, begin, end, influences, out.data());
            else
                SkinVertices2BonesPos(palette, begin, end, influences, out.data());
        } else {
            const BoneInfluence* influences = reinterpret_cast<const BoneInfluence*>(skin.data());
            if (tangents)
                SkinVertices4BonesPosNormalTangent(palette, begin, end, influences, out.data());
            else if (normals)
                SkinVertices4BonesPosNormal(palette, begin, end, influences, out.data());
            else
                SkinVertices4BonesPos(palette, begin, end, influences, out.data());
        }
        const int floats = FloatsOf(mask);
        // Blending shortens directions: two unit normals at right angles with weights of 0.5 give
        // a length of about 0.71. The tangent's sign at float 9 of the vertex stays as the kernel
        // wrote it.
        for (int v = 0; v < vertexCount; ++v) {
            if (normals)
                Normalize3(&out[size_t(v * floats + 3)]);
            if (tangents)
                Normalize3(&out[size_t(v * floats + 6)]);
        }
        return out;
    }
};

/// How the capabilities force a bone method.
enum class Forced { kUniforms, kUniformBuffer, kUniformBufferUnmapped, kTexture };

// Owns the records and vertex buffers that its helpers make, so a test can stop at a failed
// assertion without releasing anything itself.
class TransformFeedbackSkinningGLES30Test : public GLES30DeviceTest {
protected:
    void TearDown() override
    {
        // A fatal assertion can leave a test early, so counting is stopped and the function table
        // put back here rather than in the test bodies.
        StopCounting();
        GetGLESProgramFunctions() = m_SavedProgramFunctions;
        // Records go before the vertex buffers because each was given a pointer to its
        // destination. The base class comes last, as both loops still need m_Device.
        for (GPUSkinningInfo* info : m_Records)
            m_Device->DeleteGPUSkinningInfo(info);
        for (VBO* vbo : m_VBOs)
            m_Device->DeleteVBO(vbo);
        GLES30DeviceTest::TearDown();
    }
    void SetUp() override
    {
        GLES30DeviceTest::SetUp();
        m_SavedProgramFunctions = GetGLESProgramFunctions();
    }
    // Sets limits and never puts them back. Call it before the record gets its first bones, since
    // that is when the method is chosen.
    void Force(Forced method)
    {
        GraphicsCaps& caps = m_Caps->Caps();
        if (method == Forced::kUniforms)
            return;
        // With no uniform components there is no room for a single bone, so the choice falls to
        // the uniform buffer if it is allowed and to the texture if not.
        caps.maxVertexUniformComponents = 0;
        caps.useUniformBufferSkinning = method != Forced::kTexture;
        caps.useMappedBufferWrites = method != Forced::kUniformBufferUnmapped;
    }
    /// A vertex buffer whose stream 0 holds the skinned channels of the mesh, zeroed.
    GLES3VBO* MakeDestination(const SkinnedMeshData& mesh)
    {
        VertexBufferData data;
        data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
        if (mesh.mask & kShaderChannelNormalMask)
            data.channels[kShaderChannelNormal] = {0, 12, kChannelFormatFloat, 3};
        if (mesh.mask & kShaderChannelTangentMask)
            data.channels[kShaderChannelTangent] = {0, 24, kChannelFormatFloat, 4};
        data.streams[0].channelMask = mesh.mask;
        data.streams[0].stride = mesh.Stride();
        // The zeros are a member so that the pointer handed over stays valid after this call,
        // until the next destination is made. Starting from zero also means that a draw which
        // captures nothing can't pass for skinned unit normals.
        m_Zeros.assign(mesh.vertices.size(), 0.0f);
        data.buffer = reinterpret_cast<const uint8_t*>(m_Zeros.data());
        data.bufferSize = int(m_Zeros.size() * sizeof(float));
        data.vertexCount = mesh.vertexCount;
        VBO* vbo = m_Device->CreateVBO();
        vbo->SetStreamMode(0, kStreamModeDynamic);
        vbo->UpdateVertexData(data);
        m_VBOs.push_back(vbo);
        return static_cast<GLES3VBO*>(vbo);
    }
    // Makes a record that is ready for bones. The destination may be null if the record is never
    // skinned.
    TransformFeedbackSkinningInfo* MakeRecord(const SkinnedMeshData& mesh, VBO* destination)
    {
        GPUSkinningInfo* info = m_Device->CreateGPUSkinningInfo();
        // The function returns a value, so the fatal ASSERT form can't be used here.
        EXPECT_NE(nullptr, info);
        m_Records.push_back(info);
        // The upload below takes bare pointers, so its sizes have to come from the record: the
        // count, the stride and the bones per vertex must be set first.
        info->SetVertexCount(mesh.vertexCount);
        info->SetChannelMask(mesh.mask);
        info->SetStride(mesh.Stride());
        info->SetDestVBO(destination);
        info->SetBonesPerVertex(mesh.bonesPerVertex);
        // The data is not flagged as dirty, yet this first call uploads it because the record has
        // no source buffer large enough so far.
        m_Device->UpdateSkinSourceData(info, mesh.vertices.data(), mesh.skin.data(), false);
        return static_cast<TransformFeedbackSkinningInfo*>(info);
    }
    /// Skins with the mesh's bones and flushes.
    void Skin(TransformFeedbackSkinningInfo* record, const SkinnedMeshData& mesh)
    {
        // The bones must come first: this call chooses the method and builds or finds the program
        // that the draw then uses.
        m_Device->UpdateSkinBonePoses(record, int(mesh.bones.size()), mesh.bones.data());
        m_Device->SkinOnGPU(record, true);
    }
    // Reads back the first floats of the buffer that the draw wrote, and returns zeros if mapping
    // fails.
    static std::vector<float> Captured(GLES3VBO& vbo, size_t floats)
    {
        std::vector<float> out(floats);
        const DataBufferGLES30* buffer = vbo.GetTransformFeedbackOutput();
        // The copy-read target is used so that the array buffer and vertex array bindings stay as
        // the device left them.
        glBindBuffer(GL_COPY_READ_BUFFER, buffer->GetName());
        // Without the unsynchronized flag the map waits for the pending transform feedback, so no
        // explicit finish is needed.
        const void* mapped =
            glMapBufferRange(GL_COPY_READ_BUFFER, 0, GLsizeiptr(floats * sizeof(float)), GL_MAP_READ_BIT);
        EXPECT_NE(nullptr, mapped);
        if (mapped != nullptr)
            std::memcpy(out.data(), mapped, floats * sizeof(float));
        glUnmapBuffer(GL_COPY_READ_BUFFER);
        glBindBuffer(GL_COPY_READ_BUFFER, 0);
        return out;
    }
    /// The largest difference between the captured vertices and the CPU kernels'.
    static float LargestDifference(GLES3VBO& vbo, const SkinnedMeshData& mesh)
    {
        const std::vector<float> expected = mesh.SkinnedOnCPU();
        const std::vector<float> captured = Captured(vbo, expected.size());
        float largest = 0.0f;
        for (size_t i = 0; i < expected.size(); ++i)
            largest = std::max(largest, std::fabs(expected[i] - captured[i]));
        return largest;
    }
    // Skinning draws each vertex as a point, so that one vertex in gives one vertex captured.
    // Counting the mode alone leaves out other draws.
    int PointDraws() const
    {
        int draws = 0;
        for (const auto& draw : GetGLESCallCounts().draws)
            draws += draw.first == GL_POINTS ? 1 : 0;
        return draws;
    }

    GLESProgramFunctions m_SavedProgramFunctions;
    std::vector<GPUSkinningInfo*> m_Records;
    std::vector<VBO*> m_VBOs;
    std::vector<float> m_Zeros;
};

// One row of the comparison test; the name labels its failures, and the expected kind proves that
// the forcing took effect.
struct SkinningCase {
    const char* name;
    int bonesPerVertex;
    uint32_t mask;
    Forced method;
    TFMethodKind expected;
};

// Each row skins a new mesh once, checks the method and the result, then skins again with other
// poses through the same record.
TEST_P(TransformFeedbackSkinningGLES30Test, CapturedVerticesEqualTheCPUKernelsWithEachBoneMethod)
{
    const SkinningCase cases[] = {
        {"1 bone, uniforms", 1, kPositionNormalTangent, Forced::kUniforms, kTFMethodUniform},
        {"2 bones, uniforms", 2, kPositionNormalTangent, Forced::kUniforms, kTFMethodUniform},
        {"4 bones, uniforms", 4, kPositionNormalTangent, Forced::kUniforms, kTFMethodUniform},
        {"1 bone, uniform buffer", 1, kPositionNormalTangent, Forced::kUniformBuffer, kTFMethodUniformBuffer},
        {"2 bones, uniform buffer", 2, kPositionNormalTangent, Forced::kUniformBuffer, kTFMethodUniformBuffer},
        {"4 bones, uniform buffer", 4, kPositionNormalTangent, Forced::kUniformBuffer, kTFMethodUniformBuffer},
        {"4 bones, uniform buffer written unmapped", 4, kPositionNormalTangent, Forced::kUniformBufferUnmapped,
         kTFMethodUniformBuffer},
        {"1 bone, texture", 1, kPositionNormalTangent, Forced::kTexture, kTFMethodTexture},
        {"2 bones, texture", 2, kPositionNormalTangent, Forced::kTexture, kTFMethodTexture},
        {"4 bones, texture", 4, kPositionNormalTangent, Forced::kTexture, kTFMethodTexture},
        {"positions alone", 2, kShaderChannelVertexMask, Forced::kUniforms, kTFMethodUniform},
        {"positions and normals", 4, kShaderChannelVertexMask | kShaderChannelNormalMask, Forced::kTexture,
         kTFMethodTexture},
    };
    // Each row uses two seeds. The first row has vertices from 1, bones from 2 and moved bones
    // from 200; the last has 23, 24 and 2400, so the second poses are never the first ones again.
    uint32_t seed = 1;
    for (const SkinningCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs the device's own limits again, because forcing uniforms writes nothing:
        // "positions alone" follows the texture rows and would otherwise inherit their zero.
        // Untouched limits suffice, as 16 bones take 16 * 3 + 10 = 58 vectors or 232 components,
        // and ES 3.0 guarantees 1024.
        ScopedGraphicsCapsOverride caps(GetGraphicsCaps());
        Force(c.method);
        // 13 bones make a program for 16.
        const SkinnedMeshData mesh(c.mask, c.bonesPerVertex, 37, 13, seed++);
        GLES3VBO* destination = MakeDestination(mesh);
        TransformFeedbackSkinningInfo* record = MakeRecord(mesh, destination);
        // Counting spans the skinning alone, so the single point draw expected below is this
        // frame's.
        CountCalls();
        Skin(record, mesh);
        StopCounting();
        ASSERT_NE(nullptr, record->GetMethod());
        EXPECT_EQ(c.expected, record->GetMethod()->GetKind());
        EXPECT_EQ(16u, record->GetBoneCount());
        EXPECT_EQ(1, PointDraws());
        EXPECT_LE(LargestDifference(*destination, mesh), kTolerance);
        // The flush has to empty the queue, or the record would be drawn again by the next one.
        EXPECT_EQ(0, TransformFeedbackSkinningInfo::GetPendingCount());
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());

        // Other poses next frame land in the same buffer.
        SkinnedMeshData moved = mesh;
        // Only the matrices change; the copy keeps the vertices and the skin that the record has
        // already uploaded.
        moved.SetBones(13, seed++ * 100);
        Skin(record, moved);
        EXPECT_LE(LargestDifference(*destination, moved), kTolerance);
    }
    // Building the source needs no record. With one bone and positions alone, the index is a plain
    // int and neither weights nor a normal output may be declared.
    const std::string source = TransformFeedbackSkinningInfo::BuildVertexShaderSource(
        kShaderChannelVertexMask, 1, kTFMethodUniform, 16);
    EXPECT_NE(std::string::npos, source.find("const int max_bone_count = 16;"));
    EXPECT_NE(std::string::npos, source.find("in int in_boneIndices;\n"));
    EXPECT_EQ(std::string::npos, source.find("in_boneWeights"));
    EXPECT_EQ(std::string::npos, source.find("out_normal"));
}

struct MethodChoiceCase {
    const char* name;
    int bones;
    // Matters only once uniforms are too small: the 80-bone row allows the buffer and still
    // expects uniforms.
    bool uniformBufferAllowed;
    // In bytes. A bone takes 48, three rows of four floats, so 88 bones need 4224: that limit
    // still takes the buffer, and 4223 sends the bones to the texture.
    int maxUniformBlockSize;
    TFMethodKind expected;
};

TEST_P(TransformFeedbackSkinningGLES30Test, TheBoneMethodFollowsTheBoneCountAndTheLimits)
{
    // (1024 / 4 - 10) / 3 = 82 bones of uniforms: 80 fit, 88 do not.
    const MethodChoiceCase cases[] = {
        {"80 bones in uniforms", 80, true, 16384, kTFMethodUniform},
        {"88 bones in a uniform buffer", 88, true, 88 * 48, kTFMethodUniformBuffer},
        {"88 bones past the block size", 88, true, 88 * 48 - 1, kTFMethodTexture},
        {"88 bones without uniform buffers", 88, false, 16384, kTFMethodTexture},
    };
    for (const MethodChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedGraphicsCapsOverride caps(GetGraphicsCaps());
        caps.Caps().maxVertexUniformComponents = 1024;
        caps.Caps().useUniformBufferSkinning = c.uniformBufferAllowed;
        caps.Caps().maxUniformBlockSize = c.maxUniformBlockSize;
        const SkinnedMeshData mesh(kShaderChannelVertexMask, 1, 4, c.bones, 5);
        // No destination is needed, because these rows only update the bones and never draw.
        TransformFeedbackSkinningInfo* record = MakeRecord(mesh, nullptr);
        m_Device->UpdateSkinBonePoses(record, c.bones, mesh.bones.data());
        ASSERT_NE(nullptr, record->GetMethod());
        EXPECT_EQ(c.expected, record->GetMethod()->GetKind());
    }

    // 16 bones grown to 24 keep the uniform method and rebuild the vertex array for the program of 24.
    const SkinnedMeshData mesh(kPositionNormalTangent, 2, 10, 24, 9);
    GLES3VBO* destination = MakeDestination(mesh);
    TransformFeedbackSkinningInfo* record = MakeRecord(mesh, destination);
    // Hands over the first 16 of the 24 matrices. Some vertices may use bones past those, which
    // does no harm because nothing is drawn until all 24 are set.
    m_Device->UpdateSkinBonePoses(record, 16, mesh.bones.data());
    const TFMethod* method = record->GetMethod();
    const TFSkinningProgram* program16 = record->GetProgram();
    ASSERT_NE(nullptr, program16);
    EXPECT_NE(0u, record->GetVertexArray());
    Skin(record, mesh);
    // The method object survives the growth while the program is replaced, since the bone count is
    // compiled into the shader as a constant.
    EXPECT_EQ(method, record->GetMethod());
    EXPECT_EQ(24u, record->GetBoneCount());
    EXPECT_NE(program16, record->GetProgram());
    EXPECT_NE(0u, record->GetVertexArray());
    EXPECT_LE(LargestDifference(*destination, mesh), kTolerance);
}

// A shrunk texture must be filled and sampled by its new height; rows addressed by the old height
// of 32 would fetch the wrong bones.
TEST_P(TransformFeedbackSkinningGLES30Test, TheTextureMethodShrunkTo16BonesStillSkinsRight)
{
    Force(Forced::kTexture);
    SkinnedMeshData mesh(kPositionNormalTangent, 4, 30, 32, 21);
    GLES3VBO* destination = MakeDestination(mesh);
    TransformFeedbackSkinningInfo* record = MakeRecord(mesh, destination);
    // Three frames at 32 bones give each of the method's three textures 32 rows.
    for (int frame = 0; frame < 3; ++frame) {
        mesh.SetBones(32, 40 + uint32_t(frame));
        Skin(record, mesh);
        EXPECT_LE(LargestDifference(*destination, mesh), kTolerance);
    }
    // The same vertices with indices below 16, and 16 bones from now on.
    SkinnedMeshData fewer(kPositionNormalTangent, 4, 30, 16, 21);
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        const TextureTFMethod* method = static_cast<const TextureTFMethod*>(record->GetMethod());
        ASSERT_EQ(kTFMethodTexture, method->GetKind());
        // Read before skinning, as it names the texture this frame is about to fill. The method
        // takes its three textures in turn, so three frames see each of them go from 32 rows to
        // 16.
        const int texture = method->GetCurrentIndex();
        fewer.SetBones(16, 60 + uint32_t(frame));
        // Must be flagged as dirty: the buffer already has the right size, so otherwise the old
        // indices, up to 31, would stay and point past the 16 rows.
        m_Device->UpdateSkinSourceData(record, fewer.vertices.data(), fewer.skin.data(), true);
        Skin(record, fewer);
        EXPECT_EQ(16u, record->GetBoneCount());
        EXPECT_EQ(16, method->GetAllocatedHeight(texture));
        EXPECT_LE(LargestDifference(*destination, fewer), kTolerance);
    }
}

// Two records share channels and bone counts but not vertex counts, which are not part of the key.
// The distinct counts 5, 7 and 9 also tell the draws apart.
TEST_P(TransformFeedbackSkinningGLES30Test, RecordsOfOneKeyShareAProgramAndAFlushDrawsInProgramOrder)
{
    const SkinnedMeshData first(kPositionNormalTangent, 2, 5, 8, 1);
    const SkinnedMeshData other(kShaderChannelVertexMask, 1, 7, 8, 2);
    const SkinnedMeshData second(kPositionNormalTangent, 2, 9, 8, 3);
    TransformFeedbackSkinningInfo* a = MakeRecord(first, MakeDestination(first));
    // Setting the poses makes the program, so the order of these calls decides that the shared
    // program is older than the other one.
    m_Device->UpdateSkinBonePoses(a, 8, first.bones.data());
    TransformFeedbackSkinningInfo* b = MakeRecord(other, MakeDestination(other));
    m_Device->UpdateSkinBonePoses(b, 8, other.bones.data());
    TransformFeedbackSkinningInfo* c = MakeRecord(second, MakeDestination(second));
    m_Device->UpdateSkinBonePoses(c, 8, second.bones.data());
    EXPECT_EQ(a->GetProgram(), c->GetProgram());
    EXPECT_NE(a->GetProgram(), b->GetProgram());
    // The count is static, so it holds only if the records of earlier tests have released their
    // programs.
    EXPECT_EQ(2u, TransformFeedbackSkinningInfo::GetProgramCount());

    CountCalls();
    // Queued without a flush, in the order 9, 7, 5, which differs from the draw order expected
    // below.
    m_Device->SkinOnGPU(c, false);
    m_Device->SkinOnGPU(b, false);
    m_Device->SkinOnGPU(a, false);
    EXPECT_EQ(3, TransformFeedbackSkinningInfo::GetPendingCount());
    EXPECT_EQ(0, PointDraws()) << "nothing is drawn before the flush";
    // A null record adds nothing to the queue and only flushes it.
    m_Device->SkinOnGPU(nullptr, true);
    StopCounting();
    // The shared program (made first) draws its two records first, in the order of their
    // transform-feedback objects (made when each was first queued: the second record's first).
    std::vector<int> counts;
    for (const auto& draw : GetGLESCallCounts().draws)
        counts.push_back(draw.second);
    // Queue order would give 9, 7, 5 and record order 5, 7, 9; grouping by program saves a program
    // switch.
    EXPECT_EQ((std::vector<int>{9, 5, 7}), counts);
    EXPECT_EQ(0, TransformFeedbackSkinningInfo::GetPendingCount());

    // A dirty-free update of a large enough source buffer uploads nothing.
    CountCalls();
    m_Device->UpdateSkinSourceData(a, first.vertices.data(), first.skin.data(), false);
    StopCounting();
    EXPECT_EQ(0, GetGLESCallCounts().bufferData + GetGLESCallCounts().bufferSubData);
    CountCalls();
    m_Device->UpdateSkinSourceData(a, first.vertices.data(), first.skin.data(), true);
    StopCounting();
    // The sum accepts either kind of upload, but only one call.
    EXPECT_EQ(1, GetGLESCallCounts().bufferData + GetGLESCallCounts().bufferSubData);
}

// The bone texture is bound behind the device's record of its bindings. Setting the same textures
// again must therefore reach OpenGL and not be skipped as already bound.
TEST_P(TransformFeedbackSkinningGLES30Test, TheTextureMethodLeavesTheDeviceBindingItsTexturesAgain)
{
    Force(Forced::kTexture);
    GLuint names[2] = {0, 0};
    glGenTextures(2, names);
    const TextureID textures[2] = {GfxDevice::CreateTextureID(), GfxDevice::CreateTextureID()};
    const int units[2] = {0, 2};
    for (int i = 0; i < 2; ++i) {
        m_Device->RegisterNativeTexture(textures[i], names[i]);
        // The second pass leaves unit 2 active, which sets up the case described below.
        m_Device->SetTexture(1, units[i], units[i], textures[i], 2, 0.0f);
    }
    // The bones go up on the active unit (2) and are drawn from unit 0.
    const SkinnedMeshData mesh(kPositionNormalTangent, 1, 6, 8, 4);
    TransformFeedbackSkinningInfo* record = MakeRecord(mesh, MakeDestination(mesh));
    Skin(record, mesh);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(units[i]);
        m_Device->SetTexture(1, units[i], units[i], textures[i], 2, 0.0f);
        GLint active = 0, bound = 0;
        // The 2D binding query answers for the active unit alone, so the active unit is checked
        // along with the name.
        glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(GLint(GL_TEXTURE0 + units[i]), active);
        EXPECT_EQ(GLint(names[i]), bound);
    }
    for (TextureID texture : textures)
        m_Device->DeleteTexture(texture);
}

/// Compiles every vertex shader from a source that cannot compile.
void CompileBrokenVertexShaders(GLuint shader)
{
    // Other shader types compile from their own source, so the failure is certain to come from the
    // vertex stage.
    GLint type = 0;
    glGetShaderiv(shader, GL_SHADER_TYPE, &type);
    if (type == GL_VERTEX_SHADER) {
        const char* broken = "#version 300 es\nvoid main(void) { not a shader }\n";
        // Replaces the source set earlier; a null length array means the string ends at its zero.
        glShaderSource(shader, 1, &broken, nullptr);
    }
    glCompileShader(shader);
}

TEST_P(TransformFeedbackSkinningGLES30Test, AProgramThatFailsToBuildIsLoggedOnceAndItsMeshIsNeverDrawn)
{
    const SkinnedMeshData mesh(kPositionNormalTangent, 4, 12, 8, 6);
    TransformFeedbackSkinningInfo* record = MakeRecord(mesh, MakeDestination(mesh));
    // Swapped in before the first bones arrive, because that is when the program is built.
    // TearDown puts the real function back.
    GetGLESProgramFunctions().compileShader = CompileBrokenVertexShaders;
    LogCapture log;
    CountCalls();
    // The second frame shows that a failed build neither logs again nor draws later.
    for (int frame = 0; frame < 2; ++frame)
        Skin(record, mesh);
    StopCounting();
    // Fatal, because the first message is read next.
    ASSERT_EQ(1u, log.Count());
    const std::string message = log.GetMessages()[0];
    // A find result of 0 means that the message starts with this text.
    EXPECT_EQ(0u, message.find("ERROR: Unable to compile Transform Feedback vertex shader!\n Error log:\n"));
    EXPECT_GT(message.size(), std::string("ERROR: Unable to compile Transform Feedback vertex shader!\n Error log:\n").size())
        << "the info log follows";
    EXPECT_EQ(nullptr, record->GetProgram());
    EXPECT_EQ(0, PointDraws());
    EXPECT_EQ(0u, TransformFeedbackSkinningInfo::GetProgramCount());
}

INSTANTIATE_TEST_SUITE_P(Api, TransformFeedbackSkinningGLES30Test, ::testing::Values(3));
}
