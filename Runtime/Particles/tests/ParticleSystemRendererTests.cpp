// The particle system renderer: its settings and their clamps, its mesh caches, its place in the
// renderer scene, and the culling of procedural systems that its visibility drives.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Transfer/TypeTree.h"
#include "Runtime/Particles/tests/ParticleTestSupport.h"

namespace {

typedef ParticleFrameTest ParticleSystemRendererTest;

// A bare renderer with no game object and no particle system. Reset is not called here, so a test
// that relies on the default values calls it first.
ParticleSystemRenderer& NewRenderer()
{
    return *static_cast<ParticleSystemRenderer*>(
        Object::Produce(ParticleSystemRenderer::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

TEST_F(ParticleSystemRendererTest, SettingsStartAtTheirDefaultsAndAreKeptInRange)
{
    ParticleSystem& system = NewSystemObject();
    ParticleSystemRenderer& renderer = *system.GetRenderer();
    EXPECT_EQ(kParticleRenderBillboard, renderer.GetRenderMode());
    EXPECT_EQ(kParticleSortNone, renderer.GetSortMode());
    EXPECT_EQ(0.5f, renderer.GetMaxParticleSize());
    EXPECT_EQ(2.0f, renderer.GetLengthScale());
    EXPECT_EQ(1.0f, renderer.GetNormalDirection());
    EXPECT_EQ(0.0f, renderer.GetSortingFudge());

    // Maximum size has a floor of 0 and the normal direction is held between 0 and 1. The table
    // fixes the values after CheckConsistency, whether the setter or the check does the clamping.
    const struct Case {
        float maxSize;
        float normal;
        float expectedMaxSize;
        float expectedNormal;
    } cases[] = {{-1.0f, 1.5f, 0.0f, 1.0f}, {0.25f, -0.2f, 0.25f, 0.0f}, {0.0f, 0.5f, 0.0f, 0.5f}};
    for (const Case& c : cases)
    {
        renderer.SetMaxParticleSize(c.maxSize);
        renderer.SetNormalDirection(c.normal);
        renderer.CheckConsistency();
        EXPECT_EQ(c.expectedMaxSize, renderer.GetMaxParticleSize());
        EXPECT_EQ(c.expectedNormal, renderer.GetNormalDirection());
    }
    // An unknown render mode is kept: it draws nothing.
    renderer.SetRenderMode(9);
    renderer.CheckConsistency();
    EXPECT_EQ(9, renderer.GetRenderMode());
}

TEST_F(ParticleSystemRendererTest, TheFileFormatFollowsTheRenderersFields)
{
    ParticleSystemRenderer& renderer = NewRenderer();
    renderer.Reset();
    // Both values differ from the defaults, billboard and 2, so a read that skipped them would
    // show.
    renderer.SetRenderMode(kParticleRenderStretch);
    renderer.SetLengthScale(3.0f);
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(renderer, bytes);
    ParticleSystemRenderer& loaded = NewRenderer();
    ReadObjectFromVector(loaded, bytes);
    EXPECT_EQ(kParticleRenderStretch, loaded.GetRenderMode());
    EXPECT_EQ(3.0f, loaded.GetLengthScale());
    TypeTree tree;
    GenerateTypeTree(loaded, tree);
    // After the renderer's fields: the particle fields, the sort mode after the normal direction.
    std::vector<std::string> names;
    for (const TypeTree* child : tree.children)
        names.push_back(child->name);
    // Just the last twelve fields are compared, so the fields that come before them may change
    // without touching this test. The tree must have at least twelve children for the iterator to
    // be valid.
    const std::vector<std::string> tail(names.end() - 12, names.end());
    EXPECT_EQ((std::vector<std::string>{"m_RenderMode", "m_MaxParticleSize", "m_CameraVelocityScale",
                                        "m_VelocityScale", "m_LengthScale", "m_SortingFudge", "m_NormalDirection",
                                        "m_SortMode", "m_Mesh", "m_Mesh1", "m_Mesh2", "m_Mesh3"}),
              tail);
    EXPECT_EQ("ParticleSystemRenderer", tree.type);
}

TEST_F(ParticleSystemRendererTest, UsableMeshesAreCachedToTheFront)
{
    // A unit square of two triangles. The list needs six indices for it, the strip four.
    const std::vector<Vector3f> corners = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0)};
    Mesh& triangles = NewMesh(corners, {0, 1, 2, 2, 1, 3}, kPrimitiveTriangles);
    Mesh& strip = NewMesh(corners, {0, 1, 2, 3}, kPrimitiveTriangleStrip);
    Mesh& twoParts = NewMesh(corners, {0, 1, 2}, kPrimitiveTriangles);
    // A mesh with a second submesh is not usable as a particle mesh, so caching passes it over.
    twoParts.SetSubMeshCount(2);
    ParticleSystemRenderer& renderer = NewRenderer();
    renderer.Reset();
    // Slot 0 stays empty and slot 2 holds the unusable mesh. Caching closes both gaps: mesh 1
    // moves to cached slot 0 and mesh 3 to cached slot 1.
    renderer.SetMesh(1, &triangles);
    renderer.SetMesh(2, &twoParts);
    renderer.SetMesh(3, &strip);
    renderer.CacheMeshes();
    EXPECT_EQ(&triangles, renderer.GetCachedMesh(0));
    EXPECT_EQ(6u, renderer.GetCachedIndices(0).size());
    // The strip became a list of its two triangles.
    EXPECT_EQ(&strip, renderer.GetCachedMesh(1));
    EXPECT_EQ(6u, renderer.GetCachedIndices(1).size());
    EXPECT_EQ(nullptr, renderer.GetCachedMesh(2));
    EXPECT_EQ(nullptr, renderer.GetCachedMesh(3));

    // Deleting a cached mesh clears its slot; the reference stays for the next caching.
    triangles.CleanupBeforeDelete();
    DestroySingleObject(&triangles);
    // Deletion does not move the other entries up, so until the next CacheMeshes an empty slot can
    // stand before a filled one. A loop over the cache must not stop at the first null.
    EXPECT_EQ(nullptr, renderer.GetCachedMesh(0));
    EXPECT_EQ(&strip, renderer.GetCachedMesh(1));
    DestroySingleObject(&renderer);
}

TEST_F(ParticleSystemRendererTest, OnlyARendererWithASystemEntersTheScene)
{
    GameObject* alone = CreateGameObject("Alone", "Transform", "ParticleSystemRenderer", nullptr);
    ParticleSystemRenderer& lonely = *alone->QueryComponent<ParticleSystemRenderer>();
    ParticleSystem& system = NewSystemObject();
    ParticleSystemRenderer& renderer = *system.GetRenderer();
    // Entering the scene is deferred, so IsInScene is asked after the pending updates have been
    // processed.
    ProcessPendingSceneUpdates();
    EXPECT_FALSE(lonely.IsInScene());
    EXPECT_TRUE(renderer.IsInScene());

    // The bounds the system hands over place the renderer, without scale, where its transform is.
    Transform& transform = *system.GetGameObject()->QueryTransform();
    transform.SetPosition(Vector3f(5.0f, 0.0f, 0.0f));
    transform.SetLocalScale(Vector3f(3.0f, 3.0f, 3.0f));
    // The centre lands at 5 + 1 = 6 and the extents stay 2 and 3. If the scale of 3 were applied,
    // the centre would be at 8 and the extents would be 6 and 9.
    renderer.SetLocalBounds(AABB(Vector3f(1.0f, 0.0f, 0.0f), Vector3f(1.0f, 2.0f, 3.0f)));
    ProcessPendingSceneUpdates();
    const AABB& world = renderer.GetWorldAABB();
    EXPECT_NEAR(6.0f, world.GetCenter().x, 1e-5f);
    EXPECT_NEAR(2.0f, world.GetExtent().y, 1e-5f);
    EXPECT_NEAR(3.0f, world.GetExtent().z, 1e-5f);
    // The scene keeps bounds of its own, found by the renderer's handle; they must follow the
    // renderer's when the pending updates run.
    EXPECT_EQ(world.GetCenter(), GetRendererScene().GetBounds()[renderer.GetSceneHandle()].GetCenter());
}

// Marks the renderers seen this frame, then ends the frame's visibility as the cameras do.
void SeeFrame(const std::vector<ParticleSystemRenderer*>& seen)
{
    // Handles are read below, so renderers waiting to enter the scene have to be placed in it
    // first.
    ProcessPendingSceneUpdates();
    RendererScene& scene = GetRendererScene();
    std::vector<int32_t> indices;
    // Scene handles count the static renderers first, while the visible list counts from the first
    // dynamic one: with 10 static renderers, handle 12 becomes index 2. A static renderer would
    // give a negative index, so pass dynamic ones.
    for (ParticleSystemRenderer* renderer : seen)
        indices.push_back(int32_t(renderer->GetSceneHandle()) - int32_t(scene.GetStaticCount()));
    NodeIndexList visible;
    // The list points into the vector and does not own the indices, so it is filled after the last
    // push_back, which could have moved them.
    visible.indices = indices.data();
    visible.count = indices.size();
    // The first list is for the static renderers, none of which are marked here; the second is for
    // the dynamic ones.
    scene.MarkVisible(NodeIndexList(), visible);
    scene.EndFrameVisibility();
}

ParticleSystem& Procedural(ParticleSystem& system)
{
    // The same seed for each system lets the culled one be compared with its twin.
    system.GetMainSettings().randomSeed = 21;
    system.GetEmissionModule().rate.scalar = 20.0f;
    // At 20 particles per second that live 1.5 s, a system settles at about 30 particles.
    system.GetInitialModule().startLifetime.scalar = 1.5f;
    system.GetInitialModule().startLifetime.RebuildCaches();
    // As read from a file: the system may run procedurally.
    system.GetRunState().supportsProcedural = system.IsProcedural();
    system.GetRunState().proceduralDirty = false;
    return system;
}

TEST_F(ParticleSystemRendererTest, AnInvisibleProceduralSystemIsCulledAndRebuiltWhenSeenAgain)
{
    ParticleSystem& culled = Procedural(NewSystemObject("Culled"));
    ParticleSystem& twin = Procedural(NewSystemObject("Twin"));
    ParticleSystem& stretched = Procedural(NewSystemObject("Stretched"));
    stretched.GetRenderer()->SetRenderMode(kParticleRenderStretch);
    // The render mode was changed on the renderer, so the system takes over the renderer's
    // settings again before it is asked whether it can run procedurally.
    stretched.CacheRendererSettings();
    ASSERT_TRUE(culled.CanRunProcedurally());
    ASSERT_FALSE(stretched.CanRunProcedurally());
    const std::vector<ParticleSystemRenderer*> all = {culled.GetRenderer(), twin.GetRenderer(),
                                                      stretched.GetRenderer()};
    const float dt = 1.0f / 60.0f;
    // One second in view. Each frame simulates first and reports visibility afterwards, so culling
    // acts on the frames that follow.
    for (int frame = 0; frame < 60; ++frame)
    {
        RunFrame(dt);
        SeeFrame(all);
    }
    // About 20 particles have been emitted after 1 s and none has reached its 1.5 s yet; the limit
    // of 15 leaves some room.
    ASSERT_GT(culled.GetParticles().size(), 15u);

    // Out of view: the procedural system drops its particles and leaves the list; the stretched
    // one, which cannot run procedurally, goes on.
    for (int frame = 0; frame < 180; ++frame)
    {
        RunFrame(dt);
        // The twin stays in view for these 3 s and simulates frame by frame, which makes it the
        // reference for the rebuilt system. The checks hold from the first unseen frame on:
        // culling does not wait.
        SeeFrame({twin.GetRenderer()});
        ASSERT_TRUE(culled.IsCulled());
        ASSERT_FALSE(culled.IsListed());
        ASSERT_TRUE(culled.GetParticles().empty());
    }
    EXPECT_FALSE(stretched.IsCulled());
    EXPECT_TRUE(stretched.IsListed());
    EXPECT_FALSE(stretched.GetParticles().empty());

    // Back in view 3 s later it holds what its twin holds.
    RunFrame(dt);
    // The rebuild happens while visibility is reported, since no frame is simulated between this
    // call and the checks.
    SeeFrame(all);
    EXPECT_FALSE(culled.IsCulled());
    EXPECT_TRUE(culled.IsListed());
    EXPECT_TRUE(culled.IsPlaying());
    const int count = int(culled.GetParticles().size());
    const int twinCount = int(twin.GetParticles().size());
    EXPECT_GT(twinCount, 20);
    // One system was stepped and the other computed for a point in time, so a particle at the edge
    // of birth or death may be counted in one and not in the other. The times may differ by 0.03
    // s, less than two frames.
    EXPECT_NEAR(twinCount, count, 1);
    EXPECT_NEAR(twin.GetRunState().t, culled.GetRunState().t, 0.03f);
    // And it simulates on from there.
    for (int frame = 0; frame < 30; ++frame)
    {
        // Half a second more shows that the rebuilt state can be stepped like any other and does
        // not drift away from the twin.
        RunFrame(dt);
        SeeFrame(all);
    }
    EXPECT_NEAR(int(twin.GetParticles().size()), int(culled.GetParticles().size()), 1);
}

}  // namespace
