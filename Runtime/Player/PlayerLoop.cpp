// The frame refuses re-entry; without a graphics device it only counts.
#include "Runtime/Player/PlayerLoop.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Player/ShellGfxDevice.h"

namespace {
bool s_InsidePlayerLoop = false;
unsigned s_FrameCount = 0;
}

void PlayerLoop()
{
    if (s_InsidePlayerLoop) {
        ErrorString("PlayerLoop called recursively!");
        return;
    }
    s_InsidePlayerLoop = true;
    ++s_FrameCount;
    if (ShellGfxDevice* device = GetShellGfxDevice()) {
        device->BeginFrame();
        device->ClearColorBlack();
        device->PresentFrame();
    }
    s_InsidePlayerLoop = false;
}

unsigned GetPlayerLoopFrameCount()
{
    return s_FrameCount;
}
