// The registered device of the mesh data model.
#include "Runtime/Meshes/MeshDeviceInterface.h"

namespace {
MeshDeviceInterface* g_MeshDevice = nullptr;
}

void SetMeshDeviceInterface(MeshDeviceInterface* device) { g_MeshDevice = device; }
MeshDeviceInterface* GetMeshDeviceInterface() { return g_MeshDevice; }
