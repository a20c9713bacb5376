// Settings managers loaded from a first data file with damaged values: time settings that are not
// numbers or far out of range, enumerations and booleans out of range, and a damaged count. Each
// value is logged and repaired (or the damaged object left out), and frames keep ending, with
// a bounded number of fixed steps, whatever the clock does.
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Player/tests/SettingsTestSupport.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace {

double s_Now = 0;
double FakeClock() { return s_Now; }
int s_FixedSteps = 0;
void CountFixedStep() { ++s_FixedSteps; }

const float kInfinity = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

uint8_t StoredByte(const bool& value)
{
    uint8_t byte = 0;
    std::memcpy(&byte, &value, 1);
    return byte;
}

class DamagedSettingsTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        s_Now = 10.0;
        SetTimeManagerClock(FakeClock);
        GetPlayerLoopEngineHooks().FixedBehaviourUpdate = CountFixedStep;
    }
    void TearDown() override
    {
        GetPlayerLoopEngineHooks() = PlayerLoopEngineHooks();
        SetTimeManagerClock(nullptr);
        DestroyPreloadManager();
        SettingsTest::TearDown();
    }

    // Writes the objects `make` gives for variant false and for variant true; the first byte of
    // object data in which the two files differ is where the varied field lies, and `damage`
    // changes the second file there. The damaged file is then loaded.
    std::string WriteDamagedAndLoad(const std::function<std::vector<Object*>(bool)>& make,
                                    const std::function<void(std::vector<uint8_t>&, size_t)>& damage)
    {
        Restart();
        if (!Write("mainData", make(false)))
            return "the first file was not written";
        const std::vector<uint8_t> plain = ReadBytes("mainData");
        Restart();
        if (!Write("mainData", make(true)))
            return "the second file was not written";
        std::vector<uint8_t> varied = ReadBytes("mainData");
        // The header's fourth big-endian word is where the object data begins.
        size_t at = varied.size() < 16 ? varied.size()
                                       : size_t(varied[12]) << 24 | size_t(varied[13]) << 16 |
                                             size_t(varied[14]) << 8 | size_t(varied[15]);
        while (at < plain.size() && at < varied.size() && plain[at] == varied[at])
            ++at;
        if (at == varied.size())
            return "the variants do not differ";
        damage(varied, at);
        WriteBytes("mainData", varied);
        return Load();
    }

    // Runs frames over a steady clock, a jump far ahead and a step back; answers the most fixed
    // steps one frame ran.
    int RunFrames()
    {
        const double advances[] = {0.05, 0.05, 1.0e9, 0.05, -5.0, 0.05, 3600.0, 0.05};
        int most = 0;
        for (double advance : advances)
        {
            s_Now += advance;
            s_FixedSteps = 0;
            PlayerLoop();
            most = std::max(most, s_FixedSteps);
            if (TimeManager* time = GetTimeManagerPtr()) {
                EXPECT_LE(s_FixedSteps, time->GetMaximumFixedStepsPerFrame()) << advance;
            }
        }
        return most;
    }
};

