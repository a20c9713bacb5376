// The toolkit's static helpers on the scene graph: child objects, finding components up the
// hierarchy and all loaded objects of a type, the camera that draws a layer, branches switched
// on and off, destruction that suits play mode, layers and messages to every object. Sounds,
// preferences, data files and the clipboard are in UIUtility+Services.cs, colour codes in
// UIUtility+ColorCodes.cs. An engine object that was destroyed counts as null throughout.
using System;
using System.Collections.Generic;
using OrvelEngine;
using Object = OrvelEngine.Object;

public static partial class UIUtility
{
    /// The listener interface sounds play through, found or made by the first sound.
    static AudioListener cachedListener;
    static bool volumeLoaded;
    static float effectsVolumeValue = 1f;
    static readonly Color transparentBlack = new Color(0f, 0f, 0f, 0f);

    const string ToolkitClassPrefix = "UI";
    const string EngineNamespacePrefix = "OrvelEngine.";
    /// The send option under which no receiver is required.
    internal const SendMessageOptions DontRequireReceiver = SendMessageOptions.DontRequireReceiver;

    /// A new empty object under the parent (reset local pose, the parent's layer), or at the
    /// scene root without one.
    public static GameObject CreateChild(GameObject parent)
    {
        GameObject child = new GameObject();
        if (parent != null)
            AttachToParent(child, parent);
        return child;
    }

    /// A copy of the prefab under the parent; a null prefab raises the instantiate's argument
    /// error and creates nothing.
    public static GameObject CreateChild(GameObject parent, GameObject prefab)
    {
        GameObject copy = Object.Instantiate(prefab) as GameObject;
        if (copy != null && parent != null)
            AttachToParent(copy, parent);
        return copy;
    }

    public static T CreateChildWith<T>(GameObject parent) where T : Component
    {
        GameObject child = CreateChild(parent);
        child.name = ShortTypeName<T>();
        return child.AddComponent<T>();
    }

    /// The type's name without the toolkit's class prefix or the engine's namespace.
    public static string ShortTypeName<T>()
    {
        string name = typeof(T).FullName;
        if (name.StartsWith(ToolkitClassPrefix, StringComparison.Ordinal))
            return name.Substring(ToolkitClassPrefix.Length);
        if (name.StartsWith(EngineNamespacePrefix, StringComparison.Ordinal))
            return name.Substring(EngineNamespacePrefix.Length);
        return name;
    }

    static void AttachToParent(GameObject child, GameObject parent)
    {
        Transform t = child.transform;
        t.parent = parent.transform;
        t.localPosition = Vector3.zero;
        t.localRotation = Quaternion.identity;
        t.localScale = Vector3.one;
        child.layer = parent.layer;
    }

    /// The component on the object or its nearest ancestor that has one.
    public static T FindUpward<T>(GameObject go) where T : Component
    {
        if (go == null)
            return null;
        T found = go.GetComponent<T>();
        if (found != null)
            return found;
        for (Transform t = go.transform.parent; t != null; t = t.parent)
        {
            found = t.GetComponent<T>();
            if (found != null)
                return found;
        }
        return null;
    }

    public static T[] FindAllOfType<T>() where T : Component
    {
        Object[] found = Object.FindObjectsOfType(typeof(T));
        T[] typed = new T[found.Length];
        for (int i = 0; i < found.Length; ++i)
            typed[i] = found[i] as T;
        return typed;
    }

    /// The first camera whose culling mask includes the layer (taken modulo 32).
    public static Camera CameraDrawingLayer(int layer)
    {
        int mask = 1 << (layer & 31);
        Camera[] cameras = FindAllOfType<Camera>();
        for (int i = 0; i < cameras.Length; ++i)
            if (cameras[i] != null && (cameras[i].cullingMask & mask) != 0)
                return cameras[i];
        return null;
    }

    public static GameObject TopmostObject(GameObject go)
    {
        return go.transform.root.gameObject;
    }

