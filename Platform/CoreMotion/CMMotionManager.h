// The motion sensors of the simulated device: which sensors exist, which updates run at what
// interval, and the readings, which the test or the input script sets. Accelerometer samples
// pushed by the system's side are handed to the handler on the queue given at start.
// Readings and switches: main thread; handlers run on their queue's thread.
#pragma once

#include <functional>
#include <memory>

class NSOperationQueue;

struct CMAcceleration {
    double x = 0.0, y = 0.0, z = 0.0;
};
struct CMRotationRate {
    double x = 0.0, y = 0.0, z = 0.0;
};
struct CMQuaternion {
    double x = 0.0, y = 0.0, z = 0.0, w = 0.0;
};

struct CMAccelerometerData {
    CMAcceleration acceleration;
    double timestamp = 0.0;  ///< seconds
};
struct CMGyroData {
    CMRotationRate rotationRate;
    double timestamp = 0.0;
};
struct CMDeviceMotion {
    bool hasAttitude = true;
    CMQuaternion attitude;
    CMRotationRate rotationRate;
    CMAcceleration gravity;
    CMAcceleration userAcceleration;
};

/// The shortest update interval the simulated sensors run at (100 updates a second, as the
/// phone's); a shorter interval asked for, or one that is not a positive number, runs at it.
constexpr double kCMFastestMotionUpdateInterval = 0.01;

/// The handler gets null for a missing sample.
typedef std::function<void(const CMAccelerometerData* data)> CMAccelerometerHandler;

/// Which sensors the simulated device has (all of them by default).
struct CMMotionHardware {
    bool accelerometer = true;
    bool gyroscope = true;
    bool deviceMotion = true;
};
void SetMotionHardware(const CMMotionHardware& hardware);
const CMMotionHardware& GetMotionHardware();

class CMMotionManager {
public:
    CMMotionManager();
    ~CMMotionManager();
    CMMotionManager(const CMMotionManager&) = delete;
    CMMotionManager& operator=(const CMMotionManager&) = delete;

    /// The manager made last while it lives, else null (the system's side delivers to it).
    static CMMotionManager* LastCreated();

    bool isAccelerometerAvailable() const { return GetMotionHardware().accelerometer; }
    bool isGyroAvailable() const { return GetMotionHardware().gyroscope; }
    bool isDeviceMotionAvailable() const { return GetMotionHardware().deviceMotion; }

    void startAccelerometerUpdatesToQueue(NSOperationQueue* queue, const CMAccelerometerHandler& handler);
    void stopAccelerometerUpdates();
    bool isAccelerometerActive() const { return m_AccelerometerQueue != nullptr; }
    double accelerometerUpdateInterval() const { return m_AccelerometerInterval; }
    void setAccelerometerUpdateInterval(double seconds) { m_AccelerometerInterval = SupportedInterval(seconds); }
    /// How often accelerometer updates were started.
    int accelerometerStartCount() const { return m_AccelerometerStarts; }

    void startGyroUpdates() { m_GyroActive = true; }
    void stopGyroUpdates() { m_GyroActive = false; }
    bool isGyroActive() const { return m_GyroActive; }
    double gyroUpdateInterval() const { return m_GyroInterval; }
    void setGyroUpdateInterval(double seconds) { m_GyroInterval = SupportedInterval(seconds); }
    /// The latest reading while gyroscope updates run, else null.
    const CMGyroData* gyroData() const { return m_GyroActive ? &m_GyroData : nullptr; }

    void startDeviceMotionUpdates() { m_DeviceMotionActive = true; }
    void stopDeviceMotionUpdates() { m_DeviceMotionActive = false; }
    bool isDeviceMotionActive() const { return m_DeviceMotionActive; }
    double deviceMotionUpdateInterval() const { return m_DeviceMotionInterval; }
    void setDeviceMotionUpdateInterval(double seconds) { m_DeviceMotionInterval = SupportedInterval(seconds); }
    const CMDeviceMotion* deviceMotion() const { return m_DeviceMotionActive ? &m_DeviceMotion : nullptr; }

    // The system's side.
    /// Hands the sample to the accelerometer handler on its queue while updates run; null is a
    /// missing sample.
    void DeliverAccelerometerSample(const CMAccelerometerData* sample);
    void SetGyroData(const CMGyroData& data) { m_GyroData = data; }
    void SetDeviceMotion(const CMDeviceMotion& motion) { m_DeviceMotion = motion; }

private:
    static double SupportedInterval(double seconds)
    {
        return seconds >= kCMFastestMotionUpdateInterval ? seconds : kCMFastestMotionUpdateInterval;
    }

    NSOperationQueue* m_AccelerometerQueue = nullptr;
    CMAccelerometerHandler m_AccelerometerHandler;
    double m_AccelerometerInterval = kCMFastestMotionUpdateInterval;
    int m_AccelerometerStarts = 0;
    bool m_GyroActive = false;
    double m_GyroInterval = kCMFastestMotionUpdateInterval;
    CMGyroData m_GyroData;
    bool m_DeviceMotionActive = false;
    double m_DeviceMotionInterval = kCMFastestMotionUpdateInterval;
    CMDeviceMotion m_DeviceMotion;
};
