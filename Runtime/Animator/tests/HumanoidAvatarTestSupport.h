// The animator core's test humanoid in an avatar constant, with the records a humanoid animator
// evaluates with: the avatar skeleton carries the human skeleton's root 0.5 above its own root
// and one node that is no human bone. Its node ids are fixed numbers, or the path hashes of a
// hierarchy that names the nodes, so that an animator binds the avatar to game objects.
#pragma once

#include "Runtime/Animator/AvatarConstant.h"
#include "Runtime/Animator/EvaluationRecordCreation.h"
#include "Runtime/Animator/tests/EvaluationTestSupport.h"
#include "Runtime/AnimatorCore/tests/HumanoidTestSupport.h"

#include <memory>
#include <string>
#include <vector>

class Transform;

struct HumanoidAvatarFixture {
    /// The avatar node that carries the human skeleton's root, and the node that is no human bone.
    static constexpr int32_t kHumanRootNode = 1;
    static constexpr float kHumanRootHeight = 0.5f;

    /// How the avatar's (and the human skeleton's) nodes are identified.
    enum NodeIds { kNumberedNodes, kPathHashedNodes };

    explicit HumanoidAvatarFixture(NodeIds ids = kNumberedNodes);
    ~HumanoidAvatarFixture();
    HumanoidAvatarFixture(const HumanoidAvatarFixture&) = delete;
    HumanoidAvatarFixture& operator=(const HumanoidAvatarFixture&) = delete;

    /// The avatar node of human bone b.
    int32_t AvatarNode(uint32_t bone) const { return humanoid.Node(bone) + kHumanRootNode; }
    int32_t PropNode() const { return int32_t(avatarSkeleton.nodes.size()) - 1; }
    /// Active game objects with transforms for the nodes below `root` (which stands for node 0),
    /// named by the last parts of their paths, each at its default local pose; the transforms by
    /// avatar node, `root` first.
    std::vector<Transform*> MakeHierarchy(Transform& root) const;
    /// A controller of `layers` layers.
    const ControllerConstant* Controller(uint32_t layers);

    /// Each avatar node's path below the avatar's root: "" for the root, "Armature" for the human
    /// root, the bones below it by their human names ("Armature/Hips/Spine"), "Prop" for the prop.
    std::vector<std::string> nodePaths;
    TestHumanoid humanoid;
    Human& human;
    TestSkeleton avatarSkeleton{std::vector<int32_t>{}};
    std::unique_ptr<TestPose> avatarPose;
    plenwick::memory::ChainedAllocator chain{1 << 16};
    ConstantBuilder build{chain};
    TestAllocator heap;
    AvatarConstant* avatar = nullptr;
    AvatarEvalInput* input = nullptr;
    AvatarEvalOutput* output = nullptr;
    AvatarEvalMemory* memory = nullptr;
    AvatarEvalWorkspace* workspace = nullptr;
};
