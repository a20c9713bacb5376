// The current graphics device of the process.
#include "Runtime/Player/ShellGfxDevice.h"

namespace {
ShellGfxDevice* s_Device = nullptr;
}

ShellGfxDevice* GetShellGfxDevice()
{
    return s_Device;
}

void SetShellGfxDevice(ShellGfxDevice* device)
{
    if (device == s_Device)
        return;
    delete s_Device;
    s_Device = device;
}
