// The bundles, runs and screenshots of the shape kit's player runs.
#include "Scripting/VectorShapes/tests/Player/ShapePlayerRun.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace ShapePlayerRun {
namespace {

// Every folder MakeRoot has made and RemoveMadeRoots has not yet cleared.
std::vector<std::string> s_Roots;

class RemoveRoots : public testing::Environment {
public:
    void TearDown() override { RemoveMadeRoots(); }
};

// Registered while statics are initialised, so linking this file into a googletest program is
// enough to have the folders removed after its last test. Googletest owns and deletes the
// environment. A program that does not run googletest's tests has to call RemoveMadeRoots itself.
const testing::Environment* const kRemoveRoots = testing::AddGlobalTestEnvironment(new RemoveRoots());

// The engine checks' bundle: one level with the check runner, a scripting manager that loads the
// shape assemblies and the check assembly, and the shape materials as resources.
const char* const kCheckDescription = R"(file "mainData"
  object 1 PlayerSettings
  object 2 InputManager
  object 3 BuildSettings
    levels = ["Scenes/ShapeChecks"]
  object 4 QualitySettings
  object 5 TimeManager
  object 6 GraphicsSettings
  object 7 ResourceManager
    m_Container = [{first: "vectorshapes/shapebody", second: ref(41)}, {first: "vectorshapes/shapefringe", second: ref(43)}, {first: "vectorshapes/shapefringemodebody", second: ref(42)}]
  object 8 TagManager
  object 10 PhysicsManager
  object 11 Physics2DSettings
  object 18 NavMeshLayers
  object 19 MasterServerInterface
  object 9 MonoManager
    m_AssemblyNames = ["OrvelEngine.dll", "", "OrvelTestSupport.dll", "OrvelTweening.dll", "OrvelSpriteSheets.dll", "OrvelVectorShapes.dll", "OrvelVectorShapesTests.dll"]
    m_Scripts = [ref(20)]
  object 20 MonoScript
    m_Name = "EngineCheckRunner"
    m_ClassName = "EngineCheckRunner"
    m_Namespace = "OrvelVectorShapesTests"
    m_AssemblyName = "OrvelVectorShapesTests.dll"
  object 30 GameObject
    m_Name = "Checks"
    m_IsActive = true
    m_Component = [{first: 4, second: ref(31)}, {first: 114, second: ref(32)}]
  object 31 Transform
    m_GameObject = ref(30)
  object 32 MonoBehaviour
    m_GameObject = ref(30)
    m_Enabled = true
    m_Script = ref(20)
  object 40 Shader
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
)";

}  // namespace

void RemoveMadeRoots()
{
    // Any value keeps the folders for a look afterwards, even an empty one, since only the
    // variable's presence is tested.
    if (std::getenv("ORVEL_KEEP_SHAPE_RUNS") != nullptr)
        return;
    for (const std::string& root : s_Roots)
        std::system(("rm -rf '" + root + "'").c_str());
    // A second call then finds nothing to remove, so an explicit call and the environment's
    // teardown can both happen.
    s_Roots.clear();
}

Pixel Image::At(int x, int y) const
{
    Pixel pixel;
    // A point outside the image gives a default Pixel instead of reading past the buffer.
    // Negatives are refused before the casts to unsigned.
    if (x < 0 || y < 0 || unsigned(x) >= width || unsigned(y) >= height)
        return pixel;
    // Three bytes a pixel, rows from the top without padding: in an image 100 wide, (5, 2) starts
    // at (200 + 5) * 3 = 615.
    const uint8_t* at = &rgb[(size_t(y) * width + size_t(x)) * 3];
    pixel.r = at[0];
    pixel.g = at[1];
    pixel.b = at[2];
    return pixel;
}

// False when the file cannot be opened or decoded; `image` may already have its new size by then,
// so its contents count only after true.
bool ReadImage(const std::string& path, Image& image)
{
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return false;
    // Set between the two read calls: the first fills in the file's own format, and the second
    // converts to the one asked for here. The buffer size below depends on it too.
    png.format = PNG_FORMAT_RGB;
    image.width = png.width;
    image.height = png.height;
    image.rgb.resize(size_t(PNG_IMAGE_SIZE(png)));
    return png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr) != 0;
}

