// The input frame's steps over the touch, emulation and controller units.
#include "Classes/Orvel/TouchFrame.h"

#include "Classes/Orvel/MotionInput.h"
#include "Classes/Orvel/TouchInput.h"
#include "Classes/Orvel/TouchMouseEmulation.h"

void EndTouchFrame()
{
    SettleTouchSlots();
    UpdateTouchMouseEmulation();
    PollGameControllers();
}
