// The shell's sensor layer: the motion sensors (only the accelerometer runs unless the
// gyroscope switch is on), the game controllers of a framework loaded at run time by path, and
// the location delegate. Readings are turned into the frame of the game view's content
// orientation and handed to the engine's input entries. Main thread, except the accelerometer
// handler, which runs on the motion queue's thread.
#pragma once

#include "Platform/CoreLocation/CLLocationManager.h"

class CMMotionManager;
class GCController;
class GCControllerClass;
class NSOperationQueue;

struct SensorQuaternion {
    float x, y, z, w;
};

struct SensorState {
    bool probeDone;
    bool pauseFlags[4];
    CMMotionManager* motionManager;
    NSOperationQueue* motionQueue;
    float motionInterval;  ///< gyroscope and device-motion update interval, seconds
    GCControllerClass* controllerClass;
    int locationStatus;  ///< 0 stopped, 2 running, 3 failed
    int headingStatus;
    float desiredAccuracy;
    float distanceFilter;  ///< metres
    SensorQuaternion orientationRotations[4];  ///< for content orientations 1 to 4
};

SensorState& GetSensorState();
/// The statuses, the accuracy, the distance filter and the orientation rotations to their
/// start values.
void InitSensorDefaults();

/// The game view's content orientation (1..4), 1 without a view; main thread. The accelerometer
/// handler uses the value this read last (the view turns on the main thread).
int GetSensorContentOrientation();
/// The axis remap of (x, y, z) for the content orientation `orientation`.
void RemapSensorAxes(int orientation, float& x, float& y, float& z);

void StartMotionSensors();
void StopMotionSensors();
void UpdateMotionInput();

void ProbeGameControllers();
void PollGameControllers();
void OnControllerPaused(GCController* controller);
/// Tests: the probe may run again.
void ResetGameControllerProbe();

class LocationServiceDelegate : public CLLocationManagerDelegate {
public:
    void locationManagerDidUpdateToLocation(CLLocationManager* manager, const CLLocation& location,
                                            const CLLocation& previous) override;
    void locationManagerDidUpdateHeading(CLLocationManager* manager, const CLHeading& heading) override;
    bool locationManagerShouldDisplayHeadingCalibration(CLLocationManager*) override { return false; }
    void locationManagerDidFailWithError(CLLocationManager* manager, const std::string& error) override;
};
