// Built scenes of the shape kit in orvel-player: a shape button tapped by a touch script (its
// hover tween, its click tween's end and one clone, in screenshots and the run's lines), a bone
// chain whose tip follows a target that a script moves, a magnet bulging a shape's outline, a
// flip-book stepping through its frames and importers of drawings nested too deep or referring
// to themselves.
#include "Scripting/VectorShapes/tests/Player/ShapePlayerRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace ShapePlayerRun;

// Builds scene descriptions as text, has each baked into a bundle, runs the player on it and
// judges the run by the lines it printed and, in some tests, by pixels of its screenshots.
// Settings opens a description, and the scene builders append game objects and components to it.
// These refer to one another by numeric id alone, so component lists, parents and script
// references must agree on the ids. Scripts in the scene print named "probe" lines with screen
// positions, and Probes uses them to pick the pixels to check.
const char* const kAssemblies = R"(["OrvelEngine.dll", "", "OrvelTestSupport.dll", "OrvelTweening.dll", "OrvelSpriteSheets.dll", "OrvelVectorShapes.dll", "OrvelVectorShapesTests.dll"])";

// The name is written as both the object's name and its class name. A Behaviour is tied to its
// class through this object's id, given as its script argument.
std::string Script(int id, const std::string& name, const std::string& space, const std::string& assembly)
{
    return "  object " + std::to_string(id) + " MonoScript\n    m_Name = \"" + name + "\"\n    m_ClassName = \"" + name +
           "\"\n    m_Namespace = \"" + space + "\"\n    m_AssemblyName = \"" + assembly + "\"\n";
}

// The fields are appended as they are, so each needs the four-space indent and a closing newline.
// Without the newline, the next object's header would run into the last field.
std::string Behaviour(int id, int owner, int script, const std::string& fields = "")
{
    return "  object " + std::to_string(id) + " MonoBehaviour\n    m_GameObject = ref(" + std::to_string(owner) +
           ")\n    m_Enabled = true\n    m_Script = ref(" + std::to_string(script) + ")\n" + fields;
}

/// A game object with a transform at the position (its id + 1, with the further transform fields)
/// and further components.
std::string Object(int id, const std::string& name, const std::string& position, const std::vector<std::pair<int, int>>& components,
                   const std::string& transformFields = "")
{
    // The transform is put first in the list under class number 4, so callers leave it out and
    // number their own components from id + 2.
    std::string list = "{first: 4, second: ref(" + std::to_string(id + 1) + ")}";
    // Each pair is a class number and the id of the component's object, for example {65, 105} for
    // the box collider written as object 105. An id listed here needs an object of that id written
    // by the caller.
    for (const auto& component : components)
        list += ", {first: " + std::to_string(component.first) + ", second: ref(" + std::to_string(component.second) + ")}";
    std::string text = "  object " + std::to_string(id) + " GameObject\n    m_Name = \"" + name +
                       "\"\n    m_IsActive = true\n    m_Component = [" + list + "]\n";
    // Parents and children are linked through transforms, not game objects: a child of object 100
    // names ref(101) as its father.
    text += "  object " + std::to_string(id + 1) + " Transform\n    m_GameObject = ref(" + std::to_string(id) +
            ")\n    m_LocalPosition = " + position + "\n";
    // The further fields must come straight after the transform's own, because a field belongs to
    // the object opened last. Anything written in between would take them over.
    return text + transformFields;
}

