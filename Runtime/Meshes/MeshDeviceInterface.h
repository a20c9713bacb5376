// What the mesh data model asks of the graphics device, declared here so the device (a later
// subsystem) can answer it: half-float vertex support and waiting for the fence that guards jobs
// reading a mesh. Without a registered device there is no half-float support and nothing to wait for.
#pragma once

#include <cstdint>

class MeshDeviceInterface {
public:
    virtual ~MeshDeviceInterface() = default;
    /// Whether vertex attributes may be half floats (compressed stream levels need it).
    virtual bool SupportsHalfFloatVertices() const = 0;
    virtual void WaitForFence(uint32_t fence) = 0;
};

/// The device meshes talk to; null to unregister. Main thread.
void SetMeshDeviceInterface(MeshDeviceInterface* device);
MeshDeviceInterface* GetMeshDeviceInterface();
