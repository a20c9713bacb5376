// Screenshot requests, read-back through the graphics device with super-size interleaving, and
// the writer thread that stores the frame as an RGB PNG through the image codecs.
#include "Runtime/Player/Screenshot.h"

#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Startup/ApplicationPaths.h"
#include "Runtime/Core/Startup/CommandLine.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Image/Blitter.h"
#include "Runtime/Image/ImageOperations.h"
#include "Runtime/Image/PNGCodec.h"
#include "Runtime/Image/PixelImage.h"

#include <cstdlib>
#include <memory>

namespace {
// Turns a pending request into a PNG file in three stages: a request function records path and
// super-size, CaptureScreenshot reads the frame back from the device, and a writer thread encodes
// and stores it. One request is held at a time, so a later one replaces an earlier one that was
// not captured yet. Command-line entries feed the same request slot, frame by frame. At most one
// writer runs, because each capture waits for the previous one before starting its own.
const int kMaxSuperSize = 16;
// The largest capture kept in memory (RGBA bytes); a bigger super-size fails to capture.
const uint64_t kMaxCaptureBytes = 256ull * 1024 * 1024;

struct ScreenshotRequest {
    bool pending = false;
    EngineString path;
    int superSize = 0;
};
ScreenshotRequest s_Request;
ScreenshotSuperSizeRendering s_SuperSize;
// The command line's schedule, read when first needed, and the last frame the loop counted.
std::vector<ScheduledScreenshot> s_Schedule;
// A flag of its own, because an empty schedule is also a valid result and must not be parsed, and
// its problems reported, again.
bool s_ScheduleRead = false;
unsigned s_LastScheduledFrame = 0;
bool s_UnreachedReported = false;

// Holds its own copy of the path and the pixels, so the writer thread never touches the request
// state.
struct WriterJob {
    EngineString path;
    ScreenshotImage image;
};
Thread* s_Writer = nullptr;

// Accepts a relative name with no ".." segment, splitting at both kinds of slash. "shots/a.png"
// and "a..b.png" pass; "shots/../a.png" does not.
bool IsSafeRelativeName(const EngineString& name)
{
    if (name.empty() || IsAbsolutePath(name) || name[0] == '/' || name[0] == '\\')
        return false;
    size_t start = 0;
    // The test includes start == size, so the last segment is checked even when it is empty, as in
    // "shots/"; the step past the end then stops the loop.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == EngineString::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}


int WriterMain(void* userData)
{
    // Takes ownership of the job that CaptureScreenshot allocated, so it is freed on success and
    // on failure.
    std::unique_ptr<WriterJob> job(static_cast<WriterJob*>(userData));
    if (!WriteScreenshotPNG(job->image, job->path))
        ErrorString("Failed to store screen shot");
    return 0;
}

}

bool RequestScreenshot(const EngineString& fileName, int superSize)
{
    if (!IsSafeRelativeName(fileName)) {
        ErrorString(("Screenshot file name '" + fileName + "' must name a file inside the Documents folder").c_str());
        return false;
    }
    // A refused name returns before this point and leaves an earlier pending request as it was.
    s_Request.pending = true;
    s_Request.path = JoinPath(GetPersistentDataPath(), fileName);
    s_Request.superSize = superSize < 0 ? 0 : (superSize > kMaxSuperSize ? kMaxSuperSize : superSize);
    return true;
}

// Uses the path as given, without the checks or the folder of RequestScreenshot, and with no
// super-size.
void RequestScreenshotAtPath(const EngineString& path)
{
    s_Request.pending = true;
    s_Request.path = path;
    s_Request.superSize = 0;
}

// Refused values go to `problems` when it is given, otherwise to the log; either way parsing goes
// on with the next value.
std::vector<ScheduledScreenshot> ParseScreenshotSchedule(const std::vector<EngineString>& values,
                                                         std::vector<EngineString>* problems)
{
    auto report = [problems](const EngineString& problem) {
        if (problems != nullptr)
            problems->push_back(problem);
        else
            ErrorString((problem + "; ignored").c_str());
    };
    std::vector<ScheduledScreenshot> schedule;
    for (const EngineString& value : values) {
        const size_t colon = value.find(':');
        char* end = nullptr;
        // The first character must be a digit because strtoul itself would accept leading blanks
        // and a sign. In "30:a.png" it stops at index 2, where the colon is.
        const unsigned long frame = colon != EngineString::npos && colon > 0 && value[0] >= '0' && value[0] <= '9'
                                        ? std::strtoul(value.c_str(), &end, 10)
                                        : 0;
        // The frame test comes first: without a colon or a leading digit the frame is 0, and the
        // pointer comparison is never reached. "12x:a.png" fails because parsing stops at the x,
        // and "12:" because no file name follows.
        if (frame == 0 || end != value.c_str() + colon || colon + 1 >= value.size() || frame > 0xFFFFFFFFul) {
            report("-screenshot: \"" + value + "\" is not FRAME:FILE with a frame from 1");
            continue;
        }
        bool taken = false;
        for (const ScheduledScreenshot& entry : schedule)
            taken = taken || entry.frame == unsigned(frame);
        if (taken) {
            // Not a value the run refuses: the run's own reading of the schedule reports it.
            if (problems == nullptr)
                ErrorString(("-screenshot: ignoring \"" + value + "\" (that frame already has a file)").c_str());
            continue;
        }
        ScheduledScreenshot entry;
        entry.frame = unsigned(frame);
        // The split is at the first colon, so "30:a:b.png" gives frame 30 and the file "a:b.png".
        entry.path = value.substr(colon + 1);
        schedule.push_back(entry);
    }
    return schedule;
}

bool DrawsOnlyCapturedFrames()
{
    // Looked up once, at the first call; the answer then stays for the whole run.
    static const bool s_Only = HasCommandLineArgument("drawCapturedFramesOnly");
    return s_Only;
}

namespace {
const std::vector<ScheduledScreenshot>& CommandLineSchedule()
{
    if (!s_ScheduleRead) {
        s_Schedule = ParseScreenshotSchedule(GetCommandLineArgumentValuesOfEvery("screenshot"));
        s_ScheduleRead = true;
    }
    return s_Schedule;
}
}

void RequestScheduledScreenshot(unsigned frame)
{
    // Stored for each frame, scheduled or not, since the report at the end compares against it.
    s_LastScheduledFrame = frame;
    for (const ScheduledScreenshot& entry : CommandLineSchedule())
        if (entry.frame == frame)
            RequestScreenshotAtPath(entry.path);
}

void ReportUnreachedScheduledScreenshots()
{
    // Once, also when the end runs through more than one clean-up.
    if (s_UnreachedReported)
        return;
    s_UnreachedReported = true;
    for (const ScheduledScreenshot& entry : CommandLineSchedule()) {
        // If the last counted frame is 60, an entry for 100 is reported and one for 60 is not.
        if (entry.frame > s_LastScheduledFrame)
            PrintErrorToConsole("-screenshot: frame %u was not reached (the run ended after frame %u); %s was not "
                                "written\n",
                                entry.frame, s_LastScheduledFrame, entry.path.c_str());
    }
}

bool IsScreenshotRequested()
{
    return s_Request.pending;
}

EngineString GetRequestedScreenshotPath()
{
    return s_Request.pending ? s_Request.path : EngineString();
}

int GetRequestedScreenshotSuperSize()
{
    // Unlike the path, this keeps the last request's value after the capture, so it means
    // something only while a request is pending.
    return s_Request.superSize;
}

void SetScreenshotSuperSizeRendering(const ScreenshotSuperSizeRendering& rendering)
{
    s_SuperSize = rendering;
}

void CaptureScreenshot()
{
    if (!s_Request.pending)
        return;
    GfxDevice* device = GetGfxDevice();
    // Without a device the zeros remain, and the size test below leads to the failure message.
    int viewport[4] = {0, 0, 0, 0};
    if (device != nullptr)
        device->GetViewport(viewport);
    const int x = viewport[0], y = viewport[1], width = viewport[2], height = viewport[3];
    const int s = s_Request.superSize;
    std::unique_ptr<ScreenshotImage> image(new ScreenshotImage());
    bool captured = false;
    if (device != nullptr && width > 0 && height > 0) {
        // Super-sizes 0 and 1 both mean a plain capture, without the begin, render and end
        // callbacks.
        const int scale = s < 2 ? 1 : s;
        // Computed in 64 bits so that a large super-size cannot wrap around before the limit is
        // tested. At 1920x1080, a super-size of 5 needs 207,360,000 bytes and fits; 6 needs
        // 298,598,400 and is refused.
        const uint64_t bytes = uint64_t(width) * uint64_t(height) * uint64_t(scale) * uint64_t(scale) * 4;
        if (bytes <= kMaxCaptureBytes) {
            image->width = width * scale;
            image->height = height * scale;
            image->rgba.resize(size_t(bytes));
            if (scale == 1) {
                captured = device->CaptureScreenshot(x, y, width, height, image->rgba.data());
            } else {
                std::vector<uint8_t> scratch(size_t(width) * size_t(height) * 4);
                captured = true;
                if (s_SuperSize.begin != nullptr)
                    s_SuperSize.begin(s);
                // Renders the frame s * s times at viewport size, with i as the row offset and j
                // as the column offset, and stops at the first failed read-back. Both are passed
                // to the render callback, column first.
                for (int i = 0; i < s && captured; ++i) {
                    for (int j = 0; j < s && captured; ++j) {
                        if (s_SuperSize.render != nullptr)
                            s_SuperSize.render(j, i, s);
                        captured = device->CaptureScreenshot(x, y, width, height, scratch.data());
                        for (int py = 0; py < height; ++py)
                            for (int px = 0; px < width; ++px) {
                                const uint8_t* from = &scratch[(size_t(py) * width + px) * 4];
                                // Each pass fills one pixel of each s by s block. With s = 2,
                                // width 100, i = 1 and j = 0, source pixel (3, 5) lands in column
                                // 6, row 11 of the 200-wide image, at byte (11 * 200 + 6) * 4 =
                                // 8824.
                                uint8_t* to = &image->rgba[(size_t(py * s + i) * image->width + size_t(px * s + j)) * 4];
                                to[0] = from[0];
                                to[1] = from[1];
                                to[2] = from[2];
                                to[3] = from[3];
                            }
                    }
                }
                // Also runs after a failed pass, so begin is matched by end.
                if (s_SuperSize.end != nullptr)
                    s_SuperSize.end();
            }
        }
    }
    if (captured) {
        // The previous thread must be joined and deleted before s_Writer is overwritten. Captures
        // in quick succession therefore wait here for the earlier file.
        WaitForScreenshotWriter();
        WriterJob* job = new WriterJob();
        job->path = s_Request.path;
        job->image = std::move(*image);
        s_Writer = new Thread();
        s_Writer->SetName("OrvelScreenshotWriter");
        // From here the job belongs to the thread, so this function must not touch it again.
        s_Writer->Run(WriterMain, job);
    } else {
        ErrorString("Failed to capture screen shot");
    }
    // Cleared after a failure too: a capture that failed is not tried again in the next frame.
    s_Request.pending = false;
    s_Request.path.clear();
}

void WaitForScreenshotWriter()
{
    if (s_Writer == nullptr)
        return;
    // Joins before deleting, so the thread object outlives the code running on it. On return the
    // last file has been written or its failure logged.
    s_Writer->WaitForExit(false);
    delete s_Writer;
    s_Writer = nullptr;
}

bool WriteScreenshotPNG(const ScreenshotImage& image, const EngineString& path)
{
    // The buffer must hold exactly four bytes per pixel, since the blit below takes its extent
    // from width and height alone.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != size_t(image.width) * size_t(image.height) * 4)
        return false;
    // The frame as read (bottom row first) in 24-bit RGB; the encoder writes the top row first.
    const PixelImage frame(image.width, image.height, image.width * 4, kTexFormatRGBA32,
                           const_cast<uint8_t*>(image.rgba.data()));
    ImageBuffer rgb(image.width, image.height, kTexFormatRGB24);
    if (rgb.IsEmpty())
        return false;
    // Converts from four channels to three, which drops the alpha that the read-back delivered.
    BlitImage(rgb, frame, kBlitCopy);
    return SaveImageAsPNGFile(rgb, path);
}