/// The settings, the shape materials, the scripts and an orthographic main camera of size 5 at
/// z -10 clearing to the colour; the level's objects follow.
std::string Settings(const std::string& level, const std::vector<std::string>& scripts,
                     const std::string& background = "{r: 0, g: 0, b: 0, a: 1}")
{
    // Two texts grow side by side: the references for the script manager's list and the script
    // objects themselves. The loop numbers both from the same index, so they can't drift apart.
    std::string refs;
    std::string scriptObjects;
    for (size_t i = 0; i < scripts.size(); ++i) {
        // The position of the slash in an "assembly/class" entry: "OrvelSpriteSheets.dll/TweenSet"
        // gives the assembly "OrvelSpriteSheets.dll" and the class "TweenSet".
        const size_t dot = scripts[i].find('/');
        const std::string assembly = scripts[i].substr(0, dot);
        const std::string name = scripts[i].substr(dot + 1);
        // The namespace follows from the assembly, and any assembly not named here falls to
        // OrvelVectorShapes. A script from a further assembly with another namespace needs its own
        // case.
        const std::string space = assembly == "OrvelVectorShapesTests.dll" ? "OrvelVectorShapesTests"
                                  : assembly == "OrvelSpriteSheets.dll"    ? "OrvelSpriteSheets"
                                                                           : "OrvelVectorShapes";
        // Scripts take the ids 20, 21 and so on in the order of the list, and the scenes use those
        // numbers literally, so reordering a scene's list means renumbering its behaviours. The
        // shader has id 40, which leaves room for twenty scripts.
        refs += (i == 0 ? "ref(" : ", ref(") + std::to_string(20 + i) + ")";
        scriptObjects += Script(int(20 + i), name, space, assembly);
    }
    // The ids up to 52 are spoken for here, and the scenes number their own objects from 60 or
    // 100. The camera comes last and its text ends with a newline, so a scene can append its
    // objects directly. Orthographic size 5 is half the view's height: the screen shows y from -5
    // to 5.
    return R"(file "mainData"
  object 1 PlayerSettings
  object 2 InputManager
  object 3 BuildSettings
    levels = [")" + level + R"("]
  object 4 QualitySettings
  object 5 TimeManager
  object 6 GraphicsSettings
  object 7 ResourceManager
    m_Container = [{first: "vectorshapes/shapebody", second: ref(41)}, {first: "vectorshapes/shapefringe", second: ref(43)}, {first: "vectorshapes/shapefringemodebody", second: ref(42)}]
  object 8 TagManager
  object 10 PhysicsManager
  object 11 Physics2DSettings
  object 12 DelayedCallManager
  object 13 AudioManager
  object 18 NavMeshLayers
  object 19 MasterServerInterface
  object 9 MonoManager
    m_AssemblyNames = )" + std::string(kAssemblies) + R"(
    m_Scripts = [)" + refs + R"(]
)" + scriptObjects + R"(  object 40 Shader
    m_Name = "VectorShapes/VertexColor"
    m_Script = text("VectorShape.shader")
    m_PathName = "VectorShape.shader"
  object 41 Material
    m_Name = "ShapeBody"
    m_Shader = ref(40)
  object 42 Material
    m_Name = "ShapeFringeModeBody"
    m_Shader = ref(40)
  object 43 Material
    m_Name = "ShapeFringe"
    m_Shader = ref(40)
  object 50 GameObject
    m_Name = "Main Camera"
    m_Tag = 5
    m_IsActive = true
    m_Component = [{first: 4, second: ref(51)}, {first: 20, second: ref(52)}]
  object 51 Transform
    m_GameObject = ref(50)
    m_LocalPosition = {x: 0, y: 0, z: -10}
  object 52 Camera
    m_GameObject = ref(50)
    m_Enabled = true
    m_ClearFlags = 2
    m_BackGroundColor = )" + background + R"(
    orthographic = true
    "orthographic size" = 5
)";
}

/// A spline through the points (x, y pairs), without handles.
std::string Spline(const std::vector<std::pair<float, float>>& points)
{
    // The text is a single-line value without indent or newline, so it can stand after "spline = "
    // in a behaviour's fields. No points at all give an empty list.
    std::ostringstream text;
    text << "{points: [";
    for (size_t i = 0; i < points.size(); ++i)
        text << (i ? ", " : "") << "{position: {x: " << points[i].first << ", y: " << points[i].second << ", z: 0}}";
    text << "]}";
    return text.str();
}

/// A square spline of half side s around the shape's origin.
std::string Square(float s)
{
    // The corners run counter-clockwise from the lower left. With s = 1 they are (-1, -1), (1,
    // -1), (1, 1) and (-1, 1), a square of side 2.
    return Spline({{-s, -s}, {s, -s}, {s, s}, {-s, s}});
}

/// A filled shape of the spline and colour (without outline unless asked), with its mesh filter
/// (id + 1) and its renderer (id + 2) drawing with the shape body material.
std::string Shape(int id, int owner, int script, const std::string& spline, const std::string& colour, bool outline = false)
{
    // The mesh filter and the renderer belong to the same game object as the shape, so all three
    // share this owner line.
    const std::string object = "    m_GameObject = ref(" + std::to_string(owner) + ")\n";
    // The owner's component list has to name the three objects as {114, id}, {33, id + 1} and {23,
    // id + 2}. The outline width is written only together with outline type 1, and ref(41) is the
    // body material that Settings defines.
    return Behaviour(id, owner, script, "    spline = " + spline + "\n    outlineType = " + (outline ? "1\n    outlineWidth = 0.2" : "0") +
                                           "\n    fillColor1 = " + colour + "\n    antialiasingWidth = 0.02\n") +
           "  object " + std::to_string(id + 1) + " MeshFilter\n" + object + "  object " + std::to_string(id + 2) +
           " MeshRenderer\n" + object + "    m_Enabled = true\n    m_Materials = [ref(41)]\n";
}

// The value's lowest bytes, least significant first, as a WAV header stores its numbers: 22050 is
// 0x5622, so four bytes of it are 22 56 00 00. At most four bytes may be asked for, since a shift
// of 32 bits or more is undefined for this type.
std::string Little(uint32_t value, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
    return out;
}

/// A second of 16-bit mono silence.
std::string SilentWave()
{
    // One second at 22050 samples of two bytes each makes 44100 bytes. In signed 16-bit samples,
    // zero is silence.
    const uint32_t rate = 22050;
    const std::string samples(rate * 2, '\0');
    // The fields are, in order, PCM encoding, one channel, the sample rate, 44100 bytes a second,
    // two bytes per sample frame and 16 bits per sample: 16 bytes in all.
    std::string format = Little(1, 2) + Little(1, 2) + Little(rate, 4) + Little(rate * 2, 4) + Little(2, 2) + Little(16, 2);
    // Each chunk's size counts its contents without its own name and size field.
    std::string body = "WAVEfmt " + Little(uint32_t(format.size()), 4) + format + "data" + Little(uint32_t(samples.size()), 4) + samples;
    // The outer size leaves out the eight bytes of "RIFF" and the size itself: 4 + 8 + 16 + 8 +
    // 44100 = 44136, in a file of 44144 bytes.
    return "RIFF" + Little(uint32_t(body.size()), 4) + body;
}

