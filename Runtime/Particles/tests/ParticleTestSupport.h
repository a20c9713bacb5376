// Shared fixture of the particle tests: the engine's class list as the player registers it, a
// temporary data folder with a persistent manager, and makers of particle systems, meshes and
// particle stores.
#pragma once

#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemHost.h"
#include "Tools/DataBuilder/tests/DataBuilderClassesTest.h"

class ParticleTest : public DataBuilderClassesTest {
protected:
    /// Engine messages reach the particle systems' handlers.
    void SetUp() override
    {
        DataBuilderClassesTest::SetUp();
        m_OwnsMessageRegistry = GetMessageRegistry() == nullptr;
        if (m_OwnsMessageRegistry)
            CreateMessageRegistry();
        InitializeClass_ParticleSystem();
        BuildMessageHandlerTables();
    }
    void TearDown() override
    {
        SetParticleSystemHost(ParticleSystemHost());
        DataBuilderClassesTest::TearDown();
        if (m_OwnsMessageRegistry)
            DestroyMessageRegistry();
    }

    ParticleSystem& NewParticleSystem()
    {
        return *static_cast<ParticleSystem*>(
            Object::Produce(ParticleSystem::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    }

    /// A mesh of one sub-mesh; colours only when given.
    Mesh& NewMesh(const std::vector<Vector3f>& vertices, const std::vector<uint16_t>& indices, MeshTopology topology,
                  const std::vector<ColorRGBA32>& colors = {})
    {
        Mesh& mesh = *static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        const uint32_t channels = kShaderChannelVertexMask | (colors.empty() ? 0u : uint32_t(kShaderChannelColorMask));
        const uint32_t count = uint32_t(vertices.size());
        mesh.ResizeVertices(count, channels);
        mesh.FillVertexDefaults(0, count, channels);
        for (uint32_t v = 0; v < count; ++v)
        {
            mesh.GetVertexBegin()[v] = vertices[v];
            if (!colors.empty())
                mesh.GetColorBegin()[v] = colors[v];
        }
        mesh.SetSubMeshCount(1);
        mesh.ReplaceSubMeshIndices(0, uint32_t(indices.size()), indices.data(), nullptr, topology);
        return mesh;
    }

    /// A system written and read back into a new one, as loading a file does.
    ParticleSystem& Reload(ParticleSystem& system)
    {
        dynamic_array<uint8_t> bytes;
        WriteObjectToVector(system, bytes);
        ParticleSystem& loaded = NewParticleSystem();
        ReadObjectFromVector(loaded, bytes);
        return loaded;
    }

private:
    bool m_OwnsMessageRegistry = false;
};

/// Gives `count` new particles to the initial and shape modules of the system, as emission does
/// at cycle time t, with the system's local space as the particles' space.
inline void StartParticles(ParticleSystem& system, ParticleSystemParticles& particles, size_t count, float t = 0.0f)
{
    const size_t from = particles.size();
    particles.resize(from + count);
    Matrix4x4f identity;
    identity.SetIdentity();
    system.GetInitialModule().Start(system.GetMainSettings(), system.GetRunState(), particles, identity, from, t);
    if (system.GetShapeModule().enabled)
        system.GetShapeModule().Start(system.GetMainSettings(), system.GetRunState(), particles, identity, from);
}
