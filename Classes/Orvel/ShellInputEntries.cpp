// The sensor values' stores and the forwarders to the input manager.
#include "Classes/Orvel/ShellInputEntries.h"

#include "Classes/Orvel/TouchInput.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Player/ShellInputTarget.h"

namespace {
// The acceleration lock guards the samples, the last acceleration and its frame.
struct AccelerationStore {
    Mutex lock;
    std::vector<AccelerationSample> samples;
    float last[3] = {0.0f, 0.0f, 0.0f};
    double lastTimestamp = 0.0;
    bool hasLast = false;
    unsigned frame = 0;
};

AccelerationStore& Acceleration()
{
    static AccelerationStore* s_Store = new AccelerationStore();
    return *s_Store;
}

float s_MotionVectors[4][3] = {};
float s_Attitude[4] = {0.0f, 0.0f, 0.0f, 1.0f};
LocationRecord s_Location = {};
HeadingRecord s_Heading = {};
int s_AccelerometerFrequency = 60;
}

void AddAccelerationSample(float x, float y, float z, double timestamp)
{
    AccelerationStore& store = Acceleration();
    MutexLocker locker(store.lock);
    unsigned frame = GetTouchFrameCounter();
    if (store.frame != frame)
        store.samples.clear();
    float delta = store.hasLast ? static_cast<float>(timestamp - store.lastTimestamp) : 0.0f;
    store.samples.push_back(AccelerationSample{x, y, z, delta});
    store.last[0] = x;
    store.last[1] = y;
    store.last[2] = z;
    store.lastTimestamp = timestamp;
    store.hasLast = true;
    store.frame = frame;
}

std::vector<AccelerationSample> GetAccelerationSamples()
{
    AccelerationStore& store = Acceleration();
    MutexLocker locker(store.lock);
    return store.samples;
}

void GetLastAcceleration(float& x, float& y, float& z)
{
    AccelerationStore& store = Acceleration();
    MutexLocker locker(store.lock);
    x = store.last[0];
    y = store.last[1];
    z = store.last[2];
}

void ClearAccelerationSamples()
{
    AccelerationStore& store = Acceleration();
    MutexLocker locker(store.lock);
    store.samples.clear();
    store.last[0] = store.last[1] = store.last[2] = 0.0f;
    store.hasLast = false;
    store.frame = 0;
}

void SetMotionVector(int which, float x, float y, float z)
{
    if (which < 0 || which > 3)
        return;
    s_MotionVectors[which][0] = x;
    s_MotionVectors[which][1] = y;
    s_MotionVectors[which][2] = z;
}

void GetMotionVector(int which, float& x, float& y, float& z)
{
    x = y = z = 0.0f;
    if (which < 0 || which > 3)
        return;
    x = s_MotionVectors[which][0];
    y = s_MotionVectors[which][1];
    z = s_MotionVectors[which][2];
}

void SetMotionAttitude(float x, float y, float z, float w)
{
    s_Attitude[0] = x;
    s_Attitude[1] = y;
    s_Attitude[2] = z;
    s_Attitude[3] = w;
}

void GetMotionAttitude(float& x, float& y, float& z, float& w)
{
    x = s_Attitude[0];
    y = s_Attitude[1];
    z = s_Attitude[2];
    w = s_Attitude[3];
}

void SetLocationData(double timestamp, float latitude, float longitude, float altitude, float horizontalAccuracy,
                     float verticalAccuracy)
{
    s_Location = LocationRecord{timestamp, latitude, longitude, altitude, horizontalAccuracy, verticalAccuracy};
}

void SetHeadingData(float magneticHeading, float trueHeading, float x, float y, float z, double timestamp)
{
    s_Heading = HeadingRecord{magneticHeading, trueHeading, x, y, z, timestamp};
}

const LocationRecord& GetLocationData()
{
    return s_Location;
}

const HeadingRecord& GetHeadingData()
{
    return s_Heading;
}

void SetJoystickAxisFromShell(int joystick, int axis, float value)
{
    GetShellInputTarget().SetJoystickPosition(joystick, axis, value);
}

void SetKeyStateFromShell(int keyCode, bool down)
{
    GetShellInputTarget().SetKeyState(keyCode, down);
}

int GetKeyCodeFromName(const char* name)
{
    return GetShellInputTarget().StringToKey(name);
}

int GetAccelerometerFrequency()
{
    return s_AccelerometerFrequency;
}

void SetAccelerometerFrequencySetting(int frequency)
{
    s_AccelerometerFrequency = frequency;
}
