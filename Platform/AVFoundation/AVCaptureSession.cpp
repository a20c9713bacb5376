/*
 * Simulates a camera feed: each successful SimulateFrame call paints one test picture, stamps it
 * and queues it to the outputs that have a callback queue. The size comes from GetFrameSize, which
 * looks the preset up in a table and falls back to the camera's largest frame. setSessionPreset
 * stores a preset only if the system version and the attached camera allow it. Delivery runs later
 * on the output's own queue, so a mutex guards the delegate and its queue.
 */
#include "Platform/AVFoundation/AVCaptureSession.h"

#include "Platform/Device/DeviceProfile.h"

#include <algorithm>
#include <cstdlib>

const char* const AVCaptureSessionPresetLow = "AVCaptureSessionPresetLow";
const char* const AVCaptureSessionPresetMedium = "AVCaptureSessionPresetMedium";
const char* const AVCaptureSessionPreset640x480 = "AVCaptureSessionPreset640x480";
const char* const AVCaptureSessionPreset1280x720 = "AVCaptureSessionPreset1280x720";
const char* const AVCaptureSessionPreset1920x1080 = "AVCaptureSessionPreset1920x1080";
const char* const AVCaptureSessionPresetHigh = "AVCaptureSessionPresetHigh";

namespace {
struct PresetSize {
    const char* const* name;
    int width;
    int height;
};
// AVCaptureSessionPresetHigh has no row because its size depends on the camera; the failed lookup
// sends GetFrameSize to the camera's maximum.
const PresetSize kPresetSizes[] = {
    {&AVCaptureSessionPresetLow, 192, 144},        {&AVCaptureSessionPresetMedium, 480, 360},
    {&AVCaptureSessionPreset640x480, 640, 480},    {&AVCaptureSessionPreset1280x720, 1280, 720},
    {&AVCaptureSessionPreset1920x1080, 1920, 1080},
};
}

bool AVCaptureSessionPresetExists(const std::string& preset)
{
    const int major = static_cast<int>(std::strtol(GetCurrentDeviceProfile().systemVersion, nullptr, 10));
    // Tested before the general rule, which would find this preset in the table and accept it from
    // major version 4.
    if (preset == AVCaptureSessionPreset1920x1080)
        return major >= 5;
    int width = 0, height = 0;
    return major >= 4 && (preset == AVCaptureSessionPresetHigh || AVCaptureSessionPresetSize(preset, &width, &height));
}

bool AVCaptureSessionPresetSize(const std::string& preset, int* width, int* height)
{
    for (const PresetSize& size : kPresetSizes) {
        if (preset == *size.name) {
            *width = size.width;
            *height = size.height;
            return true;
        }
    }
    return false;
}

void AVCaptureSyntheticPixel(int x, int y, int width, int height, unsigned index, uint8_t bgra[4])
{
    // Blue grows from left to right and green from top to bottom: at width 640, x = 0 gives 0, x =
    // 320 gives 127 and x = 639 gives 255. The test for 1 avoids a division by zero.
    bgra[0] = static_cast<uint8_t>(width > 1 ? x * 255 / (width - 1) : 0);
    bgra[1] = static_cast<uint8_t>(height > 1 ? y * 255 / (height - 1) : 0);
    // Red counts frames and wraps, so frame 256 looks like frame 0.
    bgra[2] = static_cast<uint8_t>(index & 0xFF);
    bgra[3] = 255;
}

std::shared_ptr<AVCaptureDeviceInput> AVCaptureDeviceInput::deviceInputWithDevice(const AVCaptureDeviceRef& device,
                                                                                  NSError* error)
{
    if (!device || device->description().inUse) {
        if (error != nullptr)
            error->localizedDescription = "Cannot use the camera";
        return nullptr;
    }
    return std::make_shared<AVCaptureDeviceInput>(device);
}

void AVCaptureVideoDataOutput::setSampleBufferDelegate(AVCaptureVideoDataOutputSampleBufferDelegate* delegate,
                                                       dispatch_queue_t queue)
{
    std::lock_guard<std::mutex> locker(m_DelegateLock);
    m_Delegate = delegate;
    // Without a delegate the queue goes too, and SimulateFrame then skips this output. Once this
    // method returns, a replaced delegate gets no more calls from this output.
    m_Queue = delegate != nullptr ? queue : nullptr;
}

