// The game's baked texts drawn headless with its baked font: every character of the Portuguese
// string table draws pixels, and not the mark of a missing glyph. (That the font's own face has
// every character is checked when the content is generated.)
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;

namespace GameContentTests
{
    public class PortugueseTextTests
    {
        const int GlyphPixels = 32;
        /// A private-use character no font of the game has: what a missing glyph looks like.
        const char MissingGlyph = '\ue000';

        static UITextWidget s_Label;

        static UITextWidget MakeLabel(Font font)
        {
            GameObject panelObject = ContentScreen.Create().gameObject;

            UITextFont textFont = new GameObject("game font").AddComponent<UITextFont>();
            textFont.dynamicFont = font;
            textFont.dynamicSize = GlyphPixels;
            Shader shader = Shader.Find("UI/Colored");
            Assert.IsNotNull(shader, "the toolkit's shader");
            textFont.material = new Material(shader);
            GameObject labelObject = UIUtility.CreateChild(panelObject);
            UITextWidget label = labelObject.AddComponent<UITextWidget>();
            label.pivot = WidgetPivot.TopLeft;
            label.font = textFont;
            label.color = Color.white;
            labelObject.transform.localScale = new Vector3(GlyphPixels, GlyphPixels, 1f);
            return label;
        }

        /// The lit pixels of the glyph's square at the screen's centre after drawing the character.
        static bool[] Draw(char character)
        {
            s_Label.text = character.ToString();
            PngImage image = ContentScreen.Capture("glyph.png");
            int size = GlyphPixels * 3 / 2;
            bool[] lit = new bool[size * size];
            int cx = Screen.width / 2;
            int cy = Screen.height / 2;
            Color32 background = image.ScreenPixel(cx - 200, cy + 200);
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                {
                    Color32 p = image.ScreenPixel(cx + x, cy - size + y);
                    lit[y * size + x] = System.Math.Abs(p.r - background.r) > 48 || System.Math.Abs(p.g - background.g) > 48 ||
                                        System.Math.Abs(p.b - background.b) > 48;
                }
            return lit;
        }

        static int Count(bool[] lit)
        {
            int count = 0;
            foreach (bool on in lit)
                if (on)
                    ++count;
            return count;
        }

        static bool Same(bool[] a, bool[] b)
        {
            for (int i = 0; i < a.Length; ++i)
                if (a[i] != b[i])
                    return false;
            return true;
        }

        [Test]
        public void EveryCharacterOfThePortugueseTextsIsDrawnWithTheGamesFont()
        {
            Font font = Resources.Load("GameRegular", typeof(Font)) as Font;
            Assert.IsNotNull(font, "the game's regular font is a resource of the bundle");
            TextAsset strings = Resources.Load("Portuguese", typeof(TextAsset)) as TextAsset;
            Assert.IsNotNull(strings, "the Portuguese string table");

            SortedDictionary<char, bool> characters = new SortedDictionary<char, bool>();
            foreach (string line in strings.text.Split('\n'))
            {
                int equals = line.IndexOf(" = ");
                if (line.StartsWith("//") || equals < 0)
                    continue;
                foreach (char c in line.Substring(equals + 3))
                    if (!char.IsWhiteSpace(c))
                        characters[c] = true;
            }
            Assert.IsTrue(characters.ContainsKey('ã') && characters.ContainsKey('ç'), "the texts are Portuguese");

            s_Label = MakeLabel(font);
            bool[] missing = Draw(MissingGlyph);
            List<string> problems = new List<string>();
            foreach (char c in characters.Keys)
            {
                // Plain ASCII is drawn by every font; the rest is probed on the screen.
                if (c < 128 && char.IsLetterOrDigit(c))
                    continue;
                bool[] lit = Draw(c);
                if (Count(lit) == 0 || Same(lit, missing))
                    problems.Add("'" + c + "' (U+" + ((int)c).ToString("X4") + ") draws " + Count(lit) + " pixels"
                                 + (Same(lit, missing) ? ", the missing glyph's mark" : ""));
            }
            Assert.AreEqual("", string.Join("; ", problems.ToArray()));
            Assert.IsTrue(Count(Draw('ã')) > 20, "a drawn glyph lights its square");
        }
    }
}
