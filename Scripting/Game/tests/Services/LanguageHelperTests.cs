// The choice of the shown language from the system language.
using OrvelTesting;

namespace GameTests
{
    public class LanguageHelperTests
    {
        [Test]
        public void TheReplacedLanguageGetsTheDefaultAndOnlyTheAlternativeLanguageItsFonts()
        {
            string[][] cases = {
                new[] {"Portuguese", "Portuguese"}, new[] {LanguageHelper.ReplacedLanguageName, LanguageHelper.DefaultLanguageName},
                new[] {LanguageHelper.AltFontLanguageName, LanguageHelper.AltFontLanguageName}, new[] {"English", "English"}
            };
            foreach (string[] c in cases)
                Assert.AreEqual(c[1], LanguageHelper.ChooseLanguage(c[0]), c[0]);
            Assert.IsTrue(LanguageHelper.UsesAlternativeFonts(LanguageHelper.AltFontLanguageName));
            Assert.IsFalse(LanguageHelper.UsesAlternativeFonts(LanguageHelper.ChooseLanguage(LanguageHelper.ReplacedLanguageName)));
            Assert.IsFalse(LanguageHelper.UsesAlternativeFonts("Portuguese"));
            Assert.AreEqual("Unknown", ((OrvelEngine.SystemLanguage)40).ToString(), "as the enumeration names it");
        }
    }
}
