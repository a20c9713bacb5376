// The internal calls of the managed Physics, registered when the scripting runtime runs.
#pragma once

void RegisterPhysicsBindings();
