// LOD groups with mesh renderers: the membership each claimed renderer's scene node carries, the
// renderer listed by two groups, the entry a group's transform keeps up to date, the entries and
// nodes that follow when a group leaves, and what a camera's culling keeps at two distances.
#include "Runtime/Renderers/tests/RendererTestSupport.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/LODManager.h"
#include "Runtime/Renderers/LODGroup.h"
#include "Runtime/TestSupport/LogCapture.h"

namespace {

class LODGroupTest : public RendererTest {
protected:
    MeshRenderer& NewNamedRenderer(const char* name)
    {
        MeshRenderer& renderer = NewMeshRenderer(&Strip());
        renderer.GetGameObject()->SetName(name);
        return renderer;
    }
    Mesh& Strip()
    {
        if (m_Strip == nullptr)
            m_Strip = &NewQuadStrip(1);
        return *m_Strip;
    }
    /// A group on an object of its own with the levels given (heights and renderers), registered
    /// by the object's activation.
    LODGroup& NewGroup(const char* name, const std::vector<std::pair<float, std::vector<Renderer*>>>& levels,
                       bool enabled = true)
    {
        GameObject& gameObject = NewObject(false);
        gameObject.SetName(name);
        LODGroup& group = Add<LODGroup>(gameObject);
        for (const auto& level : levels)
        {
            LOD lod;
            lod.screenRelativeHeight = level.first;
            for (Renderer* renderer : level.second)
                lod.renderers.push_back(LODRenderer{PPtr<Renderer>(renderer)});
            group.GetLODs().push_back(lod);
        }
        group.SetEnabled(enabled);
        gameObject.Activate();
        return group;
    }
    static const RendererNode& NodeOf(Renderer& renderer)
    {
        EXPECT_TRUE(renderer.IsInScene());
        return GetRendererScene().GetNode(renderer.GetSceneHandle());
    }