// One entry for the properties list of a tween definition. The value is pasted in unquoted, so it
// has to be a complete {x: , y: , z: } text.
std::string Vector3Property(const std::string& name, const std::string& value)
{
    return "{pluginTypeName: \"OrvelTweening.Vector3Plugin, OrvelTweening\", valueTypeName: \"OrvelEngine.Vector3, OrvelEngine\", "
           "propertyName: \"" + name + "\", vector3Value: " + value + "}";
}

// Scripts 20 VectorShape, 21 TweenSet, 22 ShapeButton, 23 ButtonRunProbe. The button (a red
// square of side 2 at the origin with a box collider and a click sound) grows by half on hover
// and moves the green marker from x -2 to 2 on a click, which also clones the spark once.
std::string ButtonScene()
{
    // This order gives the script ids 20 to 23 that the behaviours below use.
    std::string text = Settings("Scenes/ShapeButton", {"OrvelVectorShapes.dll/VectorShape", "OrvelSpriteSheets.dll/TweenSet",
                                                       "OrvelVectorShapes.dll/ShapeButton", "OrvelVectorShapesTests.dll/ButtonRunProbe"});
    text += "  object 60 AudioClip sound(\"click.wav\")\n    m_Name = \"Click\"\n";
    // Class number 114 stands three times, once for each script behaviour: the shape 102, the
    // tween set 107 and the button 108.
    text += Object(100, "Button", "{x: 0, y: 0, z: 0}",
                   {{114, 102}, {33, 103}, {23, 104}, {65, 105}, {82, 106}, {114, 107}, {114, 108}});
    text += Shape(102, 100, 20, Square(1.0f), "{r: 1, g: 0, b: 0, a: 1}");
    // The box has the square's side of 2, so a touch hits the button where its resting shape is
    // drawn.
    text += "  object 105 BoxCollider\n    m_GameObject = ref(100)\n    m_Enabled = true\n    m_Size = {x: 2, y: 2, z: 1}\n";
    text += "  object 106 AudioSource\n    m_GameObject = ref(100)\n    m_Enabled = true\n    m_audioClip = ref(60)\n";
    // Both targets are transforms: 101 is the button's own and 111 the marker's. Automatic play is
    // off for both, so that neither moves before the button's actions call for it. The Press tween
    // keeps the marker's y and z and changes x alone, from -2 to 2.
    text += Behaviour(107, 100, 21,
                      "    definitions = [{target: ref(101), id: \"Hover\", duration: 0.25, autoPlay: false, properties: [" +
                          Vector3Property("localScale", "{x: 1.5, y: 1.5, z: 1}") +
                          "]}, {target: ref(111), id: \"Press\", duration: 0.5, autoPlay: false, properties: [" +
                          Vector3Property("position", "{x: 2, y: 3, z: 0}") + "]}]\n");
    // The tween ids here must match those of the definitions above. Hover enter and exit share one
    // tween, which the exit plays backwards. The click spawns object 120 and messages behaviour
    // 132, the probe.
    text += Behaviour(108, 100, 22,
                      "    actions = {spawn: [ref(120)], messaged: [ref(132)], click: {sound: ref(106), tweenId: \"Press\", fromEnd: true}, "
                      "hoverEnter: {tweenId: \"Hover\", fromEnd: true}, hoverExit: {tweenId: \"Hover\", playBackwards: true}}\n");
    text += Object(110, "Marker", "{x: -2, y: 3, z: 0}", {{114, 112}, {33, 113}, {23, 114}});
    text += Shape(112, 110, 20, Square(0.5f), "{r: 0, g: 1, b: 0, a: 1}");
    // The spark has nothing but its transform, so its clones can't show up in the screenshots.
    // They are counted by the probe instead.
    text += Object(120, "Spark", "{x: 0, y: -4, z: 0}", {});
    text += Object(130, "Probe", "{x: 0, y: 0, z: 0}", {{114, 132}});
    text += Behaviour(132, 130, 23, "    marker = ref(111)\n    spark = ref(120)\n");
    return text;
}

// The screen positions a run printed, by name. A name printed more than once keeps its last
// position.
struct Probes {
    std::map<std::string, std::pair<int, int>> at;

    explicit Probes(const std::string& output)
    {
        for (const std::string& line : LinesAfter(output, "probe ")) {
            std::istringstream fields(line);
            std::string name;
            // A line that holds a name alone leaves both coordinates at -1.
            int x = -1, y = -1;
            fields >> name >> x >> y;
            at[name] = std::make_pair(x, y);
        }
    }

    // A name the run never printed gives the default pixel of -1, -1, -1, which none of the colour
    // tests below accepts. A missing probe then fails the expectation with that pixel in its
    // message and does not end the test program.
    Pixel In(const Image& image, const std::string& name) const
    {
        auto found = at.find(name);
        return found == at.end() ? Pixel() : image.At(found->second.first, found->second.second);
    }
};

