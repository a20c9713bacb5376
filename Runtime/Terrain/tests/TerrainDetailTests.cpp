// Terrain details: patch meshes by density and dither, the vertex limit, prototype mesh data and
// the atlas (also prepared on the reading thread), where objects stand and face; and the detail
// renderer's visible patches, cache, per-draw values, wave time and unsupported billboards.
#include <algorithm>
#include <cmath>

#include "Runtime/Camera/MeshIntermediateRenderer.h"
#include "Runtime/Core/Math/Intersection.h"
#include "Runtime/Objects/HideFlags.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Shaders/MaterialPropertyList.h"
#include "Runtime/Terrain/DetailLayerRenderer.h"
#include "Runtime/Terrain/tests/TerrainDrawingSupport.h"

namespace {

// UnsupportedBillboardTest registers a shader under this name whose pass cannot be parsed, which
// is how the billboard mode ends up without a usable shader there.
const char* const kBillboardShader = "Hidden/TerrainEngine/Details/BillboardWavingDoublePass";

// Fixture with builders for terrains, prototypes and meshes, and readers for the results. Textures
// and patch meshes made here are recorded in m_Objects by instance ID, not by pointer, so an entry
// stays harmless to look up after its object is destroyed.
class TerrainDetailTest : public TerrainDrawingTest {
protected:
    Texture2D& NewTexture(int size, ColorRGBA32 color)
    {
        Texture2D* texture = NewTexture2DObject();
        m_Objects.push_back(texture->GetInstanceID());
        EXPECT_TRUE(texture->InitTexture(size, size, kTexFormatRGBA32, kTextureCreateMipMaps, 1, 0));
        uint8_t* pixels = texture->GetRawImageData();
        // Fills size * size texels of four bytes from the start of the image data, which is the
        // full-size level: a 4 x 4 texture gets 64 bytes. The smaller mip levels are not written
        // here.
        for (int i = 0; i < size * size; ++i)
            std::memcpy(pixels + i * 4, &color, 4);
        texture->UpdateImageData();
        return *texture;
    }

    /// A flat-ish 129-sample terrain 128 units across with P x P patches of S x S samples, every
    /// patch holding the layer slots (prototype indices), every sample the count n.
    TerrainData& DetailTerrain(int P, int S, const std::vector<uint8_t>& layers, uint8_t n,
                               TerrainShape shape = TerrainShape::kSineHills)
    {
        TerrainData& terrain = MakeTerrain(129, shape, Vector3f(1, 10, 1));
        DetailDatabase& details = terrain.GetDetailDatabase();
        details.SetPatchLayout(P, S);
        details.GetPatches().resize(size_t(P * P));
        for (DetailPatch& patch : details.GetPatches())
        {
            patch.layerIndices.assign(layers.begin(), layers.end());
            // The counts lie layer after layer, S * S entries each, in the order of layerIndices.
            // With S = 8 the second layer starts at entry 64, which the vertex limit test relies
            // on when it edits the counts by hand.
            patch.numberOfObjects.resize_initialized(layers.size() * size_t(S * S), n);
        }
        return terrain;
    }

    // The returned reference points into the database's growable array, so finish with it before
    // adding another prototype: the next resize may move the elements. A null texture is accepted
    // here and stands for a prototype that cannot be used.
    DetailPrototype& AddTexturePrototype(TerrainData& terrain, int mode, Texture2D* texture)
    {
        dynamic_array<DetailPrototype>& prototypes = terrain.GetDetailDatabase().GetDetailPrototypes();
        prototypes.resize(prototypes.size() + 1);
        DetailPrototype& prototype = prototypes.back();
        prototype.prototypeTexture = texture;
        prototype.renderMode = mode;
        prototype.usePrototypeMesh = 0;
        return prototype;
    }

    /// A prototype game object drawing the mesh with one material per entry of `materials`.
    DetailPrototype& AddMeshPrototype(TerrainData& terrain, int mode, Mesh& mesh, int materials = 1,
                                      Texture2D* texture = nullptr)
    {
        MeshRenderer& renderer = NewMeshRenderer(&mesh);
        renderer.SetMaterialCount(materials);
        // One material is shared by every slot. What the mesh prototype tests vary is the number
        // of slots, not what is in them.
        Material* material = MakeMaterial(m_Diffuse);
        if (texture != nullptr)
            material->SetTexture(FastPropertyName("_MainTex"), texture);
        for (int i = 0; i < materials; ++i)
            renderer.SetMaterialRaw(PPtr<Material>(material), i);
        dynamic_array<DetailPrototype>& prototypes = terrain.GetDetailDatabase().GetDetailPrototypes();
        prototypes.resize(prototypes.size() + 1);
        DetailPrototype& prototype = prototypes.back();
        // The prototype refers to the game object, not to the mesh; the mesh data is copied out of
        // its renderer when the atlas is generated.
        prototype.prototype = renderer.GetGameObject();
        prototype.renderMode = mode;
        prototype.usePrototypeMesh = 1;
        return prototype;
    }

