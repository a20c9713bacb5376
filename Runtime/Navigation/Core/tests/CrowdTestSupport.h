// Test support for the crowd: a crowd over a loaded tile set, members with usual settings, and
// destinations and steps at 30 updates a second.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Navigation/Core/CrowdSimulation.h"
#include "Runtime/Navigation/Core/NavCornerPath.h"
#include "Runtime/Navigation/Core/NavQueryPositions.h"
#include "Runtime/Navigation/Core/NavVectorMath.h"
#include "Runtime/Navigation/Core/tests/CrowdTestSettings.h"
#include "Runtime/Navigation/Core/tests/NavQueryTestSupport.h"

inline bool crowdPointIsFinite(const float* point)
{
    return std::isfinite(point[0]) && std::isfinite(point[1]) && std::isfinite(point[2]);
}

/// A crowd over one tile set. Query half-extents (1, 0.75, 1). Only one crowd may live at a
/// time: the job queries are the process's.
class CrowdHarness {
public:
    /// Loads the set and makes the crowd as the engine does: init(capacity, 100), then the mesh.
    void attach(const std::vector<uint8_t>& set, int capacity = 4)
    {
        m_Mesh = loadNavTileSet(set);
        ASSERT_NE(nullptr, m_Mesh);
        ASSERT_TRUE(m_Crowd.init(capacity, kNavCrowdQueueBudget));
        ASSERT_TRUE(m_Crowd.attachNavMesh(m_Mesh.get(), 0.5f));
    }

    int add(float x, float y, float z, const CrowdMemberSettings& settings = crowdTestSettings())
    {
        const float point[3] = {x, y, z};
        int handle = -1;
        EXPECT_TRUE(m_Crowd.addMember(point, settings, handle));
        return handle;
    }

    /// Sets the destination on the polygon nearest the point.
    bool send(int handle, float x, float y, float z)
    {
        const float point[3] = {x, y, z};
        dtQueryFilter filter = navUniformFilter();
        NavPolyRef ref = 0;
        float nearest[3];
        findNearestPoly(m_Crowd.mainQuery(), point, m_Crowd.queryExtents(), &filter, &ref, nearest);
        return ref != 0 && m_Crowd.setMemberDestination(handle, ref, nearest);
    }

    void step(int updates = 1)
    {
        for (int i = 0; i < updates; ++i)
            m_Crowd.simulate(kCrowdTestStep, nullptr);
    }

    const CrowdMember& member(int handle) const { return *m_Crowd.memberAt(handle); }

    NavMeshPointer m_Mesh;
    CrowdSimulation m_Crowd;
};

class CrowdTest : public ::testing::Test, public CrowdHarness {};
