// The device's CPU skinning: a job group on the job scheduler, one job per deformed mesh, each
// writing only the mapped stream 0 of its own buffer; the deformation itself is the renderers'
// (SetSkinJobFunctions).
#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"

namespace {

SkinJobFunctions s_SkinJobFunctions;

int RunSkinSlot(void* userData)
{
    SkinJobInfo& info = *static_cast<SkinJobInfo*>(userData);
    if (s_SkinJobFunctions.run != nullptr)
        s_SkinJobFunctions.run(info);
    return 0;
}

void ReleaseSkinJobScratch(SkinJobInfo& info)
{
    if (s_SkinJobFunctions.release != nullptr)
        s_SkinJobFunctions.release(info);
}

}  // namespace

void SetSkinJobFunctions(const SkinJobFunctions& functions)
{
    s_SkinJobFunctions = functions;
}

const SkinJobFunctions& GetSkinJobFunctions()
{
    return s_SkinJobFunctions;
}

void GfxDevice::BeginSkinning(int expectedCount)
{
    if (!m_SkinSlots.empty() || m_SkinGroup >= 0)
        EndSkinning();
    m_SkinSlotCapacity = expectedCount > 0 ? size_t(expectedCount) : 0;
    m_SkinSlots.reserve(m_SkinSlotCapacity);
    JobScheduler* scheduler = GetJobScheduler();
    m_SkinGroup = scheduler != nullptr && expectedCount > 0 ? scheduler->BeginGroup(expectedCount) : -1;
}

bool GfxDevice::SkinMesh(const SkinJobInfo& info, VBO* vbo)
{
    SkinJobInfo job = info;
    if (vbo != nullptr) {
        VertexStreamData stream;
        if (!vbo->MapStream(stream, 0)) {
            ReleaseSkinJobScratch(job);
            return false;
        }
        // The deformation writes outStride bytes for each vertex: a stream laid out otherwise, or
        // holding fewer vertices, is not written at all.
        if (stream.buffer == nullptr || stream.stride != job.outStride || stream.vertexCount < job.vertexCount) {
            vbo->UnmapStream(0);
            ReleaseSkinJobScratch(job);
            return false;
        }
        job.output = stream.buffer;
    }
    JobScheduler* scheduler = GetJobScheduler();
    if (m_SkinGroup < 0 || scheduler == nullptr || m_SkinSlots.size() >= m_SkinSlotCapacity) {
        // No group to run it in (or more jobs than announced): deform here and now.
        RunSkinSlot(&job);
        if (vbo != nullptr)
            vbo->UnmapStream(0);
        ReleaseSkinJobScratch(job);
        return true;
    }
    m_SkinSlots.push_back(SkinSlot{job, vbo});
    scheduler->SubmitJob(m_SkinGroup, RunSkinSlot, &m_SkinSlots.back().info, nullptr);
    return true;
}

void GfxDevice::EndSkinning()
{
    if (m_SkinGroup >= 0) {
        if (JobScheduler* scheduler = GetJobScheduler())
            scheduler->WaitForGroup(m_SkinGroup);
        m_SkinGroup = -1;
    }
    for (SkinSlot& slot : m_SkinSlots) {
        if (slot.vbo != nullptr)
            slot.vbo->UnmapStream(0);
        ReleaseSkinJobScratch(slot.info);
    }
    m_SkinSlots.clear();
    m_SkinSlotCapacity = 0;
}
