// Turns a text widget into an editable field: selected by the event camera, it takes text from
// the on-screen keyboard (on the platforms that have one) or from typed input, shows it with a
// caret, masks passwords, keeps the end of a long single line visible and reports each change
// and the final submit. A cancelled on-screen keyboard reverts the text and submits nothing.
using OrvelEngine;

public class UITextEntry : MonoBehaviour
{
    public const string DefaultCaretText = "|";
    public const string LineBreakText = "\n";
    public const string DefaultSubmitMessage = "OnUISubmit";
    public const string TextChangedMessage = "OnUITextChanged";
    const char Backspace = (char)8;
    const char LineFeed = (char)10;
    const char CarriageReturn = (char)13;
    const int IPhonePlatform = 8;
    const int AndroidPlatform = 11;
    const KeyCode RightControlKey = (KeyCode)305;
    const KeyCode LeftControlKey = (KeyCode)306;

    /// The entry whose submit is being delivered; null at all other times.
    public static UITextEntry submittingEntry;

    public UITextWidget textWidget;
    public string caretText = DefaultCaretText;
    public UICharCheck charCheck;
    /// Receives the submit message; the entry's own object when unset at submit time.
    public GameObject submitReceiver;
    public string submitMessage = DefaultSubmitMessage;
    public UISubmitCallback submitCallback;
    [SerializeField] string enteredTextValue = "";
    string placeholderValue = "";
    public TouchScreenKeyboard keyboard;
    /// 0 for no limit.
    public int maxLength;
    /// Handed to the on-screen keyboard (the engine's numbering).
    public int keyboardKind;
    public bool passwordEntry;
    public bool autoCorrect;
    /// The widget's text at setup becomes the entered text.
    public bool keepWidgetText;
    public Color activeColor = Color.white;
    public Color placeholderColor = Color.white;
    public WidgetPivot restPivot = WidgetPivot.MiddleLeft;
    public float restX;
    bool needsSetup = true;
    /// The text when the on-screen keyboard opened, restored when it is cancelled.
    string textAtOpen = "";

    /// The text typed so far; setting it shows it (or the placeholder) at once.
    public virtual string enteredText
    {
        get
        {
            Setup();
            return enteredTextValue;
        }
        set
        {
            Setup();
            enteredTextValue = value;
            if (keyboard != null)
                keyboard.text = enteredText;
            if (textWidget == null)
                return;
            string shown = string.IsNullOrEmpty(value) ? placeholderValue : value;
            bool selected = isSelected;
            textWidget.useMarkup = false;
            textWidget.text = selected ? shown + caretText : shown;
            textWidget.showLastChar = selected;
            textWidget.color = selected || shown != placeholderValue ? activeColor : placeholderColor;
        }
    }

    public bool isSelected
    {
        get { return UICamera.GetSelected() == gameObject; }
        set
        {
            if (!value)
            {
                if (UICamera.GetSelected() == gameObject)
                    UICamera.SetSelected(null);
            }
            else
            {
                UICamera.SetSelected(gameObject);
            }
        }
    }

    /// Shown while the entry is empty and not selected.
    public string placeholderText
    {
        get { return placeholderValue; }
        set
        {
            if (textWidget != null && textWidget.text == placeholderValue)
                textWidget.text = value;
            placeholderValue = value;
        }
    }

    /// Whether this platform types through the on-screen keyboard rather than typed input.
    protected virtual bool UsesOnScreenKeyboard()
    {
        int platform = (int)Application.platform;
        return platform == IPhonePlatform || platform == AndroidPlatform;
    }

    public void Setup()
    {
        if (!needsSetup)
            return;
        needsSetup = false;
        if (textWidget == null)
            textWidget = GetComponentInSubtree<UITextWidget>();
        if (textWidget == null)
        {
            Debug.LogError("UITextEntry has no text widget to show its text; it is disabled", this);
            enabled = false;
            return;
        }
        if (keepWidgetText)
            enteredTextValue = textWidget.text;
        placeholderValue = textWidget.text;
        placeholderColor = textWidget.color;
        textWidget.useMarkup = false;
        textWidget.masked = passwordEntry;
        restPivot = textWidget.pivot;
        restX = textWidget.transform.localPosition.x;
    }

