// The capture controller of a camera texture: a capture session on one camera with a video
// data output of BGRA frames. In the readable mode frames arrive on a serial queue of its own
// ("cameraQueue") and are copied, rows flipped, into the texture's image buffer; otherwise
// they arrive on the main queue and each is wrapped as a GL texture by the texture cache. The
// texture's image lock spans every copy and everything the main thread does with the frame
// state. Set up, started and stopped on the main thread.
#pragma once

#include "Platform/AVFoundation/AVCaptureSession.h"
#include "Platform/AVFoundation/CVOpenGLESTextureCache.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#include <cstdint>
#include <memory>

/// The frame sizes the capture can be asked for, in this order; a preset the system lacks is
/// empty. Made at start-up.
struct CapturePreset {
    int width;
    int height;
    const char* preset;
};
const int kCapturePresetCount = 5;
void InitializeCapturePresets();
const CapturePreset* GetCapturePresets();

class MyAVController : public AVCaptureVideoDataOutputSampleBufferDelegate {
public:
    /// `imageLock` is the texture's.
    explicit MyAVController(Mutex& imageLock) : m_Lock(imageLock) {}
    /// Stops the capture and lets go of the cache objects.
    ~MyAVController() override;
    MyAVController(const MyAVController&) = delete;
    MyAVController& operator=(const MyAVController&) = delete;

    /// The camera of that index in the device list, the frame rate closest to `fps` and the
    /// preset nearest to `width` (heights are not compared); false when no input can be made
    /// for the camera.
    bool initCapture(int deviceIndex, int width, int height, int fps, bool readable);
    /// While neither an image buffer nor a texture cache was given.
    bool needInitTexture() const;
    /// The readable mode's destination: `pixels` of bufferWidth x bufferHeight; with null, a
    /// texture cache instead.
    void initTexture(uint32_t* pixels, int bufferWidth, int bufferHeight);
    /// Main thread, with the cache: the newest frame becomes the GL texture behind `texture`.
    void updateTexture(TextureID texture);
    void start();
    void pause();
    /// Stops the session and lets go of the session, input and output; no frame arrives after.
    void stop();

    void captureOutputDidOutputSampleBuffer(AVCaptureVideoDataOutput* output,
                                            const CMSampleBufferRef& sampleBuffer) override;

    // Under the image lock.
    bool IsUpdated() const { return m_IsUpdated; }
    void ClearUpdated() { m_IsUpdated = false; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }

    bool isFrontFacing() const { return m_isFrontFacing; }
    const CVOpenGLESTexture* GetCacheTexture() const { return cvTextureCacheTexture; }
    AVCaptureSession* captureSession() const { return m_CaptureSession.get(); }
    const AVCaptureVideoDataOutputRef& captureOutput() const { return m_CaptureOutput; }
    const AVCaptureDeviceInputRef& captureInput() const { return m_CaptureInput; }
    /// The frames' queue: the camera queue, or the main queue.
    dispatch_queue_t GetFrameQueue() const { return m_CameraQueue != nullptr ? m_CameraQueue : dispatch_get_main_queue(); }

private:
    void CopyPixelBufferToImage(const CVPixelBufferRef& pixels);
    /// Releases the cache texture; the texture ID stops naming it.
    void ReleaseCacheTexture();

    Mutex& m_Lock;
    uint32_t* m_ImageBuffer = nullptr;
    int m_BufferWidth = 0;
    int m_BufferHeight = 0;
    int m_Width = 0;
    int m_Height = 0;
    bool m_IsUpdated = false;
    bool m_isFrontFacing = false;
    CVOpenGLESTextureCache* cvTextureCache = nullptr;
    CVOpenGLESTexture* cvTextureCacheTexture = nullptr;
    CVPixelBufferRef cvImageBuffer;
    TextureID m_NamedTexture = 0;

    std::unique_ptr<AVCaptureSession> m_CaptureSession;
    AVCaptureVideoDataOutputRef m_CaptureOutput;
    AVCaptureDeviceInputRef m_CaptureInput;
    dispatch_queue_t m_CameraQueue = nullptr;
};
