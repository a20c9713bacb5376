// The skinning pass of the skinned mesh renderer: a skin job per renderer (bone palette, active
// blend-shape weights, the source stream), its vertex buffer made ready for the CPU path (a
// dynamic stream 0 the job writes through the device) or the GPU path (a static stream 0 the
// device's GPU skinning writes), and the immediate deformation of one renderer.
#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/MatrixKernels.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/GfxDevice/GPUSkinningInfo.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/SkinJobInfo.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/IAnimation.h"
#include "Runtime/Renderers/MeshSkinning.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"

namespace {

const uint32_t kSkinnedChannels = kShaderChannelVertexMask | kShaderChannelNormalMask | kShaderChannelTangentMask;
const int kScratchAlignment = 64;

// The skinned channels a mesh has must be full-precision floats in stream 0, the position first:
// the deformation reads and writes them there.
bool HasSkinnableStream(const VertexData& data)
{
    if (!data.HasChannel(kShaderChannelVertex) || data.GetDataPtr() == nullptr)
        return false;
    const ChannelInfo& position = data.GetChannel(kShaderChannelVertex);
    if (position.stream != 0 || position.offset != 0)
        return false;
    for (int channel : {kShaderChannelVertex, kShaderChannelNormal, kShaderChannelTangent}) {
        if (!data.HasChannel(channel))
            continue;
        const ChannelInfo& info = data.GetChannel(channel);
        if (info.stream != 0 || info.format != kChannelFormatFloat)
            return false;
    }
    return true;
}

}  // namespace

