// One humanoid evaluation's skeleton passes on the tests' 24-bone humanoid: the human pose turned
// into a skeleton pose, the limb twists distributed, the global pose rebuilt, and the IK and
// look-at pass with every goal and look-at weight set. Reported in microseconds per humanoid,
// with the engine allocations the passes made (none).
#include <benchmark/benchmark.h>

#include "Runtime/AnimatorCore/HumanIK.h"
#include "Runtime/AnimatorCore/HumanPoseToSkeleton.h"
#include "Runtime/AnimatorCore/LimbTwist.h"
#include "Runtime/AnimatorCore/PoseConversions.h"
#include "Runtime/AnimatorCore/tests/AnimatorCoreTestSupport.h"
#include "Runtime/AnimatorCore/tests/HumanoidTestSupport.h"

namespace {

void RetargetTwistAndSolveOneHumanoid(benchmark::State& state)
{
    TestHumanoid humanoid;
    const Human& human = *humanoid.human;
    TestPose local(humanoid.NodeCount()), global(humanoid.NodeCount()), workspace(humanoid.NodeCount());
    HumanPose in = SampleHumanPose(2);
    const Float4 goals[kHumanGoalCount] = {
        {-0.15f, 0.2f, 0.25f, 0}, {0.2f, 0.3f, -0.1f, 0}, {-0.5f, 1.2f, 0.2f, 0}, {0.4f, 1.7f, 0.1f, 0}};
    in.m_RootX = xform();
    for (uint32_t g = 0; g < kHumanGoalCount; ++g) {
        in.m_GoalArray[g].m_X = xform();
        in.m_GoalArray[g].m_X.t = goals[g];
        in.m_GoalArray[g].m_X.q = AxisAngleQ(0.36f, 0.48f, 0.8f, 0.4f + 0.2f * float(g));
        in.m_GoalArray[g].m_WeightT = 1.0f;
        in.m_GoalArray[g].m_WeightR = 0.8f;
    }
    in.m_LookAtPosition = Float4{0.6f, 1.4f, 1.5f, 0};
    in.m_LookAtWeight = Float4{0.5f, 0.4f, 0.8f, 1.0f};
    const xform placement;
    // The skeleton pass writes neither look-at values nor goal weights; they stay as set here.
    HumanPose out = in;

    const size_t allocations = LiveEngineAllocations();
    for (auto _ : state) {
        HumanPoseToSkeletonPose(human, in, nullptr, placement, out, local.pose, global.pose);
        DistributeLimbTwists(human, local.pose, workspace.pose);
        LocalToGlobalPose(*human.m_Skeleton.Get(), local.pose, global.pose);
        ApplyHumanIK(human, out, local.pose, global.pose, workspace.pose);
        benchmark::DoNotOptimize(local.x.data());
        benchmark::ClobberMemory();
    }
    state.counters["allocations"] = double(LiveEngineAllocations() - allocations);
}
BENCHMARK(RetargetTwistAndSolveOneHumanoid)->Unit(benchmark::kMicrosecond);

} // namespace
