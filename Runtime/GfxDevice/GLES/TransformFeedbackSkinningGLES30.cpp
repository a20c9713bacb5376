/*
 * Skins vertices on the GPU: a generated vertex shader runs over a source buffer as points, and
 * transform feedback captures its outputs in the destination vertex buffer. UpdateSourceData
 * interleaves vertices and bone data into the source buffer, UpdateSourceBones chooses how the
 * matrices reach the shader and uploads them, QueueSkinning puts the record into a shared queue,
 * and Flush draws that queue with rasterization off. Programs are shared between records, keyed by
 * channels, bones per vertex, method and rounded bone count. Changing the channels, stride or
 * bones per vertex drops the vertex array and any queued entry, so the record has to be queued
 * again.
 */
#include "Runtime/GfxDevice/GLES/TransformFeedbackSkinningGLES30.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/GfxDevice/GLES/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GLES/GLES3VBO.h"
#include "Runtime/GfxDevice/GLES/GLESConstants.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslProgramBuildGLES.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VertexLayout.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace {
// Bone counts are rounded up to a multiple of this, so that meshes of similar size share a
// program: 9 to 16 bones all use the one built for 16.
const int kBoneCountGranularity = 8;
const int kInfoLogBytes = 512;
const int kPositionFloats = 3;
const int kNormalFloats = 3;
const int kTangentFloats = 4;

// OpenGL ES 3.0 links no program without a fragment shader, so this minimal one is attached even
// though Flush discards all rasterization.
const char* const kFragmentShaderSource = "#version 300 es\n\nprecision lowp float;\nout vec4 outcol;\nvoid main(void) "
                                          "{ outcol = vec4(1.0, 1.0, 1.0, 1.0); }\n";

/// Channels, bones per vertex, method kind and bone count.
typedef std::tuple<uint32_t, int, int, uint32_t> ProgramKey;

struct SkinningPrograms {
    std::map<ProgramKey, TFSkinningProgram> programs;
    /// Keys whose build failed: the same sources would fail again.
    std::set<ProgramKey> failed;
    GLuint fragmentShader = 0;
    // Needed beside the 0 handle, which by itself would also mean "not compiled yet".
    bool fragmentShaderFailed = false;
};

SkinningPrograms& Programs()
{
    static SkinningPrograms programs;
    return programs;
}

/// Queued skinning, in program and then transform-feedback object order.
typedef std::tuple<GLuint, GLuint, TransformFeedbackSkinningInfo*> PendingSkinning;

// As a set ordered by program, the queue keeps entries of one program together, and a record
// queued twice with the same program before a flush is drawn once.
struct SkinningQueue {
    std::set<PendingSkinning> pending;
    int requests = 0;
};

SkinningQueue& Queue()
{
    static SkinningQueue queue;
    return queue;
}

bool HasChannel(uint32_t mask, uint32_t channel)
{
    return (mask & channel) != 0;
}

/// Floats of bone data per vertex: the index alone, or the weights and then the indices.
int BoneFloats(int bonesPerVertex)
{
    return bonesPerVertex == 1 ? 1 : bonesPerVertex * 2;
}

std::string ShaderInfoLog(GLuint shader)
{
    // Zeroed so that the result is an empty string if GL writes nothing; longer logs are cut to
    // 511 characters and the terminator.
    char log[kInfoLogBytes] = {};
    glGetShaderInfoLog(shader, kInfoLogBytes, nullptr, log);
    return log;
}

/// A compiled shader, or 0 with the error logged.
GLuint CompileSkinningShader(GLenum type, const std::string& source, const char* failure)
{
    const GLuint shader = glCreateShader(type);
    if (CompileShaderSource(shader, source.c_str()))
        return shader;
    // The log has to be read before the shader is deleted.
    ErrorString(FormatString("%s\n Error log:\n%s", failure, ShaderInfoLog(shader).c_str()).c_str());
    glDeleteShader(shader);
    return 0;
}