// The bounds leave room for small rendering differences but not for blending: a pixel half red
// over black, about 128, is neither red nor black here.
bool IsRed(const Pixel& p)
{
    return p.r > 200 && p.g < 40 && p.b < 40;
}

bool IsGreen(const Pixel& p)
{
    return p.g > 200 && p.r < 40 && p.b < 40;
}

bool IsBlack(const Pixel& p)
{
    // The lower bound keeps out the -1 pixel of a missing probe, which the upper bounds alone
    // would take for black.
    return p.r >= 0 && p.r < 20 && p.g < 20 && p.b < 20;
}

// The screen is 320 by 568 points, its centre being (160, 284), so a unit is 56.8 points. The
// first press at (20, 20) is about 2.5 units left of the centre, well outside the button.
TEST(VectorShapePlayerRun, ATouchScriptHoversAndTapsAShapeButton)
{
    const std::string root = MakeRoot("shape-button");
    ASSERT_FALSE(root.empty());
    const std::string bundle = MakeBundle(root, ButtonScene(), {{"click.wav", SilentWave()}});
    ASSERT_FALSE(bundle.empty());
    // Pressed away from the button, moved onto its centre (the screen's), lifted, then a tap.
    const std::string touches = root + "/button.touch";
    // The stream is a temporary that closes at the end of the statement, so the whole script is on
    // disk before the player starts.
    std::ofstream(touches) << "5 0 began 20 20\n8 0 moved 160 284\n30 0 ended 160 284\n40 0 began 160 284\n42 0 ended 160 284\n";
    const std::string output = RunPlayer(bundle, "button", "", "-frames 90 -touchScript '" + touches + "' -screenshot 6:'" + root +
                                                                   "/rest.png' -screenshot 28:'" + root + "/hover.png' -screenshot 90:'" +
                                                                   root + "/clicked.png'");
    // The screenshots fall between the touches: frame 6 before the move onto the button at 8,
    // frame 28 late in the hover but before the lift at 30, and frame 90 long after the tap of
    // frames 40 to 42. This gives the 0.25 and 0.5 second tweens time to end.
    const Probes probes(output);
    Image rest, hover, clicked;
    // These stop the test on a missing picture, since the probes below read pixels from it.
    ASSERT_TRUE(ReadImage(root + "/rest.png", rest)) << output;
    ASSERT_TRUE(ReadImage(root + "/hover.png", hover)) << output;
    ASSERT_TRUE(ReadImage(root + "/clicked.png", clicked)) << output;

    EXPECT_TRUE(IsRed(probes.In(rest, "centre"))) << Show(probes.In(rest, "centre")) << "\n" << output;
    // The hoverEdge probe lies beyond the resting edge at 1 unit and within the grown one at 1.5,
    // so black turning to red there shows the growth.
    EXPECT_TRUE(IsBlack(probes.In(rest, "hoverEdge"))) << "at rest the button ends before the probe: " << Show(probes.In(rest, "hoverEdge"));
    EXPECT_TRUE(IsGreen(probes.In(rest, "markerStart"))) << Show(probes.In(rest, "markerStart"));
    EXPECT_TRUE(IsRed(probes.In(hover, "hoverEdge"))) << "the hover tween grew the button: " << Show(probes.In(hover, "hoverEdge"));
    // The finger is still down from a press begun outside the button, and hovering alone must not
    // move the marker.
    EXPECT_TRUE(IsGreen(probes.In(hover, "markerStart"))) << "no click yet: " << Show(probes.In(hover, "markerStart"));
    EXPECT_TRUE(IsGreen(probes.In(clicked, "markerEnd"))) << "the click tween's end: " << Show(probes.In(clicked, "markerEnd"));
    EXPECT_TRUE(IsBlack(probes.In(clicked, "markerStart"))) << Show(probes.In(clicked, "markerStart"));
    EXPECT_TRUE(IsRed(probes.In(clicked, "hoverEdge"))) << "still hovered: " << Show(probes.In(clicked, "hoverEdge"));

    // Only the tap may count. The earlier lift over the button ends a press that began elsewhere,
    // and a click from it would make two lines here.
    const std::vector<std::string> clicks = LinesAfter(output, "clicked ");
    ASSERT_EQ(1u, clicks.size()) << output;
    EXPECT_EQ("Button sound True", clicks[0]) << "the click's sound plays";
    const std::vector<std::string> frames = LinesAfter(output, "button ");
    ASSERT_FALSE(frames.empty()) << output;
    // The last frame's line holds the button's scale, the marker's x and the number of clones. The
    // starting values differ from the expected ones, so a line cut short fails the checks.
    std::istringstream last(frames.back());
    float scale = 0, markerX = 0;
    int clones = -1;
    last >> scale >> markerX >> clones;
    EXPECT_FLOAT_EQ(1.5f, scale);
    EXPECT_FLOAT_EQ(2.0f, markerX);
    EXPECT_EQ(1, clones) << "one clone of the spark";
}

