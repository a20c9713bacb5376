// The letter tiles of the daily word puzzle. The class-wide part turns the answer into the
// puzzle (the letters to spell, the lines of slots, the scrambled tray) and keeps the letters
// placed so far; each tile moves into the next free slot when tapped, or back to the tray when it
// was the last one placed, and hands the complete word to the game controller. Main thread.
using System.Collections.Generic;
using System.Text;
using OrvelEngine;

public class LetterTile : MonoBehaviour
{
    /// The most letters of one line of slots.
    public const int MaxLineLetters = 13;
    /// The letters of one full tray row.
    public const int TrayRowLetters = 9;
    /// Slot objects are named this followed by their number counted over all lines from 0.
    public const string SlotPrefix = "WordSlot";
    /// Tile objects are named this followed by their running number.
    public const string TilePrefix = "LetterTile";
    public const string ArrivedMessage = "OnTileArrived";

    public const int PlacedClip = 4;
    public const int ReturnedClip = 5;
    public const int RefusedClip = 11;
    /// The tile's scale when it leaves the tray; it shrinks to its slot size from there.
    public static readonly Vector3 LiftedScale = new Vector3(1.8f, 1.8f, 1f);

    public static string TargetLetters = "";
    public static List<string> SlotLines;
    public static List<string> TrayRows;
    public static string TypedLetters = "";
    /// The overlay shown on a wrong word; set by the game controller when it lays out a puzzle.
    public static GameObject WrongAnswerOverlay;

    public string Letter = "";
    public bool Placed;
    public Vector3 HomePosition = Vector3.zero;
    public int SlotNumber;

    public static bool IsSeparator(char c)
    {
        return c == ' ' || c == '-';
    }

    /// The puzzle of the answer's localized text: its lines of slots, its letters and its tray.
    public static void BuildPuzzle(string answer)
    {
        string word = LanguageHelper.Localize(answer);
        SlotLines = PackLines(SplitParts(word));
        TargetLetters = WithoutSeparators(word);
        TrayRows = RowsOf(Scramble(TargetLetters), TrayRowLetters);
    }

    /// The parts between separators, in order; a separator always ends a part (also an empty
    /// one), the text's end only a part that is not empty.
    public static List<string> SplitParts(string word)
    {
        List<string> parts = new List<string>();
        StringBuilder part = new StringBuilder();
        foreach (char c in word)
        {
            if (IsSeparator(c))
            {
                parts.Add(part.ToString());
                part.Length = 0;
            }
            else
            {
                part.Append(c);
            }
        }
        if (part.Length > 0)
            parts.Add(part.ToString());
        return parts;
    }

    /// The parts joined into lines of at most MaxLineLetters letters; a part that does not fit
    /// starts the next line (one that is too long on its own stands alone).
    public static List<string> PackLines(List<string> parts)
    {
        List<string> lines = new List<string>();
        int k = 0;
        foreach (string part in parts)
        {
            if (lines.Count <= k)
                lines.Add("");
            if (lines[k].Length + part.Length <= MaxLineLetters)
            {
                lines[k] += part;
            }
            else
            {
                ++k;
                lines.Add(part);
            }
        }
        return lines;
    }

    public static string WithoutSeparators(string word)
    {
        StringBuilder letters = new StringBuilder(word.Length);
        foreach (char c in word)
            if (!IsSeparator(c))
                letters.Append(c);
        return letters.ToString();
    }

    /// The text cut into rows of `length` characters; the last row shorter, none empty.
    public static List<string> RowsOf(string text, int length)
    {
        List<string> rows = new List<string>();
        for (int start = 0; start < text.Length; start += length)
            rows.Add(text.Substring(start, System.Math.Min(length, text.Length - start)));
        return rows;
    }

    /// The characters in a random order that differs from the text's own, drawn again until it
    /// does; a text without another order (all its characters the same) comes back after one draw.
    public static string Scramble(string text)
    {
        while (true)
        {
            string result = ShuffledOnce(text);
            if (text.Length <= 1 || result != text || !HasOtherOrder(text))
                return result;
        }
    }