GLuint SharedFragmentShader()
{
    SkinningPrograms& programs = Programs();
    if (programs.fragmentShader == 0 && !programs.fragmentShaderFailed) {
        programs.fragmentShader = CompileSkinningShader(GL_FRAGMENT_SHADER, kFragmentShaderSource,
                                                "ERROR: Unable to compile Transform Feedback fragment shader!");
        programs.fragmentShaderFailed = programs.fragmentShader == 0;
    }
    return programs.fragmentShader;
}

/// Builds and links the program of a key; false, with the error logged, when that fails.
bool BuildProgram(const ProgramKey& key, TFSkinningProgram& out)
{
    const uint32_t mask = std::get<0>(key);
    const TFMethodKind method = TFMethodKind(std::get<2>(key));
    // Fetched before the vertex shader is compiled, since without it there is nothing to link and
    // nothing to clean up.
    const GLuint fragment = SharedFragmentShader();
    if (fragment == 0)
        return false;
    const std::string source =
        TransformFeedbackSkinningInfo::BuildVertexShaderSource(mask, std::get<1>(key), method, std::get<3>(key));
    const GLuint vertex =
        CompileSkinningShader(GL_VERTEX_SHADER, source, "ERROR: Unable to compile Transform Feedback vertex shader!");
    if (vertex == 0)
        return false;

    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // The order of the names is the layout of a captured vertex: position, normal, tangent.
    // CapturedBytes must count the same channels, and the destination's vertex layout has to
    // match.
    std::vector<const char*> varyings;
    if (HasChannel(mask, kShaderChannelVertexMask))
        varyings.push_back("out_pos");
    if (HasChannel(mask, kShaderChannelNormalMask))
        varyings.push_back("out_normal");
    if (HasChannel(mask, kShaderChannelTangentMask))
        varyings.push_back("out_tangent");
    // Varyings take effect at the next link, so they must be set before linkProgram.
    glTransformFeedbackVaryings(program, GLsizei(varyings.size()), varyings.data(), GL_INTERLEAVED_ATTRIBS);
    GetGLESProgramFunctions().linkProgram(program);
    if (!IsProgramLinked(program)) {
        char log[kInfoLogBytes] = {};
        glGetProgramInfoLog(program, kInfoLogBytes, nullptr, log);
        ErrorString(FormatString("ERROR: Unable to link Transform Feedback shader! Error: \n%s", log).c_str());
        // The vertex shader belongs to this key alone and goes too; the fragment shader stays, as
        // other programs share it.
        glDeleteProgram(program);
        glDeleteShader(vertex);
        return false;
    }

    out.program = program;
    // Kept so that ReleaseSkinningPrograms can delete it together with the program.
    out.vertexShader = vertex;
    if (method == kTFMethodUniformBuffer) {
        // For this method bonesLocation holds a block index instead of a uniform location, and the
        // block reads from uniform buffer binding 0, which Flush clears when it is done. A block
        // that is not found is stored as -1.
        const GLuint block = glGetUniformBlockIndex(program, "MtxBlock");
        out.bonesLocation = GLint(block);
        if (block != GL_INVALID_INDEX)
            glUniformBlockBinding(program, block, 0);
    } else {
        out.bonesLocation = glGetUniformLocation(program, "bones");
        if (method == kTFMethodTexture) {
            // uniform1iv writes to the current program, so this one is made current first. The
            // sampler's unit is part of the program's state and needs setting just once.
            UseProgramCached(CurrentProgramGLES(), program);
            const GLint unit = 0;
            GetGLESProgramFunctions().uniform1iv(out.bonesLocation, 1, &unit);
        }
    }
    // Inputs the shader does not declare, such as in_normal without the normal channel, give -1
    // here, and the vertex array setup skips them.
    out.vertexAttrib = glGetAttribLocation(program, "in_vertex");
    out.normalAttrib = glGetAttribLocation(program, "in_normal");
    out.tangentAttrib = glGetAttribLocation(program, "in_tangent");
    out.boneIndicesAttrib = glGetAttribLocation(program, "in_boneIndices");
    out.boneWeightsAttrib = glGetAttribLocation(program, "in_boneWeights");
    // Reads and so clears an error flag left by the build, which a later check would otherwise
    // report as its own.
    glGetError();
    return true;
}

