// Time bindings. Without a time manager the clock reads zero (the fixed step and scale their
// defaults).
#include "Runtime/ScriptBindings/TimeBindings.h"

#include <cmath>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

// Lets scripts read the time manager's clock and set its scale. Each call fetches the manager anew
// and keeps no pointer, so the calls work before a manager exists and after it is gone. These two
// defaults stand in for values where zero would mislead: a zero step or a stopped clock.
const float kDefaultFixedDeltaTime = 0.02f;
const float kDefaultTimeScale = 1.0f;

// The manager's time is converted to float, so small steps get lost as the value grows.
float Time_get_time()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? float(time->GetCurTime()) : 0.0f;
}

float Time_get_deltaTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetDeltaTime() : 0.0f;
}

float Time_get_fixedDeltaTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFixedDeltaTime() : kDefaultFixedDeltaTime;
}

float Time_get_timeScale()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetTimeScale() : kDefaultTimeScale;
}

/// A negative or non-finite scale is refused with an error; the scale stays.
void Time_set_timeScale(float scale)
{
    // The finite test is needed because NaN < 0 is false and infinity is not negative. So -1, NaN
    // and infinity are refused, while 0 passes. The check comes before the manager lookup, so a
    // bad value is reported even without a manager.
    if (!std::isfinite(scale) || scale < 0.0f)
    {
        ErrorString("Time.timeScale must be a finite number of at least 0");
        return;
    }
    if (TimeManager* time = GetTimeManagerPtr())
        time->SetTimeScale(scale);
}

float Time_get_realtimeSinceStartup()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? float(time->GetRealtime()) : 0.0f;
}

}  // namespace

void RegisterTimeBindings()
{
    Add("OrvelEngine.Time::get_deltaTime", reinterpret_cast<const void*>(&Time_get_deltaTime));
    Add("OrvelEngine.Time::get_fixedDeltaTime", reinterpret_cast<const void*>(&Time_get_fixedDeltaTime));
    Add("OrvelEngine.Time::get_realtimeSinceStartup", reinterpret_cast<const void*>(&Time_get_realtimeSinceStartup));
    Add("OrvelEngine.Time::get_time", reinterpret_cast<const void*>(&Time_get_time));
    Add("OrvelEngine.Time::get_timeScale", reinterpret_cast<const void*>(&Time_get_timeScale));
    Add("OrvelEngine.Time::set_timeScale", reinterpret_cast<const void*>(&Time_set_timeScale));
}
