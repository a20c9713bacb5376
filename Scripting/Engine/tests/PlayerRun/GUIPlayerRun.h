// Runs of orvel-player on a bundle of a GUI test's own: a temporary folder whose bundle/Data links
// the build's managed assemblies, native libraries and built-in resources and holds a "mainData"
// orvel-databuilder bakes from the test's description: the settings, a camera and one object with
// the test's probe behaviours (classes of GUIPlayerRunScripts.dll). The probes print
// "trace gui ..." lines; the runs' screenshots are read back as pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace GUIPlayerRun {

struct Pixel {
    int r = -1, g = -1, b = -1;
};

/// An RGBA picture, top row first.
struct Image {
    unsigned width = 0, height = 0;
    std::vector<uint8_t> rgba;

    /// (-1, -1, -1) outside the picture.
    Pixel At(int x, int y) const;
};

bool ReadImage(const std::string& path, Image& image);
/// Whether each channel of the two differs by at most the tolerance.
bool Same(const Pixel& a, const Pixel& b, int tolerance);
/// "r,g,b", for messages.
std::string Text(const Pixel& pixel);
/// A 40 by 20 picture of four vertical bands, red, green, blue and white, as an 8-bit RGBA PNG.
bool WriteBandsPNG(const std::string& path);
/// An opaque picture of one colour as an 8-bit RGBA PNG.
bool WriteSwatch(const std::string& path, int width, int height, uint8_t r, uint8_t g, uint8_t b);

class GUIPlayerRunTest : public ::testing::Test {
public:
    /// A probe behaviour: its class, the lines of its field values ("  name = value\n") and the
    /// assembly and namespace of its script (the GUI probes' unless given).
    struct Probe {
        std::string className;
        std::string fields;
        std::string assembly = "GUIPlayerRunScripts.dll";
        std::string nameSpace = "GUIPlayerRun";
    };

protected:
    void TearDown() override;

    /// Makes the test's folder (MakeBundle does when it has none), for files beside the description.
    void MakeFolder();

    /// Bakes the bundle: one game object carrying a behaviour of each probe, in order, and the
    /// further objects of mainData given (numbered from 1000).
    void MakeBundle(const std::vector<Probe>& probes, const std::string& objects = "");

    /// One run of the player for `frames` frames with the further options given (such as
    /// "-touchScript FILE"); its standard output and error together. A failed run fails the test.
    std::string RunPlayer(int frames, const std::string& options = "");

    /// A file of the test's folder with the text, for a touch script; its path.
    std::string WriteFile(const std::string& name, const std::string& text) const;
    std::string PathOf(const std::string& name) const { return m_Folder + "/" + name; }

    std::string m_Folder;
};

/// The text after "trace gui " of each such line of a run's output, in order.
std::vector<std::string> TraceLines(const std::string& output);

/// The lines joined with "|".
std::string Joined(const std::vector<std::string>& lines);

}  // namespace GUIPlayerRun