    /// A mesh of `vertices` vertices with uvs and `triangles` triangles over the first vertices.
    Mesh& MeshOfVertices(uint32_t vertices, uint32_t triangles)
    {
        // Needs vertices >= 3 * triangles, or the indices run past the vertices. Asking for 40000
        // vertices and one triangle gives a mesh that is heavy in vertices but has just three
        // indices, so the vertex limit can be reached cheaply.
        Mesh& mesh = NewMesh();
        std::vector<Vector3f> positions(vertices);
        std::vector<Vector2f> uvs(vertices);
        for (uint32_t i = 0; i < vertices; ++i)
            positions[i] = Vector3f(float(i % 7) * 0.1f, float(i % 3) * 0.1f, 0.0f);
        mesh.SetVertices(positions.data(), vertices);
        mesh.SetUV(0, uvs.data(), vertices);
        std::vector<uint32_t> indices;
        for (uint32_t t = 0; t < triangles; ++t)
            indices.insert(indices.end(), {3 * t, 3 * t + 1, 3 * t + 2});
        mesh.SetTriangles(indices.data(), uint32_t(indices.size()), 0);
        return mesh;
    }

    // Builds one patch mesh the way the renderer needs it: the atlas comes first, because
    // generating it fills the prototypes' vertices and uvs that the patch copies. Returns null
    // when nothing of this mode stands in the patch, and such a result is not recorded.
    Mesh* PatchMesh(TerrainData& terrain, int x, int y, int mode, float density)
    {
        DetailDatabase& details = terrain.GetDetailDatabase();
        details.GenerateTextureAtlasIfStale();
        Mesh* mesh = details.CreatePatchMesh(x, y, terrain.GetHeightmap().GetSize(), mode, density);
        if (mesh != nullptr)
            m_Objects.push_back(mesh->GetInstanceID());
        return mesh;
    }

    // Copies the positions out so that two meshes can be compared as whole vectors.
    static std::vector<Vector3f> Positions(const Mesh& mesh)
    {
        std::vector<Vector3f> positions(mesh.GetVertexCount());
        mesh.ExtractVertexArray(positions.data());
        return positions;
    }

    // Takes the first renderer entry without a check, so one must exist already; the tests call
    // this after CullTerrains.
    static DetailLayerRenderer& Details(SceneTerrain& terrain) { return *terrain.renderers[0].detailRenderer; }

    /// The detail draws the camera queued (the patch draws left out).
    static std::vector<MeshIntermediateRenderer*> DetailDraws(Camera& camera, DetailLayerRenderer& details)
    {
        // A queued node counts as a detail draw when its first material is that of one of the
        // detail modes. That match is also what justifies the static_cast. The pointers still
        // belong to the camera's queue, so the tests read them before they call DrawQueued.
        std::vector<MeshIntermediateRenderer*> draws;
        IntermediateRenderers& queued = camera.GetIntermediateRenderers();
        for (size_t i = 0; i < queued.GetCount(); ++i)
        {
            BaseRenderer* renderer = queued.GetNodes()[i].renderer;
            for (int mode = 0; mode < kDetailRenderModeCount; ++mode)
                if (renderer->GetMaterial(0) == PPtr<Object>(details.GetMaterial(mode)))
                    draws.push_back(static_cast<MeshIntermediateRenderer*>(renderer));
        }
        return draws;
    }

    // Angles are in degrees: zero looks along +z, 90 about y along +x, and a positive angle about
    // x pitches down, with 90 looking straight down. Returns the same camera so that the call can
    // wrap MakeCamera.
    static Camera& LookAlong(Camera& camera, const Vector3f& euler)
    {
        camera.GetGameObject()->QueryComponent<Transform>()->SetLocalEulerAngles(euler);
        return camera;
    }
};

// Compares three sources for each density: the expected number of objects, the counting pass and
// the finished mesh. A second build from the same input must match exactly, so the random
// placement has to depend on the patch alone and not on earlier calls.
TEST_F(TerrainDetailTest, ObjectsPerSampleFollowTheDensityThroughTheDitherAndRepeatExactly)
{
    struct Case {
        float density;
        uint8_t n;
        uint32_t objects;
    };
    // 8 x 8 samples see every dither value once: density 0.5 with n = 1 keeps the 32 values of
    // 33 and above, 0.1 with n = 2 the 13 of 52 and above.
    const Case cases[] = {{0.0f, 1, 0}, {1.0f, 3, 192}, {0.5f, 1, 32}, {0.25f, 4, 64}, {0.1f, 2, 13}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "density " << c.density << ", n " << int(c.n));
        // Sample counts differ from case to case, so each case gets its own terrain. Patch (1, 0)
        // is used instead of (0, 0), so a mix-up of x and y or of the patch index has a chance to
        // show.
        TerrainData& terrain = DetailTerrain(2, 8, {0}, c.n);
        AddTexturePrototype(terrain, kDetailWavingGrass, &NewTexture(4, ColorRGBA32(0, 255, 0, 255)));
        DetailDatabase& details = terrain.GetDetailDatabase();
        details.GenerateTextureAtlas();
        uint32_t vertices = 0, indices = 0;
        details.CountPatchGeometry(1, 0, kDetailWavingGrass, c.density, vertices, indices);
        // Each object is a quad of four vertices and two triangles. At density 0.1 with n = 2 a
        // sample wants 0.2 objects, 64 samples want 12.8, and the dither makes that 13: 52
        // vertices and 78 indices.
        EXPECT_EQ(4 * c.objects, vertices);
        EXPECT_EQ(6 * c.objects, indices);
        Mesh* mesh = PatchMesh(terrain, 1, 0, kDetailWavingGrass, c.density);
        if (c.objects == 0)
        {
            // No objects means no mesh at all, not an empty one, so callers must test for null.
            EXPECT_EQ(nullptr, mesh);
            continue;
        }
        ASSERT_NE(nullptr, mesh);
        EXPECT_EQ(vertices, mesh->GetVertexCount());
        EXPECT_EQ(indices, mesh->GetTotalIndexCount());
        EXPECT_EQ(int(kHideAndDontSaveHideFlags), mesh->GetHideFlags());
        Mesh* again = PatchMesh(terrain, 1, 0, kDetailWavingGrass, c.density);
        ASSERT_NE(nullptr, again);
        // The comparison is exact, without a tolerance: both builds have to take the same random
        // values in the same order.
        EXPECT_EQ(Positions(*mesh), Positions(*again));
        std::vector<uint32_t> first, second;
        mesh->GetTriangles(first);
        again->GetTriangles(second);
        EXPECT_EQ(first, second);
        // Another render mode finds nothing in the patch.
        details.CountPatchGeometry(1, 0, kDetailBillboard, c.density, vertices, indices);
        EXPECT_EQ(0u, vertices);
        EXPECT_EQ(nullptr, PatchMesh(terrain, 1, 0, kDetailBillboard, c.density));
    }
}

