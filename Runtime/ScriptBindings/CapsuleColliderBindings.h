// The internal calls of the managed CapsuleCollider, registered when the scripting runtime runs.
#pragma once

void RegisterCapsuleColliderBindings();
