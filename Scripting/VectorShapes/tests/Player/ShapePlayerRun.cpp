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

std::vector<std::string> s_Roots;

class RemoveRoots : public testing::Environment {
public:
    void TearDown() override
    {
        if (std::getenv("ORVEL_KEEP_SHAPE_RUNS") != nullptr)
            return;
        for (const std::string& root : s_Roots)
            std::system(("rm -rf '" + root + "'").c_str());
    }
};

const testing::Environment* const kRemoveRoots = testing::AddGlobalTestEnvironment(new RemoveRoots());

}  // namespace

Pixel Image::At(int x, int y) const
{
    Pixel pixel;
    if (x < 0 || y < 0 || unsigned(x) >= width || unsigned(y) >= height)
        return pixel;
    const uint8_t* at = &rgb[(size_t(y) * width + size_t(x)) * 3];
    pixel.r = at[0];
    pixel.g = at[1];
    pixel.b = at[2];
    return pixel;
}

bool ReadImage(const std::string& path, Image& image)
{
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return false;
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
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string MakeRoot(const std::string& name)
{
    std::string folderTemplate = testing::TempDir() + "orvel-" + name + "-XXXXXX";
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
    for (const char* linked : {"Managed", "lib", "Resources", "orvel default resources"})
        symlink((std::string(ORVEL_BUILD_DATA_DIR) + "/" + linked).c_str(), (data + "/" + linked).c_str());
    std::ofstream(root + "/VectorShape.shader") << ReadFile(ORVEL_SHAPE_SHADER_PATH);
    for (const auto& file : files)
        std::ofstream(root + "/" + file.first, std::ios::binary) << file.second;
    std::ofstream(root + "/description.txt") << description;
    const int built = Run("'" + std::string(ORVEL_DATABUILDER_PATH) + "' '" + root + "/description.txt' '" + data +
                          "' >'" + root + "/builder.out' 2>&1");
    EXPECT_EQ(0, built) << ReadFile(root + "/builder.out");
    return built == 0 ? root + "/bundle" : std::string();
}

std::string RunPlayer(const std::string& bundle, const std::string& name, const std::string& environment,
                      const std::string& options)
{
    const std::string base = bundle + "/../" + name;
    Run(environment + " ORVEL_DEVICE_ROOT='" + base + ".device' ORVEL_BUNDLE_PATH='" + bundle + "' '" +
        ORVEL_PLAYER_PATH + "' " + options + " >'" + base + ".out' 2>&1");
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
