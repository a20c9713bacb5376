// The top of a user-interface hierarchy: scales it uniformly so that one unit under it is one
// virtual pixel of a screen `layoutHeight` pixels high (with an orthographic camera of size 1),
// whatever the device's resolution. All roots are listed, to broadcast to every interface.
using System.Collections.Generic;
using OrvelEngine;

public class UIScreenRoot : MonoBehaviour
{
    /// Screen heights below this count as this.
    const int SmallestScreenHeight = 2;

    Transform rootTransform;
    public HeightMode heightMode = HeightMode.FixedHeight;
    /// Set in old scene data: comes up as PixelExact.
    public bool legacyAutomatic;
    public int fixedHeight = 720;
    public int heightFloor = 320;
    public int heightCeiling = 1536;

    static readonly List<UIScreenRoot> allRootsList = new List<UIScreenRoot>();

    public static List<UIScreenRoot> allRoots
    {
        get { return allRootsList; }
    }

    public int layoutHeight
    {
        get
        {
            int h = Mathf.Max(SmallestScreenHeight, Screen.height);
            if (heightMode != HeightMode.PixelExact)
                return fixedHeight;
            if (h < heightFloor)
                return heightFloor;
            return h > heightCeiling ? heightCeiling : h;
        }
    }

    /// Virtual pixels per screen pixel on a screen of that height.
    public float UnitsPerPixelAt(int screenHeight)
    {
        int h = Mathf.Max(SmallestScreenHeight, screenHeight);
        if (heightMode != HeightMode.PixelExact)
            return (float)fixedHeight / h;
        if (h < heightFloor)
            return (float)heightFloor / h;
        return h > heightCeiling ? (float)heightCeiling / h : 1f;
    }

    public float unitsPerPixel
    {
        get { return UnitsPerPixelAt(Screen.height); }
    }

    /// Of the root on the object or its nearest ancestor; 1 without one.
    public static float UnitsPerPixelFor(GameObject g)
    {
        UIScreenRoot root = UIUtility.FindUpward<UIScreenRoot>(g);
        return root != null ? root.unitsPerPixel : 1f;
    }

    public static void BroadcastToRoots(string message)
    {
        for (int i = 0; i < allRootsList.Count; ++i)
            if (allRootsList[i] != null)
                allRootsList[i].BroadcastMessage(message, null, UIUtility.DontRequireReceiver);
    }

    /// A null argument is refused with an error.
    public static void BroadcastToRoots(string message, object argument)
    {
        if (argument == null)
        {
            Debug.LogError("BroadcastToRoots(\"" + message + "\") needs an argument; nothing was sent");
            return;
        }
        for (int i = 0; i < allRootsList.Count; ++i)
            if (allRootsList[i] != null)
                allRootsList[i].BroadcastMessage(message, argument, UIUtility.DontRequireReceiver);
    }

    void Awake()
    {
        rootTransform = transform;
        allRootsList.Add(this);
        if (legacyAutomatic)
        {
            heightMode = HeightMode.PixelExact;
            legacyAutomatic = false;
        }
    }

    void Start()
    {
        UIPixelCamera pixelCamera = GetComponentInSubtree<UIPixelCamera>();
        if (pixelCamera != null)
        {
            Debug.LogWarning("A pixel camera under a screen root works against it: disabled", pixelCamera);
            pixelCamera.enabled = false;
            Camera camera = pixelCamera.GetComponent<Camera>();
            if (camera != null)
                camera.orthographicSize = 1f;
        }
        else
        {
            Update();
        }
    }

    void Update()
    {
        if (rootTransform == null)
            return;
        int lh = layoutHeight;
        if (lh <= 0)
            return;
        float s = 2f / lh;
        Vector3 scale = rootTransform.localScale;
        if (Mathf.Abs(scale.x - s) > float.Epsilon || Mathf.Abs(scale.y - s) > float.Epsilon ||
            Mathf.Abs(scale.z - s) > float.Epsilon)
            rootTransform.localScale = new Vector3(s, s, s);
    }

    void OnDestroy()
    {
        allRootsList.Remove(this);
    }
}
