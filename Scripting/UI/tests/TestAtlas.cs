// The tests' atlas: the entries of Atlas/TestAtlas.txt over the 128 × 64 sheet that
// Atlas/draw_test_atlas.py draws, both carried by the test bundle as text assets.
using System.Collections.Generic;
using System.Globalization;
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    static class TestAtlas
    {
        public const int SheetWidth = 128;
        public const int SheetHeight = 64;

        public static TextAsset Asset(string name)
        {
            foreach (Object found in Resources.FindObjectsOfTypeAll(typeof(TextAsset)))
            {
                if (found.name == name)
                    return (TextAsset)found;
            }
            Assert.Fail("the test bundle carries " + name);
            return null;
        }

        /// The entries of the table: name, outer and inner rectangles, then the four margins.
        public static List<UIAtlasEntry> ReadEntries(string table)
        {
            List<UIAtlasEntry> entries = new List<UIAtlasEntry>();
            foreach (string line in table.Split('\n'))
            {
                string[] words = line.Split(new[] { ' ', '\t', '\r' }, System.StringSplitOptions.RemoveEmptyEntries);
                if (words.Length == 0 || words[0].StartsWith("#"))
                    continue;
                Assert.AreEqual(13, words.Length, "words of the line " + line);
                float[] n = new float[12];
                for (int i = 0; i < 12; ++i)
                    n[i] = float.Parse(words[i + 1], CultureInfo.InvariantCulture);
                UIAtlasEntry entry = new UIAtlasEntry();
                entry.entryName = words[0];
                entry.outerRect = new Rect(n[0], n[1], n[2], n[3]);
                entry.innerRect = new Rect(n[4], n[5], n[6], n[7]);
                entry.padLeft = n[8];
                entry.padRight = n[9];
                entry.padTop = n[10];
                entry.padBottom = n[11];
                entries.Add(entry);
            }
            return entries;
        }

        /// An atlas of the table's entries in pixels; its sheet holds the drawn pixels when asked,
        /// else it is an empty texture of the sheet's size.
        public static UIImageAtlas Create(bool withPixels)
        {
            Texture2D sheet = new Texture2D(SheetWidth, SheetHeight, TextureFormat.ARGB32, false);
            if (withPixels)
                Assert.IsTrue(sheet.LoadImage(Asset("TestAtlasSheet").bytes), "the sheet's PNG loads");
            Material material = UIScene.NewMaterial("test atlas");
            material.mainTexture = sheet;
            UIImageAtlas atlas = new GameObject("test atlas").AddComponent<UIImageAtlas>();
            atlas.atlasMaterial = material;
            atlas.entries = ReadEntries(Asset("TestAtlasTable").text);
            return atlas;
        }
    }
}
