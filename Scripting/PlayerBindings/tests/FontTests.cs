// Font from scripts: creation, a dynamic font's character requests and records, a bitmap font's
// records and refused overrides, the rebuild listeners, the vertex count and a destroyed font.
using System;
using OrvelEngine;
using OrvelTesting;
using Object = OrvelEngine.Object;

namespace PlayerBindingTests
{
    public class FontTests
    {
        const string kOverrideError = "Font size and style overrides are only supported for dynamic fonts.";
        const string kFace = "DejaVuSans.ttf";

        static Font BitmapFontWithA(float width)
        {
            Font font = new Font("Bitmap");
            CharacterInfo a = new CharacterInfo();
            a.index = 'a';
            a.uv = new Rect(0f, 0f, 0.25f, 0.25f);
            a.vert = new Rect(0f, 0f, 8f, -10f);
            a.width = width;
            font.characterInfo = new CharacterInfo[] { a };
            return font;
        }

        [Test]
        public void ANewFontIsNamedAndBoundToItsWrapper()
        {
            Font font = new Font("X");
            Assert.IsTrue(font, "the wrapper reaches a live native font");
            Assert.AreEqual("X", font.name);
            Assert.IsFalse(font.dynamic);
            Assert.AreEqual("", new Font().name);
        }

        [Test]
        public void TheMaterialIsTheOneSetAndNullClearsIt()
        {
            Font font = NativeHooks.MakeDynamicFont(kFace, 16);
            Assert.IsTrue(font.material == null, "a font made without a material has none");
            Material material = NativeHooks.MakeMaterial();
            font.material = material;
            Assert.IsTrue(font.material == material, "the font hands back the material it was given");
            font.material = null;
            Assert.IsTrue(font.material == null, "null clears the material");
        }

        [Test]
        public void ADynamicFontAnswersForRequestedCharacters()
        {
            Font font = NativeHooks.MakeDynamicFont(kFace, 16);
            Assert.IsTrue(font.dynamic);
            CharacterInfo info;
            Assert.IsFalse(font.GetCharacterInfo('a', out info), "not requested yet");
            font.RequestCharactersInTexture("abc");
            Assert.IsTrue(font.GetCharacterInfo('a', out info));
            Assert.AreEqual(97, info.index);
            Assert.AreEqual(0, info.size);
            Assert.AreEqual(0, info.style);
            Assert.IsTrue(info.width > 0f, "a has an advance");
            Assert.IsFalse(font.GetCharacterInfo('a', out info, 24), "not requested at 24");
            font.RequestCharactersInTexture("a", 24, FontStyle.Bold);
            Assert.IsTrue(font.GetCharacterInfo('a', out info, 24, FontStyle.Bold));
            Assert.AreEqual(24, info.size);
            Assert.AreEqual((int)FontStyle.Bold, info.style);
            Assert.IsTrue(font.HasCharacter('z'), "a dynamic font answers from its face");
            Assert.AreEqual("DejaVu Sans", font.fontNames[0]);
        }

        [Test]
        public void ABitmapFontAnswersOverridesForItsOwnSizeAndLogs()
        {
            Font font = BitmapFontWithA(7f);
            CharacterInfo info;
            using (LogRecorder log = new LogRecorder())
            {
                Assert.IsTrue(font.GetCharacterInfo('a', out info));
                Assert.AreEqual(0, log.CountContaining(kOverrideError));
                Assert.IsTrue(font.GetCharacterInfo('a', out info, 20));
                Assert.IsTrue(log.CountContaining(kOverrideError) > 0, "the override error is logged");
            }
            Assert.AreEqual(20, info.size, "the record takes the requested size");
            Assert.AreEqual(7f, info.width, "the answer is the font's own size");
            Assert.IsTrue(font.HasCharacter('a'));
            Assert.IsFalse(font.HasCharacter('b'));
            Assert.IsFalse(font.GetCharacterInfo('b', out info));
        }

