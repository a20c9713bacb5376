// orvel-player on built levels with interactive cloth, probed in headless pictures: a cloth
// dropped onto a mesh collider's block and one dropped onto a terrain's raised block rest on them,
// their hems hanging over the sides; a self-colliding strip folded on itself keeps its upper
// layer above the lower one; a cloth held at two edges and torn by a falling crate shows the
// hole it tore.
#include "Runtime/Player/tests/PhysicsSceneDescription.h"
#include "Runtime/Player/tests/PngTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

/// A flat grid of (columns + 1) x (rows + 1) vertices over width x depth around the origin at
/// y 0, its triangles facing up. With a seam, the grid is textured as two halves: the middle
/// column's vertices come twice, ending the left half's texture (u 1) and starting the right's.
MeshGeometry MakeClothGrid(float width, float depth, int columns, int rows, bool seam = false)
{
    MeshGeometry mesh;
    const int half = columns / 2;
    const int perRow = seam ? columns + 2 : columns + 1;
    for (int r = 0; r <= rows; ++r)
        for (int k = 0; k < perRow; ++k)
        {
            const int c = seam && k > half ? k - 1 : k;
            mesh.positions.push_back(Vector3f(width * (float(c) / float(columns) - 0.5f), 0.0f,
                                              depth * (float(r) / float(rows) - 0.5f)));
            mesh.normals.push_back(Vector3f(0.0f, 1.0f, 0.0f));
            if (seam)
                mesh.uvs.push_back(Vector2f(k <= half ? float(c) / float(half) : float(c - half) / float(columns - half),
                                            float(r) / float(rows)));
        }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            const int k = seam && c >= half ? c + 1 : c;
            const uint16_t a = uint16_t(r * perRow + k), b = uint16_t(a + perRow);
            for (uint16_t i : {a, b, uint16_t(a + 1), uint16_t(a + 1), b, uint16_t(b + 1)})
                mesh.indices.push_back(i);
        }
    return mesh;
}

/// A camera at the position turned by the pitch (down) and the yaw from looking along +z, with a
/// dark clear colour, and a light from the upper left front; the level's render settings with a bright ambient colour.
std::string DescribeClothView(const Vector3f& camera, float pitchDegrees, float yawDegrees)
{
    return "  object 100 RenderSettings\n    m_AmbientLight = {r: 0.5, g: 0.5, b: 0.5, a: 1}\n"
           "  object 101 LightmapSettings\n" +
           DescribeGameObject(110, "Main Camera", camera,
                              {{20, "Camera\n    m_Enabled = 1\n    m_ClearFlags = 2\n"
                                    "    m_BackGroundColor = {r: 0.08, g: 0.1, b: 0.16, a: 1}\n"}},
                              DescribeRotation(pitchDegrees, yawDegrees)) +
           DescribeGameObject(120, "Sun", Vector3f(0, 0, 0),
                              {{108, "Light\n    m_Enabled = 1\n    m_Type = 1\n    m_Color = {r: 1, g: 1, b: 1, a: 1}\n"
                                     "    m_Intensity = 0.5\n"}},
                              DescribeRotation(50.0f, 30.0f));
}

std::string DescribeMaterial(int id, const std::string& name, float r, float g, float b)
{
    std::ostringstream color;
    color << "{r: " << r << ", g: " << g << ", b: " << b << ", a: 1}";
    return "  object " + std::to_string(id) + " Material\n    m_Name = \"" + name +
           "\"\n    m_Shader = ref(\"Resources/orvel_builtin_extra\", 7)\n"
           "    m_SavedProperties.m_Colors = [{first: {name: \"_Color\"}, second: " + color.str() + "}]\n";
}

/// An interactive cloth of the shared assets' mesh and material with the fields given, drawn by
/// a cloth renderer.
std::string DescribeCloth(int id, const std::string& name, const Vector3f& position, int mesh, int material,
                          const std::string& fields)
{
    return DescribeGameObject(
        id, name, position,
        {{160, "InteractiveCloth\n    m_Enabled = 1\n    m_Mesh = ref(\"sharedassets0.assets\", " + std::to_string(mesh) +
                   ")\n" + fields},
         {161, "ClothRenderer\n    m_Enabled = 1\n    m_PauseWhenNotVisible = false\n"
               "    m_Materials = [ref(\"sharedassets0.assets\", " + std::to_string(material) + ")]\n"}});
}

