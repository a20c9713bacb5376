// What the shape kit's player runs share: bundles baked from a description into a folder that
// is removed when the tests end, runs of orvel-player on them, their output and screenshots.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ShapePlayerRun {

struct Pixel {
    int r = -1, g = -1, b = -1;
};

/// The pixels of a screenshot, RGB from the top left.
struct Image {
    unsigned width = 0, height = 0;
    std::vector<uint8_t> rgb;

    Pixel At(int x, int y) const;
};

bool ReadImage(const std::string& path, Image& image);
std::string Show(const Pixel& pixel);
std::string ReadFile(const std::string& path);
/// The exit status of a shell command.
int Run(const std::string& command);

/// A new folder below the test's temporary folder, removed when the tests end (kept when
/// ORVEL_KEEP_SHAPE_RUNS is set).
std::string MakeRoot(const std::string& name);

/// Bakes the description into root/bundle/Data (beside links to the build's managed assemblies,
/// runtime library, resources and built-in resources), with the files it reads written beside it
/// (name to contents) and the shape shader as "VectorShape.shader". The bundle's folder, or empty
/// when the build failed (with a test failure).
std::string MakeBundle(const std::string& root, const std::string& description,
                       const std::map<std::string, std::string>& files = {});

/// The bundle of the engine checks (tests/Engine): its level's check runner runs the checks of
/// the class the environment's ORVEL_SHAPE_CHECKS names. Its data folder holds the content
/// packages' world map as "world.svg".
std::string MakeCheckBundle(const std::string& root);

/// Removes the folders MakeRoot made (the tests' environment does so when they end).
void RemoveMadeRoots();

/// Runs the player on the bundle with the environment assignments and options; its output, and
/// its exit status where asked.
std::string RunPlayer(const std::string& bundle, const std::string& name, const std::string& environment,
                      const std::string& options, int* status = nullptr);

/// The lines that begin with the prefix, without it.
std::vector<std::string> LinesAfter(const std::string& output, const std::string& prefix);

}  // namespace ShapePlayerRun