bool SkinnedMeshRenderer::PrepareSkin(uint32_t channelMask, int flags, SkinJobInfo& info, SkinMatricesJobData* poseJob)
{
    m_SkinPending = false;
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0)
        return false;

    const int activeShapes =
        CountActiveBlendShapes(m_BlendShapeWeights.data(), int(m_BlendShapeWeights.size()), m_BlendShapeCount);
    const int boneCount = int(mesh->GetBindPoses().size());
    if (boneCount >= 1 && mesh->GetMaxBoneIndex() >= boneCount) {
        ErrorStringObject("Bone influences do not match bones.", this);
        return false;
    }
    bool boneSkinning = false;
    bool blendShapes = false;
    if (boneCount >= 1 && !mesh->GetSkin().empty()) {
        boneSkinning = true;
        blendShapes = activeShapes > 0;
    } else if (boneCount == 0) {
        blendShapes = m_BlendShapeCount != 0;
    }

    mesh->EnsureColorChannel(channelMask);
    m_ChannelMask = mesh->GetAvailableChannels();
    const VertexData& vertexData = mesh->GetVertexData();
    if (!HasSkinnableStream(vertexData))
        return false;

    // The GPU writes packed positions, normals and tangents: a stream 0 holding more stays on the
    // CPU, whose per-vertex path keeps the other channels in place.
    const bool packedStream = (vertexData.GetStream(0).channelMask & ~kSkinnedChannels) == 0;
    const bool onGPU = m_Cloth == nullptr && m_GPUSkinning != nullptr && IsGPUSkinningSettingOn() &&
                       (flags & kSkinAllowGPU) != 0 && boneSkinning && !blendShapes && packedStream;

    if (!boneSkinning && !blendShapes)
        return false;

    info.boneCount = boneSkinning ? boneCount : 0;
    info.blendShapeCount = blendShapes ? activeShapes : 0;
    info.vertexCount = int(mesh->GetVertexCount());
    info.onGPU = onGPU;
    const size_t paletteBytes = size_t(info.boneCount) * sizeof(Matrix4x4f);
    const size_t scratchBytes = paletteBytes + size_t(info.blendShapeCount) * sizeof(float);
    if (scratchBytes != 0) {
        info.scratch = ORVEL_MALLOC_ALIGNED(kMemSkinning, scratchBytes, kScratchAlignment);
        uint8_t* scratch = static_cast<uint8_t*>(info.scratch);
        info.palette = info.boneCount > 0 ? reinterpret_cast<Matrix4x4f*>(scratch) : nullptr;
        info.blendShapeWeights = info.blendShapeCount > 0 ? reinterpret_cast<float*>(scratch + paletteBytes) : nullptr;
    }

    if (boneSkinning) {
        int bonesPerVertex = GetBonesPerVertex();
        if (bonesPerVertex != 1 && bonesPerVertex != 2)
            bonesPerVertex = 4;
        info.bonesPerVertex = bonesPerVertex;
        info.compactSkin = mesh->GetSkinInfluences(bonesPerVertex);
        if (info.compactSkin == nullptr) {
            ReleaseSkinJob(info);
            return false;
        }
        Matrix4x4f rootPose;
        if (flags & kSkinRootTranslationOnly)
            rootPose.SetTranslate(-GetRootTransform().GetPosition());
        else
            rootPose = GetRootTransform().GetWorldToLocalMatrixNoScale();
        // Bound to an Animator's evaluated skeleton, the palette is left to the pose job.
        bool leftToPoseJob = false;
        if (poseJob != nullptr && UsesAnimatorSkeleton()) {
            // Also mapped again for a mesh changed in place to other bones.
            if (m_SkeletonIndices.size() != size_t(boneCount))
                BindAnimator();
            if (m_SkeletonIndices.empty()) {
                ReleaseSkinJob(info);
                return false;
            }
            IAnimation* animation = GetIAnimation();
            const SkeletonPose* pose = animation != nullptr && animation->GetCalculateSkinMatricesTask() != nullptr
                                           ? animation->GetGlobalSpaceSkeletonPose(*m_Animator)
                                           : nullptr;
            if (pose != nullptr) {
                poseJob->pose = pose;
                poseJob->nodeIndices = m_SkeletonIndices.data();
                poseJob->base = rootPose;
                poseJob->boneCount = boneCount;
                poseJob->bindPoses = mesh->GetBindPoses().data();
                poseJob->output = info.palette;
                leftToPoseJob = true;
            }
        }
        // A renderer whose bones do not resolve (no bone transform, no skeleton node) is not
        // deformed.
        if (!leftToPoseJob) {
            if (!GetSkinnedBoneWorldMatrices(info.palette, boneCount)) {
                ReleaseSkinJob(info);
                return false;
            }
            MultiplyMatrixArrayPairWithBase(&rootPose, info.palette, mesh->GetBindPoses().data(), info.palette,
                                            boneCount);
        }
    }
    // The buffer is touched only for a renderer that is deformed: one whose bones do not resolve
    // keeps drawing nothing rather than its undeformed mesh.
    if (!PrepareSkinVertexBuffer(boneSkinning, blendShapes, onGPU, flags)) {
        ReleaseSkinJob(info);
        return false;
    }
    if (info.blendShapeCount > 0) {
        std::memcpy(info.blendShapeWeights, m_BlendShapeWeights.data(), size_t(info.blendShapeCount) * sizeof(float));
        info.blendShapes = &mesh->GetBlendShapeData();
    }

    const StreamInfo& stream = vertexData.GetStream(0);
    info.input = vertexData.GetDataPtr() + stream.offset;
    info.inStride = stream.stride;
    info.outStride = stream.stride;
    if ((stream.channelMask & ~kSkinnedChannels) != 0)
        ErrorString(FormatString("Skinned mesh stream should contain only positions, normals and tangents. channelMask "
                                 "was %x",
                                 stream.channelMask)
                        .c_str());
    if (onGPU)
        return true;
    info.skinNormals = vertexData.HasChannel(kShaderChannelNormal);
    info.normalOffset = info.skinNormals ? vertexData.GetChannel(kShaderChannelNormal).offset : 0;
    info.skinTangents = vertexData.HasChannel(kShaderChannelTangent);
    info.tangentOffset = info.skinTangents ? vertexData.GetChannel(kShaderChannelTangent).offset : 0;
    if (flags & kSkinIntoCPUCopy) {
        m_CPUVertexCopy.resize_uninitialized(size_t(info.outStride) * size_t(info.vertexCount));
        info.output = m_CPUVertexCopy.data();
    }
    return true;
}

bool SkinnedMeshRenderer::PrepareSkinVertexBuffer(bool boneSkinning, bool blendShapes, bool onGPU, int flags)
{
    if (!boneSkinning && !blendShapes)
        return false;
    const bool noUpload = (flags & kSkinNoVertexBuffer) != 0;
    GfxDevice* device = GetGfxDevice();
    // The GPU path writes a static stream 0, the CPU path a dynamic one: a buffer made for the
    // other path is remade. (Also with blend shapes, so that a weight that takes a GPU-skinned
    // renderer to the CPU gets a dynamic stream again.) A preparation that leaves the buffer
    // alone (baking) keeps the one the renderer draws.
    if (m_SkinVBO != nullptr && !noUpload && (m_SkinVBO->GetStreamMode(0) != kStreamModeStatic) == onGPU)
        DeleteSkinVBO();
    bool created = false;
    if (m_SkinVBO == nullptr && !noUpload) {
        if (device == nullptr || (m_SkinVBO = device->CreateVBO()) == nullptr)
            return false;
        // The GPU path needs no mark on the buffer: the devices' GPU skinning writes stream 0's
        // buffer as it is.
        if (!onGPU) {
            m_SkinVBO->SetStreamMode(0, kStreamModeDynamic);
            m_SkinVBO->SetIndicesDynamic(false);
        }
        created = true;
    }
    if (m_SkinVBO == nullptr)
        return true;
    Mesh& mesh = *m_CachedMesh;
    if (onGPU) {
        if (created || (m_SourceChanged && !noUpload))
            mesh.CopyToVBO(m_ChannelMask, *m_SkinVBO);
        return true;
    }
    if (created || (!noUpload && (m_SourceChanged || m_SkinVBO->IsVertexBufferLost()))) {
        m_SkinVBO->SetStreamHint(0, m_Cloth == nullptr);
        mesh.CopyToVBO(m_ChannelMask, *m_SkinVBO);
        m_SourceChanged = false;
    }
    return true;
}