// A patch mesh is sized from the counting pass and filled by the generating pass, so the second
// may never write more vertices or indices than the first announced. Both blocks press against the
// limit of 50000 vertices that the expected counts show.
TEST_F(TerrainDetailTest, NearTheVertexLimitAPatchNeverHoldsMoreThanWasCounted)
{
    {
        SCOPED_TRACE("a prototype of 40000 vertices stands once in a patch");
        TerrainData& terrain = DetailTerrain(1, 8, {0}, 1);
        // All 64 samples ask for an object, but a second one would bring the patch to 80000
        // vertices, so one is all that fits.
        AddMeshPrototype(terrain, kDetailVertexLit, MeshOfVertices(40000, 1));
        uint32_t vertices = 0, indices = 0;
        terrain.GetDetailDatabase().GenerateTextureAtlas();
        terrain.GetDetailDatabase().CountPatchGeometry(0, 0, kDetailVertexLit, 1.0f, vertices, indices);
        EXPECT_EQ(40000u, vertices);
        Mesh* mesh = PatchMesh(terrain, 0, 0, kDetailVertexLit, 1.0f);
        ASSERT_NE(nullptr, mesh);
        EXPECT_EQ(40000u, mesh->GetVertexCount());
    }
    {
        // The counting pass gives the big layer two objects of its five at half density; the
        // generating pass caps the sample first and places one, leaving the quads more room
        // than they were counted for.
        SCOPED_TRACE("the two passes disagree");
        TerrainData& terrain = DetailTerrain(1, 8, {0, 1}, 0);
        AddMeshPrototype(terrain, kDetailVertexLit, MeshOfVertices(20000, 1));
        AddTexturePrototype(terrain, kDetailVertexLit, &NewTexture(4, ColorRGBA32(0, 255, 0, 255)));
        DetailPatch& patch = terrain.GetDetailDatabase().GetPatches()[0];
        // Only the first sample of the big layer holds objects. Five at density 0.5 make 2.5, of
        // which the counting pass takes two, or 40000 vertices.
        patch.numberOfObjects[0] = 5;
        // The second layer begins at entry 8 * 8 = 64. 94 per sample at half density is 47, and
        // over 64 samples that asks for 3008 quads, more than the 2500 that still fit after the
        // two big objects.
        std::fill(patch.numberOfObjects.begin() + 64, patch.numberOfObjects.end(), uint8_t(94));
        DetailDatabase& details = terrain.GetDetailDatabase();
        details.GenerateTextureAtlas();
        uint32_t vertices = 0, indices = 0;
        details.CountPatchGeometry(0, 0, kDetailVertexLit, 0.5f, vertices, indices);
        EXPECT_EQ(50000u, vertices);
        // Two big objects bring three indices each and 2500 quads six each, 15006 together; the
        // vertices are 2 * 20000 + 2500 * 4 = 50000.
        EXPECT_EQ(3u * 2 + 6u * 2500, indices);
        Mesh* mesh = PatchMesh(terrain, 0, 0, kDetailVertexLit, 0.5f);
        ASSERT_NE(nullptr, mesh);
        EXPECT_LE(mesh->GetVertexCount(), vertices);
        // This is the tighter check. With one big object placed, all 3008 quads would fit by
        // vertices (20000 + 12032), but they would need 3 + 18048 = 18051 indices where 15006 were
        // counted.
        EXPECT_LE(mesh->GetTotalIndexCount(), indices);
        std::vector<uint32_t> triangles;
        mesh->GetTriangles(triangles);
        EXPECT_EQ(mesh->GetTotalIndexCount(), triangles.size());
        // Every index has to name a vertex the mesh really holds, also when fewer objects were
        // placed than counted.
        EXPECT_LT(*std::max_element(triangles.begin(), triangles.end()), mesh->GetVertexCount());
    }
}