// Scripts 20 BoneChainRig, 21 BoneChainRunProbe: three joints 2 apart along x from (-3, 0), the
// rig on the first, without an end point; the probe's target circles at 1 around (-1, 0),
// always within reach.
std::string ChainScene()
{
    // Positions are relative to the parent, so the joints stand at x -3, -1 and 1. The two bones
    // of length 2 reach up to 4 from the root, and the target stays between 1 and 3 from it.
    std::string text = Settings("Scenes/BoneChain", {"OrvelVectorShapes.dll/BoneChainRig", "OrvelVectorShapesTests.dll/BoneChainRunProbe"});
    // Each link is written from both sides: the parent lists the child's transform and the child
    // names the parent's, here 111 and 101.
    text += Object(100, "Root", "{x: -3, y: 0, z: 0}", {{114, 102}}, "    m_Children = [ref(111)]\n");
    // The end joint is given as the tip's game object, 120, while the parent links use transforms.
    text += Behaviour(102, 100, 20, "    endJoint = ref(120)\n    extendChain = false\n");
    text += Object(110, "Middle", "{x: 2, y: 0, z: 0}", {}, "    m_Father = ref(101)\n    m_Children = [ref(121)]\n");
    text += Object(120, "Tip", "{x: 2, y: 0, z: 0}", {}, "    m_Father = ref(111)\n");
    text += Object(130, "Probe", "{x: 0, y: 0, z: 0}", {{114, 132}});
    text += Behaviour(132, 130, 21, "    rig = ref(102)\n    centre = {x: -1, y: 0, z: 0}\n    radius = 1\n");
    return text;
}

TEST(VectorShapePlayerRun, AThreeBoneChainsTipFollowsAMovingTarget)
{
    const std::string root = MakeRoot("bone-chain");
    ASSERT_FALSE(root.empty());
    const std::string bundle = MakeBundle(root, ChainScene());
    ASSERT_FALSE(bundle.empty());
    const std::string output = RunPlayer(bundle, "chain", "", "-frames 60");
    const std::vector<std::string> distances = LinesAfter(output, "chain ");
    // Without a minimum, a run that printed no distances would pass, because the loop below would
    // have nothing to check.
    ASSERT_GE(distances.size(), 50u) << output;
    // The first frames run before the rig is built and its target placed.
    for (size_t i = 2; i < distances.size(); ++i)
        EXPECT_LT(std::atof(distances[i].c_str()), 1e-3) << "frame " << i << "\n" << output;
}

// Scripts 20 ShapeGroup, 21 VectorShape, 22 ShapeMagnet, 23 MagnetRunProbe: a group holding an
// outlined blue shape (a square from x -2.5 to 1.5 with points at its edges' middles) and a
// magnet of radius 1 on the middle of its right edge, with its inner trigger object.
std::string MagnetScene()
{
    // The grey background is told apart from both the blue fill and the outline, which a black one
    // might not be.
    std::string text = Settings("Scenes/Magnet", {"OrvelVectorShapes.dll/ShapeGroup", "OrvelVectorShapes.dll/VectorShape",
                                                  "OrvelVectorShapes.dll/ShapeMagnet", "OrvelVectorShapesTests.dll/MagnetRunProbe"},
                                "{r: 0.5, g: 0.5, b: 0.5, a: 1}");
    text += Object(100, "Group", "{x: 0, y: 0, z: 0}", {{114, 102}}, "    m_Children = [ref(111), ref(121)]\n");
    text += Behaviour(102, 100, 20);
    text += Object(110, "Blob", "{x: 0, y: 0, z: 0}", {{114, 112}, {33, 113}, {23, 114}}, "    m_Father = ref(101)\n");
    // The fourth point, (1.5, 0), is the middle of the right edge and the place where the magnet
    // starts. The final argument turns on the outline of width 0.2.
    text += Shape(112, 110, 21,
                  Spline({{-2.5f, -2}, {-0.5f, -2}, {1.5f, -2}, {1.5f, 0}, {1.5f, 2}, {-0.5f, 2}, {-2.5f, 2}, {-2.5f, 0}}),
                  "{r: 0, g: 0, b: 1, a: 1}", true);
    const std::string trigger = "    m_Enabled = true\n    m_IsTrigger = true\n";
    // The group stands at the origin, so this local position is also the magnet's place in the
    // world.
    text += Object(120, "Magnet", "{x: 1.5, y: 0, z: 0}", {{135, 122}, {136, 123}, {54, 124}, {114, 125}},
                   "    m_Father = ref(101)\n    m_Children = [ref(131)]\n");
    text += "  object 122 SphereCollider\n    m_GameObject = ref(120)\n" + trigger + "    m_Radius = 1\n";
    // A capsule whose height is twice its radius has no straight part, so it covers the same space
    // as the sphere. The inner object repeats the pair at half the size.
    text += "  object 123 CapsuleCollider\n    m_GameObject = ref(120)\n" + trigger + "    m_Radius = 1\n    m_Height = 2\n";
    // The body is kinematic and free of gravity, so it stays where it is put and only the probe's
    // script moves it.
    text += "  object 124 Rigidbody\n    m_GameObject = ref(120)\n    m_UseGravity = false\n    m_IsKinematic = true\n";
    text += Behaviour(125, 120, 22, "    innerColliderObject = ref(130)\n");
    // The inner object is a child of the magnet at no offset, so it moves along and stays centred
    // on it.
    text += Object(130, "MagnetInner", "{x: 0, y: 0, z: 0}", {{135, 132}, {136, 133}, {54, 134}}, "    m_Father = ref(121)\n");
    text += "  object 132 SphereCollider\n    m_GameObject = ref(130)\n" + trigger + "    m_Radius = 0.5\n";
    text += "  object 133 CapsuleCollider\n    m_GameObject = ref(130)\n" + trigger + "    m_Radius = 0.5\n    m_Height = 1\n";
    text += "  object 134 Rigidbody\n    m_GameObject = ref(130)\n    m_UseGravity = false\n    m_IsKinematic = true\n";
    text += Object(140, "Probe", "{x: 0, y: 0, z: 0}", {{114, 142}});
    text += Behaviour(142, 140, 23, "    magnet = ref(125)\n");
    return text;
}

