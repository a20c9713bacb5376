// The internal calls of the managed SphereCollider, registered when the scripting runtime runs.
#pragma once

void RegisterSphereColliderBindings();
