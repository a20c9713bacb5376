// The internal calls of the managed BoxCollider, registered when the scripting runtime runs.
#pragma once

void RegisterBoxColliderBindings();
