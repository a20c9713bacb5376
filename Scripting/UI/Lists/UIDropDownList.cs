// A clickable widget that opens a popup beside itself listing text entries on a nine-sliced
// background, with a highlight that follows the hovered or chosen entry. A press or the arrow
// keys pick an entry, which a label shows and a callback and a message announce; losing the
// selection or escape closes the popup. The popup is built at each opening and destroyed at
// each closing.
using System.Collections.Generic;
using OrvelEngine;

public class UIDropDownList : MonoBehaviour
{
    public const string DefaultNotifyMessage = "OnDropDownPicked";
    public const string PopupObjectName = "Drop-down popup";
    const float AnimationSeconds = 0.15f;
    const float HighlightMoveSeconds = 0.1f;
    const float LabelDepthOffset = -1f;
    const float LowerHalf = 0.5f;
    const KeyCode UpArrowKey = (KeyCode)273;
    const KeyCode DownArrowKey = (KeyCode)274;

    /// The list whose pick is being announced; null at all other times.
    public static UIDropDownList notifying;

    public UIImageAtlas listAtlas;
    public UITextFont listFont;
    public UITextWidget selectionLabel;
    public string backgroundImageName;
    public string highlightImageName;
    public List<string> entryTexts = new List<string>();
    public GameObject notifyTarget;
    public string notifyMessage = DefaultNotifyMessage;
    public UIDropDownPickHandler pickedCallback;
    string currentEntryValue;
    UIBatchPanel hostPanel;
    GameObject popupObject;
    UIImageWidget popupBackground;
    UIImageWidget popupHighlight;
    UITextWidget highlightedLabel;
    readonly List<UITextWidget> popupLabels = new List<UITextWidget>();
    public UIDropDownPlacement placement = UIDropDownPlacement.Automatic;
    public Vector2 itemPadding = new Vector2(4f, 4f);
    public float itemTextScale = 1f;
    public Color itemTextColor = Color.white;
    public Color popupBackgroundColor = Color.white;
    public Color highlightTint = new Color(0.596078455f, 1f, 0.2f, 1f);
    public bool animatePopup = true;
    public bool translateEntries;
    float backgroundBorderHeight;

    public bool IsOpen
    {
        get { return popupObject != null; }
    }

    /// The labels of the open popup, in entry order.
    public List<UITextWidget> labels
    {
        get { return popupLabels; }
    }

    public string currentEntry
    {
        get { return currentEntryValue; }
        set
        {
            bool changed = false;
            if (string.CompareOrdinal(value, currentEntryValue) != 0)
            {
                currentEntryValue = value;
                if (value == null)
                    return;
                if (selectionLabel != null)
                    selectionLabel.text = translateEntries ? UIStringTable.TranslateKey(value) : value;
                changed = true;
            }
            if (currentEntryValue == null)
                return;
            if (!changed && selectionLabel != null)
                return;
            Announce();
        }
    }

    void Announce()
    {
        notifying = this;
        if (pickedCallback != null)
            pickedCallback(currentEntryValue);
        if (notifyTarget != null && !string.IsNullOrEmpty(notifyMessage) && Application.isPlaying)
            notifyTarget.SendMessage(notifyMessage, currentEntryValue, UIUtility.DontRequireReceiver);
        notifying = null;
    }

    public bool ownsKeyInput
    {
        get
        {
            UIFocusLinks links = GetComponent<UIFocusLinks>();
            return links == null || !links.enabled;
        }
        set
        {
            UIFocusLinks links = GetComponent<UIFocusLinks>();
            if (links != null)
                links.enabled = !value;
        }
    }

    void Start()
    {
        if (string.IsNullOrEmpty(currentEntryValue))
        {
            if (entryTexts.Count > 0)
                currentEntry = entryTexts[0];
            return;
        }
        string s = currentEntryValue;
        currentEntryValue = null;
        currentEntry = s;
    }

    void OnUILanguageChanged(UIStringTable table)
    {
        if (translateEntries && selectionLabel != null && table != null)
            selectionLabel.text = table.Translate(currentEntryValue);
    }

