// Fills the drop-down list on its object with the string table's languages, shows the active
// one and switches the table's language when the player picks another.
using OrvelEngine;

public class UILanguagePicker : MonoBehaviour
{
    public const string PickedMessage = "OnLanguagePicked";

    public UIDropDownList languageList;

    void Start()
    {
        languageList = GetComponent<UIDropDownList>();
        if (languageList == null)
        {
            Debug.LogError("UILanguagePicker needs a UIDropDownList on its object", this);
            return;
        }
        FillLanguageList();
        languageList.notifyTarget = gameObject;
        languageList.notifyMessage = PickedMessage;
    }

    public void FillLanguageList()
    {
        UIStringTable table = UIStringTable.Shared;
        if (table == null || table.languageAssets == null || table.languageAssets.Length == 0)
            return;
        languageList.entryTexts.Clear();
        TextAsset[] assets = table.languageAssets;
        for (int i = 0; i < assets.Length; ++i)
            if (assets[i] != null)
                languageList.entryTexts.Add(assets[i].name);
        languageList.currentEntry = table.activeLanguage;
    }

    void OnLanguagePicked(string language)
    {
        UIStringTable table = UIStringTable.Shared;
        if (table != null)
            table.activeLanguage = language;
    }
}
