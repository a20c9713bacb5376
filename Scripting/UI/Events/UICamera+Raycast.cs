// The event camera's ray casting and camera lookup: cameras are tried greatest depth first, a
// camera is asked only when its viewport holds the point, and with panel clipping the nearest
// hit a panel shows wins over nearer hidden ones. Destroyed cameras count as none.
using System;
using OrvelEngine;
using Object = OrvelEngine.Object;

public partial class UICamera
{
    static readonly RaycastHit emptyHit = new RaycastHit();

    /// Greatest depth first: the camera drawn last, on top, comes first.
    public static int CompareByDepth(UICamera a, UICamera b)
    {
        float depthA = CameraDepth(a);
        float depthB = CameraDepth(b);
        if (depthA < depthB)
            return 1;
        if (depthA > depthB)
            return -1;
        return 0;
    }

    static float CameraDepth(UICamera camera)
    {
        Camera engineCamera = camera != null ? camera.GetEngineCamera() : null;
        return engineCamera != null ? engineCamera.depth : 0f;
    }

    /// The first enabled camera on an active object, in depth order; null when none.
    public static UICamera FrontCamera()
    {
        for (int i = 0; i < cameraList.Count; ++i)
        {
            UICamera camera = cameraList[i];
            if (camera != null && camera.enabled && UIUtility.IsActiveInScene(camera.gameObject))
                return camera;
        }
        return null;
    }

    public bool IsFrontCamera()
    {
        return FrontCamera() == this;
    }

    public static Camera FrontEngineCamera()
    {
        UICamera front = FrontCamera();
        return front != null ? front.GetEngineCamera() : null;
    }

    /// The first camera whose engine camera draws the layer (taken modulo 32), enabled or not.
    public static UICamera CameraForLayer(int layer)
    {
        int mask = 1 << (layer & 31);
        for (int i = 0; i < cameraList.Count; ++i)
        {
            UICamera camera = cameraList[i];
            if (camera == null)
                continue;
            Camera engineCamera = camera.GetEngineCamera();
            if (engineCamera != null && (engineCamera.cullingMask & mask) != 0)
                return camera;
        }
        return null;
    }

    public static int CompareHitDistance(RaycastHit a, RaycastHit b)
    {
        return a.distance.CompareTo(b.distance);
    }

    /// The nearest hit under the screen point (pixels; z is not used), from the cameras in depth
    /// order; false and the empty hit when no camera hits anything.
    public static bool RaycastScreenPoint(Vector3 screenPoint, out RaycastHit hit)
    {
        for (int i = 0; i < cameraList.Count; ++i)
        {
            UICamera camera = cameraList[i];
            if (camera == null || !camera.enabled || !UIUtility.IsActiveInScene(camera.gameObject))
                continue;
            Camera engineCamera = camera.GetEngineCamera();
            eventCamera = engineCamera;
            if (engineCamera == null)
                continue;
            Vector3 viewport = engineCamera.ScreenToViewportPoint(screenPoint);
            if (float.IsNaN(viewport.x) || float.IsNaN(viewport.y) || viewport.x < 0f || viewport.x > 1f ||
                viewport.y < 0f || viewport.y > 1f)
                continue;
            Ray ray = engineCamera.ScreenPointToRay(screenPoint);
            int mask = engineCamera.cullingMask & camera.eventLayers;
            float length = camera.rayLength > 0f ? camera.rayLength
                                                 : engineCamera.farClipPlane - engineCamera.nearClipPlane;
            if (camera.respectPanelClipping)
            {
                RaycastHit[] hits = Physics.RaycastAll(ray, length, mask);
                if (hits == null || hits.Length == 0)
                    continue;
                if (hits.Length > 1)
                    Array.Sort(hits, CompareHitDistance);
                for (int h = 0; h < hits.Length; ++h)
                {
                    if (IsHitVisible(hits[h]))
                    {
                        hit = hits[h];
                        return true;
                    }
                }
            }
            else if (Physics.Raycast(ray, out hit, length, mask))
            {
                return true;
            }
        }
        hit = emptyHit;
        return false;
    }

    /// Whether the nearest panel on or above the hit collider shows the hit point; without a
    /// panel, visible.
    public static bool IsHitVisible(RaycastHit hit)
    {
        if (hit.collider == null)
            return false;
        UIBatchPanel panel = UIUtility.FindUpward<UIBatchPanel>(hit.collider.gameObject);
        return panel == null || panel.IsPointVisible(hit.point);
    }
}
