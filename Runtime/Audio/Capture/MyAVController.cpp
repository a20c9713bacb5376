/*
 * Runs a camera capture session and brings its frames to a texture in one of two ways: rows copied
 * into a buffer lent by the texture, or images wrapped by a CoreVideo texture cache. The presets
 * are looked up first, then initCapture builds the session and start runs it; initTexture chooses
 * the way, and updateTexture shows the newest image in cache mode. Frames arrive through the
 * sample buffer delegate, and m_Lock guards the image, buffer pointer and sizes it shares with
 * initTexture and updateTexture. stop takes the session apart.
 */
#include "Runtime/Audio/Capture/MyAVController.h"

#include "Platform/GL/GLES.h"
#include "Runtime/Audio/Capture/VideoTextureCache.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureNameMap.h"
#include "Runtime/Textures/GLTextureSettings.h"
#include "Runtime/Textures/TextureDimension.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {
// Preset names stay null until InitializeCapturePresets runs, and initCapture skips entries
// without one.
CapturePreset s_Presets[kCapturePresetCount] = {
    {192, 144, nullptr}, {480, 360, nullptr}, {640, 480, nullptr}, {1280, 720, nullptr}, {1920, 1080, nullptr},
};
// The shader stage of SetTexture that binds for drawing.
const int kFragmentStage = 1;
}

void InitializeCapturePresets()
{
    // Matched to s_Presets by index, so both arrays must keep the same order.
    const char* const names[kCapturePresetCount] = {AVCaptureSessionPresetLow, AVCaptureSessionPresetMedium,
                                                    AVCaptureSessionPreset640x480, AVCaptureSessionPreset1280x720,
                                                    AVCaptureSessionPreset1920x1080};
    for (int i = 0; i < kCapturePresetCount; ++i)
        s_Presets[i].preset = AVCaptureSessionPresetExists(names[i]) ? names[i] : nullptr;
}

const CapturePreset* GetCapturePresets()
{
    return s_Presets;
}

MyAVController::~MyAVController()
{
    // Stopping comes first so that no frame callback uses the cache while it goes. The wrapped
    // texture is then released before the cache it came from.
    stop();
    ReleaseCacheTexture();
    if (cvTextureCache != nullptr)
        CVOpenGLESTextureCacheRelease(cvTextureCache);
    cvTextureCache = nullptr;
    cvImageBuffer.reset();
}

