// The walks over the systems that draw with one renderer, on a chain of 100,000 systems without
// renderers of their own below it, each the child of the last: one machine stack frame per level
// overflowed here.
#include <functional>

#include <gtest/gtest.h>

#include "Runtime/Particles/tests/ParticleTestSupport.h"

namespace {
const int kDepth = 100000;

class ParticleSystemDeepHierarchyTest : public ParticleFrameTest {
protected:
    void SetUp() override
    {
        ParticleFrameTest::SetUp();
        root = &NewSystemObject("root");
        // Below an inactive root a system's awakening asks nothing of its transform, whose world
        // pose would take a walk up the chain.
        root->GetGameObject()->Deactivate(0);
        leaf = root;
        for (int i = 1; i < kDepth; ++i)
        {
            GameObject* link = CreateGameObject("link", "Transform", nullptr);
            link->QueryTransform()->SetParent(leaf->GetGameObject()->QueryTransform(), 0);
            // As loaded from a file: a system without the renderer that adding one brings.
            ParticleSystem& system = NewParticleSystem();
            link->AddComponentInternal(&system);
            leaf = &system;
        }
    }
    ParticleSystem* root = nullptr;
    ParticleSystem* leaf = nullptr;
};

TEST_F(ParticleSystemDeepHierarchyTest, TheRootsRendererReachesTheBottomOfTheChain)
{
    ASSERT_EQ(nullptr, leaf->GetRenderer());
    const struct Case {
        const char* operation;
        std::function<void(ParticleSystem& root, ParticleSystem& leaf)> check;
    } cases[] = {
        {"particles",
         [](ParticleSystem& top, ParticleSystem& bottom) {
             AddRestingParticles(top.GetParticles(), 2);
             AddRestingParticles(bottom.GetParticles(), 3);
             EXPECT_EQ(5u, CountHierarchyParticles(top));
         }},
        {"axes of rotation",
         [](ParticleSystem& top, ParticleSystem& bottom) {
             AddRestingParticles(bottom.GetParticles(), 1);
             EnsureHierarchyAxisOfRotation(top);
             ASSERT_EQ(bottom.GetParticles().size(), bottom.GetParticles().axisOfRotation.size());
             EXPECT_EQ(Vector3f(0.0f, 1.0f, 0.0f), bottom.GetParticles().axisOfRotation[0]);
         }},
        {"bounds",
         [](ParticleSystem& top, ParticleSystem& bottom) {
             bottom.GetRunState().boundsMin = Vector3f(-1.0f, -2.0f, -3.0f);
             bottom.GetRunState().boundsMax = Vector3f(7.0f, 8.0f, 9.0f);
             Vector3f min, max;
             ComputeHierarchyBounds(top, min, max);
             EXPECT_EQ(Vector3f(-1.0f, -2.0f, -3.0f), min);
             EXPECT_EQ(Vector3f(7.0f, 8.0f, 9.0f), max);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.operation);
        c.check(*root, *leaf);
    }
}
}  // namespace
