// Runs the vector-shape engine checks (tests/Engine) inside orvel-player: a bundle of its own
// whose one level carries the check runner, whose scripting manager loads the shape assemblies
// and whose resources hold the shape materials; one player run per check class, each check
// reported on a "check <name> passed" or "check <name> FAILED: ..." line.
#include "Scripting/VectorShapes/tests/Player/ShapePlayerRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace ShapePlayerRun;

// The bundle, made once per process.
const std::string& Bundle()
{
    static std::string bundle;
    if (bundle.empty())
        bundle = MakeCheckBundle(MakeRoot("shape-checks"));
    return bundle;
}

struct CheckRun {
    std::map<std::string, std::pair<int, int>> probes;
    std::string screenshot;
    std::vector<std::string> passed;
    std::vector<std::string> failed;
    bool finished = false;
    std::string out;
};

// Runs the checks of one class in the player, with the further environment assignments.
CheckRun RunChecks(const std::string& checkClass, const std::string& environment = "")
{
    CheckRun run;
    const std::string bundle = Bundle();
    if (bundle.empty())
        return run;
    run.out = RunPlayer(bundle, checkClass, "ORVEL_SHAPE_CHECKS='" + checkClass + "' " + environment, "-frames 600");
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.compare(0, 6, "check ") == 0) {
            const size_t end = line.find(' ', 6);
            (line.find(" passed", end) == end ? run.passed : run.failed).push_back(line.substr(6));
        } else if (line.compare(0, 6, "probe ") == 0) {
            std::istringstream fields(line.substr(6));
            std::string name;
            int x = -1, y = -1;
            fields >> name >> x >> y;
            run.probes[name] = std::make_pair(x, y);
        } else if (line.compare(0, 11, "screenshot ") == 0) {
            run.screenshot = line.substr(11);
        } else if (line.compare(0, 13, "shape checks:") == 0) {
            run.finished = true;
        }
    }
    return run;
}

void ExpectAllPassed(const std::string& checkClass, size_t atLeast, const std::string& environment = "")
{
    const CheckRun run = RunChecks(checkClass, environment);
    EXPECT_TRUE(run.finished) << "the checks did not finish\n" << run.out;
    for (const std::string& failure : run.failed)
        ADD_FAILURE() << failure;
    EXPECT_LE(atLeast, run.passed.size()) << run.out;
}

TEST(VectorShapeEngineChecks, Component) { ExpectAllPassed("VectorShapeComponentChecks", 9); }
TEST(VectorShapeEngineChecks, Settings) { ExpectAllPassed("VectorShapeSettingsChecks", 7); }
TEST(VectorShapeEngineChecks, Operations) { ExpectAllPassed("VectorShapeOperationChecks", 7); }
TEST(VectorShapeEngineChecks, Geometry) { ExpectAllPassed("VectorShapeGeometryChecks", 6); }
TEST(VectorShapeEngineChecks, CameraWatcher) { ExpectAllPassed("ShapeCameraWatcherChecks", 3); }
TEST(VectorShapeEngineChecks, Mesh) { ExpectAllPassed("VectorShapeMeshChecks", 18); }
TEST(VectorShapeEngineChecks, Style) { ExpectAllPassed("VectorShapeStyleChecks", 2); }
TEST(VectorShapeEngineChecks, Physics) { ExpectAllPassed("VectorShapePhysicsChecks", 9); }
TEST(VectorShapeEngineChecks, Gizmos) { ExpectAllPassed("VectorShapeGizmoChecks", 3); }
TEST(VectorShapeEngineChecks, SmallComponents) { ExpectAllPassed("SmallShapeComponentChecks", 4); }
TEST(VectorShapeEngineChecks, SplineAdapter) { ExpectAllPassed("VectorShapeSplineChecks", 9); }
TEST(VectorShapeEngineChecks, Records) { ExpectAllPassed("ShapeRecordChecks", 4); }
TEST(VectorShapeEngineChecks, Groups) { ExpectAllPassed("ShapeGroupChecks", 10); }
TEST(VectorShapeEngineChecks, GroupTools) { ExpectAllPassed("ShapeGroupToolChecks", 12); }
TEST(VectorShapeEngineChecks, BoneChain) { ExpectAllPassed("BoneChainChecks", 14); }
TEST(VectorShapeEngineChecks, ShapeButton) { ExpectAllPassed("ShapeButtonChecks", 6); }
TEST(VectorShapeEngineChecks, TweenHelpers) { ExpectAllPassed("TweenHelperChecks", 6); }
TEST(VectorShapeEngineChecks, Magnets) { ExpectAllPassed("MagnetChecks", 11); }
TEST(VectorShapeEngineChecks, VerboseLog) { ExpectAllPassed("ShapeLogChecks", 1); }
TEST(VectorShapeEngineChecks, DrawingImporter) { ExpectAllPassed("VectorXmlImporterChecks", 15); }
TEST(VectorShapeEngineChecks, DrawingImporterShapes) { ExpectAllPassed("VectorXmlImporterShapeChecks", 4); }
TEST(VectorShapeEngineChecks, DrawingImporterTransforms) { ExpectAllPassed("VectorXmlImporterTransformChecks", 3); }
TEST(VectorShapeEngineChecks, DrawingImporterOmissions) { ExpectAllPassed("VectorXmlImporterOmissionChecks", 4); }
// The runtime's culture follows the locale, where 0.5 read in a comma-decimal one is 5: a drawing's
// numbers (stop opacities and offsets among them) are read the same.
TEST(VectorShapeEngineChecks, DrawingImporterOmissionsInACommaDecimalLocale)
{
    ExpectAllPassed("VectorXmlImporterOmissionChecks", 4, "LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8");
}
TEST(VectorShapeEngineChecks, HoleMerging) { ExpectAllPassed("HoleMergerChecks", 6); }
TEST(VectorShapeEngineChecks, FrameAnimator) { ExpectAllPassed("FrameAnimatorChecks", 5); }
TEST(VectorShapeEngineChecks, Outlines) { ExpectAllPassed("ShapeOutlineChecks", 3); }
TEST(VectorShapeEngineChecks, GlyphText) { ExpectAllPassed("GlyphTextChecks", 5); }