bool Logged(const LogCapture& log, const std::string& text)
{
    for (const std::string& message : log.GetMessages())
        if (message.find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST_F(DamagedSettingsTest, DamagedTimeSettingsAreLoggedAndFramesStayBounded)
{
    struct Case {
        const char* what;
        float fixedStep, maximumStep, scale;
        const char* error;
        float loadedStep, loadedMaximum, loadedScale;
    } cases[] = {
        {"infinite time scale", 0.02f, 0.25f, kInfinity, "'m_TimeScale' (inf)", 0.02f, 0.25f, 1.0f},
        {"time scale not a number", 0.02f, 0.25f, kNaN, "'m_TimeScale' (nan)", 0.02f, 0.25f, 1.0f},
        {"huge time scale", 0.02f, 0.25f, 1.0e30f, "'m_TimeScale' (1e+30)", 0.02f, 0.25f, 1.0f},
        {"negative time scale", 0.02f, 0.25f, -4.0f, "'m_TimeScale' (-4)", 0.02f, 0.25f, 1.0f},
        {"huge maximum step", 0.02f, 1.0e30f, 1.0f, "'Maximum Allowed Timestep' (1e+30)", 0.02f, 1.0f / 3.0f, 1.0f},
        {"maximum step not a number", 0.02f, kNaN, 1.0f, "'Maximum Allowed Timestep' (nan)", 0.02f, 1.0f / 3.0f, 1.0f},
        {"fixed step not a number", kNaN, 0.25f, 1.0f, "'Fixed Timestep' (nan)", 0.02f, 0.25f, 1.0f},
        {"infinite fixed step", -kInfinity, 0.25f, 1.0f, "'Fixed Timestep' (-inf)", 0.02f, 0.25f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Restart();
        TimeManager& stored = MakeInFile<TimeManager>("mainData", 1);
        stored.SetFixedDeltaTime(c.fixedStep);
        stored.SetMaximumAllowedTimestep(c.maximumStep);
        stored.SetTimeScale(c.scale);
        LogCapture log;
        ASSERT_EQ("", WriteAndLoad({&stored}));
        EXPECT_TRUE(Logged(log, c.error)) << (log.Count() ? log.GetMessages()[0] : "nothing logged");
        TimeManager& time = GetTimeManager();
        EXPECT_FLOAT_EQ(c.loadedStep, time.GetFixedDeltaTime());
        EXPECT_FLOAT_EQ(c.loadedMaximum, time.GetMaximumAllowedTimestep());
        EXPECT_FLOAT_EQ(c.loadedScale, time.GetTimeScale());
        // A frame advances by at most the maximum step: a few more steps than that holds.
        EXPECT_LE(RunFrames(), int(c.loadedMaximum / c.loadedStep) + 2);
    }
}

TEST_F(DamagedSettingsTest, AFixedStepLoopHasABoundWhateverTheClockSays)
{
    // Values set past their ranges after loading (no data file can hold them now).
    Restart();
    ASSERT_EQ("", WriteAndLoad({&MakeInFile<TimeManager>("mainData", 1)}));
    TimeManager& time = GetTimeManager();
    time.SetTimeScale(kInfinity);
    time.SetMaximumAllowedTimestep(kInfinity);
    EXPECT_EQ(TimeManager::kFixedStepsPerFrameLimit + 2, time.GetMaximumFixedStepsPerFrame());
    time.SetTimeScale(1.0e6f);
    time.SetMaximumAllowedTimestep(1.0f);
    time.SetFixedDeltaTime(0.02f);
    EXPECT_EQ(TimeManager::kFixedStepsPerFrameLimit + 2, time.GetMaximumFixedStepsPerFrame());
    time.SetTimeScale(100.0f);
    time.SetFixedDeltaTime(0.03125f);
    EXPECT_EQ(3202, time.GetMaximumFixedStepsPerFrame());
    time.SetFixedDeltaTime(0.02f);
    time.SetTimeScale(2.0f);
    EXPECT_LE(RunFrames(), 102);
    // Past the bound the lag is dropped: the next frame measures from the frame clock.
    s_Now += 0.05;
    s_FixedSteps = 0;
    PlayerLoop();
    EXPECT_LE(s_FixedSteps, 6);
}

TEST_F(DamagedSettingsTest, DamagedInputAxesAreLoggedAndRepaired)
{
    Restart();
    InputManager& stored = MakeInFile<InputManager>("mainData", 1);
    stored.GetAxes().resize(1);
    InputAxis& axis = stored.GetAxes()[0];
    axis.type = 7;
    axis.axis = 99;
    axis.joyNum = -3;
    axis.sensitivity = kNaN;
    axis.gravity = kInfinity;
    LogCapture log;
    ASSERT_EQ("", WriteAndLoad({&stored}));
    for (const char* error : {"'type' (7)", "'axis' (99)", "'joyNum' (-3)", "'sensitivity' (nan)", "'gravity' (inf)"})
        EXPECT_TRUE(Logged(log, error)) << error;
    InputManager* input = GetInputManagerPtr();
    ASSERT_NE(nullptr, input);
    ASSERT_EQ(1u, input->GetAxes().size());
    const InputAxis& loaded = input->GetAxes()[0];
    EXPECT_EQ(InputAxis::kKeyOrMouseButton, loaded.type);
    EXPECT_EQ(0, loaded.axis);
    EXPECT_EQ(0, loaded.joyNum);
    EXPECT_FLOAT_EQ(InputAxis().sensitivity, loaded.sensitivity);
    EXPECT_FLOAT_EQ(InputAxis().gravity, loaded.gravity);
    RunFrames();
}

TEST_F(DamagedSettingsTest, StoredBooleansOutOfRangeLoadAsTrue)
{
    auto buildSettings = [this](bool variant) {
        BuildSettings& build = MakeInFile<BuildSettings>("mainData", 1);
        build.usesOnMouseEvents = variant;
        return std::vector<Object*>{&build};
    };
    auto setByte = [](std::vector<uint8_t>& bytes, size_t at) { bytes[at] = 0x7F; };
    LogCapture log;
    ASSERT_EQ("", WriteDamagedAndLoad(buildSettings, setByte));
    BuildSettings* build = GetBuildSettingsIfLoaded();
    ASSERT_NE(nullptr, build);
    EXPECT_EQ(1, StoredByte(build->usesOnMouseEvents));

    auto inputManager = [this](bool variant) {
        InputManager& input = MakeInFile<InputManager>("mainData", 1);
        input.GetAxes().resize(1);
        input.GetAxes()[0].snap = variant;
        return std::vector<Object*>{&input};
    };
    ASSERT_EQ("", WriteDamagedAndLoad(inputManager, setByte));
    InputManager* input = GetInputManagerPtr();
    ASSERT_NE(nullptr, input);
    ASSERT_EQ(1u, input->GetAxes().size());
    EXPECT_EQ(1, StoredByte(input->GetAxes()[0].snap));
    RunFrames();
}

TEST_F(DamagedSettingsTest, AManagerWithADamagedCountIsNotLoadedHalfRead)
{
    // One axis or two: the files differ first in the count's low byte.
    auto inputManager = [this](bool variant) {
        InputManager& input = MakeInFile<InputManager>("mainData", 1);
        input.GetAxes().resize(variant ? 2 : 1);
        input.GetAxes()[0].m_Name = "Only";
        return std::vector<Object*>{&input};
    };
    auto hugeCount = [](std::vector<uint8_t>& bytes, size_t at) {
        const uint8_t count[] = {0xFF, 0xFF, 0xFF, 0x0F};
        std::memcpy(&bytes[at], count, sizeof(count));
    };
    LogCapture log;
    WriteDamagedAndLoad(inputManager, hugeCount);
    EXPECT_TRUE(Logged(log, "Position out of bounds!"));
    EXPECT_TRUE(Logged(log, "of class 'InputManager' in"));
    EXPECT_TRUE(Logged(log, "is damaged and was not loaded."));
    // Whatever fills the slot, it is not the damaged object with its lost axes.
    if (InputManager* input = GetInputManagerPtr())
        for (const InputAxis& axis : input->GetAxes()) {
            EXPECT_NE("Only", axis.m_Name);
        }
    RunFrames();
}