dispatch_queue_t AVCaptureVideoDataOutput::sampleBufferCallbackQueue() const
{
    std::lock_guard<std::mutex> locker(m_DelegateLock);
    return m_Queue;
}

void AVCaptureVideoDataOutput::DeliverSampleBuffer(const CMSampleBufferRef& sampleBuffer)
{
    // Held for the call, so that a new delegate is set only between calls.
    std::lock_guard<std::mutex> locker(m_DelegateLock);
    // Checked here because the delegate may be cleared after the frame was queued. A delegate must
    // not call setSampleBufferDelegate on this output from inside the callback, since std::mutex
    // is not recursive.
    if (m_Delegate != nullptr)
        m_Delegate->captureOutputDidOutputSampleBuffer(this, sampleBuffer);
}

bool AVCaptureSession::canSetSessionPreset(const std::string& preset) const
{
    if (!AVCaptureSessionPresetExists(preset))
        return false;
    int width = 0, height = 0;
    // AVCaptureSessionPresetHigh fits any camera, and without an input there is no limit to
    // compare with. For a 640x480 camera, 1280x720 is refused below.
    if (!AVCaptureSessionPresetSize(preset, &width, &height) || !m_Input)
        return true;
    const AVCaptureDeviceDescription& camera = m_Input->device()->description();
    return width <= camera.maxWidth && height <= camera.maxHeight;
}

void AVCaptureSession::setSessionPreset(const std::string& preset)
{
    if (canSetSessionPreset(preset))
        m_Preset = preset;
}

void AVCaptureSession::addInput(const AVCaptureDeviceInputRef& input)
{
    if (canAddInput(input))
        m_Input = input;
}

void AVCaptureSession::removeInput(const AVCaptureDeviceInputRef& input)
{
    if (m_Input == input)
        m_Input.reset();
}

void AVCaptureSession::addOutput(const AVCaptureVideoDataOutputRef& output)
{
    // Adding the same output twice changes nothing, so it gets each frame once.
    if (output && std::find(m_Outputs.begin(), m_Outputs.end(), output) == m_Outputs.end())
        m_Outputs.push_back(output);
}

void AVCaptureSession::removeOutput(const AVCaptureVideoDataOutputRef& output)
{
    m_Outputs.erase(std::remove(m_Outputs.begin(), m_Outputs.end(), output), m_Outputs.end());
}

void AVCaptureSession::GetFrameSize(int* width, int* height) const
{
    *width = *height = 0;
    if (!m_Input)
        return;
    const AVCaptureDeviceDescription& camera = m_Input->device()->description();
    if (!AVCaptureSessionPresetSize(m_Preset, width, height)) {
        *width = camera.maxWidth;
        *height = camera.maxHeight;
    }
}

bool AVCaptureSession::SimulateFrame()
{
    if (!m_Running || !m_Input)
        return false;
    int width = 0, height = 0;
    GetFrameSize(&width, &height);
    // A call that returned early above uses up no number. At 30 frames a second, index 45 is
    // stamped 1.5 s.
    const unsigned index = m_FrameCount++;
    CVPixelBufferRef pixels = std::make_shared<CVPixelBuffer>(width, height);
    uint8_t* row = pixels->MutablePixels();
    for (int y = 0; y < height; ++y, row += pixels->bytesPerRow()) {
        for (int x = 0; x < width; ++x)
            AVCaptureSyntheticPixel(x, y, width, height, index, row + x * 4);
    }
    CMSampleBufferRef sample = std::make_shared<CMSampleBuffer>();
    sample->imageBuffer = pixels;
    sample->presentationTimeStamp = CMTimeMake(index, 30);
    for (const AVCaptureVideoDataOutputRef& output : m_Outputs) {
        if (dispatch_queue_t queue = output->sampleBufferCallbackQueue()) {
            // The block does not keep the output alive: if its last owner lets go first, the frame
            // is dropped. The sample is shared by the outputs, not copied for each.
            std::weak_ptr<AVCaptureVideoDataOutput> weak = output;
            dispatch_async(queue, [weak, sample]() {
                if (AVCaptureVideoDataOutputRef alive = weak.lock())
                    alive->DeliverSampleBuffer(sample);
            });
        }
    }
    return true;
}
