// The internal calls of the managed Collider, registered when the scripting runtime runs.
#pragma once

void RegisterColliderBindings();
