// orvel-player drawing a built level of sprites headless on OpenGL ES 2.0 and 3.0: sprites scaled
// (2, 1, 1) and (1.5, 1.5, 1) cover their scaled squares in the "-screenshot" picture, two of
// them batched (one material) and two drawn alone (a material each).
#include "Runtime/Player/tests/PlayerRunTestSupport.h"
#include "Runtime/Player/tests/PngTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Describes a camera and four tinted squares as text, builds them into a bundle and has the player
// draw it once for each OpenGL ES level. The probes compare picture pixels with a tint where a
// scaled square should reach and with the clear colour just past its sides. Positions, scales and
// probe points are tied together by hand, so moving a sprite means working out its probes again.
const int kSpritePictureFrame = 3;
/// The camera's orthographic size: the view is six units tall.
const float kOrthographicSize = 3.0f;
// Given to the camera as fractions of 255 and expected back as bytes. It matches none of the
// tints, so a bare pixel cannot pass for a sprite.
const std::vector<int> kClear = {10, 20, 30};

// The camera stands at x 0, y 0, so points are given in world units, with y from -3 at the bottom
// of the picture to 3 at the top.
std::vector<int> PixelAt(const DecodedImage& picture, float x, float y)
{
    return PixelAtOrthographicPoint(picture, x, y, kOrthographicSize);
}

/// A sprite renderer object showing the unit square sprite (object 20) with a tint.
std::string DescribeSprite(int id, const char* name, const std::string& position, const std::string& scale,
                           const char* tint, int material)
{
    // A sprite takes three IDs in a row, for example 40, 41 and 42, so the IDs passed in must lie
    // at least three apart and clear of the level's other objects.
    const std::string go = std::to_string(id), transform = std::to_string(id + 1), renderer = std::to_string(id + 2);
    return "object " + go + " GameObject\n  m_Name = \"" + name + "\"\n  m_IsActive = true\n"
           "  m_Component = [{first: 4, second: ref(" + transform + ")}, {first: 212, second: ref(" + renderer +
           ")}]\nobject " + transform + " Transform\n  m_GameObject = ref(" + go + ")\n  m_LocalPosition = " +
           position + "\n  m_LocalScale = " + scale + "\nobject " + renderer + " SpriteRenderer\n  m_GameObject = ref(" +
           go + ")\n  m_Enabled = true\n  m_Materials = [ref(\"sharedassets0.assets\", " + std::to_string(material) +
           ")]\n  m_Sprite = ref(20)\n  m_Color = " + tint + "\n";
}

class SpritePicturePlayerTest : public BuiltBundleTest {
protected:
    std::string MakeSpriteBundle()
    {
        std::ostringstream level;
        // The targetGlesGraphics value of -1 allows OpenGL ES 3.0; the second run needs it to get
        // the context it asks for.
        level << "object 1 PlayerSettings\n  targetGlesGraphics = -1\nobject 2 InputManager\nobject 3 BuildSettings\n"
                 "  levels = [\"Scenes/Sprites\"]\nobject 4 QualitySettings\nobject 5 TimeManager\n"
                 "object 6 GraphicsSettings\nobject 7 ResourceManager\nobject 8 TagManager\nobject 9 MonoManager\n"
                 "  m_AssemblyNames = [\"OrvelEngine.dll\"]\nobject 12 DelayedCallManager\nobject 13 AudioManager\n"
                 "object 14 PhysicsManager\nobject 15 Physics2DSettings\nobject 16 ScriptMapper\n"
                 "object 18 NavMeshLayers\nobject 19 MasterServerInterface\n"
                 // A unit square around its pivot.
                 "object 20 Sprite\n  m_Name = \"Square\"\n  m_Rect = {x: 0, y: 0, width: 100, height: 100}\n"
                 "  m_Vertices = [{pos: {x: -0.5, y: -0.5, z: 0}, uv: {x: 0, y: 0}}, "
                 "{pos: {x: 0.5, y: -0.5, z: 0}, uv: {x: 1, y: 0}}, {pos: {x: -0.5, y: 0.5, z: 0}, uv: {x: 0, y: 1}}, "
                 "{pos: {x: 0.5, y: 0.5, z: 0}, uv: {x: 1, y: 1}}]\n"
                 "  m_Indices = [0, 1, 2, 2, 1, 3]\n"
                 "object 30 GameObject\n  m_Name = \"Main Camera\"\n  m_IsActive = true\n"
                 "  m_Component = [{first: 4, second: ref(31)}, {first: 20, second: ref(32)}]\n"
                 "object 31 Transform\n  m_GameObject = ref(30)\n  m_LocalPosition = {x: 0, y: 0, z: -10}\n"
                 "object 32 Camera\n  m_GameObject = ref(30)\n  m_Enabled = 1\n  m_ClearFlags = 2\n"
                 "  m_BackGroundColor = {r: "
              << kClear[0] / 255.0f << ", g: " << kClear[1] / 255.0f << ", b: " << kClear[2] / 255.0f
              << ", a: 1}\n  orthographic = true\n  \"orthographic size\" = " << kOrthographicSize << "\n";
        // Farther sprites draw first: the two alone (a material each), then the two of one material.
        level << DescribeSprite(40, "WideAlone", "{x: -0.5, y: -1, z: 2}", "{x: 2, y: 1, z: 1}",
                                "{r: 0, g: 0, b: 1, a: 1}", 1001)
              << DescribeSprite(50, "GrownAlone", "{x: 0.6, y: -2.2, z: 4}", "{x: 1.5, y: 1.5, z: 1}",
                                "{r: 1, g: 1, b: 0, a: 1}", 1002)
              << DescribeSprite(60, "Wide", "{x: -0.5, y: 2.2, z: 0}", "{x: 2, y: 1, z: 1}",
                                "{r: 1, g: 0, b: 0, a: 1}", 1000)
              << DescribeSprite(70, "Grown", "{x: 0.6, y: 0.6, z: 0}", "{x: 1.5, y: 1.5, z: 1}",
                                "{r: 0, g: 1, b: 0, a: 1}", 1000);
        // The three materials share one shader and differ only in ID and name, so what sets the
        // lone sprites apart is that each has a material of its own, while the last two sprites
        // both use 1000.
        const std::string shader = "ref(\"Library/orvel default resources\", 10753)";
        std::string assets = "file \"sharedassets0.assets\"\n";
        for (int material : {1000, 1001, 1002})
            assets += "  object " + std::to_string(material) + " Material\n    m_Name = \"Sprite " +
                      std::to_string(material) + "\"\n    m_Shader = " + shader + "\n";
        // The assets must come after the level, because their file heading ends mainData and the
        // objects below it go into sharedassets0.assets.
        const std::string bundle = MakeBundle(level.str() + assets);
        // The materials' shader is in the built-in resources, so these have to be in place before
        // the player runs.
        LinkBuiltinResources();
        return bundle;
    }
};