std::string Show(const Pixel& pixel)
{
    return "(" + std::to_string(pixel.r) + ", " + std::to_string(pixel.g) + ", " + std::to_string(pixel.b) + ")";
}

// A file that cannot be opened reads as empty text, the same as an empty file.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

int Run(const std::string& command)
{
    const int status = std::system(command.c_str());
    // system() returns a wait status, not the exit code: code 3 arrives as 768 on Linux and is
    // unpacked to 3. An end by a signal, or a failure to start the shell, gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string MakeRoot(const std::string& name)
{
    std::string folderTemplate = testing::TempDir() + "orvel-" + name + "-XXXXXX";
    // mkdtemp replaces the six X's within the string itself and returns a pointer into it, so the
    // name is copied out before the string goes. On failure the result is empty and nothing is
    // recorded for removal.
    const char* folder = mkdtemp(&folderTemplate[0]);
    if (folder == nullptr)
        return std::string();
    s_Roots.push_back(folder);
    return folder;
}

std::string MakeBundle(const std::string& root, const std::string& description,
                       const std::map<std::string, std::string>& files)
{
    const std::string data = root + "/bundle/Data";
    Run("mkdir -p '" + data + "'");
    // The build's folders are linked, not copied, so a bundle sees the assemblies and libraries as
    // last built.
    for (const char* linked : {"Managed", "lib", "Resources", "orvel default resources"})
        symlink((std::string(ORVEL_BUILD_DATA_DIR) + "/" + linked).c_str(), (data + "/" + linked).c_str());
    // Written beside the description, which names it by its bare file name. Each stream here is a
    // temporary that closes at the end of its statement, so the files are complete before the
    // builder reads them. An entry of `files` with the same name replaces this shader.
    std::ofstream(root + "/VectorShape.shader") << ReadFile(ORVEL_SHAPE_SHADER_PATH);
    for (const auto& file : files)
        std::ofstream(root + "/" + file.first, std::ios::binary) << file.second;
    std::ofstream(root + "/description.txt") << description;
    const int built = Run("'" + std::string(ORVEL_DATABUILDER_PATH) + "' '" + root + "/description.txt' '" + data +
                          "' >'" + root + "/builder.out' 2>&1");
    // The expectation records the failure with the builder's output but does not stop the caller,
    // which must check for an empty path.
    EXPECT_EQ(0, built) << ReadFile(root + "/builder.out");
    return built == 0 ? root + "/bundle" : std::string();
}

std::string MakeCheckBundle(const std::string& root)
{
    const std::string bundle = MakeBundle(root, kCheckDescription);
    // The importer's checks read the world map of the content packages from the data folder.
    if (!bundle.empty())
        Run("cp '" + std::string(ORVEL_WORLD_DRAWING_PATH) + "' '" + bundle + "/Data/world.svg'");
    return bundle;
}

std::string RunPlayer(const std::string& bundle, const std::string& name, const std::string& environment,
                      const std::string& options, int* status)
{
    // Output and device folder sit beside the bundle, under its root, and go with it. Runs on one
    // bundle need different names to keep separate outputs.
    const std::string base = bundle + "/../" + name;
    // `environment` stands in front of the command as shell assignments, so a value with spaces
    // needs its own quotes, as in ORVEL_IMPORT_SUBPATHS='sieve 500'. Errors join the same file
    // because 2>&1 follows the redirection.
    const int exited = Run(environment + " ORVEL_DEVICE_ROOT='" + base + ".device' ORVEL_BUNDLE_PATH='" + bundle + "' '" +
                           ORVEL_PLAYER_PATH + "' " + options + " >'" + base + ".out' 2>&1");
    if (status != nullptr)
        *status = exited;
    return ReadFile(base + ".out");
}

std::vector<std::string> LinesAfter(const std::string& output, const std::string& prefix)
{
    std::vector<std::string> found;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.compare(0, prefix.size(), prefix) == 0)
            found.push_back(line.substr(prefix.size()));
    return found;
}

}  // namespace ShapePlayerRun