    static string ShuffledOnce(string text)
    {
        int n = text.Length;
        int[] order = new int[n];
        for (int i = 0; i < n; ++i)
            order[i] = i;
        for (int i = 0; i < n; ++i)
        {
            int r = i + OrvelEngine.Random.Range(0, n - i);
            int kept = order[i];
            order[i] = order[r];
            order[r] = kept;
        }
        char[] result = new char[n];
        for (int i = 0; i < n; ++i)
            result[i] = text[order[i]];
        return new string(result);
    }

    static bool HasOtherOrder(string text)
    {
        for (int i = 1; i < text.Length; ++i)
            if (text[i] != text[0])
                return true;
        return false;
    }

    /// The typed letters spell the answer, letter case aside.
    public static bool IsWordCorrect()
    {
        return string.CompareOrdinal(TypedLetters.ToLowerInvariant(), TargetLetters.ToLowerInvariant()) == 0;
    }

    /// The toolkit's click message.
    void OnUIClick()
    {
        OnTileClicked();
    }

    public void OnTileClicked()
    {
        Vector3 target;
        bool placing = !Placed;
        if (placing)
        {
            GameObject slot = GameObject.Find(SlotPrefix + TypedLetters.Length);
            if (slot == null)
            {
                Debug.LogError("The word puzzle has no slot " + TypedLetters.Length);
                return;
            }
            target = slot.transform.localPosition;
            TypedLetters += Letter;
            SlotNumber = TypedLetters.Length;
            PlayClip(PlacedClip);
        }
        else if (SlotNumber >= TypedLetters.Length)
        {
            target = HomePosition;
            TypedLetters = TypedLetters.Substring(0, TypedLetters.Length - 1);
            if (WrongAnswerOverlay != null)
            {
                UIAlphaTween fade = WrongAnswerOverlay.GetComponent<UIAlphaTween>();
                if (fade != null)
                    fade.Play(false);
            }
            PlayClip(ReturnedClip);
        }
        else
        {
            PlayClip(RefusedClip);
            return;
        }

        UIPositionTween move = GetComponent<UIPositionTween>();
        if (move != null)
        {
            move.startValue = transform.localPosition;
            move.endValue = target;
            move.finishReceiver = null;
            move.finishMessage = null;
            TweenPlayback.ResetToBeginningAndPlay(move, true);
            move.finishReceiver = gameObject;
            move.finishMessage = ArrivedMessage;
        }
        else
        {
            transform.localPosition = target;
        }
        UIRotationTween turn = GetComponent<UIRotationTween>();
        if (turn != null)
            turn.Play(placing);
        UIScaleTween scale = GetComponent<UIScaleTween>();
        if (scale != null)
        {
            scale.startValue = placing ? LiftedScale : Vector3.one;
            scale.Play(placing);
        }
        SetInteractive(false);
        Placed = !Placed;
        if (move == null)
            OnTileArrived();
    }

    /// A complete word goes to the judgement once: from the tile placed last, which arrives
    /// last; an earlier tile still moving when the word was completed becomes tappable again.
    public void OnTileArrived()
    {
        if (TypedLetters.Length == TargetLetters.Length && Placed && SlotNumber == TypedLetters.Length)
        {
            if (GameController.Instance != null)
                GameController.Instance.GoToStep(4);
        }
        else
        {
            SetInteractive(true);
        }
    }

    public void SetInteractive(bool interactive)
    {
        UIActionButton button = GetComponent<UIActionButton>();
        if (button != null)
            button.SetInteractive(interactive);
    }

    void PlayClip(int clip)
    {
        if (SoundPlayer.Instance != null)
            SoundPlayer.Instance.PlaySound(clip, GetComponent<AudioSource>(), 1f, 1f);
    }
}
