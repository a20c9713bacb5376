// Capture sessions: a session joins a camera's device input to video data outputs and, while
// running, hands each output's delegate the frames on the output's queue. The frames are
// synthetic BGRA pictures at the session preset's size (the camera's largest for the high
// preset): a gradient, blue growing to the right and green downwards, with the frame's number
// in red. The system's side (a test) says when a frame is captured. Sessions, inputs and
// outputs are set up on the main thread; delegates run on their queues.
#pragma once

#include "Platform/AVFoundation/AVCaptureDevice.h"
#include "Platform/AVFoundation/CVPixelBuffer.h"
#include "Platform/Dispatch/DispatchQueue.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

extern const char* const AVCaptureSessionPresetLow;
extern const char* const AVCaptureSessionPresetMedium;
extern const char* const AVCaptureSessionPreset640x480;
extern const char* const AVCaptureSessionPreset1280x720;
extern const char* const AVCaptureSessionPreset1920x1080;
extern const char* const AVCaptureSessionPresetHigh;

/// Whether the system has the preset: 1920x1080 came with system 5.0, the others with 4.0.
bool AVCaptureSessionPresetExists(const std::string& preset);
/// The frame size of a fixed-size preset; false for the high preset and unknown names.
bool AVCaptureSessionPresetSize(const std::string& preset, int* width, int* height);

/// The BGRA bytes of pixel (x, y) of synthetic frame `index` of a width x height capture.
void AVCaptureSyntheticPixel(int x, int y, int width, int height, unsigned index, uint8_t bgra[4]);

class AVCaptureDeviceInput {
public:
    /// Null, with the error, while another application holds the camera.
    static std::shared_ptr<AVCaptureDeviceInput> deviceInputWithDevice(const AVCaptureDeviceRef& device,
                                                                       NSError* error);
    const AVCaptureDeviceRef& device() const { return m_Device; }

    explicit AVCaptureDeviceInput(const AVCaptureDeviceRef& device) : m_Device(device) {}

private:
    AVCaptureDeviceRef m_Device;
};
typedef std::shared_ptr<AVCaptureDeviceInput> AVCaptureDeviceInputRef;

class AVCaptureVideoDataOutput;

class AVCaptureVideoDataOutputSampleBufferDelegate {
public:
    virtual ~AVCaptureVideoDataOutputSampleBufferDelegate() = default;
    virtual void captureOutputDidOutputSampleBuffer(AVCaptureVideoDataOutput* output,
                                                    const CMSampleBufferRef& sampleBuffer) = 0;
};

class AVCaptureVideoDataOutput : public std::enable_shared_from_this<AVCaptureVideoDataOutput> {
public:
    bool alwaysDiscardsLateVideoFrames() const { return m_DiscardsLateFrames; }
    void setAlwaysDiscardsLateVideoFrames(bool discards) { m_DiscardsLateFrames = discards; }
    /// The queue is not owned. Returns only when no delegate call is running: once it has
    /// returned, the old delegate hears nothing more.
    void setSampleBufferDelegate(AVCaptureVideoDataOutputSampleBufferDelegate* delegate, dispatch_queue_t queue);
    dispatch_queue_t sampleBufferCallbackQueue() const;
    /// The pixel format of the frames; only BGRA is delivered.
    uint32_t videoPixelFormat() const { return m_PixelFormat; }
    void setVideoPixelFormat(uint32_t format) { m_PixelFormat = format; }
    CMTime minFrameDuration() const { return m_MinFrameDuration; }
    void setMinFrameDuration(const CMTime& duration) { m_MinFrameDuration = duration; }

    /// The session's side: hands the frame to the delegate on its queue.
    void DeliverSampleBuffer(const CMSampleBufferRef& sampleBuffer);

private:
    mutable std::mutex m_DelegateLock;
    AVCaptureVideoDataOutputSampleBufferDelegate* m_Delegate = nullptr;
    dispatch_queue_t m_Queue = nullptr;
    bool m_DiscardsLateFrames = true;
    uint32_t m_PixelFormat = kCVPixelFormatType_32BGRA;
    CMTime m_MinFrameDuration;
};
typedef std::shared_ptr<AVCaptureVideoDataOutput> AVCaptureVideoDataOutputRef;

class AVCaptureSession {
public:
    /// False for presets the system lacks, unknown names, and sizes above the input camera's.
    bool canSetSessionPreset(const std::string& preset) const;
    const std::string& sessionPreset() const { return m_Preset; }
    /// Ignored unless canSetSessionPreset.
    void setSessionPreset(const std::string& preset);

    bool canAddInput(const AVCaptureDeviceInputRef& input) const { return input && !m_Input; }
    void addInput(const AVCaptureDeviceInputRef& input);
    void removeInput(const AVCaptureDeviceInputRef& input);
    void addOutput(const AVCaptureVideoDataOutputRef& output);
    void removeOutput(const AVCaptureVideoDataOutputRef& output);
    const AVCaptureDeviceInputRef& input() const { return m_Input; }
    const std::vector<AVCaptureVideoDataOutputRef>& outputs() const { return m_Outputs; }

    void startRunning() { m_Running = true; }
    void stopRunning() { m_Running = false; }
    bool isRunning() const { return m_Running; }

    /// The system's side: the camera captures a frame. Each output with a delegate gets it on
    /// its queue. False when the session is not running or has no input.
    bool SimulateFrame();
    /// The size of the frames the session captures now.
    void GetFrameSize(int* width, int* height) const;
    unsigned GetFrameCount() const { return m_FrameCount; }

private:
    std::string m_Preset = AVCaptureSessionPresetHigh;
    AVCaptureDeviceInputRef m_Input;
    std::vector<AVCaptureVideoDataOutputRef> m_Outputs;
    bool m_Running = false;
    unsigned m_FrameCount = 0;
};
