// The internal call of the managed AnimationInfo: its clip's wrapper.
#pragma once

/// Registers it while the scripting runtime runs. Main thread.
void RegisterAnimationInfoBindings();
