/*
 * Renders a small map from two text inputs with RenderMapLevel, parses the resulting description
 * back into objects, and checks its hierarchy, geometry, materials, placement and references. The
 * fixture renders afresh for each of its tests. A check usually goes from a name to a game object,
 * from there through the references in its component list to one component, and then to that
 * component's fields, which stay plain text. Broken inputs and the file-map entry point
 * AddMapLevel are tested last, without the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "Tools/ContentGenerator/MapLevelWriter.h"

namespace orvel::content {
namespace {

// Two places and a territory: "Shape_AA" with an island and a hole in its main part, "Shape_BB"
// with a long straight coast whose middle points lie on the line, and "Shape_TT" on layer 2 (and,
// as land, in its continent's group).
const char* const kOutlines =
    "shape Shape_AA AA Level1 country 2\n"
    "centre 10.0000 20.0000\n"
    "part 2\n"
    "ring 5\n"
    "0.0000 0.0000\n10.0000 0.0000\n10.0000 10.0000\n0.0000 10.0000\n0.0000 0.0000\n"
    "ring 4\n"
    "2.0000 2.0000\n3.0000 2.0000\n3.0000 3.0000\n2.0000 2.0000\n"
    "part 1\n"
    "ring 4\n"
    "20.0000 0.0000\n21.0000 1.0000\n20.0000 1.0000\n20.0000 0.0000\n"
    "shape Shape_BB BB Level1 country 1\n"
    "centre 40.0000 5.0000\n"
    "part 1\n"
    "ring 7\n"
    "30.0000 0.0000\n30.0000 10.0000\n40.0000 10.0000\n50.0000 10.0000\n50.0000 0.0000\n40.0000 0.0001\n"
    "30.0000 0.0000\n"
    "shape Shape_TT TT Level1 territory 1\n"
    "centre 60.0000 5.0000\n"
    "part 1\n"
    "ring 4\n"
    "60.0000 0.0000\n61.0000 0.0000\n61.0000 1.0000\n60.0000 0.0000\n";

// The frame line holds scale and offset for x, then for y, so Point_Level1 at 25, 5 lands on -25 *
// 25 - 4225 = -4850 and -25 * 5 + 3029 = 2904. Both scales are negative, which turns the map half
// round but keeps the winding of the rings.
const char* const kLayers =
    "frame -25 -4225 -25 3029\n"
    "layer 2 Shape_TT outline Shape_TT\n"
    "layer 5 Shape_Level1 group Shape_AA Shape_BB\n"
    "layer 7 Shape_AA outline Shape_AA\n"
    "layer 7 Shape_BB outline Shape_BB\n"
    "layer 10 Point_AA point 5.0000 5.0000\n"
    "layer 11 Point_Level1 point 25.0000 5.0000\n";

struct Object {
  int64_t id = 0;
  std::string className;
  // Values are kept exactly as written, so a name includes its double quotes and numbers are
  // compared as text.
  std::map<std::string, std::string> fields;
};

// The description's objects by ID, read line by line: "object <ID> <Class>", then
// "<field> = <value>" lines.
std::map<int64_t, Object> ReadObjects(const std::string& text) {
  std::map<int64_t, Object> objects;
  std::istringstream lines(text);
  // Stays null until the first object line, so that a field before it is reported and not stored.
  Object* current = nullptr;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string first;
    if (!(words >> first) || first[0] == '#') continue;
    if (first == "object") {
      Object object;
      words >> object.id >> object.className;
      // The count has to be taken before the assignment below, which inserts the ID. A repeated ID
      // fails the test and the later object replaces the earlier one.
      EXPECT_EQ(0u, objects.count(object.id)) << "object " << object.id << " is given twice";
      // The pointer stays good while more objects are read, because inserting into a std::map does
      // not move its elements.
      current = &(objects[object.id] = object);
      continue;
    }
    // The first " = " splits the line, so a value may contain the same separator again. The key is
    // the line's first word.
    const size_t equals = line.find(" = ");
    if (current == nullptr || equals == std::string::npos) {
      ADD_FAILURE() << "not an object's field: " << line;
      continue;
    }
    current->fields[first] = line.substr(equals + 3);
  }
  return objects;
}

// The whole value must be one reference: "ref(12)" gives 12, while a list of references or other
// text gives -1.
int64_t RefOf(const std::string& value) {
  std::smatch match;
  if (!std::regex_match(value, match, std::regex(R"(ref\((\d+)\))"))) return -1;
  return std::stoll(match[1]);
}

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

class MapLevelWriterTest : public ::testing::Test {
protected:
  // A fatal failure here keeps the test body from running, so the tests can rely on a rendered
  // text. Objects are visited by rising ID, so if two game objects shared a name, the one with the
  // higher ID would be found.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(RenderMapLevel(kOutlines, kLayers, m_Text, error)) << error;
    m_Objects = ReadObjects(m_Text);
    for (const auto& [id, object] : m_Objects)
      if (object.className == "GameObject") m_ByName[object.fields.at("m_Name")] = id;
  }

  // The game object of that name.
  const Object& Named(const std::string& name) {
    // An unknown name fails the test without stopping it and yields an empty object, for which
    // Component returns null. The empty object is static because the caller gets a reference to
    // it.
    auto found = m_ByName.find(Quoted(name));
    EXPECT_NE(found, m_ByName.end()) << name;
    static const Object kNone;
    return found == m_ByName.end() ? kNone : m_Objects.at(found->second);
  }
  // The object's component of that class, or null.
  const Object* Component(const Object& object, const std::string& className) {
    std::string components = object.fields.count("m_Component") ? object.fields.at("m_Component") : "";
    // The iterator refers to both the pattern and the searched string, so both are named locals
    // that outlive the loop.
    std::regex pattern(R"(ref\((\d+)\))");
    for (std::sregex_iterator it(components.begin(), components.end(), pattern), end; it != end; ++it) {
      // A reference to an object that is not in the description throws here. The returned pointer
      // leads into m_Objects, which must not change while it is in use.
      const Object& component = m_Objects.at(std::stoll((*it)[1]));
      if (component.className == className) return &component;
    }
    return nullptr;
  }
  // The quoted name of the game object whose transform is the object's father ("MapRoot" for the
  // map root of the hand-written part).
  std::string FatherName(const Object& object) {
    // Fathers link transforms and not game objects, so the father's ID is compared with the
    // transform of each game object in turn.
    const Object* transform = Component(object, "Transform");
    if (transform == nullptr) return "";
    const int64_t father = RefOf(transform->fields.at("m_Father"));
    for (const auto& [id, candidate] : m_Objects)
      if (candidate.className == "GameObject" && Component(candidate, "Transform") != nullptr &&
          Component(candidate, "Transform")->id == father)
        return candidate.fields.at("m_Name");
    // The map root is not quoted, which keeps it apart from a generated object that might bear the
    // same name. An unknown father gives an empty string.
    return father == kMapRootTransformID ? "MapRoot" : "";
  }
  std::vector<std::pair<double, double>> Points(const Object& object) {
    std::vector<std::pair<double, double>> points;
    const Object* shape = Component(object, "MonoBehaviour");
    if (shape == nullptr) return points;
    const std::string text = shape->fields.at("spline.points");
    // Only plain decimals match. A point written with an exponent or other spacing would be left
    // out, and the point counts in the tests would then differ.
    std::regex pattern(R"(\{position: \{x: (-?[0-9.]+), y: (-?[0-9.]+)\}\})");
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
      points.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
    return points;
  }

  std::string m_Text;
  std::map<int64_t, Object> m_Objects;
  std::map<std::string, int64_t> m_ByName;
};

TEST_F(MapLevelWriterTest, TwelveLayersUnderTheMapRootWithTheirPlaces) {
  for (int layer = 0; layer < 12; ++layer)
    EXPECT_EQ("MapRoot", FatherName(Named(kMapLayerNamePrefix + std::to_string(layer)))) << layer;
  // Places appear twice, as land under the continent's group and as a target on their own layer.
  // The group line lists only Shape_AA and Shape_BB, yet Shape_TT_Land is expected there too; its
  // outline also has Level1.
  const std::pair<const char*, const char*> parents[] = {
      {"MapSea", "MapLayer0"},         {"Shape_TT", "MapLayer2"},
      {"Shape_Level1", "MapLayer5"},   {"Shape_AA_Land", "Shape_Level1"}, {"Shape_BB_Land", "Shape_Level1"},
      {"Shape_TT_Land", "Shape_Level1"},
      {"Shape_AA", "MapLayer7"},       {"Shape_BB", "MapLayer7"},         {"Point_AA", "MapLayer10"},
      {"Point_Level1", "MapLayer11"},
  };
  for (const auto& [child, parent] : parents) EXPECT_EQ(Quoted(parent), FatherName(Named(child))) << child;
  EXPECT_EQ(nullptr, Component(Named("Shape_Level1"), "MonoBehaviour")) << "a continent's land is a group";
  // The sea is one even shape: nothing else lies on layers 0 and 1 to cross it with lines or bands.
  for (const auto& [name, id] : m_ByName) {
    const std::string father = FatherName(m_Objects.at(id));
    EXPECT_TRUE(father != Quoted("MapLayer1") && (father != Quoted("MapLayer0") || name == Quoted("MapSea")))
        << name << " on " << father;
  }
}

TEST_F(MapLevelWriterTest, IslandsAreChildShapesAndHolesAreBridgedIntoTheFill) {
  // The first part bears the plain name and the second gets the suffix _1. Shape_AA has two parts
  // and Shape_BB one, so neither _2 nor Shape_BB_1 may exist.
  EXPECT_EQ("\"Shape_AA\"", FatherName(Named("Shape_AA_1")));
  EXPECT_EQ("\"Shape_AA_Land\"", FatherName(Named("Shape_AA_Land_1")));
  EXPECT_EQ(0u, m_ByName.count("\"Shape_AA_2\""));
  EXPECT_EQ(0u, m_ByName.count("\"Shape_BB_1\""));
  EXPECT_EQ(3u, Points(Named("Shape_AA_1")).size());
  // The main part's fill runs from its outer ring (x = -25 lon - 4225, y = -25 lat + 3029) once
  // round the hole (lon and lat 2-3) and back: the four corners, the hole's three points, and a
  // copy of one of each moved the bridge's gap aside.
  const auto fill = Points(Named("Shape_AA"));
  ASSERT_EQ(4u + 3u + 2u, fill.size());
  // The set compares coordinates exactly, so the original points must stay where they are and only
  // their copies may be moved. For example, the corner at 10, 10 gives -4475, 2779.
  const std::set<std::pair<double, double>> points(fill.begin(), fill.end());
  const std::pair<double, double> corners[] = {{-4225, 3029}, {-4475, 3029}, {-4475, 2779}, {-4225, 2779},
                                               {-4275, 2979}, {-4300, 2979}, {-4300, 2954}};
  for (const auto& corner : corners) EXPECT_EQ(1u, points.count(corner)) << corner.first << " " << corner.second;
  // A point paired with itself has distance 0 and is not counted. The tolerance leaves room for
  // rounding in the written decimals.
  size_t moved = 0;
  for (const auto& p : fill)
    for (const auto& q : fill)
      if (std::fabs(std::hypot(p.first - q.first, p.second - q.second) - 0.01) < 1e-3) ++moved;
  EXPECT_EQ(4u, moved) << "two points with a copy the gap away, each pair counted twice";
  // The fill draws no line (it would run across the bridge); the border lines round the outer
  // ring and the hole are outline-only children, in the layer's material.
  const Object* shape = Component(Named("Shape_AA"), "MonoBehaviour");
  EXPECT_EQ("0", shape->fields.at("outlineType"));
  // The border without a number follows the outer ring with 4 points, and Border1 follows the hole
  // with 3. The land copy has the same pair.
  const std::pair<const char*, size_t> borders[] = {{"Shape_AA_Border", 4}, {"Shape_AA_Border1", 3},
                                                    {"Shape_AA_Land_Border", 4}, {"Shape_AA_Land_Border1", 3}};
  for (const auto& [name, count] : borders) {
    const Object* border = Component(Named(name), "MonoBehaviour");
    ASSERT_NE(nullptr, border) << name;
    EXPECT_EQ(count, Points(Named(name)).size()) << name;
    EXPECT_EQ("0", border->fields.at("fillType")) << name;
    EXPECT_EQ("1", border->fields.at("outlineType")) << name;
  }
  EXPECT_EQ("\"Shape_AA\"", FatherName(Named("Shape_AA_Border1")));
  EXPECT_EQ(Component(Named("Shape_AA"), "MeshRenderer")->fields.at("m_Materials"),
            Component(Named("Shape_AA_Border"), "MeshRenderer")->fields.at("m_Materials"));
  EXPECT_EQ("false", Component(Named("Shape_AA_Border"), "MeshRenderer")->fields.at("m_Enabled"))
      << "hidden with the target it outlines";
  // Parts without holes keep their own border line.
  EXPECT_EQ("1", Component(Named("Shape_AA_1"), "MonoBehaviour")->fields.at("outlineType"));
  EXPECT_EQ(0u, m_ByName.count("\"Shape_BB_Border\""));
}

// The input mixes both windings: Shape_BB is given clockwise, the others counter-clockwise.
// Shape_BB also has 7 points, of which the closing one and two on straight edges go, leaving 4.
TEST_F(MapLevelWriterTest, RingsAreSimplifiedAndWoundClockwise) {
  for (const char* name :
       {"Shape_AA", "Shape_AA_Border", "Shape_AA_Border1", "Shape_AA_1", "Shape_BB", "Shape_TT", "MapSea"}) {
    const auto points = Points(Named(name));
    // Points is empty for an object without a shape, so this also guards the use of the shape
    // component below.
    ASSERT_GE(points.size(), 3u) << name;
    // Sums twice the signed area, which is negative for a clockwise ring with y pointing up.
    // Shape_TT in its given order would yield 25 * 25 = 625, so its points must come out reversed
    // to give -625.
    double area = 0;
    for (size_t i = 0; i < points.size(); ++i) {
      const auto& a = points[i];
      // The modulo joins the last point to the first, as the ring does not repeat its closing
      // point.
      const auto& b = points[(i + 1) % points.size()];
      area += a.first * b.second - b.first * a.second;
    }
    EXPECT_LT(area, 0) << name << " is not clockwise";
    const Object* shape = Component(Named(name), "MonoBehaviour");
    EXPECT_EQ(std::to_string(points.size()), shape->fields.at("vertexCount")) << name;
    EXPECT_EQ("ref(" + std::to_string(kVectorShapeScriptID) + ")", shape->fields.at("m_Script"));
  }
  // The two coast points on the straight line (one of them off it by far less than the tolerance)
  // are dropped; the closing point is not repeated.
  EXPECT_EQ(4u, Points(Named("Shape_BB")).size());
}

TEST_F(MapLevelWriterTest, LayersHaveTheirColoursQueuesAndVisibility) {
  std::map<std::string, const Object*> materials;
  for (const auto& [id, object] : m_Objects)
    if (object.className == "Material") materials[object.fields.at("m_Name")] = &object;
  // Indexing the map with a missing name would insert a null pointer, so the material's presence
  // is asserted before it is used.
  ASSERT_EQ(1u, materials.count("\"MapLayer5\""));
  EXPECT_EQ("3005", materials["\"MapLayer5\""]->fields.at("m_CustomRenderQueue"));
  // Colour channels are written as fractions of 255 with six decimals: 54 / 255 = 0.211765.
  // Searching for the text leaves the rest of the colour field open.
  EXPECT_NE(std::string::npos,
            materials["\"MapLayer5\""]->fields.at("m_SavedProperties.m_Colors").find("r: 0.211765, g: 0.549020, b: 0.125490"))
      << "land is the dark layer colour (54, 140, 32)";
  EXPECT_NE(std::string::npos,
            materials["\"MapLayer0\""]->fields.at("m_SavedProperties.m_Colors").find("r: 0.619608, g: 0.901961, b: 0.941176"))
      << "the sea is the base layer colour (158, 230, 240)";
  // Targets and territories start hidden; land and sea show.
  for (const char* hidden : {"Shape_AA", "Shape_AA_1", "Shape_TT"})
    EXPECT_EQ("false", Component(Named(hidden), "MeshRenderer")->fields.at("m_Enabled")) << hidden;
  // A visible renderer has no m_Enabled field at all, so the test looks for its absence and not
  // for "true".
  for (const char* shown : {"Shape_AA_Land", "MapSea"})
    EXPECT_EQ(0u, Component(Named(shown), "MeshRenderer")->fields.count("m_Enabled")) << shown;
}

TEST_F(MapLevelWriterTest, PointTargetsAreScaledToTheViewThatFramesThem) {
  const Object* country = Component(Named("Point_AA"), "Transform");
  ASSERT_NE(nullptr, country);
  EXPECT_EQ("{x: -4350.0, y: 2904.0, z: 0}", country->fields.at("m_LocalPosition"));
  // The main part spans 10 degrees each way, and 10 * 25 = 250. With the island, which reaches
  // longitude 21, the width would be 525.
  EXPECT_EQ("{x: 250.0, y: 250.0, z: 1}", country->fields.at("m_LocalScale")) << "the main part's size";
  // The centres span 30 by 15 degrees, or 750 by 375 units, and the margin adds 400 to each. The
  // territory's centre at longitude 60 does not count, or the width would be larger.
  const Object* continent = Component(Named("Point_Level1"), "Transform");
  ASSERT_NE(nullptr, continent);
  // The members' centres (lon 10 and 40, lat 20 and 5) and the margin.
  EXPECT_EQ("{x: 1150.0, y: 775.0, z: 1}", continent->fields.at("m_LocalScale"));
  EXPECT_EQ(nullptr, Component(Named("Point_AA"), "MonoBehaviour"));
}

TEST_F(MapLevelWriterTest, IDsStartAtTheGeneratedRangeAndEveryReferenceResolves) {
  // The map is sorted by ID, so its first key is the lowest one and no object lies below the
  // generated range.
  EXPECT_EQ(kFirstMapObjectID, m_Objects.begin()->first);
  std::regex pattern(R"(ref\((\d+)\))");
  // Searches the raw text and not the parsed fields, so a reference is checked wherever it stands.
  // Only the map root's transform and the shape script may lie outside the description.
  for (std::sregex_iterator it(m_Text.begin(), m_Text.end(), pattern), end; it != end; ++it) {
    const int64_t target = std::stoll((*it)[1]);
    EXPECT_TRUE(m_Objects.count(target) || target == kMapRootTransformID || target == kVectorShapeScriptID)
        << "ref(" << target << ")";
  }
  std::string again, error;
  ASSERT_TRUE(RenderMapLevel(kOutlines, kLayers, again, error));
  EXPECT_EQ(m_Text, again) << "a second run writes other text";
}

TEST(MapLevelWriter, BrokenInputsAreRefusedWithTheirReason) {
  struct Case {
    const char* outlines;
    const char* layers;
    // A part of the expected message, so each case must fail for its own reason and not just fail.
    const char* reason;
  } cases[] = {
      {kOutlines, "layer 7 Shape_AA outline Shape_AA\n", "no frame"},
      {kOutlines, "frame -25 -4225 -25 3029\nlayer 7 Shape_ZZ outline Shape_ZZ\n", "'Shape_ZZ', which is not there"},
      {kOutlines, "frame -25 -4225 -25 3029\nlayer 12 Shape_AA outline Shape_AA\n", "layer 0-11"},
      {kOutlines, "frame -25 -4225 -25 3029\nlayer 7 Point_AA point 5\n", "needs a position"},
      {"shape Shape_AA AA L country 1\npart 1\nring 3\n0 0\n1 1\n0 0\n", "frame 1 0 1 0\n", "no drawable part"},
      {"shape Shape_AA AA\n", "frame 1 0 1 0\n", "needs a name, a code, a level and a kind"},
      {"0 0\n", "frame 1 0 1 0\n", "before the first shape"},
      {"shape Shape_AA AA L country 1\npart 1\n0 0\n", "frame 1 0 1 0\n", "a point outside a ring"},
  };
  for (const Case& c : cases) {
    // Both strings are new for each case, so a message left from an earlier case cannot satisfy
    // the check.
    std::string description, error;
    EXPECT_FALSE(RenderMapLevel(c.outlines, c.layers, description, error)) << c.reason;
    EXPECT_NE(std::string::npos, error.find(c.reason)) << error;
  }
  // The same file map is used twice: with the outlines alone the call must fail, and once the
  // layers are added it must succeed and put the rendered level into the map.
  std::map<std::string, std::string> files = {{"Map/Outlines.txt", kOutlines}};
  std::string error;
  EXPECT_FALSE(AddMapLevel(files, error));
  files["Map/Layers.txt"] = kLayers;
  EXPECT_TRUE(AddMapLevel(files, error)) << error;
  EXPECT_EQ(1u, files.count("Map/MapLevel.txt"));
}

}  // namespace
}  // namespace orvel::content
