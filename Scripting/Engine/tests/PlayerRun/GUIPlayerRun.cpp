// The bundle and the runs of the GUI's player runs.
#include "Scripting/Engine/tests/PlayerRun/GUIPlayerRun.h"

#include "Runtime/Player/tests/PngTestSupport.h"

#include <png.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <sys/wait.h>
#include <unistd.h>

namespace GUIPlayerRun {
namespace {

std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The settings, the one level, a camera clearing to dark green and the probes' object, whose
// behaviours come in the order of the probes; the probes' assemblies are the scripts' ones.
std::string Description(const std::vector<GUIPlayerRunTest::Probe>& probes)
{
    std::string scripts;
    std::string components = "{first: 4, second: ref(31)}";
    std::string objects;
    std::string assemblies;
    for (size_t i = 0; i < probes.size(); ++i) {
        const std::string assembly = "\"" + probes[i].assembly + "\"";
        if (assemblies.find(assembly) == std::string::npos)
            assemblies += ", " + assembly;
        const std::string& className = probes[i].className;
        const std::string script = std::to_string(100 + i);
        const std::string behaviour = std::to_string(200 + i);
        scripts += (i == 0 ? "ref(" : ", ref(") + script + ")";
        components += ", {first: 114, second: ref(" + behaviour + ")}";
        objects += "object " + script + " MonoScript\n  m_Name = \"" + className + "\"\n  m_ClassName = \"" +
                   className + "\"\n  m_Namespace = \"" + probes[i].nameSpace +
                   "\"\n  m_AssemblyName = \"" + probes[i].assembly + "\"\n";
        objects += "object " + behaviour + " MonoBehaviour\n  m_GameObject = ref(30)\n  m_Enabled = true\n  m_Script = ref(" +
                   script + ")\n" + probes[i].fields;
    }
    return R"(file "mainData"
object 1 PlayerSettings
object 2 InputManager
object 3 BuildSettings
  levels = ["Scenes/GUI"]
object 4 QualitySettings
object 5 TimeManager
object 6 GraphicsSettings
object 7 ResourceManager
object 8 TagManager
object 9 MonoManager
  m_AssemblyNames = ["OrvelEngine.dll", "")" + assemblies + R"(]
  m_Scripts = [)" + scripts + R"(]
object 10 GameObject
  m_Name = "Camera"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(11)}, {first: 20, second: ref(12)}]
object 11 Transform
  m_GameObject = ref(10)
object 12 Camera
  m_GameObject = ref(10)
  m_ClearFlags = 2
  m_BackGroundColor = {r: 0.1, g: 0.4, b: 0.1, a: 1}
object 30 GameObject
  m_Name = "Probes"
  m_IsActive = true
  m_Component = [)" + components + R"(]
object 31 Transform
  m_GameObject = ref(30)
)" + objects;
}

}  // namespace

Pixel Image::At(int x, int y) const
{
    Pixel pixel;
    if (x < 0 || y < 0 || unsigned(x) >= width || unsigned(y) >= height)
        return pixel;
    const uint8_t* at = &rgba[(size_t(y) * width + size_t(x)) * 4];
    pixel.r = at[0];
    pixel.g = at[1];
    pixel.b = at[2];
    return pixel;
}

bool ReadImage(const std::string& path, Image& image)
{
    DecodedImage decoded = DecodePNG(path);
    image.width = decoded.width;
    image.height = decoded.height;
    image.rgba.swap(decoded.rgba);
    return decoded.ok;
}

namespace {

bool WritePNG(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels)
{
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    png.width = unsigned(width);
    png.height = unsigned(height);
    png.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&png, path.c_str(), 0, pixels.data(), 0, nullptr) != 0;
}

}  // namespace

bool Same(const Pixel& a, const Pixel& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string Text(const Pixel& pixel)
{
    return std::to_string(pixel.r) + "," + std::to_string(pixel.g) + "," + std::to_string(pixel.b);
}

bool WriteSwatch(const std::string& path, int width, int height, uint8_t r, uint8_t g, uint8_t b)
{
    std::vector<uint8_t> pixels;
    for (int i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(), {r, g, b, 255});
    return WritePNG(path, width, height, pixels);
}

bool WriteBandsPNG(const std::string& path)
{
    const uint8_t bands[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            pixels.insert(pixels.end(), {bands[x / 10][0], bands[x / 10][1], bands[x / 10][2], 255});
    return WritePNG(path, 40, 20, pixels);
}

void GUIPlayerRunTest::TearDown()
{
    std::error_code ignored;
    if (!m_Folder.empty() && !HasFailure())
        std::filesystem::remove_all(m_Folder, ignored);
}

void GUIPlayerRunTest::MakeFolder()
{
    std::string pattern = ::testing::TempDir() + "orvel-gui-run-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(&pattern[0]));
    m_Folder = pattern;
}

void GUIPlayerRunTest::MakeBundle(const std::vector<Probe>& probes, const std::string& objects)
{
    if (m_Folder.empty())
        MakeFolder();
    const std::string data = m_Folder + "/bundle/Data";
    std::error_code error;
    ASSERT_TRUE(std::filesystem::create_directories(data, error)) << error.message();
    for (const char* linked : {"Managed", "lib", "Resources", "orvel default resources"})
        ASSERT_EQ(0, symlink((std::string(ORVEL_BUILD_DATA_DIR) + "/" + linked).c_str(), (data + "/" + linked).c_str()));
    WriteFile("scene.txt", Description(probes) + objects);
    const std::string command = "'" + std::string(ORVEL_DATABUILDER_PATH) + "' '" + m_Folder + "/scene.txt' '" + data +
                                "' >'" + m_Folder + "/builder.out' 2>&1";
    ASSERT_EQ(0, std::system(command.c_str())) << ReadText(m_Folder + "/builder.out");
}

std::string GUIPlayerRunTest::RunPlayer(int frames, const std::string& options)
{
    const std::string out = m_Folder + "/player.out";
    const std::string command = "ORVEL_DEVICE_ROOT='" + m_Folder + "/device' ORVEL_BUNDLE_PATH='" + m_Folder +
                                "/bundle' '" + ORVEL_PLAYER_PATH + "' -frames " + std::to_string(frames) + " " + options +
                                " >'" + out + "' 2>&1";
    const int status = std::system(command.c_str());
    const std::string output = ReadText(out);
    EXPECT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(0, WIFEXITED(status) ? WEXITSTATUS(status) : -1) << output;
    return output;
}

std::string GUIPlayerRunTest::WriteFile(const std::string& name, const std::string& text) const
{
    const std::string path = PathOf(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::vector<std::string> TraceLines(const std::string& output)
{
    std::vector<std::string> lines;
    const std::string prefix = "trace gui ";
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);)
        if (line.compare(0, prefix.size(), prefix) == 0)
            lines.push_back(line.substr(prefix.size()));
    return lines;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "|") + line;
    return text;
}

}  // namespace GUIPlayerRun
