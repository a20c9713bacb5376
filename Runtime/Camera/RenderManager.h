// The one object through which a frame enters the rendering core: the enabled cameras in two
// depth-ordered lists (render-texture cameras first, then screen cameras), rendered once a frame;
// the camera being rendered; the game window's size and the current viewport; renderables drawn at
// a render queue. Cameras are held by instance ID, so a destroyed camera is skipped. Main thread
// only; additions and removals during rendering wait until the render operation ends.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/Camera/CameraProjection.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Objects/PPtr.h"

class Camera;
struct CullResults;
struct RenderSurfaceBase;

/// An object that draws itself when a render path reaches its render queue.
class Renderable {
public:
    virtual ~Renderable() = default;
    virtual void RenderRenderable(const CullResults& cullResults) = 0;
};

/// Calls a behaviour's "OnRenderObject" (installed by the scripting bridge with each behaviour).
typedef void (*RenderObjectCallback)(Object& behaviour);
/// The pre-render update of renderers (installed by the renderers' subsystem).
typedef void (*UpdateRenderersFunction)();
void SetUpdateRenderersFunction(UpdateRenderersFunction update);

class RenderManager {
public:
    typedef std::vector<PPtr<Camera>> CameraList;
    typedef std::multimap<int, Renderable*> Renderables;

    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    void RenderOffscreenCameras();
    void RenderCameras();

    /// Stores the rect and tells every screen camera the window size changed.
    void SetWindowRect(const Rectf& rect);
    const Rectf& GetWindowRect() const { return m_WindowRect; }
    const int* GetCurrentViewport() const { return m_CurrentViewport; }
    void SetCurrentViewport(const int viewport[4]);

    /// The current camera, or null when none or destroyed.
    Camera* GetCurrentCamera() const;
    void SetCurrentCamera(Camera* camera);

    const CameraList& GetOnscreenCameras() const { return m_Cameras; }
    const CameraList& GetOffscreenCameras() const { return m_OffscreenCameras; }

    void AddRenderable(int renderQueue, Renderable* renderable) { m_Renderables.insert({renderQueue, renderable}); }
    void RemoveRenderable(Renderable* renderable);
    const Renderables& GetRenderables() const { return m_Renderables; }

    /// Behaviours with "OnRenderObject", called in the order they joined once per rendered camera.
    void AddOnRenderObject(Object& behaviour, RenderObjectCallback callback);
    void RemoveOnRenderObject(Object& behaviour);
    /// Calls every registered behaviour; one that joins or leaves during a call leaves the walk intact.
    void InvokeOnRenderObject();
    /// The renderers waiting for their scene registration update it.
    void UpdateAllRenderers();

    /// Every camera drawing into one of the surfaces gets the back buffer, and the window rect
    /// follows the main display again (a display was disconnected).
    void ResetCamerasDrawingTo(const RenderSurfaceBase* color, const RenderSurfaceBase* depth,
                               const Rectf& mainWindowRect);

private:
    void RenderCameraList(const CameraList& cameras, bool perCameraSceneUpkeep);
    void AddRemovePendingCameras();

    PPtr<Camera> m_CurrentCamera;
    CameraList m_Cameras;
    CameraList m_OffscreenCameras;
    CameraList m_CamerasToAdd;
    CameraList m_CamerasToRemove;
    bool m_InsideRenderOrCull = false;
    Rectf m_WindowRect = Rectf(0.0f, 0.0f, 128.0f, 128.0f);
    int m_CurrentViewport[4] = {0, 0, 128, 128};
    Renderables m_Renderables;
    struct RenderObjectEntry {
        PPtr<Object> behaviour;
        RenderObjectCallback callback;
    };
    std::vector<RenderObjectEntry> m_OnRenderObject;
};

RenderManager& GetRenderManager();
/// Null before InitializeRenderManager and after CleanupRenderManager.
RenderManager* GetRenderManagerOrNull();
/// Also installs the window queries of render textures.
void InitializeRenderManager();
void CleanupRenderManager();

class GfxDevice;
/// A window rectangle in device coordinates. With no render texture active, on a device that does
/// not keep texture coordinates upright or whose projection is inverted, the rectangle is
/// mirrored against the back buffer's height H: y becomes max(0, H - y - height) and the height
/// (H - y) minus the new y; otherwise it is unchanged.
RectInt FlipRectForDevice(const GfxDevice* device, const RectInt& rect);
