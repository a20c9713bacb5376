// Shows the translation of one string-table key on the widget it sits on: as a label's text, as
// the placeholder of the text entry owning the label, or as an image widget's image name. It
// applies at start, on every enable and when the table switches to another language.
using OrvelEngine;

public class UIContentLocalizer : MonoBehaviour
{
    /// When empty at the first application, the label's text is taken as the key.
    public string translationKey;
    public string appliedLanguage;
    bool hasStarted;

    void Start()
    {
        hasStarted = true;
        if (UIStringTable.Shared != null)
            ApplyTranslation();
    }

    void OnEnable()
    {
        if (hasStarted && UIStringTable.Shared != null)
            ApplyTranslation();
    }

    void OnUILanguageChanged(UIStringTable table)
    {
        if (table != null && string.CompareOrdinal(appliedLanguage, table.activeLanguage) != 0)
            ApplyTranslation();
    }

    public void ApplyTranslation()
    {
        UIStringTable table = UIStringTable.Shared;
        UIWidget widget = GetComponent<UIWidget>();
        UITextWidget label = widget as UITextWidget;
        UIImageWidget image = widget as UIImageWidget;
        if (string.IsNullOrEmpty(appliedLanguage) && string.IsNullOrEmpty(translationKey) && label != null)
            translationKey = label.text;
        string value = string.IsNullOrEmpty(translationKey) ? "" : table.Translate(translationKey);
        if (label != null)
        {
            UITextEntry entry = UIUtility.FindUpward<UITextEntry>(label.gameObject);
            // An entry finds its widget, and takes the widget's text as its placeholder, at its
            // setup: set up first, it tells whether this label is its widget, and a later setup
            // cannot overwrite the translated placeholder with the key.
            if (entry != null)
                entry.Setup();
            if (entry != null && entry.textWidget == label)
                entry.placeholderText = value;
            else
                label.text = value;
        }
        else if (image != null)
        {
            image.imageName = value;
            image.SnapToPixels();
        }
        appliedLanguage = table.activeLanguage;
    }
}