// Uses four prototypes: a textured quad, a mesh with one material, a mesh with two, and one
// without a texture. The last two give no geometry but keep their places, because the patches'
// layers refer to prototypes by index.
TEST_F(TerrainDetailTest, PrototypesBecomeMeshDataAndTheirTexturesShareOneAtlas)
{
    TerrainData& terrain = DetailTerrain(1, 8, {0}, 1);
    Texture2D& red = NewTexture(8, ColorRGBA32(255, 0, 0, 255));
    Texture2D& green = NewTexture(16, ColorRGBA32(0, 255, 0, 255));
    AddTexturePrototype(terrain, kDetailWavingGrass, &red);
    AddMeshPrototype(terrain, kDetailVertexLit, NewQuadStrip(2), 1, &green);
    AddMeshPrototype(terrain, kDetailVertexLit, NewQuadStrip(1), 2);
    AddTexturePrototype(terrain, kDetailWavingGrass, nullptr);
    DetailDatabase& details = terrain.GetDetailDatabase();
    ASSERT_TRUE(details.IsStale());
    details.GenerateTextureAtlas();
    EXPECT_FALSE(details.IsStale());
    const dynamic_array<DetailPrototype>& prototypes = details.GetDetailPrototypes();

    const DetailPrototype& quad = prototypes[0];
    ASSERT_EQ(4u, quad.vertices.size());
    // The corners run foot left, top left, top right, foot right, with x centred on zero and the
    // foot at y = 0.
    EXPECT_EQ(Vector3f(-0.5f, 1.0f, 0.0f), quad.vertices[1]);
    // Foot corners are darker and have alpha 0, top corners are white with alpha 255, so the
    // colours tell the foot of the quad from its top.
    EXPECT_EQ(ColorRGBA32(160, 160, 160, 0), quad.colors[0]);
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), quad.colors[2]);
    EXPECT_TRUE(quad.normals.empty());
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 2, 3, 0}), std::vector<uint16_t>(quad.triangles.begin(), quad.triangles.end()));

    const DetailPrototype& strip = prototypes[1];
    // Two quads with four vertices each: the strip does not share the vertices between neighbours,
    // hence 8 vertices and 12 indices.
    ASSERT_EQ(8u, strip.vertices.size());
    EXPECT_EQ(12u, strip.triangles.size());
    EXPECT_EQ(Vector3f(0, 0, 1), strip.normals[5]);
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), strip.colors[3]) << "a mesh without colours is white";
    EXPECT_TRUE(prototypes[2].vertices.empty()) << "two materials";
    EXPECT_TRUE(prototypes[3].vertices.empty()) << "no texture";

    Texture2D* atlas = details.GetAtlas();
    ASSERT_NE(nullptr, atlas);
    EXPECT_NE(0, atlas->GetInstanceID());
    EXPECT_EQ(int(kHideAndDontSaveHideFlags), atlas->GetHideFlags());
    EXPECT_EQ(int(kTexWrapClamp), atlas->GetWrapMode());
    // One rectangle for each prototype, including the unusable ones, so that a prototype's index
    // is also the index of its rectangle.
    ASSERT_EQ(4u, details.GetAtlasRects().size());
    // The quad's uvs and the strip's moved into the rectangles of their textures.
    for (int i = 0; i < 2; ++i)
    {
        const Rectf& rect = details.GetAtlasRects()[size_t(i)];
        EXPECT_GT(rect.width, 0.0f);
        // Corner 2 has uv (1, 1) in both meshes, so after the move it must lie at the far corner
        // of the rectangle, x + width and y + height. An unmoved uv would still be (1, 1) and
        // fail, as two textures share the atlas.
        const Vector2f& corner = i == 0 ? prototypes[0].uvs[2] : prototypes[1].uvs[2];
        const Vector2f original = i == 0 ? Vector2f(1, 1) : Vector2f(1, 1);
        EXPECT_FLOAT_EQ(rect.x + original.x * rect.width, corner.x);
        EXPECT_FLOAT_EQ(rect.y + original.y * rect.height, corner.y);
    }
    // A prototype without a texture gets a rectangle of no width.
    EXPECT_EQ(0.0f, details.GetAtlasRects()[3].width);
}

