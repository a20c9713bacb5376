// Levels of physics scenes for player runs, in the data builder's description format: game
// objects with a transform and components, terrain data of a height function, the managers of a
// level with test scripts and their MonoScripts.
#pragma once

#include "Runtime/Player/tests/LitSceneDescription.h"
#include "Runtime/Player/tests/PlayerRunTestSupport.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/tests/TerrainDataBuilder.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

template <class Values>
inline std::string DescribeNumbers(const Values& values)
{
    std::ostringstream text;
    text.precision(9);
    text << "[";
    for (size_t i = 0; i < values.size(); ++i)
        text << (i == 0 ? "" : ", ") << values[i];
    text << "]";
    return text.str();
}

/// A TerrainData object of `samples` a side `cell` apart whose height at (x, z), metres from its
/// corner, is height(x, z) (0 to `top`), with its patch data.
template <class Height>
std::string DescribeGroundTerrain(int id, const std::string& name, int samples, float cell, float top, Height height)
{
    Heightmap heights(nullptr);
    BuildTerrainHeights(heights, TerrainShape::kFlat, samples, Vector3f(cell, top, cell));
    for (int x = 0; x < samples; ++x)
        for (int z = 0; z < samples; ++z)
            heights.GetHeights()[size_t(z + x * samples)] =
                int16_t(std::lround(std::min(std::max(height(float(x) * cell, float(z) * cell) / top, 0.0f), 1.0f) *
                                    kHeightmapFullHeight));
    ComputePatchErrors(heights);
    const std::string o = "    ";
    return "  object " + std::to_string(id) + " TerrainData\n" + o + "m_Name = \"" + name + "\"\n" + o +
           "m_Heightmap.m_Heights = " + DescribeNumbers(heights.GetHeights()) + "\n" + o +
           "m_Heightmap.m_PrecomputedError = " + DescribeNumbers(heights.GetPrecomputedError()) + "\n" + o +
           "m_Heightmap.m_MinMaxPatchHeights = " + DescribeNumbers(heights.GetMinMaxPatchHeights()) + "\n" + o +
           "m_Heightmap.m_Width = " + std::to_string(samples) + "\n" + o + "m_Heightmap.m_Height = " +
           std::to_string(samples) + "\n" + o + "m_Heightmap.m_Levels = " + std::to_string(heights.GetLevels()) +
           "\n" + o + "m_Heightmap.m_Scale = " + DescribeVector3(Vector3f(cell, top, cell)) + "\n";
}

/// A game object at the position with a transform (turned by the rotation's description when
/// given) and the components that follow it (each "type\nfields", given IDs from id + 2 on).
inline std::string DescribeGameObject(int id, const std::string& name, const Vector3f& position,
                                      const std::vector<std::pair<int, std::string>>& components,
                                      const std::string& rotation = "")
{
    std::string list = "{first: 4, second: ref(" + std::to_string(id + 1) + ")}";
    std::string objects = "  object " + std::to_string(id + 1) + " Transform\n    m_GameObject = ref(" +
                          std::to_string(id) + ")\n    m_LocalPosition = " + DescribeVector3(position) + "\n" +
                          (rotation.empty() ? "" : "    m_LocalRotation = " + rotation + "\n");
    int next = id + 2;
    for (const std::pair<int, std::string>& component : components)
    {
        const std::string own = std::to_string(next++);
        const size_t space = component.second.find('\n');
        list += ", {first: " + std::to_string(component.first) + ", second: ref(" + own + ")}";
        objects += "  object " + own + " " + component.second.substr(0, space) + "\n    m_GameObject = ref(" +
                   std::to_string(id) + ")\n" + component.second.substr(space + 1);
    }
    return "  object " + std::to_string(id) + " GameObject\n    m_Name = \"" + name +
           "\"\n    m_IsActive = true\n    m_Component = [" + list + "]\n" + objects;
}

/// The managers of a level of the name whose scripts are the MonoScripts `scripts`.
inline std::string GroundLevelManagers(const std::string& level, const std::string& scripts)
{
    return TestBundleManagers("Scenes/" + level, scripts) +
           "object 10 NavMeshLayers\nobject 11 MasterServerInterface\nobject 12 DelayedCallManager\n"
           "object 13 AudioManager\nobject 14 PhysicsManager\nobject 15 Physics2DSettings\nobject 16 ScriptMapper\n";
}

inline std::string DescribeMonoScript(int id, const std::string& name)
{
    return "  object " + std::to_string(id) + " MonoScript\n    m_Name = \"" + name + "\"\n    m_ClassName = \"" +
           name + "\"\n    m_Namespace = \"PlayerTestScripts\"\n    m_AssemblyName = \"PlayerTestScripts.dll\"\n";
}