/// The shared program of the key, built on first use; null when its build failed.
const TFSkinningProgram* FindOrBuildProgram(const ProgramKey& key)
{
    SkinningPrograms& programs = Programs();
    const auto found = programs.programs.find(key);
    if (found != programs.programs.end())
        return &found->second;
    // A failed key is answered from the set, so its error is logged once and not on every update.
    if (programs.failed.count(key) != 0)
        return nullptr;
    TFSkinningProgram program;
    if (!BuildProgram(key, program)) {
        programs.failed.insert(key);
        return nullptr;
    }
    // A std::map does not move its values when others are added, so records can hold this pointer
    // while the entry exists.
    return &programs.programs.emplace(key, program).first->second;
}

// Expects the vertex array and the source buffer to be bound. The offset is in bytes from the
// start of that buffer, passed as a pointer because GL takes it in that form.
void PointSkinningAttrib(GLint location, int components, size_t offset, int stride)
{
    if (location < 0)
        return;
    glEnableVertexAttribArray(GLuint(location));
    glVertexAttribPointer(GLuint(location), components, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
}

/// Bytes one skinned vertex takes in the captured output.
int CapturedBytes(uint32_t mask)
{
    // All three channels give 3 + 3 + 4 = 10 floats, or 40 bytes; position and normal alone give
    // 24.
    int floats = 0;
    if (HasChannel(mask, kShaderChannelVertexMask))
        floats += kPositionFloats;
    if (HasChannel(mask, kShaderChannelNormalMask))
        floats += kNormalFloats;
    if (HasChannel(mask, kShaderChannelTangentMask))
        floats += kTangentFloats;
    return floats * int(sizeof(float));
}
}

TransformFeedbackSkinningInfo::TransformFeedbackSkinningInfo(GfxDeviceGLES30& device) : m_Device(device) {}

TransformFeedbackSkinningInfo::~TransformFeedbackSkinningInfo()
{
    // The queue holds plain pointers, and Flush would follow one to a destroyed record.
    RemoveFromQueue();
    if (m_SourceBuffer != 0)
        glDeleteBuffers(1, &m_SourceBuffer);
    if (m_VertexArray != 0)
        glDeleteVertexArrays(1, &m_VertexArray);
    if (m_TransformFeedback != 0)
        glDeleteTransformFeedbacks(1, &m_TransformFeedback);
}

// Compares the record pointer alone instead of looking up the full entry, because DropVertexArray
// has already cleared the program that is part of the entry's key.
void TransformFeedbackSkinningInfo::RemoveFromQueue()
{
    std::set<PendingSkinning>& pending = Queue().pending;
    for (auto it = pending.begin(); it != pending.end();)
        it = std::get<2>(*it) == this ? pending.erase(it) : std::next(it);
}

// The mask decides both the program and the attribute offsets, so a new value invalidates the
// vertex array; setting the same value again costs nothing.
void TransformFeedbackSkinningInfo::SetChannelMask(uint32_t mask)
{
    if (mask != m_ChannelMask)
        DropVertexArray();
    m_ChannelMask = mask;
}

// Drops the vertex array but not the source buffer, whose contents keep the old layout until
// UpdateSourceData runs with dirty set or has to enlarge the buffer.
void TransformFeedbackSkinningInfo::SetStride(int stride)
{
    if (stride != m_Stride)
        DropVertexArray();
    m_Stride = stride;
}