// The work is split in two. PrepareTextureAtlas packs the preload list without registering any
// object; GenerateTextureAtlasIfStale later gives that atlas its instance ID and hide flags and
// builds the prototypes' mesh data from the rectangles already packed.
TEST_F(TerrainDetailTest, AnAtlasPackedOnTheReadingThreadIsFinishedByTheLoad)
{
    Texture2D& red = NewTexture(8, ColorRGBA32(255, 0, 0, 255));
    Texture2D& blue = NewTexture(8, ColorRGBA32(0, 0, 255, 255));
    {
        SCOPED_TRACE("a texture of the list is missing");
        TerrainData& terrain = DetailTerrain(1, 8, {0}, 1);
        DetailDatabase& details = terrain.GetDetailDatabase();
        details.GetPreloadTextureAtlasData().push_back(&red);
        // One null entry is enough to give up the whole preparation: no atlas is left behind, not
        // even one holding the texture that is present.
        details.GetPreloadTextureAtlasData().push_back(PPtr<Texture2D>());
        details.PrepareTextureAtlas();
        EXPECT_EQ(nullptr, details.GetAtlas());
    }
    TerrainData& terrain = DetailTerrain(1, 8, {0}, 1);
    AddTexturePrototype(terrain, kDetailWavingGrass, &red);
    AddTexturePrototype(terrain, kDetailWavingGrass, &blue);
    DetailDatabase& details = terrain.GetDetailDatabase();
    // The list has to follow the order of the prototypes, since rectangle i is later applied to
    // prototype i.
    details.GetPreloadTextureAtlasData().push_back(&red);
    details.GetPreloadTextureAtlasData().push_back(&blue);
    // Taken after the textures, the terrain and the prototypes exist, so a difference afterwards
    // can come only from the preparation.
    const size_t mapped = InstanceIDMap::Size();
    details.PrepareTextureAtlas();
    ASSERT_NE(nullptr, details.GetAtlas());
    EXPECT_EQ(0, details.GetAtlas()->GetHideFlags()) << "not yet finished by the main thread";
    EXPECT_EQ(0, details.GetAtlas()->GetInstanceID()) << "the reading thread leaves the instance-ID map alone";
    EXPECT_EQ(mapped, InstanceIDMap::Size());
    // A copy, so that the uvs built by the finishing step are compared with the rectangles as they
    // were prepared, even if that step were to replace them.
    const std::vector<Rectf> prepared(details.GetAtlasRects().begin(), details.GetAtlasRects().end());
    ASSERT_EQ(2u, prepared.size());

    Texture2D* atlas = details.GetAtlas();
    // Finishing must reuse the prepared texture. The same pointer before and after shows that
    // nothing was packed a second time.
    details.GenerateTextureAtlasIfStale();
    EXPECT_EQ(atlas, details.GetAtlas()) << "the prepared atlas is kept";
    EXPECT_NE(0, atlas->GetInstanceID());
    EXPECT_EQ(atlas, InstanceIDMap::Lookup(atlas->GetInstanceID()));
    EXPECT_EQ(int(kHideAndDontSaveHideFlags), details.GetAtlas()->GetHideFlags());
    EXPECT_FALSE(details.IsStale());
    // The second prototype is checked because its rectangle shows whether the order of the list
    // was kept; the uv is again the (1, 1) corner.
    const Vector2f& top = details.GetDetailPrototypes()[1].uvs[2];
    EXPECT_FLOAT_EQ(prepared[1].x + prepared[1].width, top.x);
    EXPECT_FLOAT_EQ(prepared[1].y + prepared[1].height, top.y);
}

