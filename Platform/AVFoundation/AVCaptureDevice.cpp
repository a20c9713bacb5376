// The profile's cameras: a back camera of 1920x1080 (1280x720 on GPUs before OpenGL ES 3.0)
// at 2 to 30 frames a second (and 30 to 60 on the newer ones), and a front camera of 1280x720
// (640x480) at 2 to 30.
#include "Platform/AVFoundation/AVCaptureDevice.h"

#include "Platform/Device/DeviceProfile.h"

#include <cstdlib>
#include <cstring>

namespace {
bool s_DevicesSetByTest = false;
// Holds either the profile's cameras or those of a test; s_DevicesSetByTest tells which.
std::vector<AVCaptureDeviceRef> s_Devices;
// The profile the devices were made for: its name, GPU and cameras.
std::string s_DevicesProfile;

int SystemMajorVersion()
{
    // strtol stops at the first character that cannot belong to the number, so "7.1" gives 7.
    return static_cast<int>(std::strtol(GetCurrentDeviceProfile().systemVersion, nullptr, 10));
}

AVCaptureDeviceRef MakeCamera(const char* name, AVCaptureDevicePosition position, int maxWidth, int maxHeight,
                              const std::vector<AVFrameRateRange>& ranges)
{
    AVCaptureDeviceDescription camera;
    camera.localizedName = name;
    camera.position = position;
    camera.maxWidth = maxWidth;
    camera.maxHeight = maxHeight;
    camera.frameRateRanges = ranges;
    return std::make_shared<AVCaptureDevice>(camera);
}

// Builds the list with the back camera first; a profile with one camera gets only that one, and
// with none the list is empty.
std::vector<AVCaptureDeviceRef> ProfileDevices(const DeviceProfile& profile)
{
    const bool newer = profile.maxGlesApi >= 3;
    std::vector<AVCaptureDeviceRef> devices;
    if (profile.cameras >= 1) {
        std::vector<AVFrameRateRange> ranges = {AVFrameRateRangeMake(2, 30)};
        if (newer)
            ranges.push_back(AVFrameRateRangeMake(30, 60));
        devices.push_back(MakeCamera("Back Camera", AVCaptureDevicePositionBack, newer ? 1920 : 1280,
                                     newer ? 1080 : 720, ranges));
    }
    if (profile.cameras >= 2)
        devices.push_back(MakeCamera("Front Camera", AVCaptureDevicePositionFront, newer ? 1280 : 640,
                                     newer ? 720 : 480, {AVFrameRateRangeMake(2, 30)}));
    return devices;
}
}

AVFrameRateRange AVFrameRateRangeMake(int minRate, int maxRate)
{
    AVFrameRateRange range;
    range.minFrameRate = minRate;
    range.maxFrameRate = maxRate;
    // A duration is the inverse of a rate, so the bounds swap: 2 to 30 frames a second gives a
    // shortest duration of 1/30 s and a longest of 1/2 s.
    range.minFrameDuration = CMTimeMake(1, maxRate);
    range.maxFrameDuration = CMTimeMake(1, minRate);
    return range;
}

bool AVCaptureDevice::IsAvailable()
{
    return SystemMajorVersion() >= 4;
}

bool AVCaptureDevice::RespondsToSetActiveVideoFrameDuration()
{
    return SystemMajorVersion() >= 7;
}

std::vector<AVCaptureDeviceRef> AVCaptureDevice::devicesWithMediaType(const std::string& mediaType)
{
    if (mediaType != AVMediaTypeVideo)
        return {};
    const DeviceProfile& profile = GetCurrentDeviceProfile();
    // The same objects for as long as the device is the same.
    const std::string key =
        std::string(profile.name) + "/" + std::to_string(profile.maxGlesApi) + "/" + std::to_string(profile.cameras);
    // A changed name, GPU level or camera count makes new device objects, so a lock or frame
    // duration set on the old ones does not carry over; callers still holding those keep them
    // alive.
    if (!s_DevicesSetByTest && s_DevicesProfile != key) {
        s_Devices = ProfileDevices(profile);
        s_DevicesProfile = key;
    }
    return s_Devices;
}

// The lock is a plain flag, not a count: locking twice succeeds, and one unlock ends both.
bool AVCaptureDevice::lockForConfiguration(NSError* error)
{
    if (m_Description.inUse) {
        if (error != nullptr)
            error->localizedDescription = "The device is in use by another application";
        return false;
    }
    m_Locked = true;
    return true;
}

void AVCaptureDevice::unlockForConfiguration()
{
    m_Locked = false;
}

void AVCaptureDevice::setActiveVideoMinFrameDuration(const CMTime& duration)
{
    // Dropped without a report when the device is not locked or the system is older than 7.
    if (m_Locked && RespondsToSetActiveVideoFrameDuration())
        m_ActiveMinFrameDuration = duration;
}

void AVCaptureDevice::setActiveVideoMaxFrameDuration(const CMTime& duration)
{
    if (m_Locked && RespondsToSetActiveVideoFrameDuration())
        m_ActiveMaxFrameDuration = duration;
}

void AVCaptureDevice::SetDevices(const std::vector<AVCaptureDeviceDescription>& devices)
{
    s_Devices.clear();
    for (const AVCaptureDeviceDescription& description : devices)
        s_Devices.push_back(std::make_shared<AVCaptureDevice>(description));
    // Set even for an empty list, so that devicesWithMediaType returns no cameras instead of
    // building the profile's.
    s_DevicesSetByTest = true;
}

void AVCaptureDevice::UseDeviceProfileDevices()
{
    s_Devices.clear();
    // A key always contains slashes, so the emptied string matches none and the next
    // devicesWithMediaType call for video rebuilds the list. With the old value kept, an unchanged
    // profile would be left with an empty list.
    s_DevicesProfile.clear();
    s_DevicesSetByTest = false;
}
