// Motion sensors, game controllers and location updates turned into engine input.
#include "Classes/Orvel/MotionInput.h"

#include "Classes/Orvel/AppControllerInterface.h"
#include "Classes/Orvel/ShellInputEntries.h"
#include "Classes/Orvel/ShellState.h"
#include "Platform/CoreMotion/CMMotionManager.h"
#include "Platform/CoreMotion/NSOperationQueue.h"
#include "Platform/GameController/GCController.h"
#include "Runtime/Core/Strings/FormatString.h"

#include <atomic>
#include <cmath>

namespace {
// The accelerometer handler, which runs on another thread, does not touch this state, so it
// carries no lock. Fields that InitSensorDefaults leaves alone, such as motionInterval and the
// pause flags, start at zero or null from this initializer.
SensorState s_Sensors = {};
// The content orientation as last read on the main thread, for the accelerometer handler's thread.
std::atomic<int> s_HandlerOrientation{1};

// Exists for its initializer: the comma expression runs InitSensorDefaults during static
// initialization, so the rotation table and location settings are filled without a start-up call.
const bool s_DefaultsSet = (InitSensorDefaults(), true);

// Runs on the motion queue's thread, so it takes the orientation from the atomic copy instead of
// asking the view. Null data still adds a sample, of zero acceleration at time 0.
void OnAccelerometerData(const CMAccelerometerData* data)
{
    float x = data != nullptr ? static_cast<float>(data->acceleration.x) : 0.0f;
    float y = data != nullptr ? static_cast<float>(data->acceleration.y) : 0.0f;
    float z = data != nullptr ? static_cast<float>(data->acceleration.z) : 0.0f;
    if (gShellState.compensateSensors)
        RemapSensorAxes(s_HandlerOrientation.load(std::memory_order_relaxed), x, y, z);
    AddAccelerationSample(x, y, z, data != nullptr ? data->timestamp : 0.0);
}

// Narrows the reading to float and turns it into the content orientation's frame when compensation
// is on. `which` selects the engine's motion vector.
void ReportVector(int which, double x, double y, double z, int orientation)
{
    float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
    if (gShellState.compensateSensors)
        RemapSensorAxes(orientation, fx, fy, fz);
    SetMotionVector(which, fx, fy, fz);
}

// a × r, a on the left.
SensorQuaternion Multiply(const SensorQuaternion& a, const SensorQuaternion& r)
{
    // Hamilton product with components stored x, y, z, w. The order of the operands matters:
    // swapping them gives a different rotation in general.
    return SensorQuaternion{a.w * r.x + a.x * r.w + a.y * r.z - a.z * r.y,
                            a.w * r.y - a.x * r.z + a.y * r.w + a.z * r.x,
                            a.w * r.z + a.x * r.y - a.y * r.x + a.z * r.w,
                            a.w * r.w - a.x * r.x - a.y * r.y - a.z * r.z};
}

// Sets two engine keys for one button: for joystick 2, button 14 these are "joystick 2 button 14"
// and "joystick button 14", so scripts can ask for one controller or ignore the number.
void ReportJoystickButton(int joystick, int button, bool pressed)
{
    SetKeyStateFromShell(GetKeyCodeFromName(FormatString("joystick %d button %d", joystick, button).c_str()), pressed);
    SetKeyStateFromShell(GetKeyCodeFromName(FormatString("joystick button %d", button).c_str()), pressed);
}

// Sends the state of one controller as joystick `n`, counted from 1. Axes come from the
// thumbsticks when there is an extended profile, otherwise from the directional pad. The vertical
// axes are negated, so pushing up gives a negative value.
void ReportGamepad(int n, GCController* controller)
{
    if (GCExtendedGamepad* pad = controller->extendedGamepad()) {
        SetJoystickAxisFromShell(n, 0, pad->leftThumbstick.xAxis.value);
        SetJoystickAxisFromShell(n, 1, -pad->leftThumbstick.yAxis.value);
        SetJoystickAxisFromShell(n, 2, pad->rightThumbstick.xAxis.value);
        SetJoystickAxisFromShell(n, 3, -pad->rightThumbstick.yAxis.value);
    } else {
        GCGamepad* standard = controller->gamepad();
        SetJoystickAxisFromShell(n, 0, standard->dpad.xAxis.value);
        SetJoystickAxisFromShell(n, 1, -standard->dpad.yAxis.value);
    }
    // Buttons are read from gamepad() even when the extended profile supplied the axes, so it must
    // not be null for either kind of controller.
    const GCGamepad* buttons = controller->gamepad();
    ReportJoystickButton(n, 4, buttons->dpad.up.pressed);
    ReportJoystickButton(n, 5, buttons->dpad.right.pressed);
    ReportJoystickButton(n, 6, buttons->dpad.down.pressed);
    ReportJoystickButton(n, 7, buttons->dpad.left.pressed);
    ReportJoystickButton(n, 14, buttons->buttonA.pressed);
    ReportJoystickButton(n, 13, buttons->buttonB.pressed);
    ReportJoystickButton(n, 12, buttons->buttonY.pressed);
    ReportJoystickButton(n, 15, buttons->buttonX.pressed);
    ReportJoystickButton(n, 8, buttons->leftShoulder.pressed);
    ReportJoystickButton(n, 9, buttons->rightShoulder.pressed);
    // Triggers exist only in the extended profile; for other controllers buttons 10 and 11 are not
    // reported at all.
    if (GCExtendedGamepad* extended = controller->extendedGamepad()) {
        ReportJoystickButton(n, 10, extended->leftTrigger.pressed);
        ReportJoystickButton(n, 11, extended->rightTrigger.pressed);
    }
}

// Turns a compass heading in degrees by the content orientation, matching what RemapSensorAxes
// does to vectors.
float CompensateHeading(float heading, int orientation)
{
    if (!gShellState.compensateSensors)
        return heading;
    float offset = orientation == 2 ? -180.0f : orientation == 3 ? -270.0f : orientation == 4 ? -90.0f : 0.0f;
    // Adding 360 first keeps the sum from going negative for headings from 0 up, since fmod keeps
    // the sign of its argument. Heading 10 in orientation 3 gives 10 + 360 - 270 = 100; heading
    // 350 in orientation 4 gives 620, which wraps to 260.
    return std::fmod(heading + 360.0f + offset, 360.0f);
}
}

