// Shown texts with a number in them: the text of a key holds NumberPlaceholder where the number
// goes, written in decimal without separators.
using System.Globalization;

public static class NumberedText
{
    public const string NumberPlaceholder = "%n";

    public static string Decimal(int number)
    {
        return number.ToString(CultureInfo.InvariantCulture);
    }

    /// The text with every NumberPlaceholder replaced by the number.
    public static string Fill(string text, int number)
    {
        return (text ?? "").Replace(NumberPlaceholder, Decimal(number));
    }
}
