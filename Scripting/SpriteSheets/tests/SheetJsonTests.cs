// The description reader: decoded values, bad text that decodes to nothing or is refused, and a
// run over generated text that must end without any other failure.
using System;
using System.Collections.Generic;
using System.Text;
using OrvelSpriteSheets;
using OrvelTesting;

namespace OrvelSpriteSheetsTests
{
    public class SheetJsonTests
    {
        // A decoded value written back compactly: objects with sorted keys, numbers tagged i or d.
        static string Show(object value)
        {
            if (value == null)
                return "nothing";
            if (value is string)
                return "'" + value + "'";
            if (value is long)
                return value + "i";
            if (value is double)
                return ((double)value).ToString(System.Globalization.CultureInfo.InvariantCulture) + "d";
            if (value is bool)
                return (bool)value ? "true" : "false";
            List<object> list = value as List<object>;
            if (list != null) {
                List<string> items = new List<string>();
                foreach (object item in list)
                    items.Add(Show(item));
                return "[" + string.Join(",", items.ToArray()) + "]";
            }
            Dictionary<string, object> table = (Dictionary<string, object>)value;
            List<string> keys = new List<string>(table.Keys);
            keys.Sort(StringComparer.Ordinal);
            List<string> pairs = new List<string>();
            foreach (string key in keys)
                pairs.Add(key + ":" + Show(table[key]));
            return "{" + string.Join(",", pairs.ToArray()) + "}";
        }

        [Test]
        public void DecodesEveryKindOfValue()
        {
            string[,] cases = {
                { "", "nothing" },
                { "   ", "nothing" },
                { "[1,2]", "[1i,2i]" },
                { "[-7, 2.5, 1.5e3, 1e5, 2E-1]", "[-7i,2.5d,1500d,100000d,0.2d]" },
                { "[true, false, null]", "[true,false,nothing]" },
                { "{\"a\": 1, \"b\": {\"c\": []}}", "{a:1i,b:{c:[]}}" },
                { "{\"k\": 1, \"k\": 2}", "{k:2i}" },
                { "{\"K\": 1, \"k\": 2}", "{K:1i,k:2i}" },
                { "\"q\\\"b\\\\s\\/\\n\\t\\u0041\\u00e9\"", "'q\"b\\s/\n\tA\u00e9'" },
                { "\"\\b\\f\\r\\x\"", "'\b\f\r'" },
                { "\"cut", "'cut'" },
                { "\"cut\\", "'cut'" },
                { "12abc", "0i" },
                { "1.2.3", "0d" },
                { "word", "nothing" },
                { "[1, }, 2]", "[1i,nothing,2i]" },
                { "{,\"a\":1,}", "{a:1i}" },
            };
            for (int i = 0; i < cases.GetLength(0); i++)
                Assert.AreEqual(cases[i, 1], Show(SheetJson.Decode(cases[i, 0])), "decoding " + cases[i, 0]);
            Assert.IsNull(SheetJson.Decode(null));
        }

        [Test]
        public void UnterminatedAndMalformedTextDecodesToNothing()
        {
            string[] texts = { "{", "{\"a\": 1", "[1, 2", "[", "{\"a\" 1}", "{\"a\"}", "[[1]", "{\"a\": [1, 2}" };
            foreach (string text in texts)
                Assert.IsNull(SheetJson.Decode(text), "decoding " + text);
            // The broken object is lost; the list reads on from where it stopped, its stray '}' included.
            Assert.AreEqual("[1i,nothing,2i,nothing]", Show(SheetJson.Decode("[1, {\"a\" 2}]")));
        }

        [Test]
        public void TextThatCannotBeReadIsRefused()
        {
            string[] texts = { "[1 : 2]", "[:", "{\"a\": [:]}", "\"\\u12\"", "\"\\u12G4\"", "\"\\u", "{\"\\uZZZZ\": 1}" };
            foreach (string text in texts) {
                bool refused = false;
                try {
                    SheetJson.Decode(text);
                } catch (SheetJsonException) {
                    refused = true;
                }
                Assert.IsTrue(refused, "refusing " + text);
            }
        }

        [Test]
        public void DeepNestingIsRefusedInsteadOfOverflowingTheStack()
        {
            Assert.AreEqual("[[[]]]", Show(SheetJson.Decode("[[[]]]")));
            string limit = new string('[', SheetJson.MaximumNesting) + new string(']', SheetJson.MaximumNesting);
            Assert.IsNotNull(SheetJson.Decode(limit));
            foreach (string open in new string[] { "[", "{\"a\":" }) {
                StringBuilder deep = new StringBuilder();
                for (int i = 0; i < 1000000; i++)
                    deep.Append(open);
                bool refused = false;
                try {
                    SheetJson.Decode(deep.ToString());
                } catch (SheetJsonException) {
                    refused = true;
                }
                Assert.IsTrue(refused, "refusing a million times " + open);
            }
        }

        static readonly string[] kFragments = {
            "{", "}", "[", "]", ",", ":", "\"", "\\", "\\u", "\\u00", "\\u0041", "\\n", "1", "-", "2.5", "1e5", "e",
            ".", "true", "false", "null", "tru", " ", "\t", "\n", "\"k\"", "\"k\":", "x", "\u00e9", "\0",
        };

        // A hundred thousand texts of random fragments (a fixed seed) and random cuts of a good
        // description: each decodes or is refused; nothing hangs and nothing else is raised.
        [Test]
        public void GeneratedTextAlwaysEnds()
        {
            const int kInputs = 100000;
            const string kGood = "{\"frames\": {\"a.png\": {\"frame\": {\"x\": 1, \"y\": 2, \"w\": 3, \"h\": 4}, " +
                                 "\"rotated\": true}}, \"meta\": {\"size\": {\"w\": 8, \"h\": 2}, \"scale\": \"1\"}}";
            System.Random random = new System.Random(79);
            int decoded = 0, refused = 0;
            for (int i = 0; i < kInputs; i++) {
                string text;
                if (i % 4 == 0) {
                    StringBuilder mutated = new StringBuilder(kGood.Substring(0, random.Next(kGood.Length + 1)));
                    if (mutated.Length > 0 && random.Next(2) == 0)
                        mutated[random.Next(mutated.Length)] = kFragments[random.Next(kFragments.Length)][0];
                    text = mutated.ToString();
                } else {
                    StringBuilder built = new StringBuilder();
                    int pieces = random.Next(1, 40);
                    for (int p = 0; p < pieces; p++)
                        built.Append(kFragments[random.Next(kFragments.Length)]);
                    text = built.ToString();
                }
                try {
                    SheetJson.Decode(text);
                    decoded++;
                } catch (SheetJsonException) {
                    refused++;
                }
            }
            Assert.AreEqual(kInputs, decoded + refused);
            Assert.IsTrue(decoded > 0 && refused > 0, decoded + " decoded, " + refused + " refused");
        }
    }
}
