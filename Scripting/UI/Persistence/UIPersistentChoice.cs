// Keeps a choice across runs in the preferences store: the current entry of the drop-down list
// on the object, the state of its toggle box, or, when neither is there, which toggle below it
// is on. A list or toggle stores on every change, a group when disabled; all restore on enable.
using OrvelEngine;

public class UIPersistentChoice : MonoBehaviour
{
    public const string PersistentChoiceKeyPrefix = "UIChoice.Key";
    const int StoredOn = 1;
    const int StoredOff = 0;

    public string prefsKey;
    public UIDropDownList choiceList;
    public UIToggleBox choiceToggle;

    public string GetPrefsKey()
    {
        return string.IsNullOrEmpty(prefsKey) ? PersistentChoiceKeyPrefix + name : prefsKey;
    }

    void Awake()
    {
        choiceList = GetComponent<UIDropDownList>();
        choiceToggle = GetComponent<UIToggleBox>();
        if (choiceList != null)
            choiceList.pickedCallback += StoreEntry;
        if (choiceToggle != null)
            choiceToggle.onToggleStateChange += StoreToggleState;
    }

    void OnDestroy()
    {
        if (choiceToggle != null)
            choiceToggle.onToggleStateChange -= StoreToggleState;
        if (choiceList != null)
            choiceList.pickedCallback -= StoreEntry;
    }

    void OnEnable()
    {
        string key = GetPrefsKey();
        if (choiceList != null)
        {
            string s = PlayerPrefs.GetString(key, "");
            if (!string.IsNullOrEmpty(s))
                choiceList.currentEntry = s;
        }
        else if (choiceToggle != null)
        {
            choiceToggle.isOn = PlayerPrefs.GetInt(key, StoredOn) != StoredOff;
        }
        else
        {
            string s = PlayerPrefs.GetString(key, "");
            UIToggleBox[] toggles = GetComponentsInSubtree<UIToggleBox>(true);
            for (int i = 0; i < toggles.Length; ++i)
                toggles[i].isOn = toggles[i].name == s;
        }
    }

    void OnDisable()
    {
        if (choiceToggle != null || choiceList != null)
            return;
        UIToggleBox[] toggles = GetComponentsInSubtree<UIToggleBox>(true);
        for (int i = 0; i < toggles.Length; ++i)
        {
            if (toggles[i].isOn)
            {
                StoreEntry(toggles[i].name);
                return;
            }
        }
    }

    public void StoreEntry(string text)
    {
        PlayerPrefs.SetString(GetPrefsKey(), text);
    }

    public void StoreToggleState(bool state)
    {
        PlayerPrefs.SetInt(GetPrefsKey(), state ? StoredOn : StoredOff);
    }
}