SensorState& GetSensorState()
{
    return s_Sensors;
}

void InitSensorDefaults()
{
    s_Sensors.locationStatus = 0;
    s_Sensors.headingStatus = 0;
    s_Sensors.desiredAccuracy = static_cast<float>(kCLLocationAccuracyKilometer);
    s_Sensors.distanceFilter = 500.0f;
    // Rotations about z, indexed by content orientation minus 1: none, 180 degrees, then a quarter
    // turn each way. UpdateMotionInput multiplies the device attitude by them.
    s_Sensors.orientationRotations[0] = SensorQuaternion{0.0f, 0.0f, 0.0f, 1.0f};
    s_Sensors.orientationRotations[1] = SensorQuaternion{0.0f, 0.0f, 1.0f, 0.0f};
    s_Sensors.orientationRotations[2] = SensorQuaternion{0.0f, 0.0f, 0.70710677f, -0.70710677f};
    s_Sensors.orientationRotations[3] = SensorQuaternion{0.0f, 0.0f, -0.70710677f, -0.70710677f};
}

// Not a plain getter: each call also refreshes the copy used by the accelerometer handler.
// UpdateMotionInput calls it on each update, which keeps that copy current as the view turns.
int GetSensorContentOrientation()
{
    AppControllerInterface* controller = GetAppControllerInterface();
    int orientation = controller != nullptr ? controller->engineContentOrientation() : 1;
    // Relaxed order is enough because the number stands alone; no other data is published through
    // it.
    s_HandlerOrientation.store(orientation, std::memory_order_relaxed);
    return orientation;
}

void RemapSensorAxes(int orientation, float& x, float& y, float& z)
{
    // Both inputs are copied because the quarter turns swap them, and the first assignment would
    // otherwise overwrite a value the second needs. The reading (1, 0) becomes (0, 1) in
    // orientation 3 and (0, -1) in orientation 4. z is unchanged, as these turns are about that
    // axis.
    float ox = x, oy = y;
    switch (orientation) {
    case 2:
        x = -ox;
        y = -oy;
        break;
    case 3:
        x = -oy;
        y = ox;
        break;
    case 4:
        x = oy;
        y = -ox;
        break;
    default:
        break;
    }
    (void)z;
}

