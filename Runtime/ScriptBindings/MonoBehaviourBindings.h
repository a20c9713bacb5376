// The internal calls of the managed MonoBehaviour: coroutine starts and stops.
#pragma once

/// Registers them while the scripting runtime runs. Main thread.
void RegisterMonoBehaviourBindings();