// Builds the same patch once for each render mode, with one prototype for each mode, and checks
// every vertex against the heightmap at the (u, v) stored in its second uv set.
TEST_F(TerrainDetailTest, ObjectsStandOnTheSurfaceOfTheirSampleAndFaceAsTheirModeSays)
{
    TerrainData& terrain = DetailTerrain(4, 4, {0, 1, 2}, 2);
    Texture2D& grass = NewTexture(4, ColorRGBA32(0, 255, 0, 255));
    DetailPrototype& billboard = AddTexturePrototype(terrain, kDetailBillboard, &grass);
    // Equal minimum and maximum take the chance out of the size: the quad is exactly 2 wide and 3
    // high, so its corners are known. Set before the next prototype is added, while the reference
    // is still good.
    billboard.minWidth = billboard.maxWidth = 2.0f;
    billboard.minHeight = billboard.maxHeight = 3.0f;
    AddMeshPrototype(terrain, kDetailVertexLit, NewQuadStrip(1));
    AddTexturePrototype(terrain, kDetailWavingGrass, &grass);
    const Heightmap& heightmap = terrain.GetHeightmap();
    // With four patches along a side, patch (2, 1) covers u from 0.5 to 0.75 and v from 0.25 to
    // 0.5; these are the limits used below.
    const int patchX = 2, patchY = 1;

    for (int mode = 0; mode < kDetailRenderModeCount; ++mode)
    {
        SCOPED_TRACE(mode);
        Mesh* mesh = PatchMesh(terrain, patchX, patchY, mode, 1.0f);
        ASSERT_NE(nullptr, mesh);
        // Each mode has one layer of 4 x 4 samples with two objects each and four vertices per
        // object: 128 vertices.
        ASSERT_EQ(4u * 2 * 16, mesh->GetVertexCount());
        const uint32_t channels = mesh->GetAvailableChannels();
        // Only billboards carry tangents; there they hold the corner offsets that the shader opens
        // into a quad.
        EXPECT_EQ(mode == kDetailBillboard, (channels & kShaderChannelTangentMask) != 0);
        StrideIterator<Vector3f> position = mesh->GetVertexBegin(), normal = mesh->GetNormalBegin();
        StrideIterator<Vector2f> uv1 = mesh->GetUvBegin(1);
        StrideIterator<Vector4f> tangent = mesh->GetTangentBegin();
        int misplaced = 0, wrongNormals = 0, wrongCorners = 0;
        // The tangent iterator is not advanced here but in the billboard branch, because the other
        // modes have no tangents to read.
        for (uint32_t v = 0; v < mesh->GetVertexCount(); ++v, ++position, ++normal, ++uv1)
        {
            const Vector2f uv = *uv1;
            // Inside the patch, standing on the surface under (u, v).
            misplaced += uv.x < 0.5f || uv.x > 0.75f || uv.y < 0.25f || uv.y > 0.5f;
            const Vector3f terrainNormal = heightmap.GetInterpolatedNormal(uv.x, uv.y);
            if (mode == kDetailBillboard)
            {
                // All four vertices of a billboard sit at its foot, so each can be compared with
                // the surface point itself: u * 128 across and the interpolated height. Other
                // modes have their corners spread out already, so this check would not hold for
                // them.
                misplaced += std::fabs((*position).y - heightmap.GetInterpolatedHeight(uv.x, uv.y)) > 1e-4f ||
                             std::fabs((*position).x - uv.x * 128.0f) > 1e-3f;
                const Vector4f corner = *tangent;
                ++tangent;
                // Half the width to either side and the full height above the foot, in the same
                // corner order as the prototype quad.
                const Vector2f expected[4] = {Vector2f(-1, 0), Vector2f(-1, 3), Vector2f(1, 3), Vector2f(1, 0)};
                wrongCorners += corner.x != expected[v % 4].x || corner.y != expected[v % 4].y || corner.z != 0.0f;
                wrongNormals += !(*normal == terrainNormal);
            }
            else if (mode == kDetailWavingGrass)
                wrongNormals += !(*normal == terrainNormal);
            else
                // The strip faces +z; turned about y it keeps y = 0 and length 1.
                wrongNormals += std::fabs((*normal).y) > 1e-5f || std::fabs(Magnitude(*normal) - 1.0f) > 1e-5f;
        }
        // Failures are counted and checked once after the loop, so a broken patch reports a few
        // numbers and not a line for each vertex.
        EXPECT_EQ(0, misplaced);
        EXPECT_EQ(0, wrongNormals);
        EXPECT_EQ(0, wrongCorners);
        if (mode == kDetailBillboard)
        {
            // The bounds make room for the quads the shader opens.
            const AABB& bounds = mesh->GetBounds();
            const float top = bounds.GetCenter().y + bounds.GetExtent().y;
            float highest = -1e9f;
            for (const Vector3f& p : Positions(*mesh))
                highest = std::max(highest, p.y);
            // The vertices all lie at the feet, so bounds taken from them alone would end 3 units
            // too low and the patch could be culled while its quads are still in view.
            EXPECT_NEAR(highest + 3.0f, top, 1e-3f);
        }
    }
}

// Follows the patch cache through two camera positions: first well inside the terrain, then
// outside its edge, where old entries have to go.
TEST_F(TerrainDetailTest, TheCameraDrawsThePatchesWithinTheDetailDistanceAndCollectDropsTheRest)
{
    TerrainData& data = DetailTerrain(8, 8, {0}, 1, TerrainShape::kFlat);
    AddTexturePrototype(data, kDetailWavingGrass, &NewTexture(4, ColorRGBA32(0, 255, 0, 255)));
    SceneTerrain& terrain = PlaceTerrain(data, Vector3f(0, 0, 0));
    terrain.detailDistance = 30.0f;
    Camera& camera = LookAlong(MakeCamera(Vector3f(40, 5, 40)), Vector3f(0, 0, 0));
    Manager().CullTerrains(camera, ~0u);
    DetailLayerRenderer& details = Details(terrain);
    // Held by reference, so the checks after the second cull see the cache as it is then.
    const DetailLayerRenderer::PatchCache& cache = details.GetCache(kDetailWavingGrass);
    // Patches are 16 units: the camera's patch is (3, 3) (rounded), the range 3 patches around it.
    EXPECT_EQ(7u * 7u, cache.size());
    std::vector<std::pair<int, int>> drawn;
    for (const auto& entry : cache)
        if (entry.second.visible)
            drawn.emplace_back(entry.second.x, entry.second.y);
    ASSERT_FALSE(drawn.empty());
    for (const auto& patch : drawn)
    {
        // In front of the camera (looking along +z) and within 30 units.
        EXPECT_GE((patch.second + 1) * 16, 40) << patch.first << ", " << patch.second;
        EXPECT_LE(std::max(0, patch.second * 16 - 40), 30);
    }
    // One prototype and one mode, so each visible patch is one draw.
    EXPECT_EQ(drawn.size(), DetailDraws(camera, details).size());
    DrawQueued(camera);

    // Beyond the terrain's edge, the range is clamped and the near patches are still drawn.
    camera.GetGameObject()->QueryComponent<Transform>()->SetLocalPosition(Vector3f(-20, 5, 60));
    LookAlong(camera, Vector3f(0, 90, 0));
    // Moves the clock on, so that the second cull belongs to a new frame.
    m_Clock.frame = 1;
    Manager().CullTerrains(camera, ~0u);
    const std::vector<MeshIntermediateRenderer*> edge = DetailDraws(camera, details);
    EXPECT_FALSE(edge.empty());
    for (const auto& entry : cache)
        EXPECT_LE(entry.second.x, 2) << "the entries around the old position went";
    DrawQueued(camera);
}

