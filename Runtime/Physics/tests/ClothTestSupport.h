// Fixture of the cloth tests: grids made in code, meshes from them, and interactive cloths on
// game objects woken as loading wakes them, beside the collider fixture's physics world.
#pragma once

#include <vector>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Physics/InteractiveCloth.h"
#include "Runtime/Physics/tests/ColliderTestSupport.h"

struct GridData {
    std::vector<Vector3f> vertices;
    std::vector<Vector3f> normals;
    std::vector<Vector2f> uvs;
    std::vector<ColorRGBA32> colors;
    std::vector<uint16_t> indices;
};

/// n x n vertices, spacing apart, in the plane y = 0 from the origin towards +x and +z.
inline GridData Grid(int n, float spacing)
{
    GridData grid;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            grid.vertices.push_back(Vector3f(i * spacing, 0.0f, j * spacing));
            grid.normals.push_back(Vector3f(0.0f, 1.0f, 0.0f));
            grid.uvs.push_back(Vector2f(float(i) / float(n - 1), float(j) / float(n - 1)));
            grid.colors.push_back(ColorRGBA32{uint8_t(i * 20), uint8_t(j * 20), 7, 255});
        }
    for (int i = 0; i + 1 < n; ++i)
        for (int j = 0; j + 1 < n; ++j) {
            uint16_t a = uint16_t(i * n + j), b = uint16_t(a + 1), c = uint16_t(a + n), d = uint16_t(c + 1);
            grid.indices.insert(grid.indices.end(), {a, b, c, b, d, c});
        }
    return grid;
}

class ClothTest : public ColliderTest {
protected:
    Mesh& MakeMesh(const GridData& data, bool withNormals = true, MeshTopology topology = kPrimitiveTriangles)
    {
        Mesh& mesh = Make<Mesh>();
        mesh.SetVertices(data.vertices.data(), uint32_t(data.vertices.size()));
        if (withNormals)
            mesh.SetNormals(data.normals.data(), uint32_t(data.normals.size()));
        mesh.SetUV(0, data.uvs.data(), uint32_t(data.uvs.size()));
        mesh.SetColors32(data.colors.data(), uint32_t(data.colors.size()));
        mesh.SetSubMeshCount(1);
        EXPECT_TRUE(mesh.SetIndices(data.indices.data(), uint32_t(data.indices.size()), 0, topology,
                                    Mesh::kIndices16Bit));
        return mesh;
    }

    /// A cloth on a new game object at the position, its settings made by configure before the
    /// component wakes (as loading would give them).
    template <class Configure>
    InteractiveCloth& MakeCloth(Mesh* mesh, const Vector3f& position, Configure configure)
    {
        GameObject* gameObject = CreateGameObject("Cloth", "Transform", nullptr);
        m_GameObjects.push_back(gameObject);
        gameObject->QueryTransform()->SetPosition(position);
        AddComponentsByName(*gameObject, "InteractiveCloth", nullptr);
        InteractiveCloth& cloth = *gameObject->QueryComponent<InteractiveCloth>();
        cloth.SetMesh(PPtr<Mesh>(mesh));
        configure(cloth);
        cloth.AwakeAfterLoad(kDefaultAwakeFromLoad);
        return cloth;
    }
    InteractiveCloth& MakeCloth(Mesh* mesh, const Vector3f& position = Vector3f())
    {
        return MakeCloth(mesh, position, [](InteractiveCloth&) {});
    }
    /// A tearable cloth of the mesh held along its middle by a thin box and pulled down hard, so
    /// that it tears within a few steps; `pressure` for its pressure.
    InteractiveCloth& MakeClothHeldToTear(Mesh& mesh, float pressure = 0.0f)
    {
        BoxCollider& holder = MakeBox("Holder", Vector3f(0.0f, 0.0f, 0.25f));
        holder.SetSize(Vector3f(0.1f, 0.1f, 1.2f));
        return MakeCloth(&mesh, Vector3f(), [&](InteractiveCloth& c) {
            c.SetThickness(0.02f);
            c.SetStretchingStiffness(0.2f);
            c.SetTearFactor(0.3f);
            c.SetPressure(pressure);
            c.SetExternalAcceleration(Vector3f(0.0f, -400.0f, 0.0f));
            c.GetAttachedColliders().push_back(ClothAttachment{PPtr<Collider>(&holder), false, false});
        });
    }

    void FixedSteps(int count)
    {
        for (int i = 0; i < count; ++i) {
            GetFixedBehaviourManager().Update();
            m_Manager->FixedUpdate();
        }
    }
    static void LevelLoaded() { GetGlobalCallbacks().arrays[GlobalCallbacks::kDidLoadLevel].Invoke(); }
};
