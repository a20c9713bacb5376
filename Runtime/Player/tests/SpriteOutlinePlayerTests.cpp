// Sprites in a level built by the data builder, with the player's module hosts, in a process of
// its own: a polygon collider added beside a ring sprite takes the ring's outline with its hole,
// box, circle and edge colliders added beside a stretched sprite fit it, and a rect transform
// added beside a sprite takes the sprite's size and pivot.
#include "Runtime/Canvas/RectTransform.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Player/EngineModules.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/tests/PngTestSupport.h"
#include "Runtime/Player/tests/SettingsTestSupport.h"
#include "Runtime/Renderers/SpriteRenderer.h"
#include "Runtime/Textures/Sprite.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// Builds a level from the text below, loads it and adds components beside its three sprites,
// comparing the fitted shapes with numbers worked out from the sprites' own data. The test runs
// AddCollidersAndRects in a child process, where a failed Check prints its message and counts 1;
// the sum becomes the exit code, and the parent accepts only 0. The steps depend on their order:
// the picture is written, the description parsed and built, the managers loaded, the module hosts
// installed, the first level loaded, and only then are objects looked up by name.
const char* const kSpriteLevel = R"(
  object 1 PlayerSettings
  object 2 BuildSettings
    levels = ["Scenes/Sprites"]
  object 3 TimeManager
  object 4 Physics2DSettings
  object 10 Texture2D image("ring.png")
    m_Name = "Ring"
    m_IsReadable = true
  object 11 Sprite
    m_Name = "Ring"
    m_Texture = ref(10)
    m_Rect = {x: 0, y: 0, width: 32, height: 32}
    m_PixelsToUnits = 16
  object 12 Sprite
    m_Name = "Badge"
    m_Rect = {x: 0, y: 0, width: 100, height: 50}
    m_PixelsToUnits = 100
  object 20 GameObject
    m_Name = "Ring"
    m_IsActive = true
    m_Component = [{first: 4, second: ref(21)}, {first: 212, second: ref(22)}]
  object 21 Transform
    m_GameObject = ref(20)
  object 22 SpriteRenderer
    m_GameObject = ref(20)
    m_Sprite = ref(11)
  object 13 Sprite
    m_Name = "Tile"
    m_Rect = {x: 0, y: 0, width: 160, height: 60}
    m_Vertices = [{pos: {x: -0.8, y: -0.3, z: 0}, uv: {x: 0, y: 0}}, {pos: {x: 0.8, y: -0.3, z: 0}, uv: {x: 1, y: 0}}, {pos: {x: -0.8, y: 0.3, z: 0}, uv: {x: 0, y: 1}}, {pos: {x: 0.8, y: 0.3, z: 0}, uv: {x: 1, y: 1}}]
    m_Indices = [0, 1, 2, 2, 1, 3]
  object 40 GameObject
    m_Name = "Tile"
    m_IsActive = true
    m_Component = [{first: 4, second: ref(41)}, {first: 212, second: ref(42)}]
  object 41 Transform
    m_GameObject = ref(40)
    m_LocalPosition = {x: 10, y: 1, z: 0}
    m_LocalScale = {x: 2, y: 1, z: 1}
  object 42 SpriteRenderer
    m_GameObject = ref(40)
    m_Sprite = ref(13)
  object 30 GameObject
    m_Name = "Badge"
    m_IsActive = true
    m_Component = [{first: 4, second: ref(31)}, {first: 212, second: ref(32)}]
  object 31 Transform
    m_GameObject = ref(30)
    m_LocalPosition = {x: 2, y: 3, z: 0}
  object 32 SpriteRenderer
    m_GameObject = ref(30)
    m_Sprite = ref(12)
)";

/// A 32 x 32 picture, opaque from radius 9 to radius 15 around its centre.
bool WriteRingPNG(const std::string& path)
{
    // The buffer starts white and opaque, so the loop has only each pixel's fourth byte, its
    // alpha, to write.
    std::vector<png_byte> rgba(32 * 32 * 4, 255);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            // Distances run from the pixel's middle to the picture's centre at 16. Pixel (28, 16)
            // gives hypot(12.5, 0.5), about 12.5, and is opaque; pixel (16, 16) gives about 0.7
            // and lies in the hole. At the sprite's 16 pixels to a unit the ring spans radii
            // 0.5625 to 0.9375, which the collider probes rely on.
            const float r = std::hypot(float(x) + 0.5f - 16.0f, float(y) + 0.5f - 16.0f);
            rgba[size_t(y * 32 + x) * 4 + 3] = r >= 9.0f && r <= 15.0f ? 255 : 0;
        }
    return WritePNG(path, 32, 32, rgba);
}