// Checks the material values attached to each draw, with the terrain away from the origin so that
// world and terrain space cannot be confused.
TEST_F(TerrainDetailTest, EachDrawCarriesTheWaveAndDistanceValuesOfItsMode)
{
    TerrainData& data = DetailTerrain(2, 8, {0, 1}, 1, TerrainShape::kFlat);
    Texture2D& grass = NewTexture(4, ColorRGBA32(0, 255, 0, 255));
    AddTexturePrototype(data, kDetailWavingGrass, &grass);
    AddTexturePrototype(data, kDetailVertexLit, &grass);
    SceneTerrain& terrain = PlaceTerrain(data, Vector3f(10, 0, 20));
    terrain.detailDistance = 200.0f;
    terrain.lightmapIndex = 3;
    Camera& camera = LookAlong(MakeCamera(Vector3f(70, 30, 20)), Vector3f(30, 0, 0));
    TerrainTestDeltaTime() = 0.5f;
    Manager().CullTerrains(camera, ~0u);
    // The first frame is drawn before the second cull, so the values read below are those of the
    // second frame.
    DrawQueued(camera);
    m_Clock.frame = 1;
    Manager().CullTerrains(camera, ~0u);
    DetailLayerRenderer& details = Details(terrain);
    // Two frames of 0.5 s at strength 0.5.
    EXPECT_FLOAT_EQ(2 * 0.5f * 0.5f * 0.05f, details.GetWaveTime());

    const std::vector<MeshIntermediateRenderer*> draws = DetailDraws(camera, details);
    ASSERT_FALSE(draws.empty());
    bool sawModes[kDetailRenderModeCount] = {};
    for (MeshIntermediateRenderer* draw : draws)
    {
        // Whatever is not vertex lit is taken as waving grass, which holds because this terrain
        // has no billboard prototype.
        const int mode = draw->GetMaterial(0) == PPtr<Object>(details.GetMaterial(kDetailVertexLit)) ? kDetailVertexLit
                                                                                                     : kDetailWavingGrass;
        sawModes[mode] = true;
        SCOPED_TRACE(mode);
        EXPECT_FALSE(draw->GetCastShadows());
        EXPECT_TRUE(draw->GetReceiveShadows());
        EXPECT_EQ(3, draw->GetLightmapIndex());
        const MaterialPropertyList* values = draw->GetCustomProperties();
        ASSERT_NE(nullptr, values);
        // The detail distance of 200 squared; the inverse goes into the fourth component of the
        // camera position.
        EXPECT_FLOAT_EQ(40000.0f, *values->GetFloat(GetShaderPropertyID("_maxDistanceSqr")));
        const float* position = values->GetVector(GetShaderPropertyID("_CameraPosition"));
        ASSERT_NE(nullptr, position);
        // The camera position is relative to the terrain: (70, 30, 20) minus (10, 0, 20) is (60,
        // 30, 0).
        EXPECT_FLOAT_EQ(60.0f, position[0]);
        EXPECT_FLOAT_EQ(30.0f, position[1]);
        EXPECT_FLOAT_EQ(0.0f, position[2]);
        EXPECT_FLOAT_EQ(1.0f / 40000.0f, position[3]);
        const float* wave = values->GetVector(GetShaderPropertyID("_WaveAndDistance"));
        ASSERT_NE(nullptr, wave);
        EXPECT_FLOAT_EQ(details.GetWaveTime(), wave[0]);
        EXPECT_FLOAT_EQ(0.5f * 0.4f, wave[1]);
        // The third component is 3 for waving grass at strength 0.5 and zero for vertex lit
        // details.
        EXPECT_FLOAT_EQ(mode == kDetailVertexLit ? 0.0f : 0.5f * 6.0f, wave[2]);
        EXPECT_FLOAT_EQ(40000.0f, wave[3]);
        // Pitched down 30 degrees: up leans back, right stays along x.
        const float* up = values->GetVector(GetShaderPropertyID("_CameraUp"));
        const float* right = values->GetVector(GetShaderPropertyID("_CameraRight"));
        ASSERT_NE(nullptr, up);
        ASSERT_NE(nullptr, right);
        // 0.5235988 is 30 degrees in radians, so up has y of about 0.866.
        EXPECT_NEAR(std::cos(0.5235988f), up[1], 1e-5f);
        EXPECT_NEAR(1.0f, right[0], 1e-5f);
        EXPECT_EQ(0.0f, up[3]);
    }
    // Without these two checks the loop could pass after seeing draws of a single mode.
    EXPECT_TRUE(sawModes[kDetailVertexLit]);
    EXPECT_TRUE(sawModes[kDetailWavingGrass]);
    DrawQueued(camera);
}