bool SkinnedMeshRenderer::PrepareSkinAndGPUSource(uint32_t channelMask, int flags, SkinJobInfo& info,
                                                  SkinMatricesJobData* poseJob)
{
    if (!PrepareSkin(channelMask, flags, info, poseJob))
        return false;
    if (!info.onGPU)
        return true;
    GfxDevice& device = *GetGfxDevice();
    if (!m_GPUSkinning->HasSourceData() || m_SourceChanged) {
        Mesh& mesh = *m_CachedMesh;
        VertexBufferData layout;
        mesh.GetVertexBufferData(layout, m_ChannelMask);
        m_GPUSkinning->SetVertexCount(layout.vertexCount);
        m_GPUSkinning->SetChannelMask(layout.streams[0].channelMask);
        m_GPUSkinning->SetStride(layout.streams[0].stride);
        m_GPUSkinning->SetBonesPerVertex(info.bonesPerVertex);
        device.UpdateSkinSourceData(m_GPUSkinning, layout.buffer + layout.streams[0].offset, info.compactSkin,
                                    m_SourceChanged);
    }
    // A buffer remade since (after a spell on the CPU path) is the destination as well.
    m_GPUSkinning->SetDestVBO(m_SkinVBO);
    info.gpuSkinning = m_GPUSkinning;
    m_SourceChanged = false;
    return true;
}

void SkinnedMeshRenderer::SubmitSkinJob(SkinJobInfo& info, bool isLastGPUJob, uint32_t fence, int flags)
{
    GfxDevice& device = *GetGfxDevice();
    if (info.onGPU) {
        device.UpdateSkinBonePoses(info.gpuSkinning, info.boneCount, info.palette);
        ReleaseSkinJob(info);
        device.SkinOnGPU(info.gpuSkinning, isLastGPUJob);
        GfxDeviceStats::Counters& counters = device.GetFrameStats().counters;
        ++counters.skinnedMeshes;
        counters.skinnedVertices += info.vertexCount;
        return;
    }
    // A later change of the mesh waits until the jobs reading it are done.
    m_CachedMesh->SetCurrentFence(fence);
    device.SkinMesh(info, (flags & kSkinIntoCPUCopy) ? nullptr : m_SkinVBO);
}

namespace {
SkinnedClothHandOff s_ClothHandOff = nullptr;
}

void SkinnedMeshRenderer::SetClothHandOff(SkinnedClothHandOff handOff)
{
    s_ClothHandOff = handOff;
}

void SkinnedMeshRenderer::HandSkinnedVerticesToCloth(const SkinJobInfo& info)
{
    if (s_ClothHandOff == nullptr || m_Cloth == nullptr || info.output == nullptr)
        return;
    s_ClothHandOff(m_Cloth, info.output, info.skinNormals ? info.output + info.normalOffset : nullptr,
                   info.skinTangents ? info.output + info.tangentOffset : nullptr, info.outStride);
}

void SkinnedMeshRenderer::UploadClothSkinnedVertices(const dynamic_array<SkinnedMeshRenderer*>& renderers)
{
    for (SkinnedMeshRenderer* renderer : renderers) {
        VBO* vbo = renderer->m_SkinVBO;
        if (renderer->m_CPUVertexCopy.empty() || vbo == nullptr)
            continue;
        VertexStreamData stream;
        if (!vbo->MapStream(stream, 0))
            continue;
        if (stream.buffer != nullptr) {
            const dynamic_array<uint8_t>& copy = renderer->m_CPUVertexCopy;
            const size_t room = size_t(stream.stride) * size_t(stream.vertexCount);
            std::memcpy(stream.buffer, copy.data(), std::min(room, copy.size()));
        }
        vbo->UnmapStream(0);
    }
}

bool SkinnedMeshRenderer::SkinImmediate(uint32_t channelMask)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return false;
    const uint32_t fence = device->NextFenceNumber();
    device->BeginSkinning(1);
    SkinJobInfo info;
    const bool prepared = PrepareSkinAndGPUSource(channelMask, 0, info);
    if (prepared)
        SubmitSkinJob(info, false, fence);
    device->EndSkinning();
    device->PlaceFence();
    return prepared;
}
