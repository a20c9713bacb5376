// The internal calls of the managed Rigidbody, registered when the scripting runtime runs.
#pragma once

void RegisterRigidbodyBindings();