// The unnamed parameter is the requested height, which plays no part: the preset is chosen by
// width alone. False means there is no such device or its input could not be made; a failed
// configuration lock only leaves the frame rate unset.
bool MyAVController::initCapture(int deviceIndex, int width, int, int fps, bool readable)
{
    m_ImageBuffer = nullptr;
    m_Width = m_Height = 0;
    cvTextureCache = nullptr;
    cvTextureCacheTexture = nullptr;
    cvImageBuffer.reset();

    const std::vector<AVCaptureDeviceRef> devices = AVCaptureDevice::devicesWithMediaType(AVMediaTypeVideo);
    if (deviceIndex < 0 || deviceIndex >= int(devices.size()))
        return false;
    const AVCaptureDeviceRef& device = devices[size_t(deviceIndex)];
    m_CaptureInput = AVCaptureDeviceInput::deviceInputWithDevice(device, nullptr);
    if (!m_CaptureInput)
        return false;
    m_isFrontFacing = device->position() == AVCaptureDevicePositionFront;

    m_CaptureOutput = std::make_shared<AVCaptureVideoDataOutput>();
    m_CaptureOutput->setAlwaysDiscardsLateVideoFrames(true);

    if (device->lockForConfiguration(nullptr)) {
        // The minimum and maximum setters came with one system version: one answer covers both.
        if (AVCaptureDevice::RespondsToSetActiveVideoFrameDuration()) {
            double best = std::numeric_limits<double>::infinity();
            for (const AVFrameRateRange& range : device->videoSupportedFrameRateRanges()) {
                // The score is how far fps lies outside the range: for 60 fps, a range of 2 to 30
                // scores 30 and one of 2 to 60 scores 0. The first of equal ranges wins, and its
                // own limits are applied, not fps itself.
                const double clamped = std::min(std::max(double(fps), range.minFrameRate), range.maxFrameRate);
                const double score = std::fabs(double(fps) - clamped);
                if (score < best) {
                    best = score;
                    device->setActiveVideoMinFrameDuration(range.minFrameDuration);
                    device->setActiveVideoMaxFrameDuration(range.maxFrameDuration);
                }
            }
        } else {
            m_CaptureOutput->setMinFrameDuration(CMTimeMake(1, fps));
        }
        device->unlockForConfiguration();
    }

    // A null attribute makes a serial queue, so frames are delivered one at a time and in order.
    // stop releases it.
    if (readable)
        m_CameraQueue = dispatch_queue_create("cameraQueue", nullptr);
    m_CaptureOutput->setSampleBufferDelegate(this, GetFrameQueue());
    // Four bytes a pixel in BGRA order, which the row copy and the GL_BGRA_EXT wrapping both rely
    // on.
    m_CaptureOutput->setVideoPixelFormat(kCVPixelFormatType_32BGRA);

    m_CaptureSession.reset(new AVCaptureSession());
    m_CaptureSession->addInput(m_CaptureInput);
    m_CaptureSession->addOutput(m_CaptureOutput);

    const CapturePreset* chosen = nullptr;
    // Runs after the input is added, since what the session accepts depends on its device. Width
    // 1000 picks 1280x720 (280 away, against 360 for 640). Width 960 is 320 from both, and the
    // strict comparison keeps the earlier 640x480. With no match the session keeps its default
    // preset.
    for (int i = 0; i < kCapturePresetCount; ++i) {
        const CapturePreset& entry = s_Presets[i];
        if (entry.preset == nullptr || !m_CaptureSession->canSetSessionPreset(entry.preset))
            continue;
        if (chosen == nullptr || std::abs(width - entry.width) < std::abs(width - chosen->width))
            chosen = &entry;
    }
    if (chosen != nullptr)
        m_CaptureSession->setSessionPreset(chosen->preset);
    return true;
}

// Stays true if creating the cache failed, as neither way is set up then.
bool MyAVController::needInitTexture() const
{
    return cvTextureCache == nullptr && m_ImageBuffer == nullptr;
}

// A null buffer selects the cache. Otherwise the controller keeps the bare pointer and writes to
// it on later frames, so the buffer must outlive the capture or be replaced by another call.
void MyAVController::initTexture(uint32_t* pixels, int bufferWidth, int bufferHeight)
{
    MutexLocker locker(m_Lock);
    m_ImageBuffer = pixels;
    m_BufferWidth = pixels != nullptr ? bufferWidth : 0;
    m_BufferHeight = pixels != nullptr ? bufferHeight : 0;
    if (pixels == nullptr)
        cvTextureCache = CreateCVTextureCache();
}

void MyAVController::captureOutputDidOutputSampleBuffer(AVCaptureVideoDataOutput*,
                                                        const CMSampleBufferRef& sampleBuffer)
{
    MutexLocker locker(m_Lock);
    cvImageBuffer.reset();
    const CVPixelBufferRef& pixels = sampleBuffer->imageBuffer;
    if (!pixels)
        return;
    // The image is retained only for the cache, until the next frame replaces it; in buffer mode
    // the copy is enough. Before initTexture a frame leaves just its size, from which the texture
    // can be sized.
    if (cvTextureCache != nullptr)
        cvImageBuffer = pixels;
    CopyPixelBufferToImage(pixels);
    m_IsUpdated = true;
}