    void OnUIClick()
    {
        if (!enabled || !gameObject.activeInHierarchy || IsOpen || listAtlas == null || listFont == null ||
            entryTexts.Count == 0)
        {
            OnUISelect(false);
            return;
        }
        popupLabels.Clear();
        ownsKeyInput = true;
        Transform t = transform;
        if (hostPanel == null)
            hostPanel = UIBatchPanel.FindPanel(t, true);
        Transform parent = t.parent;
        Bounds b = parent != null ? UIMathUtility.HierarchyBoundsIn(parent, t) : UIMathUtility.HierarchyBoundsIn(t, t);

        popupObject = new GameObject(PopupObjectName);
        popupObject.layer = gameObject.layer;
        Transform popup = popupObject.transform;
        popup.parent = parent;
        popup.localPosition = b.min;
        popup.localRotation = Quaternion.identity;
        popup.localScale = Vector3.one;

        popupBackground = UIUtility.CreateImage(popupObject, listAtlas, backgroundImageName);
        popupBackground.pivot = WidgetPivot.TopLeft;
        popupBackground.depth = UIUtility.NextFreeDepth(hostPanel.gameObject);
        popupBackground.color = popupBackgroundColor;
        Vector4 border = popupBackground.sliceBorder;
        backgroundBorderHeight = border.y;
        popupBackground.transform.localPosition = new Vector3(0f, border.y, 0f);

        popupHighlight = UIUtility.CreateImage(popupObject, listAtlas, highlightImageName);
        popupHighlight.pivot = WidgetPivot.TopLeft;
        popupHighlight.color = highlightTint;
        UIAtlasEntry e = popupHighlight.FindEntry();
        if (e == null)
            return;
        float hy = e.innerRect.y - e.outerRect.y;

        float lineHeight = listFont.fontSize * listFont.pixelSize * itemTextScale;
        float x = 0f;
        float y = -itemPadding.y;
        float inset = border.x + itemPadding.x;
        List<UITextWidget> built = new List<UITextWidget>();
        for (int i = 0; i < entryTexts.Count; ++i)
        {
            string s = entryTexts[i];
            UITextWidget label = UIUtility.CreateWidget<UITextWidget>(popupObject);
            label.pivot = WidgetPivot.TopLeft;
            label.font = listFont;
            label.text = translateEntries ? UIStringTable.Shared.Translate(s) : s;
            label.color = itemTextColor;
            label.transform.localPosition = new Vector3(inset, y, LabelDepthOffset);
            label.SnapToPixels();
            if (itemTextScale != 1f)
                label.transform.localScale *= itemTextScale;
            built.Add(label);
            y -= lineHeight;
            y -= itemPadding.y;
            x = Mathf.Max(x, label.unitExtent.x * lineHeight);

            UIEventRelay relay = UIEventRelay.Attach(label.gameObject);
            relay.hoverCallback = OnEntryHovered;
            relay.pressCallback = OnEntryPressed;
            relay.payload = s;
            if (s == currentEntryValue)
                Highlight(label, true);
            popupLabels.Add(label);
        }
        x = Mathf.Max(x, b.size.x - inset * 2f);

        for (int i = 0; i < built.Count; ++i)
        {
            BoxCollider box = UIUtility.FitBoxCollider(built[i].gameObject);
            box.center = new Vector3(x * 0.5f / lineHeight, -0.5f, box.center.z);
            box.size = new Vector3(x / lineHeight, (lineHeight + itemPadding.y) / lineHeight, 1f);
        }

        x += inset * 2f;
        y -= border.y;
        popupBackground.transform.localScale = new Vector3(x, -y + border.y, 1f);
        float k = 2f * listAtlas.pixelScale;
        popupHighlight.transform.localScale =
            new Vector3(x - inset * 2f + (e.innerRect.x - e.outerRect.x) * k, lineHeight + hy * k, 1f);

        bool above = placement == UIDropDownPlacement.Above;
        if (placement == UIDropDownPlacement.Automatic)
        {
            UICamera eventCamera = UICamera.CameraForLayer(gameObject.layer);
            Camera camera = eventCamera != null ? eventCamera.GetEngineCamera() : null;
            if (camera != null)
                above = camera.WorldToViewportPoint(t.position).y < LowerHalf;
        }

        if (animatePopup)
        {
            float bottom = y + lineHeight;
            AnimateEntryWidget(popupHighlight, above, bottom);
            for (int i = 0; i < built.Count; ++i)
                AnimateEntryWidget(built[i], above, bottom);
            FadeInWidget(popupBackground);
            GrowInBackground(popupBackground, above, bottom);
        }

        if (above)
            popup.localPosition = new Vector3(b.min.x, b.max.y - y - border.y, b.min.z);
    }