/// Where a point falls in a picture of a camera with a vertical field of view of 60 degrees, the
/// point given in the camera's frame (right, up, depth ahead): its pixel column and row.
struct PictureProjection {
    int width = 0, height = 0;

    float HalfHeightAt(float depth) const { return depth * std::tan(3.14159265f / 6.0f); }
    int Column(float right, float depth) const
    {
        const float half = HalfHeightAt(depth) * float(width) / float(height);
        return int(float(width) * 0.5f * (1.0f + right / half));
    }
    int Row(float up, float depth) const { return int(float(height) * 0.5f * (1.0f - up / HalfHeightAt(depth))); }
    /// How far above the camera's axis, at the depth, the row's middle lies.
    float UpOfRow(int row, float depth) const
    {
        return (1.0f - (float(row) + 0.5f) / (0.5f * float(height))) * HalfHeightAt(depth);
    }
};

const unsigned char* PixelAt(const DecodedImage& picture, int column, int row)
{
    column = std::min(std::max(column, 0), int(picture.width) - 1);
    row = std::min(std::max(row, 0), int(picture.height) - 1);
    return &picture.rgba[(size_t(row) * picture.width + size_t(column)) * 4];
}

/// The pixel is mostly of the channel (0 red, 1 green): twice either other channel.
bool IsOfChannel(const unsigned char* pixel, int channel)
{
    const int own = pixel[channel];
    return own > 40 && own > 2 * pixel[(channel + 1) % 3] && own > 2 * pixel[(channel + 2) % 3];
}

/// The highest row of the column whose pixel is of the channel; -1 for none.
int HighestRowOf(const DecodedImage& picture, int column, int channel)
{
    for (int row = 0; row < int(picture.height); ++row)
        if (IsOfChannel(PixelAt(picture, column, row), channel))
            return row;
    return -1;
}

class ClothPlayerTest : public BuiltBundleTest {
protected:
    /// Bakes the level, runs it until the frame and decodes that frame's picture.
    DecodedImage PictureOf(const std::string& level, int frame)
    {
        const std::string bundle = MakeBundle(level);
        LinkBuiltinResources();
        const std::string path = m_Folder + "/cloth.png";
        const PlayerRun run = RunPlayer(bundle, "-frames " + std::to_string(frame) + " -screenshot " +
                                                    std::to_string(frame) + ":'" + path + "'");
        EXPECT_EQ(0, run.exitCode) << run.out;
        EXPECT_EQ(std::vector<std::string>(), ProblemLines(run.out)) << run.out;
        return DecodePNG(path);
    }
};

/// The blocks: their half size and top.
const float kBlockHalf = 0.6f, kBlockTop = 1.2f;
/// The resting cloths: 2 m squares.
const float kRestingClothSize = 2.0f;
const char* const kRestingClothFields = "    m_Thickness = 0.05\n    m_BendingStiffness = 0.2\n";

