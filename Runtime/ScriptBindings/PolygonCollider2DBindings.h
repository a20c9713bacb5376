// The internal calls of the managed PolygonCollider2D, registered when the scripting runtime runs.
#pragma once

void RegisterPolygonCollider2DBindings();