        [Test]
        public void CharacterRecordsRoundTripAndBitmapNamesStay()
        {
            Font font = BitmapFontWithA(7f);
            CharacterInfo[] records = font.characterInfo;
            Assert.AreEqual(1, records.Length);
            Assert.AreEqual(97, records[0].index);
            Assert.AreEqual(7f, records[0].width);
            Assert.AreEqual(new Rect(0f, 0f, 8f, -10f), records[0].vert);
            CharacterInfo unnumbered = records[0];
            unnumbered.index = -1;
            font.characterInfo = new CharacterInfo[] { records[0], unnumbered };
            Assert.AreEqual(1, font.characterInfo[1].index, "a record without a code takes its position");
            string[] names = font.fontNames;
            using (LogRecorder log = new LogRecorder())
            {
                font.fontNames = new string[] { "Other" };
                Assert.AreEqual(1, log.CountContaining("Font.names can only be set for dynamic fonts."));
            }
            Assert.AreEqual(names.Length, font.fontNames.Length);
        }

        // The calls of the listener, hooked up by `hook`, during one request that holds more large
        // glyphs than a fresh font's texture has room for (so the texture is rebuilt).
        static int CallsDuringARebuild(Action<Font, Font.FontTextureRebuildCallback> hook)
        {
            Font font = NativeHooks.MakeDynamicFont(kFace, 16);
            int calls = 0;
            hook(font, () => ++calls);
            font.RequestCharactersInTexture("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 96);
            int afterRebuild = calls;
            font.RequestCharactersInTexture("ABC", 96);
            Assert.AreEqual(afterRebuild, calls, "characters already there rebuild nothing");
            return calls;
        }

        [Test]
        public void RebuildListenersAreCalledOncePerAdditionUntilTheFieldIsCleared()
        {
            Assert.AreEqual(2, CallsDuringARebuild((font, listener) => {
                font.add_textureRebuildCallback(listener);
                font.add_textureRebuildCallback(listener);
            }), "added twice");
            Assert.AreEqual(1, CallsDuringARebuild((font, listener) => {
                font.add_textureRebuildCallback(listener);
                font.add_textureRebuildCallback(listener);
                font.remove_textureRebuildCallback(listener);
            }), "added twice, removed once");
            Assert.AreEqual(0, CallsDuringARebuild((font, listener) => {
                font.add_textureRebuildCallback(listener);
                font.remove_textureRebuildCallback(listener);
            }), "the last removal");
            Assert.AreEqual(0, CallsDuringARebuild((font, listener) => {
                font.add_textureRebuildCallback(listener);
                font.add_textureRebuildCallback(listener);
                font.textureRebuildCallback = null;
            }), "the field cleared");
            Assert.AreEqual(1, CallsDuringARebuild((font, listener) => font.textureRebuildCallback = listener),
                            "the field set");
        }

        [Test]
        public void VertexCountForTextIsFourPerCharacterPlusOneQuad()
        {
            Assert.AreEqual(4, Font.VertexCountForText(""));
            Assert.AreEqual(16, Font.VertexCountForText("abc"));
        }

        [Test]
        public void CallsOnADestroyedFontRaiseTheNullReferenceError()
        {
            Font font = new Font("Gone");
            Object.DestroyImmediate(font);
            CharacterInfo info;
            Action[] calls =
            {
                () => font.RequestCharactersInTexture("a"),
                () => font.GetCharacterInfo('a', out info),
                () => font.HasCharacter('a'),
                () => { bool unused = font.dynamic; },
                () => { string[] unused = font.fontNames; },
                () => font.fontNames = new string[0],
                () => { CharacterInfo[] unused = font.characterInfo; },
                () => font.characterInfo = new CharacterInfo[0],
            };
            for (int i = 0; i < calls.Length; ++i)
                Assert.Throws<NullReferenceException>(calls[i]);
        }
    }
}