void MyAVController::CopyPixelBufferToImage(const CVPixelBufferRef& pixels)
{
    m_Width = pixels->width();
    m_Height = pixels->height();
    if (m_ImageBuffer == nullptr)
        return;
    // The destination is the texture's buffer, sized by the first frame: a later, larger frame
    // is cut to it in rows as in columns.
    pixels->lockBaseAddress();
    const uint8_t* source = pixels->baseAddress();
    const size_t sourceRowBytes = pixels->bytesPerRow();
    const int rows = std::min(m_Height, m_BufferHeight);
    const size_t rowBytes = size_t(std::min(m_Width, m_BufferWidth)) * 4;
    for (int row = 0; row < rows; ++row) {
        // Rows are written bottom up, turning the image over. With a 720-row frame and a 480-row
        // buffer, row 0 takes source row 719 and row 479 takes row 240, so the top 240 rows are
        // cut. Copying row by row also copes with source rows padded beyond their pixels.
        const uint8_t* from = source + size_t(m_Height - 1 - row) * sourceRowBytes;
        std::memcpy(m_ImageBuffer + size_t(row) * size_t(m_BufferWidth), from, rowBytes);
    }
    pixels->unlockBaseAddress();
}

void MyAVController::ReleaseCacheTexture()
{
    if (cvTextureCacheTexture == nullptr)
        return;
    // The texture ID must not keep a name the cache is about to delete.
    TextureNameMap& names = GetTextureNameMap();
    auto named = names.Find(m_NamedTexture);
    // The name is erased only while it is still the cache's; one registered for the ID since then
    // stays.
    if (named != names.end() && named->second == CVOpenGLESTextureGetName(cvTextureCacheTexture))
        names.Erase(m_NamedTexture);
    CVOpenGLESTextureRelease(cvTextureCacheTexture);
    cvTextureCacheTexture = nullptr;
}

void MyAVController::updateTexture(TextureID texture)
{
    MutexLocker locker(m_Lock);
    if (cvTextureCache == nullptr)
        return;
    if (cvTextureCacheTexture != nullptr) {
        ReleaseCacheTexture();
        // Flushing lets the cache recycle textures already released, so it has to follow the
        // release.
        FlushCVTextureCache(cvTextureCache);
    }
    if (!cvImageBuffer)
        return;
    cvTextureCacheTexture =
        CreateCVTextureFromImage(cvTextureCache, cvImageBuffer, m_Width, m_Height, GL_BGRA_EXT, GL_RGBA, GL_UNSIGNED_BYTE);
    GfxDevice* device = GetGfxDevice();
    if (cvTextureCacheTexture == nullptr || device == nullptr)
        return;
    // A name of the ID's own (made when its parameters were first set) would be lost once the
    // cache's replaces it.
    if (device->GetNativeTextureName(texture) != 0)
        device->DeleteTexture(texture);
    device->RegisterNativeTexture(texture, GetCVTextureName(cvTextureCacheTexture));
    // Remembered so that ReleaseCacheTexture can find this mapping again.
    m_NamedTexture = texture;
    device->SetTexture(kFragmentStage, 0, 0, texture, kTexDim2D, 0.0f);
    // Filter and wrap modes belong to the GL texture object, and each wrapped image may bring
    // another one, so they are set on every update.
    device->SetTextureParams(texture, kTexDim2D, kTexFilterBilinear, kTexWrapClamp, 1, false, 0);
}

void MyAVController::start()
{
    if (m_CaptureSession)
        m_CaptureSession->startRunning();
}

// Input and output stay attached, so start can resume; after stop only a new initCapture can.
void MyAVController::pause()
{
    if (m_CaptureSession)
        m_CaptureSession->stopRunning();
}

// Must not be called with m_Lock held: detaching the delegate waits for a running callback, which
// itself needs that lock. A second call, as from the destructor, finds every pointer null and does
// nothing.
void MyAVController::stop()
{
    if (m_CaptureSession) {
        m_CaptureSession->stopRunning();
        m_CaptureSession->removeInput(m_CaptureInput);
        m_CaptureSession->removeOutput(m_CaptureOutput);
    }
    // Waits for a frame being handed over; the frames still queued find no delegate.
    if (m_CaptureOutput)
        m_CaptureOutput->setSampleBufferDelegate(nullptr, nullptr);
    m_CaptureInput.reset();
    m_CaptureOutput.reset();
    m_CaptureSession.reset();
    if (m_CameraQueue != nullptr) {
        dispatch_release(m_CameraQueue);
        m_CameraQueue = nullptr;
    }
}
