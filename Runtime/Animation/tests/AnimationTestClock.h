// The time manager of the animation tests: a clock they set.
#pragma once

#include "Runtime/Objects/TimeManagerInterface.h"

class AnimationTestClock : public TimeManagerInterface {
public:
    double GetCurTime() const override { return now; }
    int GetFrameCount() const override { return 0; }
    double now = 0.0;
};
