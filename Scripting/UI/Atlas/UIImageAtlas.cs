// A texture sheet holding many small named images. An atlas may hand every query on to another
// atlas; a chain that would lead back to an atlas is refused, so every walk along it ends.
// Main thread only.
using System.Collections.Generic;
using OrvelEngine;

public partial class UIImageAtlas : MonoBehaviour
{
    public const float MinPixelScale = 0.25f;
    public const float MaxPixelScale = 4f;

    [SerializeField] List<UIAtlasEntry> entriesValue = new List<UIAtlasEntry>();
    [SerializeField] UIImageAtlas redirectAtlasValue;
    [SerializeField] UIAtlasUnits entryUnitsValue = UIAtlasUnits.PixelUnits;
    [SerializeField] float pixelScaleValue = 1f;

    /// Set once a loop in stored redirects has been reported, so queries do not flood the log.
    bool redirectLoopReported;

    /// The atlas that answers this atlas's queries: the end of the redirect chain. A loop left
    /// by stored data is reported once and answered by this atlas itself.
    UIImageAtlas answeringAtlas
    {
        get
        {
            UIImageAtlas current = this;
            List<UIImageAtlas> visited = null;
            while (current.redirectAtlasValue != null)
            {
                UIImageAtlas next = current.redirectAtlasValue;
                if (visited == null)
                    visited = new List<UIImageAtlas>();
                visited.Add(current);
                if (visited.Contains(next))
                {
                    ReportRedirectLoop();
                    return this;
                }
                current = next;
            }
            return current;
        }
    }

    void ReportRedirectLoop()
    {
        if (redirectLoopReported)
            return;
        redirectLoopReported = true;
        Debug.LogError("Atlas '" + name + "' redirects in a loop; it answers for itself");
    }

    public List<UIAtlasEntry> entries
    {
        get { return answeringAtlas.entriesValue; }
        set { answeringAtlas.entriesValue = value; }
    }

    public float pixelScale
    {
        get { return answeringAtlas.pixelScaleValue; }
        set
        {
            UIImageAtlas atlas = answeringAtlas;
            float clamped = Mathf.Clamp(value, MinPixelScale, MaxPixelScale);
            if (atlas.pixelScaleValue == clamped)
                return;
            atlas.pixelScaleValue = clamped;
            atlas.RefreshUsers();
        }
    }

    public UIImageAtlas redirectAtlas
    {
        get { return redirectAtlasValue; }
        set
        {
            if (value == this)
                value = null;
            if (value == redirectAtlasValue)
                return;
            if (value != null && value.redirectAtlasValue == this)
                value.redirectAtlas = null;
            else if (value != null && value.LeadsTo(this))
            {
                Debug.LogError("Atlas '" + name + "' cannot redirect to '" + value.name +
                               "': its redirects lead back to it");
                return;
            }
            if (redirectAtlasValue != null)
                RefreshUsers();
            redirectAtlasValue = value;
            redirectLoopReported = false;
            RefreshUsers();
        }
    }

    /// The first entry of exactly this name (case-sensitive), or null.
    public UIAtlasEntry LookupEntry(string entryName)
    {
        if (string.IsNullOrEmpty(entryName))
            return null;
        List<UIAtlasEntry> list = entries;
        if (list == null)
            return null;
        for (int i = 0, count = list.Count; i < count; ++i)
        {
            UIAtlasEntry entry = list[i];
            if (entry != null && !string.IsNullOrEmpty(entry.entryName) &&
                string.CompareOrdinal(entry.entryName, entryName) == 0)
                return entry;
        }
        return null;
    }

    public List<string> EntryNames()
    {
        List<string> names = new List<string>();
        List<UIAtlasEntry> list = entries;
        if (list == null)
            return names;
        foreach (UIAtlasEntry entry in list)
        {
            if (entry != null && !string.IsNullOrEmpty(entry.entryName))
                names.Add(entry.entryName);
        }
        return names;
    }

    /// The names equal to the text ignoring case, or else those holding every word of it.
    public List<string> EntryNamesMatching(string match)
    {
        if (string.IsNullOrEmpty(match))
            return EntryNames();
        List<string> names = EntryNames();
        foreach (string entryName in names)
        {
            if (string.Equals(entryName, match, System.StringComparison.OrdinalIgnoreCase))
                return new List<string> { entryName };
        }
        string[] words = match.Split(new[] { ' ' }, System.StringSplitOptions.RemoveEmptyEntries);
        for (int i = 0; i < words.Length; ++i)
            words[i] = words[i].ToLowerInvariant();
        List<string> matching = new List<string>();
        foreach (string entryName in names)
        {
            string lowered = entryName.ToLowerInvariant();
            bool holdsAll = true;
            foreach (string word in words)
            {
                if (!lowered.Contains(word))
                {
                    holdsAll = false;
                    break;
                }
            }
            if (holdsAll)
                matching.Add(entryName);
        }
        return matching;
    }

    /// True when the other atlas is this one or lies on this atlas's redirect chain.
    public bool LeadsTo(UIImageAtlas other)
    {
        if (other == null)
            return false;
        UIImageAtlas current = this;
        List<UIImageAtlas> visited = new List<UIImageAtlas>();
        while (current != null && !visited.Contains(current))
        {
            if (current == other)
                return true;
            visited.Add(current);
            current = current.redirectAtlasValue;
        }
        return false;
    }

    public static bool AreLinked(UIImageAtlas a, UIImageAtlas b)
    {
        if (a == null || b == null)
            return false;
        return a == b || a.LeadsTo(b) || b.LeadsTo(a);
    }

    /// Converts every entry's rectangles of a width × height sheet to the given units.
    void ConvertEntries(UIAtlasUnits units, int width, int height)
    {
        entryUnitsValue = units;
        if (entriesValue == null)
            return;
        foreach (UIAtlasEntry entry in entriesValue)
        {
            if (entry == null)
                continue;
            if (units == UIAtlasUnits.UVUnits)
            {
                entry.outerRect = UIMathUtility.PixelRectToUV(entry.outerRect, width, height);
                entry.innerRect = UIMathUtility.PixelRectToUV(entry.innerRect, width, height);
            }
            else
            {
                entry.outerRect = UIMathUtility.UVRectToPixels(entry.outerRect, width, height, true);
                entry.innerRect = UIMathUtility.UVRectToPixels(entry.innerRect, width, height, true);
            }
        }
    }

    /// Makes everything drawing from an atlas linked to this one rebuild, the chain's end first.
    public void RefreshUsers()
    {
        List<UIImageAtlas> chain = new List<UIImageAtlas>();
        for (UIImageAtlas current = this; current != null && !chain.Contains(current);
             current = current.redirectAtlasValue)
            chain.Add(current);
        for (int i = chain.Count - 1; i >= 0; --i)
            chain[i].RefreshOwnUsers();
    }

    /// Re-binds the widgets and fonts that draw from an atlas linked to this one.
    partial void RefreshOwnUsers();
}
