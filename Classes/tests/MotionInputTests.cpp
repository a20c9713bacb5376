// Motion sensors, acceleration samples under their lock, game controllers and location
// updates, each turned to the game view's content orientation.
#include "Classes/Orvel/MotionInput.h"
#include "Classes/Orvel/ShellInputEntries.h"
#include "Classes/Orvel/ShellState.h"
#include "Classes/Orvel/TouchFrame.h"
#include "Classes/Orvel/TouchInput.h"
#include "Classes/ShellStartup.h"
#include "Classes/tests/ShellViewTestSupport.h"
#include "Classes/UI/OrvelView.h"
#include "Platform/CoreMotion/CMMotionManager.h"
#include "Platform/CoreMotion/NSOperationQueue.h"
#include "Platform/GameController/GCController.h"
#include "Runtime/Player/ShellInputTarget.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
class MotionInputTest : public ShellViewTest {
protected:
    void SetUp() override
    {
        StartApplication(Profile("iphone4"));
        controller->LaunchViews();
        StopMotionSensors();
        ClearAccelerationSamples();
        SetMotionHardware(CMMotionHardware());
        SetAccelerometerFrequencySetting(60);
        ResetTouchSlots();
        SetShellInputTarget(&input);
    }
    void TearDown() override
    {
        StopMotionSensors();
        ClearAccelerationSamples();
        SetShellInputTarget(nullptr);
        ResetGameControllerProbe();
        SetGameControllerFrameworkInstalled(false);
        GetGameControllerClassForSystem().DisconnectAll();
        ShellViewTest::TearDown();
    }
    void Orient(int orientation) { controller->orvelView()->willRotateTo(orientation); }
    void Accelerate(double x, double y, double z, double timestamp)
    {
        CMAccelerometerData sample;
        sample.acceleration.x = x;
        sample.acceleration.y = y;
        sample.acceleration.z = z;
        sample.timestamp = timestamp;
        GetSensorState().motionManager->DeliverAccelerometerSample(&sample);
        GetSensorState().motionQueue->waitUntilAllOperationsAreFinished();
    }
    RecordingShellInputTarget input;
};
}

TEST_F(MotionInputTest, AccelerometerFrequencySetsTheIntervalAndASecondStartDoesNotRestartIt)
{
    StartMotionSensors();
    CMMotionManager* manager = GetSensorState().motionManager;
    ASSERT_NE(nullptr, manager);
    EXPECT_TRUE(manager->isAccelerometerActive());
    EXPECT_DOUBLE_EQ(1.0 / 60.0, manager->accelerometerUpdateInterval());
    EXPECT_FALSE(manager->isGyroActive());
    StartMotionSensors();
    EXPECT_EQ(1, manager->accelerometerStartCount());

    StopMotionSensors();
    EXPECT_EQ(nullptr, GetSensorState().motionManager);
    SetAccelerometerFrequencySetting(0);
    StartMotionSensors();
    EXPECT_FALSE(GetSensorState().motionManager->isAccelerometerActive());
}

TEST_F(MotionInputTest, AFrequencyAboveTheSensorsFastestRunsAtTheFastest)
{
    struct {
        int frequency;
        double interval;
    } const kCases[] = {{1, 1.0}, {60, 1.0 / 60.0}, {100, 0.01}, {101, 0.01}, {100000, 0.01}, {2147483647, 0.01}};
    for (const auto& c : kCases) {
        StopMotionSensors();
        SetAccelerometerFrequencySetting(c.frequency);
        StartMotionSensors();
        CMMotionManager* manager = GetSensorState().motionManager;
        ASSERT_TRUE(manager->isAccelerometerActive()) << c.frequency;
        EXPECT_DOUBLE_EQ(c.interval, manager->accelerometerUpdateInterval()) << c.frequency;
    }
    // The manager itself never runs faster, whatever it is asked for.
    CMMotionManager* manager = GetSensorState().motionManager;
    for (double asked : {0.0, -1.0, 1e-9, std::nan("")}) {
        manager->setAccelerometerUpdateInterval(asked);
        manager->setGyroUpdateInterval(asked);
        manager->setDeviceMotionUpdateInterval(asked);
        EXPECT_EQ(kCMFastestMotionUpdateInterval, manager->accelerometerUpdateInterval()) << asked;
        EXPECT_EQ(kCMFastestMotionUpdateInterval, manager->gyroUpdateInterval()) << asked;
        EXPECT_EQ(kCMFastestMotionUpdateInterval, manager->deviceMotionUpdateInterval()) << asked;
    }
}

