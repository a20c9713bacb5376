// A text entry that keeps its text in the preferences store under a key. A password entry is
// never stored: a key set on one is reported once and not used.
using OrvelEngine;

public class UIStoredTextEntry : UITextEntry
{
    public string storageKey;

    public override string enteredText
    {
        get { return base.enteredText; }
        set
        {
            base.enteredText = value;
            SaveText(value);
        }
    }

    void Start()
    {
        submitCallback = SaveText;
        if (passwordEntry && !string.IsNullOrEmpty(storageKey))
        {
            Debug.LogWarning("UIStoredTextEntry: a password entry is not kept in the preferences store; its storage key is ignored", this);
            return;
        }
        if (!string.IsNullOrEmpty(storageKey) && PlayerPrefs.HasKey(storageKey))
            enteredText = PlayerPrefs.GetString(storageKey, "");
    }

    void OnApplicationQuit()
    {
        SaveText(enteredText);
    }

    public void SaveText(string value)
    {
        if (passwordEntry || string.IsNullOrEmpty(storageKey))
            return;
        PlayerPrefs.SetString(storageKey, value);
    }
}