// Returns 1 on failure instead of stopping, so callers add up the results and one run can report
// several failures.
int Check(bool condition, const char* what)
{
    if (!condition)
        std::fprintf(stderr, "failed: %s\n", what);
    return condition ? 0 : 1;
}

// Allows for rounding in sizes such as 1.6 or 0.3, which a float cannot hold exactly; a difference
// of exactly 1e-5 still passes.
bool Near(float a, float b)
{
    return std::fabs(a - b) <= 1e-5f;
}

class SpriteOutlinePlayerTest : public SettingsTest {
protected:
    // Returns the first loaded GameObject whose name has the same characters, or null. The search
    // is by class because the level's sprites, and the ring's texture, share their names with the
    // game objects; it also makes the downcast valid.
    GameObject* Find(const char* name)
    {
        dynamic_array<Object*> objects(kMemTempAlloc);
        Object::FindObjectsOfClass(GameObject::kClassID, &objects, false);
        for (Object* object : objects)
            if (std::string(object->GetName()) == name)
                return static_cast<GameObject*>(object);
        return nullptr;
    }

    // Returns an empty string on success, otherwise the message of the first step that failed; the
    // result of Load is passed on as it is.
    std::string BuildLevel()
    {
        if (!WriteRingPNG(m_Folder + "/ring.png"))
            return "the picture was not written";
        const std::string folder = m_Folder;
        SceneDescription description;
        std::string error;
        // Paths in the description are relative to the test's folder. The result tells whether the
        // file opened: copying through rdbuf() leaves the file stream's own state alone, so an
        // empty file still counts as read.
        const SceneTextFileReader reader = [folder](const std::string& path, std::string& contents, std::string&) {
            std::ifstream file(folder + "/" + path, std::ios::binary);
            std::stringstream text;
            text << file.rdbuf();
            contents = text.str();
            return bool(file);
        };
        // The heading puts the objects that follow into mainData, as kSpriteLevel names no file
        // itself.
        if (!ParseSceneDescription(std::string("file \"mainData\"\n") + kSpriteLevel, description, error, reader))
            return error;
        {
            // The builder's objects go before the managers load.
            DataBuilder builder;
            if (!builder.Build(description, m_Folder))
                return builder.GetError();
        }
        return Load();
    }

    // Does not return: each path ends in std::exit with the number of failures, so it must run in
    // the child process of the death test.
    void AddCollidersAndRects()
    {
        int failures = Check(BuildLevel().empty(), "the level is built and its managers load");
        InstallModuleHosts();
        PlayerLoadFirstLevel();
        GameObject* ring = Find("Ring");
        GameObject* badge = Find("Badge");
        failures += Check(ring != nullptr && badge != nullptr, "the level's objects load");
        // The check above has just failed, so the count is at least 1 and the exit code cannot
        // pass for success.
        if (ring == nullptr || badge == nullptr)
            std::exit(failures);

        EngineString error;
        auto* collider =
            static_cast<PolygonCollider2D*>(AddComponent(*ring, kPolygonCollider2DClassID, nullptr, &error));
        failures += Check(collider != nullptr, "the polygon collider is added");
        if (collider != nullptr)
        {
            failures += Check(collider->GetPoly().GetPathCount() == 2, "the collider has the ring and its hole");
            // The ring stands unscaled at the origin, so these points are distances from its
            // centre: 0.75 units is 12 pixels, the middle of the opaque band from 9 to 15, while
            // 1.5 units is 24 pixels, past the picture's edge at 16.
            failures += Check(collider->OverlapPoint(Vector2f(0.75f, 0.0f)), "a point on the ring hits");
            failures += Check(collider->OverlapPoint(Vector2f(0.0f, -0.75f)), "another point on the ring hits");
            failures += Check(!collider->OverlapPoint(Vector2f(0.0f, 0.0f)), "the hole misses");
            failures += Check(!collider->OverlapPoint(Vector2f(1.5f, 0.0f)), "outside misses");
        }

        failures += AddFittedColliders();

        Sprite* sprite = badge->QueryComponent<SpriteRenderer>()->GetSprite();
        failures += Check(sprite != nullptr, "the badge has its sprite");
        if (sprite != nullptr)
        {
            const AABB bounds = GetSpriteBounds(*sprite, 2.0f, 3.0f);
            failures += Check(bounds.GetCenter() == Vector3f(2, 3, 0), "the sprite's bounds are centred at (2, 3)");
            // 100 x 50 pixels at 100 to a unit make 1 x 0.5 units, and an extent is half of that:
            // 0.5 and 0.25. The flat sprite still has an extent of 0.1 in depth.
            failures += Check(Near(bounds.GetExtent().x, 0.5f) && Near(bounds.GetExtent().y, 0.25f) &&
                                  Near(bounds.GetExtent().z, 0.1f),
                              "the sprite's bounds have its extent in units");
        }
        auto* rect = static_cast<RectTransform*>(AddComponent(*badge, kRectTransformClassID, nullptr, &error));
        failures += Check(rect != nullptr, "the rect transform is added");
        if (rect != nullptr)
        {
            failures +=
                Check(rect->GetSizeDelta() == Vector2f(1.0f, 0.5f), "the rect takes the sprite's size in units");
            failures += Check(rect->GetPivot() == Vector2f(0.5f, 0.5f), "the rect takes the pivot of the bounds");
        }
        std::exit(failures);
    }