TEST_F(MotionInputTest, AccelerationAxesFollowTheContentOrientation)
{
    struct {
        int orientation;
        float x, y, z;
    } const kCases[] = {{1, 1, 0, 0}, {3, 0, 1, 0}, {4, 0, -1, 0}, {2, -1, 0, 0}};
    StartMotionSensors();
    for (const auto& c : kCases) {
        Orient(c.orientation);
        GetSensorContentOrientation();
        Accelerate(1.0, 0.0, 0.5, 1.0);
        float x = 9, y = 9, z = 9;
        GetLastAcceleration(x, y, z);
        EXPECT_EQ(c.x, x) << c.orientation;
        EXPECT_EQ(c.y, y) << c.orientation;
        EXPECT_EQ(0.5f, z);
    }
}

TEST_F(MotionInputTest, SamplesOfAnEarlierTouchFrameAreDroppedAndDeltasCountFromThePreviousSample)
{
    StartMotionSensors();
    Accelerate(0, 0, 1, 10.0);
    Accelerate(0, 0, 1, 10.25);
    std::vector<AccelerationSample> samples = GetAccelerationSamples();
    ASSERT_EQ(2u, samples.size());
    EXPECT_EQ(0.0f, samples[0].deltaTime);
    EXPECT_FLOAT_EQ(0.25f, samples[1].deltaTime);
    EndTouchFrame();
    Accelerate(0, 0, 1, 10.5);
    samples = GetAccelerationSamples();
    ASSERT_EQ(1u, samples.size());
    EXPECT_FLOAT_EQ(0.25f, samples[0].deltaTime);

    GetSensorState().motionManager->DeliverAccelerometerSample(nullptr);
    GetSensorState().motionQueue->waitUntilAllOperationsAreFinished();
    float x = 1, y = 1, z = 1;
    GetLastAcceleration(x, y, z);
    EXPECT_EQ(0.0f, z);
}

TEST_F(MotionInputTest, SamplesWrittenOnTheMotionThreadWhileTheMainThreadEndsFrames)
{
    StartMotionSensors();
    CMMotionManager* manager = GetSensorState().motionManager;
    for (int i = 0; i < 500; ++i) {
        CMAccelerometerData sample;
        sample.acceleration.z = i;
        sample.timestamp = i * 0.01;
        manager->DeliverAccelerometerSample(&sample);
        if (i % 10 == 0) {
            EndTouchFrame();
            EXPECT_LE(GetAccelerationSamples().size(), 500u);
        }
    }
    GetSensorState().motionQueue->waitUntilAllOperationsAreFinished();
    float x, y, z;
    GetLastAcceleration(x, y, z);
    EXPECT_EQ(499.0f, z);
}

TEST_F(MotionInputTest, WithoutTheGyroscopeMotionIsZeroAndWithItTurnsWithTheView)
{
    StartMotionSensors();
    UpdateMotionInput();
    for (int which = 0; which < 4; ++which) {
        float x = 1, y = 1, z = 1;
        GetMotionVector(which, x, y, z);
        EXPECT_EQ(0.0f, x + y + z) << which;
    }
    float ax, ay, az, aw;
    GetMotionAttitude(ax, ay, az, aw);
    EXPECT_EQ(0.0f, ax);
    EXPECT_EQ(1.0f, aw);

    StopMotionSensors();
    gShellState.enableGyroscope = true;
    StartMotionSensors();
    CMMotionManager* manager = GetSensorState().motionManager;
    EXPECT_TRUE(manager->isGyroActive());
    EXPECT_TRUE(manager->isDeviceMotionActive());
    CMDeviceMotion motion;
    motion.attitude = CMQuaternion{0.0, 0.0, 0.0, 1.0};
    motion.gravity = CMAcceleration{1.0, 0.0, 0.0};
    manager->SetDeviceMotion(motion);
    Orient(2);
    UpdateMotionInput();
    float gx, gy, gz;
    GetMotionVector(kMotionGravity, gx, gy, gz);
    EXPECT_EQ(-1.0f, gx);
    GetMotionAttitude(ax, ay, az, aw);
    EXPECT_EQ(1.0f, az);  // identity × the upside-down rotation
    EXPECT_EQ(0.0f, aw);
}