// Each covered probe lies where only the scaled square reaches, so a sprite drawn at its unscaled
// size fails. The lone sprites overlap slightly, at x -0.15 to 0.5 and y -1.5 to -1.45, and no
// probe is placed there.
TEST_F(SpritePicturePlayerTest, ScaledSpritesCoverTheirScaledSquaresAloneAndBatched)
{
    const std::string bundle = MakeSpriteBundle();
    const std::vector<int> red = {255, 0, 0}, green = {0, 255, 0}, blue = {0, 0, 255}, yellow = {255, 255, 0};
    for (const int gles : {2, 3})
    {
        const DecodedImage picture = RunForPicture(bundle, kSpritePictureFrame, gles, "sprites");
        // A picture that could not be decoded ends the test before a pixel is read. The level is
        // printed here because the trace that names it is set only afterwards.
        ASSERT_TRUE(picture.ok) << gles;
        SCOPED_TRACE(gles == 2 ? "OpenGL ES 2.0" : "OpenGL ES 3.0");
        // Scaled (2, 1, 1): x -1.5 .. 0.5, the unscaled square only -1 .. 0.
        ExpectColour(red, PixelAt(picture, -1.35f, 2.2f), "the batched wide sprite's left end");
        ExpectColour(red, PixelAt(picture, 0.35f, 2.55f), "the batched wide sprite's top right");
        ExpectColour(kClear, PixelAt(picture, 0.65f, 2.2f), "past the wide sprite's right end");
        // The square spans y 1.7 to 2.7. Had the width's factor of 2 been applied to the height as
        // well, it would reach 3.2 and cover this point.
        ExpectColour(kClear, PixelAt(picture, -0.5f, 2.85f), "above the wide sprite");
        ExpectColour(blue, PixelAt(picture, -1.35f, -1.0f), "the lone wide sprite's left end");
        ExpectColour(blue, PixelAt(picture, 0.35f, -0.65f), "the lone wide sprite's top right");
        ExpectColour(kClear, PixelAt(picture, 0.65f, -1.0f), "past the lone wide sprite's right end");
        // Scaled (1.5, 1.5, 1): 1.5 units square, the unscaled square one unit.
        ExpectColour(green, PixelAt(picture, 1.25f, 1.25f), "the batched grown sprite's top right");
        // Centred at 0.6, the square spans -0.15 to 1.35 on both axes when scaled, but only 0.1 to
        // 1.1 unscaled, so both green probes need the scale.
        ExpectColour(green, PixelAt(picture, -0.05f, -0.05f), "the batched grown sprite's bottom left");
        ExpectColour(kClear, PixelAt(picture, 1.45f, 0.6f), "past the grown sprite's right side");
        // Around y -2.2 the scaled square spans -2.95 to -1.45 and the unscaled one -2.7 to -1.7,
        // so -1.6 and -2.85 are covered only when the scale is applied.
        ExpectColour(yellow, PixelAt(picture, 1.25f, -1.6f), "the lone grown sprite's top right");
        ExpectColour(yellow, PixelAt(picture, -0.05f, -2.85f), "the lone grown sprite's bottom left");
        ExpectColour(kClear, PixelAt(picture, 1.45f, -2.2f), "past the lone grown sprite's right side");
    }
}

}  // namespace
