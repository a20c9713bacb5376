// Passes the press, drag and wheel of the object it sits on to a camera panner.
using OrvelEngine;

public class UICameraDragRelay : UIRealTimeBehaviour
{
    public UICameraPanner panner;
    /// A setting kept from older scenes: the object whose panner this relay drives.
    public Component legacyPannerHost;

    void Awake()
    {
        if (legacyPannerHost != null)
        {
            if (panner == null)
            {
                panner = legacyPannerHost.GetComponent<UICameraPanner>();
                if (panner == null)
                    panner = legacyPannerHost.gameObject.AddComponent<UICameraPanner>();
            }
            legacyPannerHost = null;
        }
        if (panner == null)
            panner = UIUtility.FindUpward<UICameraPanner>(gameObject);
    }

    bool Forwarding()
    {
        return enabled && UIUtility.IsActiveInScene(gameObject) && panner != null;
    }

    void OnUIPress(bool pressed)
    {
        if (Forwarding())
            panner.PressView(pressed);
    }

    void OnUIDrag(Vector2 delta)
    {
        if (Forwarding())
            panner.DragView(delta);
    }

    void OnUIScroll(float delta)
    {
        if (Forwarding())
            panner.ScrollView(delta);
    }
}