void TransformFeedbackSkinningInfo::SetBonesPerVertex(int bones)
{
    if (bones != m_BonesPerVertex)
        DropVertexArray();
    m_BonesPerVertex = bones;
}

// Counts 4-byte values of the interleaved vertex, the stride being in bytes: a stride of 40 with 4
// bones gives 10 + 8 = 18, or 72 bytes per vertex.
int TransformFeedbackSkinningInfo::FloatsPerVertex() const
{
    return m_Stride / int(sizeof(float)) + BoneFloats(m_BonesPerVertex);
}

// The position counts whatever the mask says, since the shader always reads it. With normals and
// tangents the stride must be at least 40 bytes; a larger one is allowed, and the extra floats are
// copied but not read.
bool TransformFeedbackSkinningInfo::HasValidLayout() const
{
    int floats = kPositionFloats;
    if (HasChannel(m_ChannelMask, kShaderChannelNormalMask))
        floats += kNormalFloats;
    if (HasChannel(m_ChannelMask, kShaderChannelTangentMask))
        floats += kTangentFloats;
    const bool bones = m_BonesPerVertex == 1 || m_BonesPerVertex == 2 || m_BonesPerVertex == 4;
    return bones && m_VertexCount > 0 && m_Stride / int(sizeof(float)) >= floats;
}

// Also leaves the queue, because Flush uses the program and vertex array of each entry without
// checking them. EnsureProgramAndVertexArray builds both again on the next update or queueing.
void TransformFeedbackSkinningInfo::DropVertexArray()
{
    if (m_VertexArray != 0)
        glDeleteVertexArrays(1, &m_VertexArray);
    m_VertexArray = 0;
    m_Program = nullptr;
    RemoveFromQueue();
}

// Expects for each vertex m_Stride bytes in `vertices` and BoneFloats 4-byte values in `skin`,
// tightly packed. Clean data is skipped unless the buffer was just created or enlarged, as its new
// storage is still empty.
void TransformFeedbackSkinningInfo::UpdateSourceData(const void* vertices, const void* skin, bool dirty)
{
    if (!HasValidLayout() || vertices == nullptr || skin == nullptr) {
        ErrorString(FormatString("GPU skinning source of %d vertices of %d bytes with %d bones each cannot be used "
                                 "with channels 0x%x",
                                 m_VertexCount, m_Stride, m_BonesPerVertex, m_ChannelMask)
                        .c_str());
        return;
    }
    bool allocated = false;
    if (m_SourceBuffer == 0) {
        GetGLESStateFunctions().genBuffers(1, &m_SourceBuffer);
        allocated = true;
    }
    const int floatsPerVertex = FloatsPerVertex();
    const int64_t bytes = int64_t(floatsPerVertex) * m_VertexCount * int64_t(sizeof(float));
    // The target merely gives access to the buffer here; EnsureProgramAndVertexArray binds the
    // same buffer as GL_ARRAY_BUFFER.
    glBindBuffer(GL_UNIFORM_BUFFER, m_SourceBuffer);
    // Storage is enlarged under the same buffer name, so a vertex array that already refers to it
    // stays valid.
    if (m_SourceBufferSize < bytes) {
        GetGLESStateFunctions().bufferData(GL_UNIFORM_BUFFER, GLsizeiptr(bytes), nullptr, GL_STATIC_DRAW);
        m_SourceBufferSize = int32_t(bytes);
        allocated = true;
    }
    if (!allocated && !dirty) {
        glBindBuffer(GL_UNIFORM_BUFFER, 0);
        return;
    }
    // Rounds down to whole floats, while the loop below still steps through the source by the full
    // stride.
    const size_t sourceFloats = size_t(m_Stride) / sizeof(float);
    const size_t boneBytes = size_t(BoneFloats(m_BonesPerVertex)) * sizeof(float);
    std::vector<float> interleaved(size_t(floatsPerVertex) * size_t(m_VertexCount), 0.0f);
    const uint8_t* source = static_cast<const uint8_t*>(vertices);
    const uint8_t* bones = static_cast<const uint8_t*>(skin);
    for (int vertex = 0; vertex < m_VertexCount; ++vertex) {
        float* out = &interleaved[size_t(vertex) * size_t(floatsPerVertex)];
        std::memcpy(out, source + size_t(vertex) * size_t(m_Stride), sourceFloats * sizeof(float));
        // The bytes are copied unchanged: the bone indices are integers, and the float array just
        // carries their bits.
        std::memcpy(out + sourceFloats, bones + size_t(vertex) * boneBytes, boneBytes);
    }
    const GLsizeiptr size = GLsizeiptr(interleaved.size() * sizeof(float));
    if (GetGraphicsCaps().useBufferDataForUpdates)
        GetGLESStateFunctions().bufferData(GL_UNIFORM_BUFFER, size, interleaved.data(), GL_STATIC_DRAW);
    else
        GetGLESStateFunctions().bufferSubData(GL_UNIFORM_BUFFER, 0, size, interleaved.data());
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
}