    void OnEnable()
    {
        if (UICamera.IsHovered(gameObject))
            OnUISelect(true);
    }

    void OnDisable()
    {
        if (UICamera.IsHovered(gameObject))
            OnUISelect(false);
    }

    void OnUISelect(bool selected)
    {
        Setup();
        if (textWidget == null || !enabled || !UIUtility.IsActiveInScene(gameObject))
            return;
        if (selected)
        {
            enteredTextValue = !keepWidgetText && textWidget.text == placeholderValue ? "" : textWidget.text;
            textWidget.color = activeColor;
            if (passwordEntry)
                textWidget.masked = true;
            if (UsesOnScreenKeyboard())
                OpenKeyboard();
            else
                StartComposition();
            RefreshWidget();
            return;
        }
        if (keyboard != null)
            keyboard.active = false;
        if (string.IsNullOrEmpty(enteredTextValue))
        {
            textWidget.text = placeholderValue;
            textWidget.color = placeholderColor;
            if (passwordEntry)
                textWidget.masked = false;
        }
        else
        {
            textWidget.text = enteredTextValue;
        }
        textWidget.showLastChar = false;
        Input.imeCompositionMode = IMECompositionMode.Off;
        RestoreWidgetPlacement();
    }

    void OpenKeyboard()
    {
        textAtOpen = enteredTextValue;
        if (passwordEntry)
            keyboard = TouchScreenKeyboard.Open(enteredTextValue, TouchScreenKeyboardType.Default, false, false, true);
        else
            keyboard = TouchScreenKeyboard.Open(enteredTextValue, (TouchScreenKeyboardType)keyboardKind, autoCorrect);
    }

    void StartComposition()
    {
        Input.imeCompositionMode = IMECompositionMode.On;
        Camera camera = UICamera.eventCamera;
        if (camera == null)
            return;
        Vector2 shift = textWidget.pivotShift;
        Vector3 local = new Vector3(shift.x, shift.y + textWidget.unitExtent.y, 0f);
        Vector3 world = textWidget.transform.TransformPoint(local);
        Vector3 screen = camera.WorldToScreenPoint(world);
        Input.compositionCursorPos = new Vector2(screen.x, screen.y);
    }

    void Update()
    {
        if (keyboard == null)
            return;
        string typed = keyboard.text;
        if (typed != enteredTextValue)
        {
            string result = "";
            for (int i = 0; i < typed.Length; ++i)
            {
                char ch = charCheck != null ? charCheck(result, typed[i]) : typed[i];
                if (ch != 0)
                    result += ch;
            }
            if (maxLength > 0 && result.Length > maxLength)
                result = result.Substring(0, maxLength);
            enteredTextValue = result;
            RefreshWidget();
            if (result != typed)
                keyboard.text = result;
            SendMessage(TextChangedMessage, this, UIUtility.DontRequireReceiver);
        }
        if (!keyboard.done)
            return;
        // A keyboard the player cancelled gives its text up: submitting it would hand on, as
        // confirmed, text the player just threw away. A keyboard hidden by a change of selection
        // is done but not cancelled, so that still submits.
        bool canceled = keyboard.wasCanceled;
        keyboard = null;
        if (!canceled)
        {
            Submit();
            return;
        }
        if (enteredTextValue != textAtOpen)
        {
            enteredTextValue = textAtOpen;
            SendMessage(TextChangedMessage, this, UIUtility.DontRequireReceiver);
        }
        if (isSelected)
            isSelected = false;
        else
            OnUISelect(false);
    }

    void Submit()
    {
        submittingEntry = this;
        if (submitCallback != null)
            submitCallback(enteredTextValue);
        if (submitReceiver == null)
            submitReceiver = gameObject;
        if (!string.IsNullOrEmpty(submitMessage))
            submitReceiver.SendMessage(submitMessage, enteredTextValue, UIUtility.DontRequireReceiver);
        submittingEntry = null;
        isSelected = false;
    }

    void OnUIInput(string input)
    {
        Setup();
        if (isSelected && enabled && UIUtility.IsActiveInScene(gameObject) && !UsesOnScreenKeyboard())
            AppendInput(input);
    }

