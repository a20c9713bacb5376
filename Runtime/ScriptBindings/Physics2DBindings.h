// The internal calls of the managed Physics2D, registered when the scripting runtime runs.
#pragma once

void RegisterPhysics2DBindings();