// Chooses or keeps the upload method, writes the poses as rows and uploads them, then makes sure a
// program for this bone count exists. It can run before or after UpdateSourceData, because the
// vertex array is built once both have supplied their part.
void TransformFeedbackSkinningInfo::UpdateSourceBones(int boneCount, const Matrix4x4f* poses)
{
    if (boneCount < 1 || poses == nullptr) {
        ErrorString(FormatString("GPU skinning needs at least one bone pose (given %d)", boneCount).c_str());
        return;
    }
    // 1 and 8 bones give 8, 9 bones give 16.
    const uint32_t rounded =
        (uint32_t(boneCount) + kBoneCountGranularity - 1) / kBoneCountGranularity * kBoneCountGranularity;
    // The bone count is compiled into the program, so a new rounded count needs another one even
    // if the method can stay.
    if (rounded != m_BoneCount && m_Method != nullptr) {
        if (!m_Method->CanHandle(rounded))
            m_Method.reset();
        DropVertexArray();
    }
    m_BoneCount = rounded;
    // Plain uniforms are preferred, then a uniform buffer; the texture is the fallback and is
    // taken without a capacity test.
    if (m_Method == nullptr) {
        if (TFMethod::UniformsCanHandle(rounded))
            m_Method.reset(new UniformTFMethod());
        else if (TFMethod::UniformBufferCanHandle(rounded))
            m_Method.reset(new UniformBufferTFMethod());
        else
            m_Method.reset(new TextureTFMethod(m_Device));
    }
    float* rows = m_Method->GetWriteBuffer(kFloatsPerBone * int(rounded));
    // Room is requested for the rounded count but only real poses are written: with 9 bones, slots
    // 9 to 15 stay as GetWriteBuffer returned them. The skin's indices must therefore stay below
    // boneCount.
    const int written = std::min(int(rounded), boneCount);
    for (int bone = 0; bone < written; ++bone) {
        // Turns the first three rows of a column-major matrix into three consecutive vec4s. The
        // translation in m[12], m[13] and m[14] lands in out[3], out[7] and out[11]; the shader
        // supplies the constant fourth row.
        const float* m = poses[bone].GetPtr();
        float* out = rows + size_t(bone) * kFloatsPerBone;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                out[row * 4 + column] = m[row + column * 4];
    }
    m_Method->UploadBones();
    // Comes last because the method's kind and the rounded count are both part of the program key.
    EnsureProgramAndVertexArray();
}

