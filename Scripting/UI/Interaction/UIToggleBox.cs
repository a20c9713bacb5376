// A check box: each click flips its state, a check mark and an optional animation show it, toggles
// under one group root are exclusive, and every change is announced by callback and by message
// while `activeToggle` names the toggle speaking.
using OrvelEngine;

public class UIToggleBox : MonoBehaviour
{
    /// Seconds of the check mark's fade.
    public const float CheckMarkFadeSeconds = 0.15f;
    public const string DefaultMessageName = "OnToggleStateChanged";

    /// The toggle whose change is being announced; null at all other times.
    public static UIToggleBox activeToggle;

    /// Alpha 1 while on, 0 while off.
    public UIWidget checkMarkWidget;
    /// Played forwards when switched on, backwards when switched off.
    public Animation checkMarkAnimation;
    /// Every toggle on or below it with the same root is one exclusive group.
    public Transform exclusiveGroupRoot;
    /// Receives the state message; the toggle's own object when still null at start.
    public GameObject messageTarget;
    /// An empty or null name sends nothing.
    public string messageName = DefaultMessageName;
    public ToggleStateHandler onToggleStateChange;
    public bool switchInstantly;
    public bool startsOn = true;
    /// Lets the game switch a grouped toggle off through `isOn`.
    public bool groupAllowsNone;
    /// At awake the parent becomes the group root when none is set.
    public bool useParentAsGroup;

    Transform cachedTransform;
    bool storedState = true;
    bool hasStarted;

    /// A started toggle of an exclusive group is switched off only by another member going on,
    /// unless the group allows none.
    public bool isOn
    {
        get { return storedState; }
        set
        {
            if (exclusiveGroupRoot != null && !value && !groupAllowsNone && hasStarted)
                return;
            ApplyState(value);
        }
    }

    void Awake()
    {
        cachedTransform = transform;
        if (checkMarkWidget != null)
            checkMarkWidget.alpha = startsOn ? 1f : 0f;
        if (useParentAsGroup)
        {
            useParentAsGroup = false;
            if (exclusiveGroupRoot == null)
                exclusiveGroupRoot = cachedTransform.parent;
        }
    }

    /// Announces the initial state once.
    void Start()
    {
        if (messageTarget == null)
            messageTarget = gameObject;
        storedState = !startsOn;
        hasStarted = true;
        ApplyState(startsOn);
    }

    void OnUIClick()
    {
        if (enabled)
            isOn = !storedState;
    }

    /// Before start only the state and the check mark change; after it a change switches the
    /// rest of the group off first, then fades the mark, announces and plays the animation.
    public void ApplyState(bool state)
    {
        if (!hasStarted)
        {
            storedState = state;
            startsOn = state;
            if (checkMarkWidget != null)
                checkMarkWidget.alpha = state ? 1f : 0f;
            return;
        }
        if (storedState == state)
            return;

        if (exclusiveGroupRoot != null && state)
        {
            UIToggleBox[] members = exclusiveGroupRoot.GetComponentsInSubtree<UIToggleBox>(true);
            foreach (UIToggleBox member in members)
                if (member != this && member.exclusiveGroupRoot == exclusiveGroupRoot)
                    member.ApplyState(false);
        }
        storedState = state;

        if (checkMarkWidget != null)
        {
            if (switchInstantly)
                checkMarkWidget.alpha = state ? 1f : 0f;
            else
                UIAlphaTween.BeginOn(checkMarkWidget.gameObject, CheckMarkFadeSeconds, state ? 1f : 0f);
        }

        activeToggle = this;
        if (onToggleStateChange != null)
            onToggleStateChange(state);
        if (messageTarget != null && !string.IsNullOrEmpty(messageName))
            messageTarget.SendMessage(messageName, state, UIUtility.DontRequireReceiver);
        activeToggle = null;

        if (checkMarkAnimation != null)
            ActiveAnimation.PlayOn(checkMarkAnimation, state ? PlayDirection.Forward : PlayDirection.Backward);
    }
}
