// The internal calls of the managed Collider2D, registered when the scripting runtime runs.
#pragma once

void RegisterCollider2DBindings();
