/*
 * Keeps the cameras in depth order, in one list for those with a target texture and one for the
 * rest, and culls and renders the enabled ones in turn. While a pass runs, m_InsideRenderOrCull
 * diverts AddCamera and RemoveCamera to pending lists, which AddRemovePendingCameras applies once
 * the flag is down. The lists hold PPtr handles, so a destroyed camera resolves to null and is
 * passed over. The single manager is created on demand and supplies the viewport and camera
 * rectangle that render targets ask for.
 */
#include "Runtime/Camera/RenderManager.h"

#include <algorithm>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Textures/RenderTexture.h"

namespace {
RenderManager* s_RenderManager = nullptr;
UpdateRenderersFunction s_UpdateRenderers = nullptr;

// A handle that is not in the list changes nothing, so callers erase without looking first.
void Erase(RenderManager::CameraList& list, const PPtr<Camera>& camera)
{
    list.erase(std::remove(list.begin(), list.end(), camera), list.end());
}

// The back buffer's viewport for render textures: the window rectangle in device coordinates.
void GetBackBufferViewport(int viewport[4])
{
    const RectInt rect = RectfToRectInt(s_RenderManager != nullptr ? s_RenderManager->GetWindowRect() : Rectf());
    const RectInt flipped = FlipRectForDevice(GetGfxDevice(), rect);
    viewport[0] = flipped.x;
    viewport[1] = flipped.y;
    viewport[2] = flipped.width;
    viewport[3] = flipped.height;
}

bool GetCurrentCameraPixelRect(Rectf& rect)
{
    Camera* camera = s_RenderManager != nullptr ? s_RenderManager->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return false;
    rect = camera->GetPixelRect(false);
    return true;
}
}

RectInt FlipRectForDevice(const GfxDevice* device, const RectInt& rect)
{
    // Only the back buffer may need flipping; with a render texture active the rectangle is
    // returned as it came.
    if (device == nullptr || device->GetActiveRenderTexture() != nullptr)
        return rect;
    if (device->UsesOpenGLTextureCoords() && !device->GetInvertProjectionMatrixFlag())
        return rect;
    // The back buffer is the main display's surface, whose height is the screen's.
    const RenderSurfaceBase* backBuffer = device->GetBackBufferColorSurface();
    if (backBuffer == nullptr)
        return rect;
    const int screenHeight = backBuffer->height;
    RectInt flipped = rect;
    // Measures y from the opposite edge and cuts off what passes it. On a screen 600 high, y 100
    // with height 200 becomes y 300, height 200. With height 550, y would be -50, so it becomes 0
    // and the height shrinks to 600 - 100 - 0 = 500.
    flipped.y = std::max(screenHeight - rect.y - rect.height, 0);
    flipped.height = screenHeight - rect.y - flipped.y;
    return flipped;
}

RenderManager& GetRenderManager()
{
    InitializeRenderManager();
    return *s_RenderManager;
}

RenderManager* GetRenderManagerOrNull()
{
    return s_RenderManager;
}

// The queries are installed again on each call, including those through GetRenderManager when the
// manager already exists.
void InitializeRenderManager()
{
    if (s_RenderManager == nullptr)
        s_RenderManager = ORVEL_NEW(RenderManager, kMemRenderer)();
    RenderTargetWindowQueries queries;
    queries.getBackBufferViewport = GetBackBufferViewport;
    queries.getCurrentCameraPixelRect = GetCurrentCameraPixelRect;
    SetRenderTargetWindowQueries(queries);
}

// Replacing the queries with empty ones detaches render targets from the manager just deleted. A
// later GetRenderManager call would build a new one.
void CleanupRenderManager()
{
    ORVEL_DELETE(s_RenderManager, kMemRenderer);
    s_RenderManager = nullptr;
    SetRenderTargetWindowQueries(RenderTargetWindowQueries());
}

Camera* RenderManager::GetCurrentCamera() const
{
    return m_CurrentCamera;
}