// Does nothing once the vertex array exists, so whoever changes something it depends on must call
// DropVertexArray first. If the source buffer is still missing, the program is kept and a later
// call finishes the work.
void TransformFeedbackSkinningInfo::EnsureProgramAndVertexArray()
{
    if (m_VertexArray != 0 || m_Method == nullptr || !HasValidLayout())
        return;
    m_Program = FindOrBuildProgram(ProgramKey(m_ChannelMask, m_BonesPerVertex, m_Method->GetKind(), m_BoneCount));
    // The vertex array waits for the source buffer.
    if (m_Program == nullptr || m_SourceBuffer == 0)
        return;
    glGenVertexArrays(1, &m_VertexArray);
    glBindVertexArray(m_VertexArray);
    // Each attribute pointer records the buffer bound to GL_ARRAY_BUFFER when it is set, which is
    // why the buffer can be unbound at the end.
    glBindBuffer(GL_ARRAY_BUFFER, m_SourceBuffer);
    const int stride = FloatsPerVertex() * int(sizeof(float));
    size_t offset = 0;
    PointSkinningAttrib(m_Program->vertexAttrib, kPositionFloats, offset, stride);
    offset += kPositionFloats * sizeof(float);
    // Offsets advance only for channels in the mask, so the source has to be packed the same way.
    // With all channels, a stride of 40 and 4 bones: position 0, normal 12, tangent 24, weights
    // 40, indices 56, next vertex 72.
    if (HasChannel(m_ChannelMask, kShaderChannelNormalMask)) {
        PointSkinningAttrib(m_Program->normalAttrib, kNormalFloats, offset, stride);
        offset += kNormalFloats * sizeof(float);
    }
    if (HasChannel(m_ChannelMask, kShaderChannelTangentMask))
        PointSkinningAttrib(m_Program->tangentAttrib, kTangentFloats, offset, stride);
    // The bone data follows the whole source vertex.
    offset = size_t(m_Stride) / sizeof(float) * sizeof(float);
    // A single bone has no weights, so its index sits right at the start of the bone data.
    if (m_BonesPerVertex != 1) {
        PointSkinningAttrib(m_Program->boneWeightsAttrib, m_BonesPerVertex, offset, stride);
        offset += size_t(m_BonesPerVertex) * sizeof(float);
    }
    if (m_Program->boneIndicesAttrib >= 0) {
        const GLuint indices = GLuint(m_Program->boneIndicesAttrib);
        glEnableVertexAttribArray(indices);
        // The integer variant is required: glVertexAttribPointer would convert the indices to
        // floats, which the shader's int and ivec inputs cannot take.
        glVertexAttribIPointer(indices, m_BonesPerVertex, GL_INT, stride, reinterpret_cast<const void*>(offset));
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// A record without a program or vertex array is left out silently, but flushNow still draws
// whatever other records have queued.
void TransformFeedbackSkinningInfo::QueueSkinning(bool flushNow)
{
    EnsureProgramAndVertexArray();
    if (m_Program != nullptr && m_VertexArray != 0) {
        // Created before the insert, as its name is part of the entry's sort order.
        if (m_TransformFeedback == 0)
            glGenTransformFeedbacks(1, &m_TransformFeedback);
        Queue().pending.insert(PendingSkinning(m_Program->program, m_TransformFeedback, this));
        ++Queue().requests;
    }
    if (flushNow)
        Flush();
}

// Draws every queued record into the vertex buffer it has at this moment, not at queueing time. A
// record whose destination is missing or too small is reported and dropped with the rest of the
// queue, not retried.
void TransformFeedbackSkinningInfo::Flush()
{
    SkinningQueue& queue = Queue();
    if (queue.pending.empty()) {
        queue.requests = 0;
        return;
    }
    // Only the captured outputs matter, so no fragments are produced. It stays on for the whole
    // loop and must be switched off again, or later drawing would show nothing.
    glEnable(GL_RASTERIZER_DISCARD);
    for (const PendingSkinning& entry : queue.pending) {
        TransformFeedbackSkinningInfo& record = *std::get<2>(entry);
        GLES3VBO* destination = static_cast<GLES3VBO*>(record.m_DestVBO);
        DataBufferGLES30* output = destination != nullptr ? destination->GetTransformFeedbackOutput() : nullptr;
        // Computed in 64 bits; 1000 vertices with position and normal need 24 * 1000 = 24000
        // bytes.
        const int64_t needed = int64_t(CapturedBytes(record.m_ChannelMask)) * record.m_VertexCount;
        if (output == nullptr || !output->HasStorage() || output->GetSize() < needed) {
            ErrorString(FormatString("GPU skinning of %d vertices has no vertex buffer of %d bytes to write into",
                                     record.m_VertexCount, int(needed))
                            .c_str());
            continue;
        }
        if (GetGraphicsCaps().isMaliEmulator)
            glFlush();
        // Indexed feedback buffer bindings belong to the bound transform feedback object, so the
        // object is bound before its output buffer.
        glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, record.m_TransformFeedback);
        glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, output->GetName());
        // Made current before the bones are bound, because uniform values go to the current
        // program.
        UseProgramCached(CurrentProgramGLES(), record.m_Program->program);
        record.m_Method->BindBones(record.m_Program->bonesLocation);
        glBindVertexArray(record.m_VertexArray);
        // The mode must match that of the draw call. Points yield exactly one captured vertex per
        // source vertex, in source order.
        glBeginTransformFeedback(GL_POINTS);
        GetGLESStateFunctions().drawArrays(GL_POINTS, 0, record.m_VertexCount);
        glEndTransformFeedback();
        glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, 0);
        record.m_Method->AfterDraw();
        glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, 0);
        output->MarkUsed();
    }
    queue.pending.clear();
    queue.requests = 0;
    glDisable(GL_RASTERIZER_DISCARD);
    // Leaves no skinning buffer, vertex array or feedback object bound for the drawing that
    // follows.
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, 0);
    glBindVertexArray(0);
    glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, 0);
    glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, 0);
}

