// Sends the OnMouse messages to the objects under the mouse, once per frame. Channel 0 holds hits
// on GUI elements, channel 1 hits on 3D colliders and, behind them, 2D colliders; for each channel
// the cameras later in the camera list override earlier ones.
namespace OrvelEngine
{
    static class SendMouseEvents
    {
        const int kGuiChannel = 0;
        const int kColliderChannel = 1;
        const int kChannelCount = 2;
        const int kMouseButton = 0;
        const int kClearSkybox = 1;
        const int kClearSolidColor = 2;

        struct MouseTarget
        {
            public GameObject target;
            public Camera camera;

            public MouseTarget(GameObject target, Camera camera)
            {
                this.target = target;
                this.camera = camera;
            }

            public bool isSet
            {
                get { return target && camera; }
            }

            public bool SameAs(MouseTarget other)
            {
                return target == other.target && camera == other.camera;
            }

            public void SendMessage(string name)
            {
                target.SendMessage(name, null, SendMessageOptions.DontRequireReceiver);
            }
        }

        static MouseTarget[] previousHits = new MouseTarget[kChannelCount];
        static MouseTarget[] pressHits = new MouseTarget[kChannelCount];
        static MouseTarget[] currentHits = new MouseTarget[kChannelCount];
        static RaycastHit2D[] rayHits2D = new RaycastHit2D[1];
        static Camera[] cameraCache;

        // Called by the engine once per rendered frame when the build uses mouse messages.
        static void DoSendMouseEvents(int mouseUsed, int skipTextureCameras)
        {
            Vector3 mousePosition = Input.mousePosition;
            int cameraCount = Camera.allCamerasCount;
            if (cameraCache == null || cameraCache.Length != cameraCount)
                cameraCache = new Camera[cameraCount];
            Camera.GetAllCameras(cameraCache);

            for (int i = 0; i < kChannelCount; ++i)
                currentHits[i] = new MouseTarget(null, null);

            if (mouseUsed == 0)
            {
                foreach (Camera camera in cameraCache)
                {
                    if (!camera)
                        continue;
                    if (skipTextureCameras != 0 && camera.targetTexture != null)
                        continue;
                    if (!camera.pixelRect.Contains(mousePosition))
                        continue;

                    bool hasGuiLayer;
                    GameObject guiHit = HitTestGuiLayer(camera, mousePosition, out hasGuiLayer);
                    if (hasGuiLayer)
                        currentHits[kGuiChannel] = guiHit ? new MouseTarget(guiHit, camera) : new MouseTarget(null, null);

                    if (camera.eventMask == 0)
                        continue;

                    float distance = camera.farClipPlane;
                    if (distance > 0f)
                    {
                        Ray ray = camera.ScreenPointToRay(mousePosition);
                        int layerMask = camera.cullingMask & camera.eventMask & Physics.kDefaultRaycastLayers;
                        RaycastHit hit;
                        if (Physics.Raycast(ray, out hit, distance, layerMask) && hit.collider)
                        {
                            GameObject target = hit.rigidbody != null ? hit.rigidbody.gameObject : hit.collider.gameObject;
                            currentHits[kColliderChannel] = new MouseTarget(target, camera);
                            continue;
                        }
                        if (Physics2D.GetRayIntersectionNonAlloc(ray, rayHits2D, distance, layerMask) == 1)
                        {
                            currentHits[kColliderChannel] = new MouseTarget(HitObject2D(rayHits2D[0]), camera);
                            continue;
                        }
                    }
                    int clearFlags = camera.clearFlags;
                    if (clearFlags == kClearSkybox || clearFlags == kClearSolidColor)
                        currentHits[kColliderChannel] = new MouseTarget(null, null);
                }
            }

            for (int i = 0; i < kChannelCount; ++i)
                SendEvents(i, currentHits[i]);
        }

        // The object a 2D hit reaches: its rigidbody's when the collider rides on one.
        static GameObject HitObject2D(RaycastHit2D hit)
        {
            Rigidbody2D body = hit.rigidbody;
            if (body != null)
                return body.gameObject;
            Collider2D collider = hit.collider;
            return collider != null ? collider.gameObject : null;
        }

        // What the camera's GUI layer shows at the position; hasGuiLayer false (a camera without a
        // GUI layer) leaves channel 0 as it is.
        static GameObject HitTestGuiLayer(Camera camera, Vector3 mousePosition, out bool hasGuiLayer)
        {
            GUILayer layer = camera.GetComponent<GUILayer>();
            hasGuiLayer = layer != null;
            if (!hasGuiLayer)
                return null;
            GUIElement element = layer.HitTest(mousePosition);
            return element ? element.gameObject : null;
        }

        static void SendEvents(int i, MouseTarget hit)
        {
            bool down = Input.GetMouseButtonDown(kMouseButton);
            bool held = Input.GetMouseButton(kMouseButton);

            if (down)
            {
                if (hit.isSet)
                {
                    pressHits[i] = hit;
                    hit.SendMessage("OnMouseDown");
                }
            }
            else if (!held)
            {
                if (pressHits[i].isSet)
                {
                    if (hit.SameAs(pressHits[i]))
                        pressHits[i].SendMessage("OnMouseClick");
                    pressHits[i].SendMessage("OnMouseUp");
                    pressHits[i] = new MouseTarget(null, null);
                }
            }
            else if (pressHits[i].isSet)
            {
                pressHits[i].SendMessage("OnMouseDrag");
            }

            if (hit.SameAs(previousHits[i]))
            {
                if (hit.isSet)
                    hit.SendMessage("OnMouseOver");
            }
            else
            {
                if (previousHits[i].isSet)
                    previousHits[i].SendMessage("OnMouseExit");
                if (hit.isSet)
                {
                    hit.SendMessage("OnMouseEnter");
                    hit.SendMessage("OnMouseOver");
                }
            }
            previousHits[i] = hit;
        }
    }
}