    /// Box, circle and edge colliders on the tile (1.6 x 0.6 units, stretched to twice its width)
    /// fit the sprite in its own space and cover it where it is drawn; the number of failures.
    int AddFittedColliders()
    {
        GameObject* tile = Find("Tile");
        int failures = Check(tile != nullptr, "the tile loads");
        if (tile == nullptr)
            return failures;
        EngineString error;
        auto* box = static_cast<BoxCollider2D*>(AddComponent(*tile, kBoxCollider2DClassID, nullptr, &error));
        auto* circle = static_cast<CircleCollider2D*>(AddComponent(*tile, kCircleCollider2DClassID, nullptr, &error));
        auto* edge = static_cast<EdgeCollider2D*>(AddComponent(*tile, kEdgeCollider2DClassID, nullptr, &error));
        failures += Check(box != nullptr && circle != nullptr && edge != nullptr, "the three colliders are added");
        if (box == nullptr || circle == nullptr || edge == nullptr)
            return failures;
        // Collider sizes are in the tile's own space, so the scale of 2 must not show here:
        // vertices at -0.8 to 0.8 and -0.3 to 0.3 give 1.6 x 0.6.
        failures += Check(Near(box->GetSize().x, 1.6f) && Near(box->GetSize().y, 0.6f) &&
                              box->GetCenter() == Vector2f(0.0f, 0.0f),
                          "the box takes the sprite's size around its centre");
        // These points are in world space, where position (10, 1) and scale (2, 1) put the tile at
        // x 8.4 to 11.6 and y 0.7 to 1.3. The hits lie 0.05 inside opposite corners and the misses
        // 0.05 outside the right and top sides.
        failures += Check(box->OverlapPoint(Vector2f(11.55f, 1.25f)) && box->OverlapPoint(Vector2f(8.45f, 0.75f)) &&
                              !box->OverlapPoint(Vector2f(11.65f, 1.0f)) && !box->OverlapPoint(Vector2f(10.0f, 1.35f)),
                          "the box covers the stretched sprite");
        failures += Check(Near(circle->GetRadius(), 0.8f) && circle->GetCenter() == Vector2f(0.0f, 0.0f),
                          "the circle takes the sprite's larger half-side");
        // The points must run from left to right, since the first is compared with -0.8 and the
        // second with 0.8.
        failures += Check(edge->GetPoints().size() == 2 && Near(edge->GetPoints()[0].x, -0.8f) &&
                              Near(edge->GetPoints()[1].x, 0.8f) && edge->GetPoints()[0].y == 0.0f &&
                              edge->GetPoints()[1].y == 0.0f,
                          "the edge runs across the sprite's middle");
        return failures;
    }
};

TEST_F(SpriteOutlinePlayerTest, CollidersAndRectsAddedBesideSpritesTakeTheirShape)
{
    // Must be set before EXPECT_EXIT: in this style the child runs the test binary afresh instead
    // of carrying on from a fork of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(AddCollidersAndRects(), testing::ExitedWithCode(0), "");
}

}  // namespace