TEST_F(MotionInputTest, HeadingsTurnWithTheContentOrientationAndFailureStopsBothStatuses)
{
    LocationServiceDelegate delegate;
    for (const auto& c : {std::make_pair(2, 190.0f), std::make_pair(3, 100.0f), std::make_pair(4, 280.0f),
                          std::make_pair(1, 10.0f)}) {
        Orient(c.first);
        CLHeading heading;
        heading.magneticHeading = 10.0;
        heading.trueHeading = 10.0;
        heading.x = 1.0;
        delegate.locationManagerDidUpdateHeading(nullptr, heading);
        EXPECT_FLOAT_EQ(c.second, GetHeadingData().magneticHeading) << c.first;
        EXPECT_FLOAT_EQ(c.second, GetHeadingData().trueHeading) << c.first;
    }
    EXPECT_EQ(2, GetSensorState().headingStatus);
    CLLocation location;
    location.latitude = 47.5;
    location.timestamp = 1.5e9;
    delegate.locationManagerDidUpdateToLocation(nullptr, location, location);
    EXPECT_EQ(2, GetSensorState().locationStatus);
    EXPECT_FLOAT_EQ(47.5f, GetLocationData().latitude);
    EXPECT_DOUBLE_EQ(1.5e9, GetLocationData().timestamp);
    EXPECT_FALSE(delegate.locationManagerShouldDisplayHeadingCalibration(nullptr));
    delegate.locationManagerDidFailWithError(nullptr, "denied");
    EXPECT_EQ(3, GetSensorState().locationStatus);
    EXPECT_EQ(3, GetSensorState().headingStatus);
    InitSensorDefaults();
    EXPECT_EQ(0, GetSensorState().locationStatus);
    EXPECT_EQ(1000.0f, GetSensorState().desiredAccuracy);
    EXPECT_EQ(500.0f, GetSensorState().distanceFilter);
}

TEST_F(MotionInputTest, WithoutTheFrameworkThePollDoesNothing)
{
    ResetGameControllerProbe();
    GCController pad(true);
    pad.gamepad()->buttonA.pressed = true;
    GetGameControllerClassForSystem().Connect(&pad);
    ProbeGameControllers();
    EXPECT_TRUE(GetSensorState().probeDone);
    PollGameControllers();
    EXPECT_TRUE(input.downKeys.empty());
}

TEST_F(MotionInputTest, ControllersReportTheirProfileAndAPauseForExactlyOnePoll)
{
    ResetGameControllerProbe();
    SetGameControllerFrameworkInstalled(true);
    ProbeGameControllers();
    GCController extended(true), standard(false);
    extended.extendedGamepad()->leftThumbstick.yAxis.value = 0.5f;
    extended.extendedGamepad()->rightTrigger.pressed = true;
    extended.gamepad()->buttonA.pressed = true;
    standard.gamepad()->dpad.xAxis.value = -1.0f;
    standard.extendedGamepad();
    GetGameControllerClassForSystem().Connect(&extended);
    GetGameControllerClassForSystem().Connect(&standard);
    input.SetJoystickPosition(2, 2, 7.0f);
    int trigger2 = input.StringToKey("joystick 2 button 11");
    input.SetKeyState(trigger2, true);

    PollGameControllers();
    EXPECT_EQ(-0.5f, input.GetJoystickPosition(1, 1));
    EXPECT_TRUE(input.IsKeyDown(input.StringToKey("joystick 1 button 11")));
    EXPECT_TRUE(input.IsKeyDown(input.StringToKey("joystick 1 button 14")));
    EXPECT_EQ(-1.0f, input.GetJoystickPosition(2, 0));
    EXPECT_EQ(7.0f, input.GetJoystickPosition(2, 2));  // the standard profile has no axis 2
    EXPECT_TRUE(input.IsKeyDown(trigger2));             // nor button 11
    ASSERT_TRUE(static_cast<bool>(standard.controllerPausedHandler()));

    int pause2 = input.StringToKey("joystick 2 button 0");
    standard.PressPause();
    PollGameControllers();
    EXPECT_TRUE(input.IsKeyDown(pause2));
    PollGameControllers();
    EXPECT_FALSE(input.IsKeyDown(pause2));
    standard.PressPause();
    standard.PressPause();
    PollGameControllers();
    EXPECT_FALSE(input.IsKeyDown(pause2));
}