// Density -1 must act as 0 and density 5 as 1. The full patch then has 64 quads or 256 vertices,
// where an unclamped 5 would ask for 1280.
TEST_F(TerrainDetailTest, DensitiesOutsideZeroToOneAreClampedAndNewHeightsRebuildThePatches)
{
    TerrainData& data = DetailTerrain(2, 8, {0}, 1, TerrainShape::kFlat);
    AddTexturePrototype(data, kDetailWavingGrass, &NewTexture(4, ColorRGBA32(0, 255, 0, 255)));
    SceneTerrain& terrain = PlaceTerrain(data, Vector3f(0, 0, 0));
    terrain.detailDistance = 500.0f;
    // With collecting off, all four patches are built at once and stay in the cache, so their
    // number does not depend on what the camera sees.
    terrain.collectDetailPatches = false;
    Camera& camera = LookAlong(MakeCamera(Vector3f(64, 100, 64)), Vector3f(90, 0, 0));
    struct Case {
        float density;
        uint32_t verticesPerPatch;
    };
    for (const Case& c : {Case{-1.0f, 0}, Case{5.0f, 4 * 64}})
    {
        SCOPED_TRACE(c.density);
        terrain.detailDensity = c.density;
        // Patches already cached keep the density they were built with; the height change discards
        // them, so the second case is built anew.
        terrain.changedFlags = kTerrainHeightsChanged;
        Manager().CullTerrains(camera, ~0u);
        DrawQueued(camera);
        const DetailLayerRenderer::PatchCache& cache = Details(terrain).GetCache(kDetailWavingGrass);
        // Without collecting, the first frame builds every patch.
        ASSERT_EQ(4u, cache.size());
        for (const auto& entry : cache)
        {
            // Built and empty are separate states: a patch without objects counts as built and has
            // no mesh.
            EXPECT_TRUE(entry.second.built);
            EXPECT_EQ(c.verticesPerPatch == 0, entry.second.empty);
            EXPECT_EQ(c.verticesPerPatch, entry.second.mesh != nullptr ? entry.second.mesh->GetVertexCount() : 0u);
        }
    }
    // The height change destroys the cached meshes.
    const int32_t meshID = Details(terrain).GetCache(kDetailWavingGrass).begin()->second.mesh->GetInstanceID();
    terrain.changedFlags = kTerrainHeightsChanged;
    // Drawing only the heightmap keeps this cull from refilling the cache, so it can be seen empty
    // after the height change.
    terrain.renderFlags = kTerrainDrawHeightmap;
    Manager().CullTerrains(camera, ~0u);
    EXPECT_EQ(nullptr, static_cast<Mesh*>(PPtr<Mesh>(meshID)));
    EXPECT_TRUE(Details(terrain).GetCache(kDetailWavingGrass).empty());
    DrawQueued(camera);
}

// Runs with the other terrain shaders in order and the billboard shader unusable, to show that the
// remaining detail modes carry on.
class UnsupportedBillboardTest : public TerrainDetailTest {
protected:
    bool MakeTerrainShaders() override
    {
        m_Diffuse = MakeShader(TerrainShaderText("Diffuse", ""));
        for (const char* name : {"Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass",
                                 "Hidden/TerrainEngine/Details/Vertexlit", "Hidden/TerrainEngine/Details/WavingDoublePass"})
            MakeShader(TerrainShaderText(name, "Tags { \"SplatCount\"=\"4\" }"));
        // Captures the messages that the shader below causes when it is parsed.
        LogCapture log;
        // "Sometimes" is not a cull mode of ShaderLab, so the shader exists under its name but has
        // no pass that can be used.
        MakeShader(std::string("Shader \"") + kBillboardShader + "\" { SubShader { Pass { Cull Sometimes } } }");
        return false;
    }
};

// Both prototypes stand in every patch, so the filled grass cache shows that the patches were in
// range and that the empty billboard cache is due to the shader.
TEST_F(UnsupportedBillboardTest, BillboardPatchesAreNeitherBuiltNorDrawn)
{
    TerrainData& data = DetailTerrain(2, 8, {0, 1}, 1, TerrainShape::kFlat);
    Texture2D& grass = NewTexture(4, ColorRGBA32(0, 255, 0, 255));
    AddTexturePrototype(data, kDetailBillboard, &grass);
    AddTexturePrototype(data, kDetailWavingGrass, &grass);
    SceneTerrain& terrain = PlaceTerrain(data, Vector3f(0, 0, 0));
    Camera& camera = LookAlong(MakeCamera(Vector3f(64, 100, 64)), Vector3f(90, 0, 0));
    LogCapture log;
    Manager().CullTerrains(camera, ~0u);
    DetailLayerRenderer& details = Details(terrain);
    EXPECT_TRUE(details.GetCache(kDetailBillboard).empty());
    EXPECT_FALSE(details.GetCache(kDetailWavingGrass).empty());
    // Also checks the queue itself, since an empty cache alone would not rule out a draw with the
    // billboard material.
    for (MeshIntermediateRenderer* draw : DetailDraws(camera, details))
        EXPECT_NE(PPtr<Object>(details.GetMaterial(kDetailBillboard)), draw->GetMaterial(0));
    DrawQueued(camera);
}

}  // namespace