// Drawings made elsewhere, from Debian's packages where they are installed: minified icons whose
// path data runs its numbers together (adwaita-icon-theme, mate-icon-theme), drawings of an
// editor's with gradients, shadows and rounded rectangles (tango-icon-theme), icons whose
// transform lists run their numbers together, whose first gradient stops have no offset and whose
// references name their definitions by href alone (breeze-icon-theme), and the diagrams of
// packages' documentation, written by graph layout and image tools (postgresql-common,
// imagemagick-6-doc, nodejs) with text, polygons and arcs the importer names and goes past.
TEST(VectorShapeEngineChecks, DrawingsOfInstalledIconThemes)
{
    const char* const drawings[] = {
        "/usr/share/icons/Adwaita/scalable/legacy/preferences-system-network-proxy-symbolic.svg",
        "/usr/share/icons/Adwaita/scalable/legacy/help-contents-symbolic.svg",
        "/usr/share/icons/Adwaita/scalable/legacy/accessories-text-editor-symbolic.svg",
        "/usr/share/icons/Tango/scalable/apps/accessories-calculator.svg",
        "/usr/share/icons/Tango/scalable/places/gnome-fs-server.svg",
        "/usr/share/icons/mate/scalable/apps/accessories-calculator-symbolic.svg",
        "/usr/share/icons/mate/scalable/places/folder-symbolic.svg",
        "/usr/share/doc/postgresql-common/dependencies.svg",
        "/usr/share/doc/imagemagick-6-common/html/www/source/piechart.svg",
        "/usr/share/doc/nodejs/api/assets/js-flavor-esm.svg",
        "/usr/share/doc/imagemagick-6-common/html/www/Magick++/Cache.svg",
        "/usr/share/icons/breeze/actions/16/im-user-online.svg",
        "/usr/share/icons/breeze/actions/22@3x/color-management.svg",
        "/usr/share/icons/breeze/places/64/user-desktop.svg",
    };
    const std::string bundle = Bundle();
    ASSERT_FALSE(bundle.empty());
    const std::string folder = bundle + "/Data/installed";
    ShapePlayerRun::Run("mkdir -p '" + folder + "'");
    int copied = 0;
    for (const char* drawing : drawings) {
        if (access(drawing, R_OK) != 0)
            continue;
        const std::string to = folder + "/" + std::to_string(copied) + ".svg";
        ASSERT_EQ(0, ShapePlayerRun::Run("cp '" + std::string(drawing) + "' '" + to + "'")) << drawing;
        ++copied;
    }
    if (copied == 0)
        GTEST_SKIP() << "none of the icon themes' drawings is installed (adwaita-icon-theme, tango-icon-theme, breeze-icon-theme)";
    ExpectAllPassed("InstalledDrawingChecks", 1);
}

// The camera's default clear colour, 49, 77, 121 of 255.
const Pixel kClearColor = {49, 77, 121};
const int kChannelTolerance = 3;

