#include "Runtime/Animator/tests/HumanoidAvatarTestSupport.h"

#include "Runtime/Animator/tests/HumanoidClipTestSupport.h"

HumanoidAvatarFixture::HumanoidAvatarFixture() : human(*humanoid.human)
{
    // Avatar node 0 the root, node 1 the human root, the human bones in their order, a prop.
    std::vector<xform> rest{xform(), Translation(0, kHumanRootHeight, 0)};
    avatarSkeleton.nodes.push_back(Node{});
    avatarSkeleton.ids.push_back(1);
    const TestSkeleton& humanSkeleton = humanoid.skeleton;
    for (uint32_t i = 0; i < humanoid.NodeCount(); ++i)
    {
        Node node;
        node.m_ParentId = humanSkeleton.nodes[i].m_ParentId + kHumanRootNode;
        avatarSkeleton.nodes.push_back(node);
        avatarSkeleton.ids.push_back(humanSkeleton.ids[i]);
        if (i != 0)
            rest.push_back(humanoid.defaultPose->x[i]);
    }
    Node prop;
    prop.m_ParentId = 0;
    avatarSkeleton.nodes.push_back(prop);
    avatarSkeleton.ids.push_back(900);
    avatarSkeleton.Link();
    rest.push_back(Translation(1, 0, 0, AxisRotation(0, 0, 1, 0.3f)));
    avatarPose.reset(new TestPose(rest.size()));
    avatarPose->x = rest;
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
    DestroyAvatarEvalWorkspace(workspace, heap);
    DestroyAvatarEvalMemory(memory, heap);
    DestroyAvatarEvalOutput(output, heap);
    DestroyAvatarEvalInput(input, heap);
}

const ControllerConstant* HumanoidAvatarFixture::Controller(uint32_t layers)
{
    std::vector<StateMachineConstant*> machines;
    for (uint32_t i = 0; i < layers; ++i)
        machines.push_back(build.Machine({ClipState(build, 1)}));
    return LayeredController(build, machines);
}