void RenderManager::SetCurrentCamera(Camera* camera)
{
    m_CurrentCamera = PPtr<Camera>(camera);
}

void RenderManager::AddCamera(Camera& camera)
{
    const PPtr<Camera> id(&camera);
    // An addition cancels a pending removal of the same camera, and RemoveCamera does the reverse,
    // so the last request made during a pass wins.
    if (m_InsideRenderOrCull)
    {
        Erase(m_CamerasToRemove, id);
        if (std::find(m_CamerasToAdd.begin(), m_CamerasToAdd.end(), id) == m_CamerasToAdd.end())
            m_CamerasToAdd.push_back(id);
        return;
    }
    // Taking the camera out of both lists first means that adding it again re-sorts it after a
    // change of depth or target, without leaving a duplicate.
    Erase(m_CamerasToAdd, id);
    Erase(m_CamerasToRemove, id);
    Erase(m_Cameras, id);
    Erase(m_OffscreenCameras, id);

    CameraList& list = camera.HasTargetTexture() ? m_OffscreenCameras : m_Cameras;
    auto position = list.begin();
    for (; position != list.end(); ++position)
    {
        Camera* other = *position;
        // The comparison is strict, so a camera goes behind those of equal depth: adding depth 1
        // to 0, 1, 2 puts it between 1 and 2. Handles that resolve to null are stepped over.
        if (other != nullptr && other->GetDepth() > camera.GetDepth())
            break;
    }
    list.insert(position, id);
}

void RenderManager::RemoveCamera(Camera& camera)
{
    const PPtr<Camera> id(&camera);
    Erase(m_CamerasToAdd, id);
    Erase(m_CamerasToRemove, id);
    if (m_InsideRenderOrCull)
        m_CamerasToRemove.push_back(id);
    else
    {
        Erase(m_Cameras, id);
        Erase(m_OffscreenCameras, id);
    }
    if (m_CurrentCamera == id)
        m_CurrentCamera = m_Cameras.empty() ? PPtr<Camera>() : m_Cameras.front();
}

// Must run with the flag down, or RemoveCamera and AddCamera would only queue the requests again.
// Both erase from the pending members as they go, so each list is swapped into a local before it
// is walked.
void RenderManager::AddRemovePendingCameras()
{
    CameraList removals;
    removals.swap(m_CamerasToRemove);
    for (const PPtr<Camera>& id : removals)
        if (Camera* camera = id)
            RemoveCamera(*camera);
    CameraList additions;
    additions.swap(m_CamerasToAdd);
    for (const PPtr<Camera>& id : additions)
        if (Camera* camera = id)
            AddCamera(*camera);
    m_CamerasToRemove.clear();
    m_CamerasToAdd.clear();
}

void RenderManager::RenderCameraList(const CameraList& cameras, bool perCameraSceneUpkeep)
{
    // A copy: the list cannot change while the flag is set, but a camera's render may re-sort.
    const CameraList order = cameras;
    for (const PPtr<Camera>& id : order)
    {
        // A requested rebuild has to happen before this camera culls, so that it sees the rebuilt
        // scene.
        if (perCameraSceneUpkeep)
            GetRendererScene().RebuildIfRequested();
        Camera* camera = id;
        // Set for disabled cameras too, and not restored after the loop, so the last entry of the
        // list stays current.
        m_CurrentCamera = camera;
        CullResults cullResults;
        if (camera != nullptr && camera->GetEnabled())
        {
            camera->Cull(cullResults);
            // A script's "OnPreCull" may have disabled the camera.
            if (camera->GetEnabled())
                camera->Render(cullResults, kRenderFlagSetRenderTarget);
        }
        // Removals wait until the camera has finished rendering, since its culling results still
        // refer to the scene's renderers until then.
        if (perCameraSceneUpkeep)
            GetRendererScene().ApplyPendingRemovals();
    }
}

