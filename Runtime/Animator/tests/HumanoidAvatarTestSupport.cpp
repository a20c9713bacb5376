/*
 * Builds an avatar around the test humanoid and turns the same node layout into game objects on
 * request. The constructor fills the node list, ids, paths and rest pose in parallel, one entry
 * per avatar node, then creates the avatar constant from them, and lastly the evaluation records.
 * MakeHierarchy later reads the stored paths and rest pose, so names and local poses agree with
 * the avatar. Avatar memory comes from the chain allocator, while the records come from the heap
 * and are released in the destructor.
 */
#include "Runtime/Animator/tests/HumanoidAvatarTestSupport.h"

#include "Runtime/Animator/tests/HumanoidClipTestSupport.h"
#include "Runtime/AnimatorCore/NameId.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectCreation.h"
#include "Runtime/Objects/Transform.h"

#include <map>

// The reference member can bind here because humanoid is declared before human and is therefore
// already constructed.
HumanoidAvatarFixture::HumanoidAvatarFixture(NodeIds ids) : human(*humanoid.human)
{
    // Avatar node 0 the root, node 1 the human root, the human bones in their order, a prop.
    std::vector<xform> rest{xform(), Translation(0, kHumanRootHeight, 0)};
    avatarSkeleton.nodes.push_back(Node{});
    avatarSkeleton.ids.push_back(1);
    const TestSkeleton& humanSkeleton = humanoid.skeleton;
    for (uint32_t i = 0; i < humanoid.NodeCount(); ++i)
    {
        Node node;
        // Human indices move up by one: a parent of -1 becomes 0, the avatar root, and a child of
        // human node 0 gets parent 1.
        node.m_ParentId = humanSkeleton.nodes[i].m_ParentId + kHumanRootNode;
        avatarSkeleton.nodes.push_back(node);
        avatarSkeleton.ids.push_back(humanSkeleton.ids[i]);
        // The human root already has its entry in rest, raised by kHumanRootHeight, so its default
        // pose is skipped to keep rest parallel to the nodes.
        if (i != 0)
            rest.push_back(humanoid.defaultPose->x[i]);
    }
    Node prop;
    prop.m_ParentId = 0;
    avatarSkeleton.nodes.push_back(prop);
    avatarSkeleton.ids.push_back(900);
    avatarSkeleton.Link();

    nodePaths.assign(avatarSkeleton.nodes.size(), std::string());
    nodePaths[kHumanRootNode] = "Armature";
    // Only nodes above 0 are named. Human node 0 is avatar node 1, and naming it would overwrite
    // "Armature".
    for (uint32_t bone = 0; bone < kHumanBoneCount; ++bone)
        if (humanoid.Node(bone) > 0)
            nodePaths[AvatarNode(bone)] = GetBoneName(bone);
    // Parents come before their children.
    for (size_t node = kHumanRootNode + 1; node + 1 < nodePaths.size(); ++node)
        nodePaths[node] = nodePaths[avatarSkeleton.nodes[node].m_ParentId] + "/" + nodePaths[node];
    // The path loop stops before the last node, so the prop stays out of it and gets a path
    // without a slash.
    nodePaths[PropNode()] = "Prop";
    if (ids == kPathHashedNodes)
    {
        for (size_t node = 0; node < nodePaths.size(); ++node)
            avatarSkeleton.ids[node] = nodePaths[node].empty() ? 0u : ComputeNameId(nodePaths[node].c_str());
        // Human node i is avatar node i + 1. Both skeletons must carry the same ids before the
        // avatar constant is created from them.
        for (uint32_t i = 0; i < humanoid.NodeCount(); ++i)
            humanoid.skeleton.ids[i] = avatarSkeleton.ids[i + kHumanRootNode];
    }
    rest.push_back(Translation(1, 0, 0, AxisRotation(0, 0, 1, 0.3f)));
    avatarPose.reset(new TestPose(rest.size()));
    avatarPose->x = rest;
    // The pose is pointed at the vector's data after the assignment, since assigning may move the
    // storage.
    avatarPose->pose.m_X.Set(avatarPose->x.data());

    avatar = CreateAvatarConstant(&avatarSkeleton.skeleton, &avatarPose->pose, &avatarPose->pose, &human, nullptr, -1,
                                  xform(), chain);
    input = CreateAvatarEvalInput(heap);
    output = CreateAvatarEvalOutput(*avatar, true, heap);
    memory = CreateAvatarEvalMemory(heap);
    workspace = CreateAvatarEvalWorkspace(*avatar, heap);
}

HumanoidAvatarFixture::~HumanoidAvatarFixture()
{
    // Records go in the reverse order of their creation, while heap still exists.
    DestroyAvatarEvalWorkspace(workspace, heap);
    DestroyAvatarEvalMemory(memory, heap);
    DestroyAvatarEvalOutput(output, heap);
    DestroyAvatarEvalInput(input, heap);
}

std::vector<Transform*> HumanoidAvatarFixture::MakeHierarchy(Transform& root) const
{
    std::vector<Transform*> nodes{&root};
    std::map<std::string, Transform*> byPath{{"", &root}};
    for (size_t node = 1; node < nodePaths.size(); ++node)
    {
        const std::string& path = nodePaths[node];
        const size_t slash = path.rfind('/');
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        GameObject* object = CreateGameObjectWithHideFlags(name.c_str(), 1, 0, "Transform", nullptr);
        Transform& transform = *object->QueryComponent<Transform>();
        // Node order guarantees that the parent is already in the map. For "Armature/Hips/Spine"
        // the name is "Spine" and the key "Armature/Hips"; "Prop" has no slash and goes under the
        // root.
        transform.SetParent(byPath[slash == std::string::npos ? std::string() : path.substr(0, slash)], 0);
        const xform& rest = avatarPose->x[node];
        transform.SetLocalPosition(Vector3f(rest.t.x, rest.t.y, rest.t.z));
        transform.SetLocalRotation(Quaternionf(rest.q.x, rest.q.y, rest.q.z, rest.q.w));
        byPath[path] = &transform;
        nodes.push_back(&transform);
    }
    return nodes;
}

const ControllerConstant* HumanoidAvatarFixture::Controller(uint32_t layers)
{
    std::vector<StateMachineConstant*> machines;
    for (uint32_t i = 0; i < layers; ++i)
        machines.push_back(build.Machine({ClipState(build, 1)}));
    return LayeredController(build, machines);
}