bool Near(const Pixel& a, const Pixel& b)
{
    return std::abs(a.r - b.r) <= kChannelTolerance && std::abs(a.g - b.g) <= kChannelTolerance &&
           std::abs(a.b - b.b) <= kChannelTolerance;
}

// The run's checks passed, and its screenshot has the colours at the named probes.
void ExpectProbedColours(const CheckRun& run, const std::vector<std::pair<std::string, Pixel>>& expected,
                         const std::string& what = "")
{
    ASSERT_TRUE(run.finished) << what << run.out;
    for (const std::string& failure : run.failed)
        ADD_FAILURE() << what << failure;
    Image image;
    ASSERT_TRUE(ReadImage(run.screenshot, image)) << what << "no screenshot at '" << run.screenshot << "'\n" << run.out;
    for (const auto& [name, colour] : expected) {
        ASSERT_EQ(1u, run.probes.count(name)) << what << name << "\n" << run.out;
        const std::pair<int, int>& at = run.probes.at(name);
        ASSERT_TRUE(at.first >= 0 && at.second >= 0 && at.first < int(image.width) && at.second < int(image.height))
            << what << name << " lies outside the screenshot";
        const Pixel pixel = image.At(at.first, at.second);
        EXPECT_TRUE(Near(colour, pixel)) << what << name << ": " << Show(pixel);
    }
}

TEST(VectorShapeEngineChecks, AFilledCircleOnMesa)
{
    const CheckRun run = RunChecks("VectorShapeRenderChecks");
    ASSERT_TRUE(run.finished) << run.out;
    for (const std::string& failure : run.failed)
        ADD_FAILURE() << failure;
    Image image;
    ASSERT_TRUE(ReadImage(run.screenshot, image)) << "no screenshot at '" << run.screenshot << "'\n" << run.out;
    for (const char* name : {"fill", "outline", "fringe", "outside"})
        ASSERT_EQ(1u, run.probes.count(name)) << name << "\n" << run.out;
    auto probe = [&](const char* name) {
        const std::pair<int, int>& at = run.probes.at(name);
        return image.At(at.first, at.second);
    };
    const Pixel fill = probe("fill"), outline = probe("outline"), fringe = probe("fringe"), outside = probe("outside");
    EXPECT_TRUE(Near(Pixel{255, 0, 0}, fill)) << "the centre has the fill colour: " << Show(fill);
    EXPECT_TRUE(Near(Pixel{0, 0, 0}, outline)) << "the outline is black: " << Show(outline);
    EXPECT_TRUE(Near(kClearColor, outside)) << "far outside is the clear colour: " << Show(outside);
    // Half way through the fringe, black is blended over the clear colour.
    EXPECT_LT(kChannelTolerance, fringe.b) << Show(fringe);
    EXPECT_LT(fringe.b, kClearColor.b - kChannelTolerance) << Show(fringe);
    EXPECT_LE(fringe.r, kClearColor.r) << Show(fringe);
}

TEST(VectorShapeEngineChecks, TheWorldMapOnMesa)
{
    std::vector<std::pair<std::string, Pixel>> expected;
    for (const char* land : {"ru", "ca", "us", "br", "au", "cn"})
        expected.emplace_back(land, Pixel{0, 0, 0});
    for (const char* ocean : {"pacific", "atlantic", "indian"})
        expected.emplace_back(ocean, kClearColor);
    ExpectProbedColours(RunChecks("VectorXmlImporterRenderChecks"), expected);
}

TEST(VectorShapeEngineChecks, MergedHolesOnMesa)
{
    const Pixel red = {255, 0, 0}, black = {0, 0, 0};
    // The red square behind the ring shows through its hole; the innermost of three nested
    // squares is drawn inside the hole the middle one makes.
    ExpectProbedColours(RunChecks("HoleMergerRenderChecks"), {{"throughHole", red},
                                                              {"ring", black},
                                                              {"island", black},
                                                              {"aroundIsland", kClearColor},
                                                              {"nestedOuter", black},
                                                              {"outside", kClearColor}});
}

TEST(VectorShapeEngineChecks, TheWorldMapsLesothoShowsThroughSouthAfricaOnMesa)
{
    // Lesotho (red) comes before South Africa (black) in the drawing, which is drawn over it
    // unless Lesotho is a hole of it.
    for (const bool merged : {true, false})
        ExpectProbedColours(RunChecks("WorldHoleRenderChecks", std::string("ORVEL_IMPORT_MERGE_HOLES=") + (merged ? "1" : "0")),
                            {{"lesotho", merged ? Pixel{255, 0, 0} : Pixel{0, 0, 0}}, {"southAfrica", Pixel{0, 0, 0}}},
                            merged ? "holes merged: " : "holes off: ");
}

}  // namespace