bool IsBackground(const Pixel& p)
{
    // A background of 0.5 is 127.5 of 255, so each channel may lie from 121 to 135.
    return std::abs(p.r - 128) < 8 && std::abs(p.g - 128) < 8 && std::abs(p.b - 128) < 8;
}

TEST(VectorShapePlayerRun, AMagnetMovedAcrossAShapeBulgesItsOutlineAndLeavesItAsItWas)
{
    const std::string root = MakeRoot("shape-magnet");
    ASSERT_FALSE(root.empty());
    const std::string bundle = MakeBundle(root, MagnetScene());
    ASSERT_FALSE(bundle.empty());
    // The magnet moves from frame 5 to 35, furthest out at frame 20.
    const std::string output = RunPlayer(bundle, "magnet", "", "-frames 45 -screenshot 4:'" + root + "/rest.png' -screenshot 22:'" +
                                                                   root + "/bulged.png' -screenshot 45:'" + root + "/returned.png'");
    const Probes probes(output);
    Image rest, bulged, returned;
    // The pictures are of frame 4, before the magnet moves, frame 22, two frames after its
    // furthest point, and frame 45, ten frames after it has come back.
    ASSERT_TRUE(ReadImage(root + "/rest.png", rest)) << output;
    ASSERT_TRUE(ReadImage(root + "/bulged.png", bulged)) << output;
    ASSERT_TRUE(ReadImage(root + "/returned.png", returned)) << output;
    // One line for each frame of the move, 5 to 35 with both ends counted, makes 31.
    ASSERT_EQ(31u, LinesAfter(output, "magnet ").size()) << output;

    EXPECT_TRUE(IsBackground(probes.In(rest, "bulge"))) << "beside the edge at rest: " << Show(probes.In(rest, "bulge")) << "\n" << output;
    // The probe may land on the fill or on the outline, so any colour other than the background
    // counts as the bulge.
    EXPECT_FALSE(IsBackground(probes.In(bulged, "bulge"))) << "the outline bulges out with the magnet: " << Show(probes.In(bulged, "bulge"));
    EXPECT_TRUE(IsBackground(probes.In(returned, "bulge"))) << Show(probes.In(returned, "bulge"));
    // The loop below indexes both pictures by the size of the first, so their sizes have to agree
    // beforehand.
    ASSERT_EQ(rest.rgb.size(), returned.rgb.size());
    // This counts channel values, not pixels, and lets each differ by up to 2.
    size_t differing = 0;
    for (size_t i = 0; i < rest.rgb.size(); ++i)
        if (std::abs(int(rest.rgb[i]) - int(returned.rgb[i])) > 2)
            ++differing;
    EXPECT_EQ(0u, differing) << "back at the rest pixels once the magnet returns";
    // Here any difference counts. At three values a pixel, more than 300 values means that over
    // 100 pixels changed.
    size_t moved = 0;
    for (size_t i = 0; i < rest.rgb.size(); ++i)
        if (rest.rgb[i] != bulged.rgb[i])
            ++moved;
    EXPECT_GT(moved, 300u) << "the bulge changes a region, not a few pixels";
}

// Scripts 20 VectorShape, 21 FrameAnimator, 22 FrameAnimatorRunProbe: a flip-book with a legacy
// animation component and three children side by side, each a square of side 1.2 (red "Frame0"
// at x -1.8, green "Frame1" at 0, blue "Frame2" at 1.8, listed out of name order). The probe
// makes them the frames of a sequence (0.1 s apart) and plays its clip.
std::string FlipBookScene()
{
    std::string text = Settings("Scenes/FlipBook", {"OrvelVectorShapes.dll/VectorShape", "OrvelVectorShapes.dll/FrameAnimator",
                                                    "OrvelVectorShapesTests.dll/FrameAnimatorRunProbe"});
    // The children are listed as Frame2, Frame0, Frame1. Frames taken in child order would show
    // blue first, so the test can tell name order from list order.
    text += Object(100, "FlipBook", "{x: 0, y: 0, z: 0}", {{111, 102}, {114, 103}, {114, 104}},
                   "    m_Children = [ref(131), ref(111), ref(121)]\n");
    // The animation does not start by itself, because its clip exists only once the probe has made
    // the sequence.
    text += "  object 102 Animation\n    m_GameObject = ref(100)\n    m_Enabled = true\n    m_PlayAutomatically = false\n"
            "    m_CullingType = 0\n";
    text += Behaviour(103, 100, 21);
    text += Behaviour(104, 100, 22);
    const char* const colours[] = {"{r: 1, g: 0, b: 0, a: 1}", "{r: 0, g: 1, b: 0, a: 1}", "{r: 0, g: 0, b: 1, a: 1}"};
    for (int k = 0; k < 3; ++k) {
        // The ids step by ten to leave room for a transform and three components each: Frame1 is
        // object 120 with transform 121 and shape parts 122 to 124.
        const int id = 110 + 10 * k;
        // The places are -1.8, 0 and 1.8. With a half side of 0.6 the squares leave gaps of 0.6
        // between them, so no frame covers another's probe.
        text += Object(id, "Frame" + std::to_string(k), "{x: " + std::to_string(1.8f * (k - 1)) + ", y: 0, z: 0}",
                       {{114, id + 2}, {33, id + 3}, {23, id + 4}}, "    m_Father = ref(101)\n");
        text += Shape(id + 2, id, 20, Square(0.6f), colours[k]);
    }
    return text;
}