std::string RestingLevel()
{
    // The mesh collider's block stands left of the middle; the terrain (4 m square, 32 cells of
    // 12.5 cm) raises a block of the same size right of it.
    const float meshX = -1.4f, fieldX = 1.4f, fieldSize = 4.0f;
    const Vector3f fieldCorner(fieldX - fieldSize * 0.5f, 0.0f, -fieldSize * 0.5f);
    const float cellHalf = 0.0625f;
    auto raised = [=](float x, float z) {
        const float dx = std::fabs(x - fieldSize * 0.5f), dz = std::fabs(z - fieldSize * 0.5f);
        return std::max(dx, dz) <= kBlockHalf + cellHalf ? kBlockTop : 0.0f;
    };
    const MeshGeometry grid = MakeClothGrid(kRestingClothSize, kRestingClothSize, 20, 20);
    return GroundLevelManagers("Resting", "") + DescribeClothView(Vector3f(0.0f, 1.8f, -10.0f), 0.0f, 0.0f) +
           DescribeGameObject(200, "Block", Vector3f(meshX, kBlockHalf, 0.0f),
                              {{64, "MeshCollider\n    m_Enabled = true\n    m_Mesh = ref(\"sharedassets0.assets\", 1)\n"},
                               {33, "MeshFilter\n    m_Mesh = ref(\"sharedassets0.assets\", 1)\n"},
                               {23, "MeshRenderer\n    m_Enabled = 1\n"
                                    "    m_Materials = [ref(\"sharedassets0.assets\", 1002)]\n"}}) +
           DescribeGroundTerrain(300, "Raised", 33, fieldSize / 32.0f, 2.0f, raised) +
           DescribeGameObject(310, "Field", fieldCorner,
                              {{154, "TerrainCollider\n    m_Enabled = true\n    m_TerrainData = ref(300)\n"}}) +
           DescribeCloth(400, "Red Cloth", Vector3f(meshX, 2.0f, 0.0f), 2, 1000, kRestingClothFields) +
           DescribeCloth(500, "Green Cloth", Vector3f(fieldX, 2.0f, 0.0f), 2, 1001, kRestingClothFields) +
           "file \"sharedassets0.assets\"\n  object 1 Mesh\n" + DescribeMesh(MakeCubeGeometry(kBlockHalf), "Block") +
           "  object 2 Mesh\n" + DescribeMesh(grid, "Cloth") + DescribeMaterial(1000, "Red", 1.0f, 0.1f, 0.1f) +
           DescribeMaterial(1001, "Green", 0.1f, 1.0f, 0.1f) + DescribeMaterial(1002, "Grey", 0.3f, 0.3f, 0.35f);
}

TEST_F(ClothPlayerTest, ClothDroppedOnAMeshColliderAndOnATerrainRestsOnThem)
{
    const DecodedImage picture = PictureOf(RestingLevel(), 120);
    ASSERT_TRUE(picture.ok);
    // The camera stands at (0, 1.8, -10) looking along +z.
    const float eyeHeight = 1.8f, eyeZ = -10.0f;
    const PictureProjection view{int(picture.width), int(picture.height)};
    const std::pair<float, int> cloths[] = {{-1.4f, 0}, {1.4f, 1}};
    for (const auto& cloth : cloths)
    {
        SCOPED_TRACE(cloth.second == 0 ? "on the mesh" : "on the terrain");
        const int column = view.Column(cloth.first, -eyeZ);
        const int top = HighestRowOf(picture, column, cloth.second);
        ASSERT_GE(top, 0) << "no cloth above its block";
        // The highest cloth pixel of the column is the far edge of the cloth's top, above the
        // block's far side by the thickness.
        const float topHeight = eyeHeight + view.UpOfRow(top, kBlockHalf - eyeZ);
        EXPECT_GT(topHeight, kBlockTop - 0.02f);
        EXPECT_LT(topHeight, kBlockTop + 0.15f);
        // The hems hang over the block's front: cloth there, half-way down the overhang,
        const float overhang = 0.5f * (kRestingClothSize - 2.0f * kBlockHalf);
        const float front = -kBlockHalf - eyeZ;
        EXPECT_TRUE(IsOfChannel(PixelAt(picture, column, view.Row(kBlockTop - 0.5f * overhang - eyeHeight, front)),
                                cloth.second))
            << "no hem in front of the block";
        // and none near the ground below.
        for (const float x : {cloth.first - kBlockHalf, cloth.first, cloth.first + kBlockHalf})
            EXPECT_FALSE(
                IsOfChannel(PixelAt(picture, view.Column(x, front), view.Row(0.15f - eyeHeight, front)), cloth.second));
    }
}

