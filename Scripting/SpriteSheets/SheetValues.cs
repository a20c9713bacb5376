// Conversions of decoded description values, and the required-entry lookups of the atlas build.
// Numbers are read with '.' as the decimal point whatever the device's number format.
using System;
using System.Collections.Generic;
using System.Globalization;

namespace OrvelSpriteSheets
{
    static class SheetValues
    {
        static string TextOf(object value)
        {
            return Convert.ToString(value, CultureInfo.InvariantCulture);
        }

        /// A whole number of pixels: the value's text as a decimal 32-bit integer (12 and 12.0 read
        /// as 12; 12.5 fails).
        public static int ToPixels(object value)
        {
            return int.Parse(TextOf(value), NumberStyles.AllowLeadingSign, CultureInfo.InvariantCulture);
        }

        /// The whole number of pixels under `key`, or 0 where the table has none.
        public static int PixelsEntry(Dictionary<string, object> table, string key)
        {
            object value;
            return table.TryGetValue(key, out value) ? ToPixels(value) : 0;
        }

        public static bool ToFlag(object value)
        {
            return bool.Parse(TextOf(value));
        }

        public static float ToFloat(object value)
        {
            return Convert.ToSingle(value, CultureInfo.InvariantCulture);
        }

        public static int ToInt(object value)
        {
            return Convert.ToInt32(value, CultureInfo.InvariantCulture);
        }

        public static object Entry(Dictionary<string, object> table, string key)
        {
            object value;
            if (!table.TryGetValue(key, out value))
                throw new SheetJsonException(SheetTexts.kMissingEntry + key);
            return value;
        }

        public static Dictionary<string, object> AsObject(object value, string what)
        {
            Dictionary<string, object> table = value as Dictionary<string, object>;
            if (table == null)
                throw new SheetJsonException(SheetTexts.kNotAnObject + what);
            return table;
        }

        public static Dictionary<string, object> ObjectEntry(Dictionary<string, object> table, string key)
        {
            return AsObject(Entry(table, key), key);
        }
    }
}
