// Restricts what can be typed into the text entry on the same object: it becomes the entry's
// character check at start.
using OrvelEngine;

public class UIEntryFilter : MonoBehaviour
{
    const int CaseOffset = 'a' - 'A';

    public UIEntryFilterKind filterKind = UIEntryFilterKind.NoCheck;

    void Start()
    {
        UITextEntry entry = GetComponent<UITextEntry>();
        if (entry == null)
        {
            Debug.LogError("UIEntryFilter needs a UITextEntry on its object", this);
            return;
        }
        entry.charCheck = FilterChar;
    }

    public char FilterChar(string text, char ch)
    {
        if (filterKind == UIEntryFilterKind.NoCheck || !enabled)
            return ch;
        if (text == null)
            text = "";
        bool digit = ch >= '0' && ch <= '9';
        bool lower = ch >= 'a' && ch <= 'z';
        bool upper = ch >= 'A' && ch <= 'Z';
        switch (filterKind)
        {
            case UIEntryFilterKind.WholeNumber:
                if (digit || (ch == '-' && text.Length == 0))
                    return ch;
                break;
            case UIEntryFilterKind.DecimalNumber:
                if (digit || (ch == '-' && text.Length == 0) || (ch == '.' && text.IndexOf('.') < 0))
                    return ch;
                break;
            case UIEntryFilterKind.LettersAndDigits:
                if (digit || lower || upper)
                    return ch;
                break;
            case UIEntryFilterKind.LowercaseHandle:
                if (upper)
                    return (char)(ch + CaseOffset);
                if (digit || lower)
                    return ch;
                break;
            case UIEntryFilterKind.PersonName:
                return FilterNameChar(text, ch, lower, upper);
        }
        return (char)0;
    }

    static char FilterNameChar(string text, char ch, bool lower, bool upper)
    {
        char last = text.Length > 0 ? text[text.Length - 1] : ' ';
        bool afterSeparator = last == ' ' || last == '\'';
        if (lower)
            return last == ' ' ? (char)(ch - CaseOffset) : ch;
        if (upper)
            return afterSeparator ? ch : (char)(ch + CaseOffset);
        if (ch == '\'' && !afterSeparator && text.IndexOf('\'') < 0)
            return ch;
        if (ch == ' ' && !afterSeparator)
            return ch;
        return (char)0;
    }
}
