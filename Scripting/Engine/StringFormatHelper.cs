// Formatting of the value types' texts: composite formatting in the current culture.
namespace OrvelEngine
{
    internal static class StringFormatHelper
    {
        public static string Format(string format, params object[] args)
        {
            return string.Format(format, args);
        }
    }
}
