// The internal calls of the managed Behaviour.
#pragma once

/// Registers them while the scripting runtime runs. Main thread.
void RegisterBehaviourBindings();
