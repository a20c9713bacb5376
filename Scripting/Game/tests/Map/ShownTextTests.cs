// The texts the game's scripts show by key, against the built string tables of both languages:
// every text key a script names (a constant or a table of keys) has a text, so no screen or round
// shows a bare key.
using System;
using System.Collections.Generic;
using System.Reflection;
using OrvelEngine;
using OrvelTesting;

namespace GameMapTests
{
    public class ShownTextTests
    {
        static readonly string[] Languages = {"English", "Portuguese"};

        /// A field that holds a text key by its name: "...Key", "...Key" and a digit or capital
        /// ("MainKey1", "LevelsKeyA"), or a table of them ("...Keys"); not the name of a content
        /// attribute that holds a key ("AttrInfoKey").
        static bool NamesTextKeys(FieldInfo field)
        {
            string name = field.Name;
            int at = name.LastIndexOf("Key", StringComparison.Ordinal);
            if (at <= 0 || name.StartsWith("Attr", StringComparison.Ordinal))
                return false;
            string rest = name.Substring(at + 3);
            return rest.Length == 0 || rest == "s" || (rest.Length == 1 && (char.IsDigit(rest[0]) || char.IsUpper(rest[0])));
        }

        static List<string> ScriptTextKeys()
        {
            List<string> keys = new List<string>();
            foreach (Type type in typeof(GameController).Assembly.GetTypes())
            {
                foreach (FieldInfo field in type.GetFields(BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Static))
                {
                    if (!NamesTextKeys(field))
                        continue;
                    object value = field.IsLiteral ? field.GetRawConstantValue() : field.GetValue(null);
                    string key = value as string;
                    string[] table = value as string[];
                    if (key != null)
                        keys.Add(key);
                    else if (table != null)
                        keys.AddRange(table);
                }
            }
            return keys;
        }

        [Test]
        public void EveryTextKeyTheScriptsNameHasATextInBothLanguages()
        {
            List<string> keys = ScriptTextKeys();
            foreach (string expected in new[] {RoundTexts.DistanceQuestionKey, RoundTexts.MetricUnitKey, ResultsScreen.WinKey,
                                               GameData.ModeNameKeys[0]})
                Assert.IsTrue(keys.Contains(expected), "the sweep finds " + expected);
            foreach (string language in Languages)
            {
                TextAsset table = Resources.Load(language, typeof(TextAsset)) as TextAsset;
                Assert.IsNotNull(table, "the " + language + " string table is built");
                Dictionary<string, string> texts = new UIByteReader(table).ReadKeyValues();
                List<string> missing = new List<string>();
                foreach (string key in keys)
                {
                    string text;
                    if (key != GameData.NoneMarker && (!texts.TryGetValue(key, out text) || text.Length == 0) &&
                        !missing.Contains(key))
                        missing.Add(key);
                }
                Assert.AreEqual("", string.Join(", ", missing.ToArray()), language + " has no text for these keys");
            }
        }
    }
}
