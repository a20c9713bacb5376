// The internal calls of the 3D physics classes (Physics, Collider, BoxCollider), registered when
// the scripting runtime runs.
#pragma once

void RegisterPhysicsInternalCalls();