/// The folded strip: 1.2 m wide along z; its lower layer runs 2 m along +x, bends up by a half
/// turn of radius 0.1 and its upper layer runs 1 m back, 0.2 above the lower.
const float kFoldRadius = 0.1f, kFoldThickness = 0.1f;
MeshGeometry MakeFoldedStrip()
{
    std::vector<Vector3f> line, normals;
    for (int i = 0; i <= 20; ++i)
    {
        line.push_back(Vector3f(-1.0f + 0.1f * float(i), 0.0f, 0.0f));
        normals.push_back(Vector3f(0.0f, 1.0f, 0.0f));
    }
    for (int i = 1; i < 3; ++i)
    {
        const float angle = -0.5f * 3.14159265f + 3.14159265f * float(i) / 3.0f;
        line.push_back(Vector3f(1.0f + kFoldRadius * std::cos(angle), kFoldRadius + kFoldRadius * std::sin(angle), 0.0f));
        normals.push_back(Vector3f(std::cos(angle), std::sin(angle), 0.0f));
    }
    for (int i = 0; i <= 10; ++i)
    {
        line.push_back(Vector3f(1.0f - 0.1f * float(i), 2.0f * kFoldRadius, 0.0f));
        normals.push_back(Vector3f(0.0f, -1.0f, 0.0f));
    }
    MeshGeometry mesh;
    const int columns = int(line.size()) - 1, rows = 12;
    for (int r = 0; r <= rows; ++r)
        for (size_t c = 0; c < line.size(); ++c)
        {
            mesh.positions.push_back(line[c] + Vector3f(0.0f, 0.0f, 1.2f * (float(r) / float(rows) - 0.5f)));
            mesh.normals.push_back(normals[c]);
        }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            const uint16_t a = uint16_t(r * (columns + 1) + c), b = uint16_t(a + columns + 1);
            for (uint16_t i : {a, b, uint16_t(a + 1), uint16_t(a + 1), b, uint16_t(b + 1)})
                mesh.indices.push_back(i);
        }
    return mesh;
}

std::string FoldedLevel(bool selfCollision)
{
    // The camera looks along -x at the bend from 3.5 m, its eye level 0.15.
    return GroundLevelManagers("Folded", "") + DescribeClothView(Vector3f(3.5f, 0.15f, 0.0f), 0.0f, -90.0f) +
           DescribeGameObject(200, "Floor", Vector3f(0.0f, -0.5f, 0.0f),
                              {{65, "BoxCollider\n    m_Enabled = true\n    m_Size = {x: 6, y: 1, z: 6}\n"}}) +
           DescribeCloth(300, "Folded Cloth", Vector3f(0.0f, 0.3f, 0.0f), 1, 1000,
                         std::string("    m_SelfCollision = ") + (selfCollision ? "true" : "false") +
                             "\n    m_BendingStiffness = 0\n    m_Thickness = " + std::to_string(kFoldThickness) + "\n") +
           "file \"sharedassets0.assets\"\n  object 1 Mesh\n" + DescribeMesh(MakeFoldedStrip(), "Folded") +
           DescribeMaterial(1000, "Red", 1.0f, 0.1f, 0.1f);
}

/// The runs of rows of the column whose pixels are of the channel: first and last row of each.
std::vector<std::pair<int, int>> RunsOf(const DecodedImage& picture, int column, int channel)
{
    std::vector<std::pair<int, int>> runs;
    for (int row = 0; row < int(picture.height); ++row)
    {
        if (!IsOfChannel(PixelAt(picture, column, row), channel))
            continue;
        if (!runs.empty() && runs.back().second == row - 1)
            runs.back().second = row;
        else
            runs.push_back({row, row});
    }
    return runs;
}

