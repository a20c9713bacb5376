// Screenshots asked for by scripts: the request is noted, the shell's present step reads the
// device's viewport of the current target back through the graphics device (rendering it again
// s x s times with sub-pixel offsets when super-sized), and one writer thread encodes it as an RGB
// PNG below the Documents folder.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"

#include <cstdint>
#include <vector>

/// Notes a request replacing any pending one; the super-size is clamped to 0..16. A name that is
/// absolute or has a ".." component is refused with an error (nothing becomes pending).
bool RequestScreenshot(const EngineString& fileName, int superSize);
bool IsScreenshotRequested();
/// The pending path (empty when none) and super-size.
EngineString GetRequestedScreenshotPath();
int GetRequestedScreenshotSuperSize();

/// Notes a request for a file at a path as given (relative to the working directory); the
/// player's own command line asks for these, never scripts.
void RequestScreenshotAtPath(const EngineString& path);

/// The player's "-screenshot FRAME:FILE" option (repeatable): the frame (numbered as "-frames"
/// counts them, from 1) whose picture is written to FILE as an RGB PNG.
struct ScheduledScreenshot {
    unsigned frame = 0;
    EngineString path;
};
/// The player's "-drawCapturedFramesOnly" option: frames whose picture no capture takes run in
/// full but send no draws to the GPU (headless test runs that compare only chosen frames).
bool DrawsOnlyCapturedFrames();
/// Reads the values; malformed ones are reported (through the central log, or into `problems`
/// when given) and skipped, and so is a second file for one frame (reported through the log
/// when no `problems` are gathered).
std::vector<ScheduledScreenshot> ParseScreenshotSchedule(const std::vector<EngineString>& values,
                                                         std::vector<EngineString>* problems = nullptr);
/// The loop's call once it counted a frame: requests the capture that frame's entry of the
/// command line's schedule asks for (the schedule is read on the first call).
void RequestScheduledScreenshot(unsigned frame);
/// The run's end: reports each file of the schedule whose frame the run did not reach.
void ReportUnreachedScheduledScreenshots();

/// The present step: reads the device's viewport into the pending file (fails without a device).
void CaptureScreenshot();
/// Joins the writer (shut-down, and before each new capture).
void WaitForScreenshotWriter();

/// A super-sized capture of s x s renders the frame again s x s times: `begin` once (the
/// textures' mip bias and the anisotropy limits set for the capture), `render` for each column
/// offset j and row offset i (the cameras' projections shifted by a fraction of their pixels),
/// `end` once (everything put back). Without them the frame is read back as it is.
struct ScreenshotSuperSizeRendering {
    void (*begin)(int superSize) = nullptr;
    void (*render)(int column, int row, int superSize) = nullptr;
    void (*end)() = nullptr;
};
void SetScreenshotSuperSizeRendering(const ScreenshotSuperSizeRendering& rendering);

/// An RGBA image as read from GL (bottom row first); the RGB PNG is written top row first.
struct ScreenshotImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};
/// Encodes the image as an 8-bit RGB PNG at the path; false when encoding or writing fails.
bool WriteScreenshotPNG(const ScreenshotImage& image, const EngineString& path);