// May be called again while running: the gyroscope part is repeated, so a switch turned on later
// takes effect, while the accelerometer is started only along with a new manager.
void StartMotionSensors()
{
    // Gives the handler an orientation before its first sample can arrive.
    GetSensorContentOrientation();
    if (s_Sensors.motionQueue == nullptr)
        s_Sensors.motionQueue = new NSOperationQueue();
    bool existed = s_Sensors.motionManager != nullptr;
    if (!existed)
        s_Sensors.motionManager = new CMMotionManager();
    CMMotionManager* manager = s_Sensors.motionManager;

    if (gShellState.enableGyroscope) {
        if (manager->isGyroAvailable()) {
            manager->startGyroUpdates();
            manager->setGyroUpdateInterval(s_Sensors.motionInterval);
        }
        if (manager->isDeviceMotionAvailable()) {
            manager->startDeviceMotionUpdates();
            manager->setDeviceMotionUpdateInterval(s_Sensors.motionInterval);
        }
    }
    if (existed)
        return;

    // A frequency below 1 leaves the accelerometer off and keeps zero out of the division below.
    // The interval is in seconds, so 60 gives 1/60.
    int frequency = GetAccelerometerFrequency();
    if (manager->isAccelerometerAvailable() && frequency >= 1) {
        manager->startAccelerometerUpdatesToQueue(s_Sensors.motionQueue, OnAccelerometerData);
        manager->setAccelerometerUpdateInterval(1.0 / frequency);
    }
}

// Updates are stopped before the manager is deleted, and the queue goes last because accelerometer
// samples are delivered on it. The cleared pointers make a second call do nothing and let
// StartMotionSensors build everything anew.
void StopMotionSensors()
{
    if (s_Sensors.motionManager != nullptr) {
        s_Sensors.motionManager->stopGyroUpdates();
        s_Sensors.motionManager->stopDeviceMotionUpdates();
        s_Sensors.motionManager->stopAccelerometerUpdates();
        delete s_Sensors.motionManager;
        s_Sensors.motionManager = nullptr;
    }
    if (s_Sensors.motionQueue != nullptr) {
        delete s_Sensors.motionQueue;
        s_Sensors.motionQueue = nullptr;
    }
}

// Polls the latest gyroscope and device-motion readings and passes them to the engine.
// Accelerometer samples do not come this way; they arrive through OnAccelerometerData.
void UpdateMotionInput()
{
    int orientation = GetSensorContentOrientation();
    CMMotionManager* manager = s_Sensors.motionManager;
    CMRotationRate raw, rate;
    CMAcceleration user, gravity;
    // Identity stands when there is no device motion. Motion data without an attitude gives an
    // all-zero quaternion instead, which stays zero through the multiplication below.
    SensorQuaternion attitude{0.0f, 0.0f, 0.0f, 1.0f};
    if (manager != nullptr) {
        if (const CMGyroData* gyro = manager->gyroData())
            raw = gyro->rotationRate;
        if (const CMDeviceMotion* motion = manager->deviceMotion()) {
            const CMQuaternion& q = motion->attitude;
            attitude = motion->hasAttitude ? SensorQuaternion{static_cast<float>(q.x), static_cast<float>(q.y),
                                                              static_cast<float>(q.z), static_cast<float>(q.w)}
                                           : SensorQuaternion{0.0f, 0.0f, 0.0f, 0.0f};
            rate = motion->rotationRate;
            user = motion->userAcceleration;
            gravity = motion->gravity;
        }
    }
    ReportVector(kMotionRawRotationRate, raw.x, raw.y, raw.z, orientation);
    ReportVector(kMotionRotationRate, rate.x, rate.y, rate.z, orientation);
    ReportVector(kMotionUserAcceleration, user.x, user.y, user.z, orientation);
    ReportVector(kMotionGravity, gravity.x, gravity.y, gravity.z, orientation);

    // The range check guards the table index, and orientation 1 is left out because its rotation
    // is the identity. An identity attitude in orientation 2 becomes (0, 0, 1, 0).
    if (gShellState.compensateSensors && orientation >= 2 && orientation <= 4)
        attitude = Multiply(attitude, s_Sensors.orientationRotations[orientation - 1]);
    SetMotionAttitude(attitude.x, attitude.y, attitude.z, attitude.w);
}