bool IsBlue(const Pixel& p)
{
    return p.b > 200 && p.r < 40 && p.g < 40;
}

TEST(VectorShapePlayerRun, AFlipBooksClipShowsEachFrameAloneInNameOrder)
{
    const std::string root = MakeRoot("flip-book");
    ASSERT_FALSE(root.empty());
    const std::string bundle = MakeBundle(root, FlipBookScene());
    ASSERT_FALSE(bundle.empty());
    // The probe has a picture written in the first frame whose clip time reaches 0.05, 0.15 and
    // 0.25 s: inside the first, second and third frame's interval.
    const std::string output = RunPlayer(bundle, "flipbook", "", "-frames 40");
    const std::vector<std::string> shots = LinesAfter(output, "screenshot ");
    // Exactly three, since the loop below indexes the lines and the colours together.
    ASSERT_EQ(3u, shots.size()) << output;
    const Probes probes(output);
    // The colour test for frame k stands at index k, in the order of the colours in FlipBookScene.
    bool (*const shown[])(const Pixel&) = {IsRed, IsGreen, IsBlue};
    for (int k = 0; k < 3; ++k) {
        std::istringstream fields(shots[k]);
        int index = -1;
        float time = -1;
        std::string path;
        fields >> index >> time;
        // The path is the rest of the line and not a single word, so a folder name with spaces
        // stays whole. Skipping the blanks first keeps the separating space out of it.
        std::getline(fields >> std::ws, path);
        EXPECT_EQ(k, index);
        // The clip time must lie in the frame's own interval, its end excluded: for k = 1, from
        // 0.1 up to but not including 0.2.
        EXPECT_GE(time, 0.1f * k) << shots[k];
        EXPECT_LT(time, 0.1f * (k + 1)) << shots[k];
        Image image;
        ASSERT_TRUE(ReadImage(path, image)) << path << "\n" << output;
        // Frame k alone: its own colour at its place, the background at the others'.
        for (int other = 0; other < 3; ++other) {
            // All three places are checked in each picture. Its own colour alone would not show
            // that the other frames are hidden.
            const Pixel pixel = probes.In(image, "frame" + std::to_string(other));
            EXPECT_TRUE(other == k ? shown[k](pixel) : IsBlack(pixel))
                << "screenshot " << k << ", frame " << other << ": " << Show(pixel) << "\n" << output;
        }
    }
}

// Drawings a user's files may hold: groups nested 50,000 and 200,000 deep around one path,
// gradients that refer to one another in a cycle, a definition that refers to itself, and
// numbers out of a float's range. Script 20 is the importer; one importer per drawing.
const char* const kDrawingHead = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">";

// The single path lies inside all the groups, so an importer has to go through the full depth to
// reach it. Every group is closed again, which keeps the XML well formed.
std::string Nested(int groups)
{
    std::string text = kDrawingHead;
    for (int i = 0; i < groups; ++i)
        text += "<g>";
    text += "<path fill=\"#ff0000\" d=\"M0,0 L1,0 L1,1 Z\"/>";
    for (int i = 0; i < groups; ++i)
        text += "</g>";
    return text + "</svg>";
}

