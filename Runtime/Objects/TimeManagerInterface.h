// What the object model reads of the time manager: the current time and the
// frame count. The player's time manager derives from this interface and
// installs itself; tests install a clock they drive. Until one is installed the
// time and the frame count are 0. Main thread only.
#pragma once

class TimeManagerInterface {
public:
    virtual ~TimeManagerInterface();
    /// The current time in seconds.
    virtual double GetCurTime() const = 0;
    /// The number of the frame in progress.
    virtual int GetFrameCount() const = 0;
    /// The time that force zones pulse with (the time manager's sum of its two
    /// time values); the current time unless the time manager says otherwise.
    virtual double GetForceZoneTime() const { return GetCurTime(); }
};

/// Installs the time manager (null removes it).
void SetTimeManagerInterface(TimeManagerInterface* timeManager);
/// The installed time manager, or null.
TimeManagerInterface* GetTimeManagerInterface();
/// The installed time manager's current time, 0 without one.
double GetObjectModelTime();
/// The installed time manager's frame count, 0 without one.
int GetObjectModelFrameCount();