    public void AppendInput(string input)
    {
        if (input == null)
            return;
        for (int i = 0; i < input.Length; ++i)
        {
            char ch = input[i];
            if (ch == Backspace)
            {
                if (enteredTextValue.Length > 0)
                {
                    enteredTextValue = enteredTextValue.Substring(0, enteredTextValue.Length - 1);
                    SendMessage(TextChangedMessage, this, UIUtility.DontRequireReceiver);
                }
            }
            else if (ch == CarriageReturn || ch == LineFeed)
            {
                if (ReturnSubmits())
                {
                    Submit();
                    return;
                }
                char result = charCheck != null ? charCheck(enteredTextValue, ch) : ch;
                if (result == 0)
                    continue;
                if (result == CarriageReturn || result == LineFeed)
                {
                    if (textWidget != null && textWidget.multiLine)
                        enteredTextValue += LineBreakText;
                }
                else
                {
                    enteredTextValue += result;
                }
                SendMessage(TextChangedMessage, this, UIUtility.DontRequireReceiver);
            }
            else if (ch >= ' ')
            {
                char result = charCheck != null ? charCheck(enteredTextValue, ch) : ch;
                if (result == 0)
                    continue;
                enteredTextValue += result;
                SendMessage(TextChangedMessage, this, UIUtility.DontRequireReceiver);
            }
        }
        RefreshWidget();
    }

    bool ReturnSubmits()
    {
        UICamera camera = UICamera.processingCamera;
        bool returnConfirms = camera != null &&
                              (camera.confirmKey1 == KeyCode.Return || camera.confirmKey2 == KeyCode.Return);
        if (!returnConfirms)
            return false;
        bool singleLine = textWidget == null || !textWidget.multiLine;
        return singleLine || !(Input.GetKey(LeftControlKey) || Input.GetKey(RightControlKey));
    }

    public void RefreshWidget()
    {
        Setup();
        if (maxLength > 0 && enteredTextValue.Length > maxLength)
            enteredTextValue = enteredTextValue.Substring(0, maxLength);
        if (textWidget == null || textWidget.font == null)
            return;
        bool selected = isSelected;
        string shown;
        if (selected)
        {
            string body = passwordEntry ? Repeat(UITextWidget.PasswordMaskText, enteredTextValue.Length) : enteredTextValue;
            shown = body + Input.compositionString + caretText;
        }
        else
        {
            shown = enteredTextValue;
        }
        textWidget.useMarkup = false;
        if (!textWidget.autoShrink)
        {
            Vector3 scale = textWidget.transform.localScale;
            if (textWidget.multiLine)
            {
                textWidget.font.BreakIntoLines(shown, out shown, textWidget.boxWidth / scale.x,
                                               textWidget.boxHeight / scale.y, 0, false, UISymbolMode.Off);
            }
            else
            {
                string fit = textWidget.font.TailThatFits(shown, textWidget.boxWidth / scale.x, false, UISymbolMode.Off);
                if (fit != shown)
                {
                    shown = fit;
                    AnchorRight();
                }
                else
                {
                    RestoreWidgetPlacement();
                }
            }
        }
        textWidget.text = shown;
        textWidget.showLastChar = selected;
    }

    void AnchorRight()
    {
        if (restPivot == WidgetPivot.MiddleLeft)
            textWidget.pivot = WidgetPivot.MiddleRight;
        else if (restPivot == WidgetPivot.TopLeft)
            textWidget.pivot = WidgetPivot.TopRight;
        else if (restPivot == WidgetPivot.BottomLeft)
            textWidget.pivot = WidgetPivot.BottomRight;
        Transform t = textWidget.transform;
        Vector3 local = t.localPosition;
        t.localPosition = new Vector3(restX + textWidget.boxWidth, local.y, local.z);
    }

    public void RestoreWidgetPlacement()
    {
        if (textWidget == null)
            return;
        textWidget.pivot = restPivot;
        Transform t = textWidget.transform;
        Vector3 local = t.localPosition;
        t.localPosition = new Vector3(restX, local.y, local.z);
    }

    static string Repeat(string part, int count)
    {
        System.Text.StringBuilder builder = new System.Text.StringBuilder(part.Length * count);
        for (int i = 0; i < count; ++i)
            builder.Append(part);
        return builder.ToString();
    }
}