    Mesh* m_Strip = nullptr;
};

TEST_F(LODGroupTest, ClaimedRenderersCarryTheGroupAndTheirLevelsInTheirNodes)
{
    MeshRenderer& both = NewNamedRenderer("Both");
    MeshRenderer& coarse = NewNamedRenderer("Coarse");
    MeshRenderer& free = NewNamedRenderer("Free");
    ProcessPendingSceneUpdates();
    LODGroup& group = NewGroup("Group", {{0.5f, {&both}}, {0.1f, {&both, &coarse}}});
    ASSERT_EQ(1, group.GetManagerIndex());
    EXPECT_EQ(&group, both.GetLODGroup());
    EXPECT_EQ(1, NodeOf(both).lodGroup);
    EXPECT_EQ(3u, NodeOf(both).lodMask) << "listed at levels 0 and 1";
    EXPECT_EQ(2u, NodeOf(coarse).lodMask);
    EXPECT_EQ(0u, NodeOf(free).lodMask) << "a renderer no group lists is left alone";
    EXPECT_EQ(2u, group.GetClaimedRenderers().size());

    // A renderer registering later gets the same membership from its group.
    MeshRenderer& late = NewNamedRenderer("Late");
    group.GetLODs()[0].renderers.push_back(LODRenderer{PPtr<Renderer>(&late)});
    group.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    ProcessPendingSceneUpdates();
    EXPECT_EQ(1u, NodeOf(late).lodMask);
    EXPECT_EQ(1, NodeOf(late).lodGroup);

    // Leaving releases every renderer.
    group.GetGameObject()->Deactivate(0);
    EXPECT_EQ(LODGroup::kNotRegistered, group.GetManagerIndex());
    EXPECT_EQ(nullptr, both.GetLODGroup());
    EXPECT_EQ(0u, NodeOf(both).lodMask);
    EXPECT_EQ(0, NodeOf(both).lodGroup);
    EXPECT_EQ(1u, GetLODManager().GetEntryCount());
}

TEST_F(LODGroupTest, ARendererListedByTwoGroupsStaysWithTheFirst)
{
    MeshRenderer& shared = NewNamedRenderer("Shared");
    ProcessPendingSceneUpdates();
    LODGroup& first = NewGroup("First", {{0.5f, {&shared}}});
    LogCapture log;
    LODGroup& second = NewGroup("Second", {{0.3f, {}}, {0.1f, {&shared}}});
    EXPECT_EQ(std::vector<std::string>{"Renderer 'Shared' is registered with more than one LODGroup ('Second' and "
                                       "'First')."},
              log.GetMessages());
    EXPECT_EQ(&first, shared.GetLODGroup());
    EXPECT_EQ(first.GetManagerIndex(), NodeOf(shared).lodGroup);
    EXPECT_EQ(1u, NodeOf(shared).lodMask);
    EXPECT_TRUE(second.GetClaimedRenderers().empty());
}

TEST_F(LODGroupTest, TheEntryFollowsTheTransformAndEntriesMoveWhenAGroupLeaves)
{
    MeshRenderer& a = NewNamedRenderer("A");
    MeshRenderer& c = NewNamedRenderer("C");
    ProcessPendingSceneUpdates();
    LODGroup& groupA = NewGroup("GroupA", {{0.5f, {&a}}});
    LODGroup& groupB = NewGroup("GroupB", {{0.25f, {}}});
    LODGroup& groupC = NewGroup("GroupC", {{0.5f, {&c}}});
    ASSERT_EQ(3, groupC.GetManagerIndex());

    Transform& transform = *groupB.GetGameObject()->QueryTransform();
    transform.SetPosition(Vector3f(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(5.0f, GetLODManager().GetEntry(2).referencePoint.x);
    EXPECT_FLOAT_EQ(4.0f, GetLODManager().GetEntry(2).switchDistances[0]);
    // Scaling changes the world size and so the switch distances.
    transform.SetLocalScale(Vector3f(1.0f, 3.0f, 1.0f));
    EXPECT_FLOAT_EQ(12.0f, GetLODManager().GetEntry(2).switchDistances[0]);

    // The first group leaves: the last group's entry takes its slot, and its renderer's node follows.
    groupA.GetGameObject()->Deactivate(0);
    EXPECT_EQ(1, groupC.GetManagerIndex());
    EXPECT_EQ(&groupC, GetLODManager().GetEntry(1).group);
    EXPECT_EQ(1, NodeOf(c).lodGroup);
    EXPECT_EQ(2, groupB.GetManagerIndex());

    // A destroyed renderer leaves its group's list.
    RendererWorld::DestroyWithComponents(*c.GetGameObject());
    EXPECT_TRUE(groupC.GetClaimedRenderers().empty());
}

TEST_F(LODGroupTest, CullingKeepsTheLevelTheDistanceShowsAndADisabledGroupHidesItsRenderers)
{
    MeshRenderer& fine = NewNamedRenderer("Fine");
    MeshRenderer& coarse = NewNamedRenderer("Coarse");
    MeshRenderer& hidden = NewNamedRenderer("Hidden");
    ProcessPendingSceneUpdates();
    NewGroup("Group", {{0.5f, {&fine}}, {0.05f, {&coarse}}});
    NewGroup("Disabled", {{0.5f, {&hidden}}}, false);
    GameObject& cameraObject = NewObject(false);
    Camera& camera = Add<Camera>(cameraObject);
    camera.SetFieldOfView(90.0f);
    camera.SetFar(1000.0f);
    cameraObject.Activate();
    GetLODManager().GetSettings() = LODSettingsRecord();

    struct Distance {
        float z;
        std::vector<Renderer*> seen;
    };
    // Factor 2 at 90 degrees: the fine level up to 1 unit, the coarse one up to 10.
    const Distance distances[] = {{-0.8f, {&fine}}, {-5.0f, {&coarse}}, {-20.0f, {}}};
    for (const Distance& d : distances)
    {
        cameraObject.QueryTransform()->SetPosition(Vector3f(0.0f, 0.0f, d.z));
        CullResults results;
        camera.Cull(results);
        std::vector<Renderer*> seen;
        for (const VisibleNode& node : results.visibleNodes)
            seen.push_back(static_cast<MeshRenderer*>(node.renderer));
        EXPECT_EQ(d.seen, seen) << "camera at z " << d.z;
    }
}

}  // namespace
