// The sprites the game's scripts show by name, against the built widget atlas: an image widget
// keeps its last picture when it is given a name the atlas does not hold, so a misnamed sprite
// shows the wrong picture (a tick on a wrong answer) without any error.
using System;
using System.Collections.Generic;
using System.Reflection;
using OrvelEngine;
using OrvelTesting;

namespace GameMapTests
{
    public class ShownSpriteTests
    {
        /// Every string constant of the game whose name ends in "Sprite", with the sprites named
        /// otherwise.
        static List<string> ScriptSpriteNames()
        {
            List<string> names = new List<string> {GameSprites.BadgeImage, MenuActionHub.ImageOn, MenuActionHub.ImageOff};
            foreach (Type type in typeof(GameController).Assembly.GetTypes())
                foreach (FieldInfo field in type.GetFields(BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Static))
                    if (field.IsLiteral && field.FieldType == typeof(string) &&
                        field.Name.EndsWith("Sprite", StringComparison.Ordinal))
                        names.Add((string)field.GetRawConstantValue());
            return names;
        }

        [Test]
        public void EverySpriteTheScriptsNameIsInTheAtlas()
        {
            List<string> names = ScriptSpriteNames();
            foreach (string expected in new[] {RoundTexts.TickSprite, RoundTexts.CrossSprite, RoundTexts.WrongSprite,
                                               RoundTexts.WrongPictureFrameSprite})
                Assert.IsTrue(names.Contains(expected), "the sweep finds " + expected);
            UIImageAtlas atlas = GameSprites.Atlas;
            Assert.IsNotNull(atlas, "the game's atlas is a resource of the bundle");
            List<string> missing = new List<string>();
            foreach (string name in names)
                if (atlas.LookupEntry(name) == null && !missing.Contains(name))
                    missing.Add(name);
            Assert.AreEqual("", string.Join(", ", missing.ToArray()), "the atlas has no entry of these names");
        }

        /// The judged looks differ from each other and from the neutral one: each name picks its own
        /// part of the sheet.
        [Test]
        public void TheJudgedSpritesAreDistinctPictures()
        {
            UIImageAtlas atlas = GameSprites.Atlas;
            Assert.IsNotNull(atlas, "the game's atlas");
            string[][] groups = {
                new[] {RoundTexts.NeutralSprite, RoundTexts.RightSprite, RoundTexts.WrongSprite},
                new[] {RoundTexts.RightPictureFrameSprite, RoundTexts.WrongPictureFrameSprite},
                new[] {RoundTexts.TickSprite, RoundTexts.CrossSprite},
            };
            foreach (string[] group in groups)
                for (int i = 0; i < group.Length; ++i)
                    for (int j = i + 1; j < group.Length; ++j)
                    {
                        UIAtlasEntry a = atlas.LookupEntry(group[i]), b = atlas.LookupEntry(group[j]);
                        Assert.IsTrue(a != null && b != null, group[i] + " and " + group[j] + " are in the atlas");
                        Assert.IsFalse(a.outerRect == b.outerRect, group[i] + " and " + group[j] + " are two pictures");
                    }
        }
    }
}