void RenderManager::RenderOffscreenCameras()
{
    m_InsideRenderOrCull = true;
    int savedViewport[4];
    std::copy(m_CurrentViewport, m_CurrentViewport + 4, savedViewport);
    RenderCameraList(m_OffscreenCameras, false);
    // Off-screen cameras may change the current viewport, so the one saved before the pass is put
    // back.
    SetCurrentViewport(savedViewport);
    m_InsideRenderOrCull = false;
    AddRemovePendingCameras();
}

void RenderManager::RenderCameras()
{
    m_InsideRenderOrCull = true;
    RenderCameraList(m_Cameras, true);
    m_InsideRenderOrCull = false;
    AddRemovePendingCameras();
}

void RenderManager::SetWindowRect(const Rectf& rect)
{
    m_WindowRect = rect;
    for (const PPtr<Camera>& id : m_Cameras)
        if (Camera* camera = id)
            camera->WindowSizeHasChanged();
}

void RenderManager::SetCurrentViewport(const int viewport[4])
{
    std::copy(viewport, viewport + 4, m_CurrentViewport);
}

// One renderable may be registered under several keys, so the whole container is searched.
// Continuing from the iterator that erase returns keeps the walk valid.
void RenderManager::RemoveRenderable(Renderable* renderable)
{
    for (auto it = m_Renderables.begin(); it != m_Renderables.end();)
        it = it->second == renderable ? m_Renderables.erase(it) : std::next(it);
}

void RenderManager::ResetCamerasDrawingTo(const RenderSurfaceBase* color, const RenderSurfaceBase* depth,
                                          const Rectf& mainWindowRect)
{
    // Walking copies keeps the iteration valid if losing its target moves a camera from one list
    // to the other.
    const CameraList cameras[2] = {m_OffscreenCameras, m_Cameras};
    for (const CameraList& list : cameras)
        for (const PPtr<Camera>& id : list)
        {
            Camera* camera = id;
            if (camera != nullptr && camera->DrawsInto(color, depth))
                camera->SetTargetTexture(nullptr);
        }
    // Comes last so that a camera which the loop brought into m_Cameras also learns of the window
    // size.
    SetWindowRect(mainWindowRect);
}

void SetUpdateRenderersFunction(UpdateRenderersFunction update)
{
    s_UpdateRenderers = update;
}

void RenderManager::UpdateAllRenderers()
{
    if (s_UpdateRenderers != nullptr)
        s_UpdateRenderers();
}

// Removing first keeps one entry per behaviour: a second registration replaces the callback and
// moves the behaviour to the end of the calling order.
void RenderManager::AddOnRenderObject(Object& behaviour, RenderObjectCallback callback)
{
    RemoveOnRenderObject(behaviour);
    m_OnRenderObject.push_back(RenderObjectEntry{PPtr<Object>(&behaviour), callback});
}

void RenderManager::RemoveOnRenderObject(Object& behaviour)
{
    const PPtr<Object> id(&behaviour);
    m_OnRenderObject.erase(std::remove_if(m_OnRenderObject.begin(), m_OnRenderObject.end(),
                                          [&](const RenderObjectEntry& entry) { return entry.behaviour == id; }),
                           m_OnRenderObject.end());
}

void RenderManager::InvokeOnRenderObject()
{
    // A copy: a behaviour may join or leave the list from its own call.
    const std::vector<RenderObjectEntry> entries = m_OnRenderObject;
    for (const RenderObjectEntry& entry : entries)
    {
        // An earlier callback in this pass may have removed this behaviour, so the live list is
        // asked again before each call. One that joins during the pass is not in the copy and is
        // first called in the next pass.
        const bool stillListed =
            std::any_of(m_OnRenderObject.begin(), m_OnRenderObject.end(),
                        [&](const RenderObjectEntry& e) { return e.behaviour == entry.behaviour; });
        Object* behaviour = entry.behaviour;
        if (stillListed && behaviour != nullptr && entry.callback != nullptr)
            entry.callback(*behaviour);
    }
}
