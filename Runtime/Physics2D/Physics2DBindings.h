// The internal calls of the 2D physics classes (Physics2D, Collider2D, PolygonCollider2D),
// registered when the scripting runtime runs.
#pragma once

void RegisterPhysics2DInternalCalls();
