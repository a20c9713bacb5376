// The mesh collider's script bindings.
#pragma once

void RegisterMeshColliderBindings();