    public void Highlight(UITextWidget label, bool instant)
    {
        if (popupHighlight == null || label == null)
            return;
        UIPositionTween sliding = label.GetComponent<UIPositionTween>();
        if (sliding != null && sliding.enabled)
            return;
        highlightedLabel = label;
        UIAtlasEntry e = popupHighlight.FindEntry();
        if (e == null)
            return;
        float ox = (e.innerRect.x - e.outerRect.x) * listAtlas.pixelScale;
        float oy = (e.innerRect.y - e.outerRect.y) * listAtlas.pixelScale;
        Vector3 target = label.transform.localPosition + new Vector3(-ox, oy, 1f);
        if (instant || !animatePopup)
        {
            popupHighlight.transform.localPosition = target;
            return;
        }
        UIPositionTween tween = UIPositionTween.BeginOn(popupHighlight.gameObject, HighlightMoveSeconds, target);
        tween.easing = TweenEasing.SineOut;
    }

    public void PickLabel(UITextWidget label, bool instant)
    {
        Highlight(label, instant);
        UIEventRelay relay = label != null ? label.GetComponent<UIEventRelay>() : null;
        currentEntry = relay != null ? relay.payload as string : null;
        UIEventSound[] sounds = GetComponents<UIEventSound>();
        for (int i = 0; i < sounds.Length; ++i)
            if (sounds[i].soundTrigger == UISoundTrigger.Click)
                UIUtility.PlayEffect(sounds[i].soundClip, sounds[i].soundVolume, 1f);
    }

    public void OnEntryHovered(GameObject go, bool over)
    {
        if (over && go != null)
            Highlight(go.GetComponent<UITextWidget>(), false);
    }

    public void OnEntryPressed(GameObject go, bool pressed)
    {
        if (pressed && go != null)
            PickLabel(go.GetComponent<UITextWidget>(), true);
    }

    void OnUIKey(KeyCode key)
    {
        if (!enabled || !gameObject.activeInHierarchy || !ownsKeyInput)
            return;
        int i = popupLabels.IndexOf(highlightedLabel);
        if (key == UpArrowKey)
        {
            if (i > 0)
                PickLabel(popupLabels[i - 1], false);
        }
        else if (key == DownArrowKey)
        {
            if (i + 1 < popupLabels.Count)
                PickLabel(popupLabels[i + 1], false);
        }
        else if (key == KeyCode.Escape)
        {
            OnUISelect(false);
        }
    }

    void OnUISelect(bool selected)
    {
        if (selected || !IsOpen)
            return;
        popupLabels.Clear();
        ownsKeyInput = false;
        if (animatePopup)
        {
            UIWidget[] widgets = popupObject.GetComponentsInSubtree<UIWidget>();
            for (int i = 0; i < widgets.Length; ++i)
            {
                Color faded = widgets[i].color;
                faded.a = 0f;
                UIColorTween.BeginOn(widgets[i].gameObject, AnimationSeconds, faded).easing = TweenEasing.SineOut;
            }
            Collider[] colliders = popupObject.GetComponentsInSubtree<Collider>();
            for (int i = 0; i < colliders.Length; ++i)
                colliders[i].enabled = false;
            Destroy(popupObject, AnimationSeconds);
        }
        else
        {
            Destroy(popupObject);
        }
        popupBackground = null;
        popupHighlight = null;
        popupObject = null;
    }

    void FadeInWidget(UIWidget w)
    {
        Color c = w.color;
        w.color = new Color(c.r, c.g, c.b, 0f);
        UIColorTween.BeginOn(w.gameObject, AnimationSeconds, c).easing = TweenEasing.SineOut;
    }

    void SlideInWidget(UIWidget w, bool above, float bottom)
    {
        Transform t = w.transform;
        Vector3 target = t.localPosition;
        t.localPosition = new Vector3(target.x, above ? bottom : 0f, target.z);
        UIPositionTween.BeginOn(w.gameObject, AnimationSeconds, target).easing = TweenEasing.SineOut;
    }

    void AnimateEntryWidget(UIWidget w, bool above, float bottom)
    {
        FadeInWidget(w);
        SlideInWidget(w, above, bottom);
    }

    void GrowInBackground(UIWidget w, bool above, float bottom)
    {
        float min = listFont.fontSize * itemTextScale + backgroundBorderHeight * 2f;
        Transform t = w.transform;
        Vector3 s = t.localScale;
        t.localScale = new Vector3(s.x, min, s.z);
        UIScaleTween.BeginOn(w.gameObject, AnimationSeconds, s).easing = TweenEasing.SineOut;
        if (above)
        {
            Vector3 p = t.localPosition;
            t.localPosition = new Vector3(p.x, p.y - s.y + min, p.z);
            UIPositionTween.BeginOn(w.gameObject, AnimationSeconds, p).easing = TweenEasing.SineOut;
        }
    }
}
