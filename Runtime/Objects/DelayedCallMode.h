// The mode bits of a delayed call: which passes of the frame may run it.
#pragma once

/// Which passes may run an entry.
enum DelayedCallMode {
    /// The pass after each fixed step.
    kRunInFixedStep = 1,
    /// The passes after the Update and the LateUpdate passes.
    kRunInFrame = 2,
    /// The pass at the start of the frame, after input.
    kRunAtFrameStart = 4,
    /// The entry may not run before the next frame.
    kWaitForNextFrame = 8,
    /// The pass after a level load.
    kRunAfterLevelLoad = 16,
    /// The pass at the end of the frame, after rendering.
    kRunAtFrameEnd = 32
};

constexpr DelayedCallMode operator|(DelayedCallMode a, DelayedCallMode b)
{
    return DelayedCallMode(int(a) | int(b));
}