    public static bool IsSelfOrDescendant(Transform parent, Transform t)
    {
        return parent != null && t != null && t.IsChildOf(parent);
    }

    /// In play mode a game object leaves its parent at once and is destroyed at the end of the
    /// frame; outside play mode it is destroyed at once.
    public static void DestroySafely(Object obj)
    {
        if (obj == null)
            return;
        if (Application.isPlaying)
        {
            GameObject go = obj as GameObject;
            if (go != null)
                go.transform.parent = null;
            Object.Destroy(obj);
        }
        else
        {
            Object.DestroyImmediate(obj);
        }
    }

    public static void DestroyEditorAware(Object obj)
    {
        if (obj == null)
            return;
        if (Application.isEditor)
            Object.DestroyImmediate(obj);
        else
            Object.Destroy(obj);
    }

    /// Calls `enter` on t and on its descendants depth first, each object before its children and
    /// the children in order; `enter` returns false to leave the children of its object out. The
    /// walk keeps its own stack: a hierarchy of any depth takes no machine-stack frame per level.
    public static void WalkHierarchy(Transform t, Func<Transform, bool> enter)
    {
        Stack<Transform> pending = new Stack<Transform>();
        pending.Push(t);
        while (pending.Count > 0)
        {
            Transform at = pending.Pop();
            if (!enter(at))
                continue;
            for (int i = at.childCount - 1; i >= 0; --i)
                pending.Push(at.GetChild(i));
        }
    }

    /// Activates the object, and its children down to the first level that has an active one.
    public static void ActivateBranch(Transform t)
    {
        WalkHierarchy(t, delegate(Transform at) {
            at.gameObject.SetActive(true);
            for (int i = 0; i < at.childCount; ++i)
                if (at.GetChild(i).gameObject.activeSelf)
                    return false;
            return true;
        });
    }

    public static void DeactivateBranch(Transform t)
    {
        t.gameObject.SetActive(false);
    }

    public static void SetBranchActive(GameObject go, bool state)
    {
        if (state)
            ActivateBranch(go.transform);
        else
            DeactivateBranch(go.transform);
    }

    public static void SetChildBranchesActive(GameObject go, bool state)
    {
        Transform t = go.transform;
        for (int i = 0; i < t.childCount; ++i)
        {
            if (state)
                ActivateBranch(t.GetChild(i));
            else
                DeactivateBranch(t.GetChild(i));
        }
    }

    public static bool IsActiveInScene(GameObject go)
    {
        return go != null && go.activeInHierarchy;
    }

    public static void SetObjectActive(GameObject go, bool state)
    {
        go.SetActive(state);
    }

    public static void ApplyLayerRecursively(GameObject go, int layer)
    {
        WalkHierarchy(go.transform, delegate(Transform at) {
            at.gameObject.layer = layer;
            return true;
        });
    }

    /// Each component to the nearest whole number, ties to even.
    public static Vector3 RoundComponents(Vector3 v)
    {
        return new Vector3(Mathf.Round(v.x), Mathf.Round(v.y), Mathf.Round(v.z));
    }

    public static void SendToAllObjects(string name)
    {
        GameObject[] all = FindAllGameObjects();
        for (int i = 0; i < all.Length; ++i)
            if (all[i] != null)
                all[i].SendMessage(name, DontRequireReceiver);
    }

    public static void SendToAllObjects(string name, object arg)
    {
        GameObject[] all = FindAllGameObjects();
        for (int i = 0; i < all.Length; ++i)
            if (all[i] != null)
                all[i].SendMessage(name, arg, DontRequireReceiver);
    }

    static GameObject[] FindAllGameObjects()
    {
        Object[] found = Object.FindObjectsOfType(typeof(GameObject));
        GameObject[] typed = new GameObject[found.Length];
        for (int i = 0; i < found.Length; ++i)
            typed[i] = found[i] as GameObject;
        return typed;
    }
}
