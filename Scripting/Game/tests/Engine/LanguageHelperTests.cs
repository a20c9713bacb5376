// The shown language on the engine: the chosen language's texts load into the toolkit's string
// table, the replaced language gets the default table and fonts, the alternative-font language
// gets the alternative pair, and without a table a key stands for its text.
using OrvelEngine;
using OrvelTesting;

namespace GameEngineTests
{
    public class LanguageHelperTests
    {
        static UITextFont Font(string name)
        {
            return new GameObject(name).AddComponent<UITextFont>();
        }

        static LanguageHelper MakeHelper()
        {
            GameEngineHost.UseTestSettings();
            Assert.IsTrue(EngineHost.CreateTextAsset("English", "Play = Play\nQuit = Quit\n", true));
            Assert.IsTrue(EngineHost.CreateTextAsset("Portuguese", "Play = Jogar\n", true));
            Assert.IsTrue(EngineHost.CreateTextAsset("Japanese", "Play = Asobu\n", true));
            GameObject go = new GameObject("Bootstrap");
            go.SetActive(false);
            LanguageHelper helper = go.AddComponent<LanguageHelper>();
            helper.RegularFont = Font("Regular");
            helper.AccentFont = Font("Accent");
            helper.RegularFontAlt = Font("RegularAlt");
            helper.AccentFontAlt = Font("AccentAlt");
            go.SetActive(true);
            return helper;
        }

        [Test]
        public void WithoutAStringTableAKeyIsItsOwnText()
        {
            Assert.IsFalse(UIStringTable.Exists);
            Assert.AreEqual("Play", LanguageHelper.Localize("Play"));
        }

        [Test]
        public void ThePortugueseTableLoadsWithTheRegularFonts()
        {
            LanguageHelper helper = MakeHelper();
            helper.UseLanguageOf("Portuguese");
            Assert.AreEqual("Portuguese", UIStringTable.Shared.activeLanguage);
            Assert.AreEqual("Jogar", LanguageHelper.Localize("Play"));
            Assert.AreEqual("Jogar", PlatformCommunicator.TextLookup("Play"), "the bridge's lookup");
            Assert.AreEqual(helper.RegularFont, LanguageHelper.CurrentFont);
            Assert.AreEqual(helper.AccentFont, LanguageHelper.CurrentAccentFont);
        }

        [Test]
        public void TheReplacedLanguageGetsTheDefaultTableAndFonts()
        {
            LanguageHelper helper = MakeHelper();
            helper.UseLanguageOf("Japanese");
            helper.UseLanguageOf(LanguageHelper.ReplacedLanguageName);
            Assert.AreEqual(LanguageHelper.DefaultLanguageName, UIStringTable.Shared.activeLanguage);
            Assert.AreEqual(LanguageHelper.DefaultLanguageName, LanguageHelper.CurrentLanguage);
            Assert.AreEqual("Quit", LanguageHelper.Localize("Quit"));
            Assert.AreEqual("Play", LanguageHelper.Localize("Play"));
            Assert.AreEqual(helper.RegularFont, LanguageHelper.CurrentFont);
        }

        [Test]
        public void TheAlternativeFontLanguageGetsTheAlternativePair()
        {
            LanguageHelper helper = MakeHelper();
            helper.UseLanguageOf(LanguageHelper.AltFontLanguageName);
            Assert.AreEqual("Asobu", LanguageHelper.Localize("Play"));
            Assert.AreEqual(helper.RegularFontAlt, LanguageHelper.CurrentFont);
            Assert.AreEqual(helper.AccentFontAlt, LanguageHelper.CurrentAccentFont);
        }

        [Test]
        public void AResetKeepsTheStringTablesRememberedLanguage()
        {
            MakeHelper().UseLanguageOf("Portuguese");
            ProgressStore.StartUp();
            ProgressStore.ResetProgress();
            Assert.AreEqual("Portuguese", PlayerPrefs.GetString(UIStringTable.LanguagePrefKey, ""));
        }
    }
}
