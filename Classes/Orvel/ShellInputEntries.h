// The values the shell's sensor layer hands to the engine: acceleration samples (kept per
// touch frame under the acceleration lock), the latest motion, location and heading records,
// joystick axes and key states. Acceleration samples: any thread; the rest: main thread.
#pragma once

#include <vector>

struct AccelerationSample {
    float x, y, z;
    float deltaTime;  ///< seconds since the previous sample; 0 for the first
};

/// Under the acceleration lock: samples of an earlier touch frame are dropped first.
void AddAccelerationSample(float x, float y, float z, double timestamp);
/// Copies of the current frame's samples and of the last acceleration, taken under the lock.
std::vector<AccelerationSample> GetAccelerationSamples();
void GetLastAcceleration(float& x, float& y, float& z);
/// Tests: no samples, no last acceleration.
void ClearAccelerationSamples();

enum MotionVectorKind {
    kMotionRawRotationRate = 0,
    kMotionRotationRate = 1,
    kMotionGravity = 2,
    kMotionUserAcceleration = 3,
};
void SetMotionVector(int which, float x, float y, float z);
void SetMotionAttitude(float x, float y, float z, float w);
void GetMotionVector(int which, float& x, float& y, float& z);
void GetMotionAttitude(float& x, float& y, float& z, float& w);

struct LocationRecord {
    double timestamp;  ///< seconds since 1970
    float latitude, longitude, altitude, horizontalAccuracy, verticalAccuracy;
};
struct HeadingRecord {
    float magneticHeading, trueHeading, x, y, z;
    double timestamp;  ///< seconds since 1970
};
void SetLocationData(double timestamp, float latitude, float longitude, float altitude, float horizontalAccuracy,
                     float verticalAccuracy);
void SetHeadingData(float magneticHeading, float trueHeading, float x, float y, float z, double timestamp);
const LocationRecord& GetLocationData();
const HeadingRecord& GetHeadingData();

/// The input manager's axis table entry; ignored when an index is out of range.
void SetJoystickAxisFromShell(int joystick, int axis, float value);
void SetKeyStateFromShell(int keyCode, bool down);
/// 0 when the name is not found.
int GetKeyCodeFromName(const char* name);

/// The player settings' accelerometer frequency, per second (60 until the settings give theirs).
int GetAccelerometerFrequency();
void SetAccelerometerFrequencySetting(int frequency);
