// Capture devices: the cameras of the simulated device, from the device profile (a back and a
// front camera, or fewer) unless a test describes its own. Each has a name, a position, the
// largest frame it captures, the frame-rate ranges of its active format and, while locked for
// configuration, settable active frame durations. The class exists from system 4.0 on, the
// active frame durations from 7.0 on. Main thread.
#pragma once

#include "Platform/AVFoundation/AVAsset.h"
#include "Platform/AVFoundation/CMTime.h"

#include <memory>
#include <string>
#include <vector>

enum AVCaptureDevicePosition {
    AVCaptureDevicePositionUnspecified = 0,
    AVCaptureDevicePositionBack = 1,
    AVCaptureDevicePositionFront = 2,
};

struct AVFrameRateRange {
    double minFrameRate = 0.0;
    double maxFrameRate = 0.0;
    /// 1 / maxFrameRate and 1 / minFrameRate.
    CMTime minFrameDuration;
    CMTime maxFrameDuration;
};

/// A range from `minRate` to `maxRate` frames a second, with its frame durations.
AVFrameRateRange AVFrameRateRangeMake(int minRate, int maxRate);

/// The system's side: one camera as the device has it.
struct AVCaptureDeviceDescription {
    std::string localizedName;
    AVCaptureDevicePosition position = AVCaptureDevicePositionBack;
    int maxWidth = 1280;
    int maxHeight = 720;
    std::vector<AVFrameRateRange> frameRateRanges;
    /// Another application holds the camera: no input can be made for it.
    bool inUse = false;
};

class AVCaptureDevice {
public:
    /// Whether the system has the capture classes (system 4.0 on).
    static bool IsAvailable();
    /// The video cameras in the order the system lists them; none for other media types.
    static std::vector<std::shared_ptr<AVCaptureDevice>> devicesWithMediaType(const std::string& mediaType);
    /// Whether devices answer setActiveVideoMinFrameDuration / MaxFrameDuration (system 7.0 on).
    static bool RespondsToSetActiveVideoFrameDuration();

    const std::string& localizedName() const { return m_Description.localizedName; }
    AVCaptureDevicePosition position() const { return m_Description.position; }
    const AVCaptureDeviceDescription& description() const { return m_Description; }
    /// The frame-rate ranges of the active format.
    const std::vector<AVFrameRateRange>& videoSupportedFrameRateRanges() const
    {
        return m_Description.frameRateRanges;
    }

    /// False (with an error) while another application holds the camera.
    bool lockForConfiguration(NSError* error);
    void unlockForConfiguration();
    bool isLockedForConfiguration() const { return m_Locked; }
    /// Taken only while locked, and only where the system has them; invalid until set.
    CMTime activeVideoMinFrameDuration() const { return m_ActiveMinFrameDuration; }
    CMTime activeVideoMaxFrameDuration() const { return m_ActiveMaxFrameDuration; }
    void setActiveVideoMinFrameDuration(const CMTime& duration);
    void setActiveVideoMaxFrameDuration(const CMTime& duration);

    /// The system's side: these cameras from now on (a test); an empty list is a device without
    /// cameras.
    static void SetDevices(const std::vector<AVCaptureDeviceDescription>& devices);
    /// Back to the device profile's cameras.
    static void UseDeviceProfileDevices();

    explicit AVCaptureDevice(const AVCaptureDeviceDescription& description) : m_Description(description) {}

private:
    AVCaptureDeviceDescription m_Description;
    bool m_Locked = false;
    CMTime m_ActiveMinFrameDuration;
    CMTime m_ActiveMaxFrameDuration;
};
typedef std::shared_ptr<AVCaptureDevice> AVCaptureDeviceRef;