// The keys serve as file names and as the importers' source paths, and the test looks for some of
// them in the output. In outOfRange.svg, 1e38 still fits a float but overflows once multiplied by
// itself, 1e39 is beyond a float and 1e400 beyond a double.
const std::map<std::string, std::string>& HostileDrawings()
{
    // Static, so the large nested texts are built once and the returned reference stays valid.
    static const std::map<std::string, std::string> drawings = {
        {"nested50000.svg", Nested(50000)},
        {"nested200000.svg", Nested(200000)},
        {"gradientCycle.svg", std::string(kDrawingHead) +
                                  "<defs><linearGradient id=\"a\" xlink:href=\"#b\"><stop offset=\"0\" stop-color=\"#ff0000\"/></linearGradient>"
                                  "<linearGradient id=\"b\" xlink:href=\"#a\"/><radialGradient id=\"c\" xlink:href=\"#c\" r=\"3\"/>"
                                  "<radialGradient id=\"d\" xlink:href=\"#e\"/><radialGradient id=\"e\" xlink:href=\"#d\"/></defs>"
                                  "<path fill=\"url(#a)\" d=\"M0,0 L1,0 L1,1 Z\"/><path fill=\"url(#b)\" stroke=\"url(#c)\" d=\"M0,0 L1,0 L1,1 Z\"/>"
                                  "<path fill=\"url(#e)\" d=\"M0,0 L1,0 L1,1 Z\"/></svg>"},
        {"referenceCycle.svg", std::string(kDrawingHead) +
                                   "<defs><path id=\"a\" d=\"M0,0 L1,0 L1,1 Z\"><use id=\"a\"/></path></defs><use id=\"a\"/></svg>"},
        {"outOfRange.svg", std::string(kDrawingHead) +
                               "<path fill=\"#00ff00\" stroke=\"#000\" stroke-width=\"1e38\" d=\"M0,0 L1e38,0 L1e38,1e38 Z\"/>"
                               "<path d=\"M-3.4e38,0 L3.4e38,0 L0,3.4e38 Z\"/><path d=\"M1e39,0 L1e400,0 L0,1 Z\"/>"
                               "<circle r=\"1e38\" cx=\"1e38\" cy=\"-1e38\"/><rect width=\"1e38\" height=\"3e38\" x=\"-1e38\"/>"
                               "<ellipse rx=\"1e-45\" ry=\"1e38\"/><path transform=\"scale(1e38)\" d=\"M0,0 L1,0 L1,1 Z\"/>"
                               "<path transform=\"matrix(1e38,0,0,1e38,1e38,1e38)\" d=\"M0,0 L1,0 L1,1 Z\"/>"
                               "<g transform=\"translate(1e38,1e38) scale(1e38) rotate(1e38)\"><path d=\"M0,0 L1,0 L1,1 Z\"/></g>"
                               "<linearGradient id=\"g\" x1=\"1e38\" x2=\"-1e38\" gradientTransform=\"matrix(1e38,0,0,1e38,0,0)\">"
                               "<stop offset=\"1e38\" stop-color=\"#fff\" stop-opacity=\"1e38\"/></linearGradient>"
                               "<path fill=\"url(#g)\" d=\"M0,0 L1,0 L1,1 Z\"/><path d=\"M0,0 L1e-45,0 L1e-45,1e-45 Z\"/>"
                               "<path stroke=\"#000\" stroke-width=\"-1e38\" d=\"M0,0 L5,0 L5,5 Z\"/>"
                               "<polygon points=\"1e38,1e38 -1e38,1e38 0,-1e38\"/><line x1=\"1e38\" x2=\"-1e38\" stroke=\"#000\"/></svg>"},
    };
    return drawings;
}

std::string HostileDrawingScene()
{
    std::string text = Settings("Scenes/HostileDrawings", {"OrvelVectorShapes.dll/VectorXmlImporter"});
    int id = 100;
    // The map is ordered by name, so the ids from 100 in steps of ten fall to the same drawings in
    // every run.
    for (const auto& drawing : HostileDrawings()) {
        text += Object(id, "Importer " + drawing.first, "{x: 0, y: 0, z: 0}", {{114, id + 2}});
        // The path is the bare file name, and the test writes the files straight into the bundle's
        // Data folder.
        text += Behaviour(id + 2, id, 20, "    usePath = true\n    sourcePath = \"" + drawing.first + "\"\n");
        id += 10;
    }
    return text;
}

// This test takes no pictures: the exit status and the lines in the output show whether each
// import ended.
TEST(VectorShapePlayerRun, HostileDrawingsEndTheirImportAndThePlayerPlaysOn)
{
    const std::string root = MakeRoot("hostile-drawings");
    ASSERT_FALSE(root.empty());
    const std::string bundle = MakeBundle(root, HostileDrawingScene());
    ASSERT_FALSE(bundle.empty());
    // The drawings are written after the bake because the importers read them while the player
    // runs. Binary mode keeps their bytes unchanged.
    for (const auto& drawing : HostileDrawings())
        std::ofstream(bundle + "/Data/" + drawing.first, std::ios::binary) << drawing.second;
    // It starts at a value that is not success, so a status never filled in would fail the check.
    int status = -1;
    const std::string output = RunPlayer(bundle, "hostile", "", "-batchmode -frames 30", &status);
    EXPECT_EQ(0, status) << output;
    // The status alone would not show that the run went on to its end, so the line of the regular
    // shutdown is required too, exactly once.
    EXPECT_EQ(1u, LinesAfter(output, "-> applicationWillTerminate()").size()) << "the player quits at its last frame\n" << output;
    // The nested drawings are refused, each with one error that names it; the others are built.
    for (const char* nested : {"nested50000.svg", "nested200000.svg"})
        EXPECT_EQ(1u, LinesAfter(output, std::string(nested) + ": its elements nest deeper than the 256 levels the importer reads; "
                                                                "nothing was built").size())
            << nested << "\n" << output;
    // Of the five drawings two are refused, which leaves the gradient cycles, the reference cycle
    // and the out-of-range numbers.
    EXPECT_EQ(3u, LinesAfter(output, "The drawing was imported").size()) << output;
    // The outer use draws path "a", whose content holds a use of "a" again. The importer stops at
    // that inner one and reports it once, and the drawing still counts among the three imported.
    EXPECT_EQ(1u, LinesAfter(output, "referenceCycle.svg: use \"a\": a reference inside the instance of another reference is not drawn").size())
        << output;
}

}  // namespace
