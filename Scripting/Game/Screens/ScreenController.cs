// The base of the game's screen controllers. A screen is shown exactly while its controller (a
// component of the bootstrap's object) is enabled: enabling finds the screen's root panel the
// first time and localizes its labels then, makes its buttons interactive, clears the event
// camera's selection, lets the screen prepare itself and plays its entry; disabling switches
// its buttons off and plays its exit. While shown, moving a navigation axis selects the
// screen's default button and the back key clicks its back target. Each screen keeps its
// Instance and Root class-wide in fields of its own class. Main thread.
using OrvelEngine;

public abstract class ScreenController : MonoBehaviour
{
    /// Where elements are parked to take them off the screen without disabling them.
    public static readonly Vector3 HiddenPosition = new Vector3(HiddenCoordinate, HiddenCoordinate, HiddenCoordinate);
    public const float HiddenCoordinate = 8000f;

    /// The sounds a screen plays when it arrives and when it leaves.
    public const int EntrySound = 6;
    public const int ExitSound = 7;

    public const KeyCode BackKey = KeyCode.Escape;
    public const string HorizontalAxisName = "Horizontal";
    public const string VerticalAxisName = "Vertical";

    /// One text widget of the screen: its object, whether it uses the accent font, and its text
    /// (null keeps the widget's text).
    public struct Label
    {
        public readonly string objectName;
        public readonly bool accentFont;
        public readonly string text;

        public Label(string objectName, bool accentFont, string text)
        {
            this.objectName = objectName;
            this.accentFont = accentFont;
            this.text = text;
        }
    }

    /// The screen's root panel, class-wide in the screen's own class.
    protected abstract GameObject Root { get; set; }

    /// The object name of the root panel.
    protected abstract string RootName { get; }

    /// The buttons switched together by SetButtonsInteractive.
    protected abstract string[] ButtonNames { get; }

    /// The labels and their texts, built when Localize runs.
    protected virtual Label[] Labels()
    {
        return new Label[0];
    }

    /// The button a navigation axis selects when nothing is selected; none for null.
    protected virtual string DefaultButtonName
    {
        get { return null; }
    }

    /// The button the back key clicks; none for null. Screens with a back action click the
    /// shared back button.
    protected virtual string BackTargetName
    {
        get { return BackActionName != null ? MenuLinks.BackButtonObjectName() : null; }
    }

    /// The hub action the shared back button takes on this screen; null for screens without it.
    protected virtual string BackActionName
    {
        get { return null; }
    }

    /// The object whose audio source plays the entry and exit sounds; null for the sound
    /// player's holder.
    protected virtual string SoundSourceName
    {
        get { return null; }
    }

    /// The objects whose tweens the entry plays forwards and the exit backwards.
    protected virtual string[] TweenedObjectNames
    {
        get { return new string[0]; }
    }

    protected virtual void OnEnable()
    {
        PrepareShow();
        ConfigureBackButton();
        PrepareEntry();
        PlayEntry();
    }

    protected virtual void OnDisable()
    {
        // A screen that was never shown (or whose level is gone) has nothing to hide.
        if (!Root)
            return;
        SetButtonsInteractive(false);
        PlayExit();
    }

    protected virtual void Update()
    {
        HandleNavigationKeys();
    }

    /// The first steps of every screen's entry: the root found and the labels localized the
    /// first time, the buttons interactive and the selection cleared.
    protected void PrepareShow()
    {
        if (!Root)
        {
            Root = GameObject.Find(RootName);
            if (!Root)
                Debug.LogError("The screen root " + RootName + " is missing");
            Localize();
        }
        SetButtonsInteractive(true);
        UICamera.SetSelected(null);
    }

    /// Shows the shared back button with this screen's back action; nothing for screens without one.
    protected void ConfigureBackButton()
    {
        string action = BackActionName;
        if (action != null)
            MenuLinks.ConfigureBackButton(action);
    }

    /// What a screen does between the common entry steps and its entry animation.
    protected virtual void PrepareEntry()
    {
    }

    /// Sets the fonts and texts of the label table.
    public virtual void Localize()
    {
        foreach (Label label in Labels())
        {
            UITextWidget widget = Find(label.objectName).GetComponent<UITextWidget>();
            UITextFont font = label.accentFont ? LanguageHelper.CurrentAccentFont : LanguageHelper.CurrentFont;
            // Without the language helper's fonts the label keeps the font it was built with.
            if (font != null)
                widget.font = font;
            if (label.text != null)
                widget.text = label.text;
        }
    }

    public virtual void PlayEntry()
    {
        PlaySound(EntrySound, SoundSourceName);
        Root.transform.localPosition = Vector3.zero;
        foreach (string name in TweenedObjectNames)
            PlayTweens(name, true);
    }

    public virtual void PlayExit()
    {
        PlaySound(ExitSound, SoundSourceName);
        foreach (string name in TweenedObjectNames)
            PlayTweens(name, false);
    }

    public virtual void SetButtonsInteractive(bool interactive)
    {
        foreach (string name in ButtonNames)
            SetInteractive(name, interactive);
    }

    /// A moved navigation axis selects the default button while nothing is selected; the back
    /// key's release clicks the back target.
    protected void HandleNavigationKeys()
    {
        string defaultButton = DefaultButtonName;
        if (defaultButton != null && UICamera.GetSelected() == null &&
            (Input.GetAxis(HorizontalAxisName) != 0f || Input.GetAxis(VerticalAxisName) != 0f))
            UICamera.SetSelected(GameObject.Find(defaultButton));
        string backTarget = BackTargetName;
        if (backTarget != null && Input.GetKeyUp(BackKey))
            MenuActionHub.SimulateClick(backTarget);
    }

    /// The scene object of the name; a missing one is logged and raises the null-reference error.
    public static GameObject Find(string name)
    {
        GameObject found = GameObject.Find(name);
        if (!found)
        {
            Debug.LogError("The screen object " + name + " is missing");
            throw new System.NullReferenceException(name);
        }
        return found;
    }

    public static void SetInteractive(string buttonName, bool interactive)
    {
        Find(buttonName).GetComponent<UIActionButton>().SetInteractive(interactive);
    }

    /// The audio source of the named object; null for a null name (the sound player's holder).
    public static AudioSource SourceOf(string objectName)
    {
        return objectName == null ? null : Find(objectName).GetComponent<AudioSource>();
    }

    /// Plays a sound at pitch 1 and full volume scale through the named object's source.
    public static void PlaySound(int index, string sourceObjectName)
    {
        SoundPlayer.Instance.PlaySound(index, SourceOf(sourceObjectName), 1f, 1f);
    }

    /// Plays every tween of the named object in the direction.
    public static void PlayTweens(string objectName, bool forward)
    {
        foreach (UITweener tween in Find(objectName).GetComponents<UITweener>())
            tween.Play(forward);
    }

    /// The named object's tween of the type (null when it has none).
    public static T TweenOf<T>(string objectName) where T : UITweener
    {
        return Find(objectName).GetComponent<T>();
    }

    /// Moves the named object's local position along x, leaving y and z.
    public static void SetLocalX(string objectName, float x)
    {
        Transform moved = Find(objectName).transform;
        Vector3 position = moved.localPosition;
        position.x = x;
        moved.localPosition = position;
    }
}