// Tries the framework once. probeDone is set even when loading fails, so a missing framework is
// not looked up again until ResetGameControllerProbe.
void ProbeGameControllers()
{
    if (s_Sensors.probeDone)
        return;
    GCControllerClass* controllerClass = LoadGameControllerClass(kGameControllerFrameworkPath, "GCController");
    if (controllerClass != nullptr && controllerClass->respondsToControllers())
        s_Sensors.controllerClass = controllerClass;
    s_Sensors.probeDone = true;
}

void ResetGameControllerProbe()
{
    s_Sensors.probeDone = false;
    s_Sensors.controllerClass = nullptr;
    for (bool& flag : s_Sensors.pauseFlags)
        flag = false;
}

// Does nothing until ProbeGameControllers has found a controller class. Joystick numbers are list
// positions plus 1, so a controller's number can change when the list does.
void PollGameControllers()
{
    GCControllerClass* controllerClass = s_Sensors.controllerClass;
    if (controllerClass == nullptr || controllerClass->controllers().empty())
        return;
    // The list is re-read on every step: a handler may change it.
    for (int n = 1; static_cast<size_t>(n - 1) < controllerClass->controllers().size(); ++n) {
        GCController* controller = controllerClass->controllers()[n - 1];
        if (!controller->controllerPausedHandler())
            controller->setControllerPausedHandler(OnControllerPaused);
        ReportGamepad(n, controller);
        // The pause button arrives as an event, not as a state, so its flag is consumed here:
        // button 0 reads pressed for one poll and released on the next. Controllers past the
        // fourth have no flag and report it released.
        bool paused = false;
        if (n <= 4) {
            paused = s_Sensors.pauseFlags[n - 1];
            s_Sensors.pauseFlags[n - 1] = false;
        }
        ReportJoystickButton(n, 0, paused);
    }
}

void OnControllerPaused(GCController* controller)
{
    if (s_Sensors.controllerClass == nullptr)
        return;
    const std::vector<GCController*>& controllers = s_Sensors.controllerClass->controllers();
    // The flag index is the controller's place in the list, the same index PollGameControllers
    // reads as n - 1. Controllers beyond the four flags are ignored.
    for (size_t i = 0; i < controllers.size() && i < 4; ++i) {
        if (controllers[i] == controller) {
            s_Sensors.pauseFlags[i] = !s_Sensors.pauseFlags[i];
            return;
        }
    }
}

void LocationServiceDelegate::locationManagerDidUpdateToLocation(CLLocationManager*, const CLLocation& location,
                                                                 const CLLocation&)
{
    s_Sensors.locationStatus = 2;
    SetLocationData(location.timestamp, static_cast<float>(location.latitude), static_cast<float>(location.longitude),
                    static_cast<float>(location.altitude), static_cast<float>(location.horizontalAccuracy),
                    static_cast<float>(location.verticalAccuracy));
}

// The field vector is remapped by axes and the two headings by angle, both with the one
// orientation read here, so they agree with each other.
void LocationServiceDelegate::locationManagerDidUpdateHeading(CLLocationManager*, const CLHeading& heading)
{
    s_Sensors.headingStatus = 2;
    int orientation = GetSensorContentOrientation();
    float x = static_cast<float>(heading.x), y = static_cast<float>(heading.y), z = static_cast<float>(heading.z);
    if (gShellState.compensateSensors)
        RemapSensorAxes(orientation, x, y, z);
    SetHeadingData(CompensateHeading(static_cast<float>(heading.magneticHeading), orientation),
                   CompensateHeading(static_cast<float>(heading.trueHeading), orientation), x, y, z,
                   heading.timestamp);
}

void LocationServiceDelegate::locationManagerDidFailWithError(CLLocationManager*, const std::string&)
{
    // The callback does not tell which service failed, so both are marked failed. The next
    // successful location or heading update sets its own status back to 2.
    s_Sensors.locationStatus = 3;
    s_Sensors.headingStatus = 3;
}