int TransformFeedbackSkinningInfo::GetPendingCount()
{
    return int(Queue().pending.size());
}

// Forgets failed builds too, so those keys and the fragment shader are compiled afresh on next
// use. The queue is emptied with the programs, since its entries draw with them.
void TransformFeedbackSkinningInfo::ReleaseSkinningPrograms()
{
    SkinningPrograms& programs = Programs();
    for (auto& entry : programs.programs) {
        glDeleteProgram(entry.second.program);
        glDeleteShader(entry.second.vertexShader);
    }
    programs.programs.clear();
    programs.failed.clear();
    if (programs.fragmentShader != 0)
        glDeleteShader(programs.fragmentShader);
    programs.fragmentShader = 0;
    programs.fragmentShaderFailed = false;
    Queue().pending.clear();
    Queue().requests = 0;
}

size_t TransformFeedbackSkinningInfo::GetProgramCount()
{
    return Programs().programs.size();
}

// The text depends on nothing but the four parts of the program key, so equal keys always mean
// equal sources and a program can be shared. The input, output and uniform names must match those
// BuildProgram looks up.
std::string TransformFeedbackSkinningInfo::BuildVertexShaderSource(uint32_t channelMask, int bonesPerVertex,
                                                                   TFMethodKind method, uint32_t boneCount)
{
    const bool normals = HasChannel(channelMask, kShaderChannelNormalMask);
    const bool tangents = HasChannel(channelMask, kShaderChannelTangentMask);
    // The version directive has to be the very first line, so nothing may be put before it.
    std::string s = "#version 300 es\n\nconst int max_bone_count = ";
    s += std::to_string(boneCount);
    s += ";\nconst highp float max_bone_count_inv = 1.0 / float(max_bone_count); \nconst highp float half_texel = "
         "0.5 * max_bone_count_inv; \nin vec3 in_vertex;\n";
    if (normals)
        s += "in vec3 in_normal;\n";
    if (tangents)
        s += "in vec4 in_tangent;\n";
    if (bonesPerVertex == 2)
        s += "in ivec2 in_boneIndices;\nin vec2  in_boneWeights;\n";
    else if (bonesPerVertex == 4)
        s += "in ivec4 in_boneIndices;\nin vec4  in_boneWeights;\n";
    else
        s += "in int in_boneIndices;\n";
    s += "out vec3 out_pos;\n";
    if (normals)
        s += "out vec3 out_normal;\n";
    if (tangents)
        s += "out vec4 out_tangent;\n";
    s += "\n";
    // The methods differ in where GET_MATRIX finds a bone's three vec4s: a block, a texture or a
    // uniform array. The texture has one row per bone, sampled at texel centres: of 8 bones, bone
    // 3 reads at 3/8 + 1/16 = 0.4375. Its height must therefore equal the rounded bone count.
    if (method == kTFMethodUniformBuffer) {
        s += "uniform MtxBlock { vec4 bones[max_bone_count*3]; } Matrices;\n#define GET_MATRIX(idx) mat4( "
             "Matrices.bones[int(idx)*3 + 0], Matrices.bones[int(idx)*3 + 1], Matrices.bones[int(idx)*3 + 2]";
    } else if (method == kTFMethodTexture) {
        // A vertex shader's samplers are of low precision unless declared otherwise: the bone
        // matrices are read at full precision.
        s += "uniform highp sampler2D bones;\n#define GET_MATRIX(idx) mat4("
             "textureLod(bones, vec2(0.166, (float(idx) * max_bone_count_inv) + half_texel), 0.0), "
             "textureLod(bones, vec2(0.5, (float(idx) * max_bone_count_inv) + half_texel), 0.0), "
             "textureLod(bones, vec2(0.833, (float(idx) * max_bone_count_inv) + half_texel), 0.0) ";
    } else {
        s += "uniform vec4 bones[max_bone_count*3];\n#define GET_MATRIX(idx) mat4( bones[int(idx)*3 + 0], "
             "bones[int(idx)*3 + 1], bones[int(idx)*3 + 2]";
    }
    // Closes the macro left open by each branch above. mat4 takes columns, so the bone's rows
    // become columns and the matrix is transposed, with 0, 0, 0, 1 as the last.
    s += ", vec4(0.0, 0.0, 0.0, 1.0))\n\nvoid main(void)\n{\n\tvec4 inpos = vec4(in_vertex.xyz, 1.0);\n";
    if (bonesPerVertex == 2 || bonesPerVertex == 4) {
        // Further bones are fetched only if their weight is above zero. Weights are not normalised
        // here: if they sum to 0.9, the position comes out scaled by 0.9.
        s += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices.x) * in_boneWeights[0];\n"
             "\tif(in_boneWeights[1] > 0.0)\n"
             "\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.y) * in_boneWeights[1] ;\n ";
        if (bonesPerVertex == 4)
            s += "\tif(in_boneWeights[2] > 0.0)\n"
                 "\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.z) * in_boneWeights[2] ;\n "
                 "\tif(in_boneWeights[3] > 0.0)\n"
                 "\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.w) * in_boneWeights[3] ;\n ";
    } else {
        s += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices);\n";
    }
    // The vector stands on the left because the matrix is transposed; swapping the operands would
    // lose the translation.
    s += "\tout_pos = (inpos * localToWorldMatrix).xyz;\n\tgl_Position = vec4(out_pos.xyz, 1.0);\n";
    // A w of 0 keeps translation out of directions, and the result's w is 0 as well, so
    // normalising all four components equals normalising xyz.
    if (normals)
        s += "\tout_normal = normalize( ( vec4(in_normal.xyz, 0.0) * localToWorldMatrix)).xyz;\n";
    // The tangent's w is passed through unchanged; only its direction is skinned.
    if (tangents)
        s += "\tout_tangent = vec4( normalize( ( vec4(in_tangent.xyz, 0.0) * localToWorldMatrix)).xyz, "
             "in_tangent.w);\n";
    s += "}\n";
    return s;
}
