// The engine's services of the primitive factory: the built-in meshes, the mesh filter, the
// physics module's capsule height, the default material and the renderers' material slots.
// Main thread only.
#pragma once

/// Installs the services (install) or takes them back.
void InstallPrimitiveServices(bool install);