TEST_F(ClothPlayerTest, ASelfCollidingClothFoldedOnItselfKeepsItsUpperLayerAboveTheLower)
{
    const DecodedImage picture = PictureOf(FoldedLevel(true), 90);
    ASSERT_TRUE(picture.ok);
    const PictureProjection view{int(picture.width), int(picture.height)};
    // The eye, at 0.15, lies between the layers: the lower one (resting the thickness above the
    // floor) is seen from above, below the horizon; the upper one (the thickness above the
    // lower) from below, above it. Their far ends, the nearest to the horizon, lie at x 0 and -1.
    const float eyeHeight = 0.15f;
    const int horizon = int(picture.height) / 2;
    const std::vector<std::pair<int, int>> runs = RunsOf(picture, view.Column(0.0f, 3.0f), 0);
    ASSERT_EQ(2u, runs.size()) << "the layers are not two";
    EXPECT_LT(runs[0].second, horizon) << "the upper layer sank through the lower";
    EXPECT_GT(runs[1].first, horizon);
    const float upper = eyeHeight + view.UpOfRow(runs[0].second, 3.5f - 0.0f);
    const float lower = eyeHeight + view.UpOfRow(runs[1].first, 3.5f + 1.0f);
    EXPECT_NEAR(kFoldThickness, lower, 0.5f * kFoldThickness);
    EXPECT_NEAR(kFoldThickness, upper - lower, 0.5f * kFoldThickness);
}

std::string TornLevel()
{
    // The cloth (2 m square at height 2, textured in two halves: its seam keeps its render
    // buffers apart from the simulation's) hangs from two posts along its x edges; a 20 kg crate
    // falls on its middle from 1 m above. The camera looks down from 6 m above the cloth.
    const std::string post = "BoxCollider\n    m_Enabled = true\n    m_Size = {x: 0.15, y: 0.3, z: 2.4}\n";
    return GroundLevelManagers("Torn", "") + DescribeClothView(Vector3f(0.0f, 8.0f, 0.0f), 90.0f, 0.0f) +
           DescribeGameObject(200, "Left Post", Vector3f(-1.0f, 2.0f, 0.0f), {{65, post}}) +
           DescribeGameObject(210, "Right Post", Vector3f(1.0f, 2.0f, 0.0f), {{65, post}}) +
           DescribeGameObject(220, "Crate", Vector3f(0.0f, 3.0f, 0.0f),
                              {{54, "Rigidbody\n    m_Mass = 20\n    m_UseGravity = true\n"},
                               {65, "BoxCollider\n    m_Enabled = true\n    m_Size = {x: 0.6, y: 0.6, z: 0.6}\n"}}) +
           DescribeCloth(300, "Torn Cloth", Vector3f(0.0f, 2.0f, 0.0f), 1, 1000,
                         "    m_Thickness = 0.05\n    m_TearFactor = 0.3\n    m_AttachedColliders = [{m_Collider: ref(202), "
                         "m_TwoWayInteraction: false, m_Tearable: false}, {m_Collider: ref(212), "
                         "m_TwoWayInteraction: false, m_Tearable: false}]\n") +
           "file \"sharedassets0.assets\"\n  object 1 Mesh\n" + DescribeMesh(MakeClothGrid(2.0f, 2.0f, 20, 20, true), "Sheet") +
           DescribeMaterial(1000, "Red", 1.0f, 0.1f, 0.1f);
}

TEST_F(ClothPlayerTest, ATornClothsPictureShowsTheHoleItTore)
{
    const DecodedImage picture = PictureOf(TornLevel(), 90);
    ASSERT_TRUE(picture.ok);
    const PictureProjection view{int(picture.width), int(picture.height)};
    // Looking down, the picture's right is +x and its up +z; the cloth lies 6 m away.
    const float depth = 6.0f;
    const unsigned char* corner = PixelAt(picture, 0, 0);
    const std::vector<int> background = {corner[0], corner[1], corner[2]};
    // The cloth beside the posts is still there;
    for (const float x : {-0.8f, 0.8f})
        EXPECT_TRUE(IsOfChannel(PixelAt(picture, view.Column(x, depth), view.Row(0.0f, depth)), 0)) << x;
    // where the crate went through, the background shows.
    for (const float x : {-0.15f, 0.15f})
        for (const float z : {-0.15f, 0.15f})
        {
            const unsigned char* pixel = PixelAt(picture, view.Column(x, depth), view.Row(z, depth));
            EXPECT_EQ(background, std::vector<int>({pixel[0], pixel[1], pixel[2]})) << x << " " << z;
        }
}

}  // namespace
