// The string table: variant and plain keys, loading and its broadcast, the remembered language
// across a restart, a second table, and a language that cannot be found.
using OrvelEngine;
using OrvelTesting;
using Object = OrvelEngine.Object;

namespace OrvelUITests
{
    /// Counts the language-changed messages it receives.
    public class LanguageProbe : MonoBehaviour
    {
        public int changes;
        public UIStringTable table;

        void OnUILanguageChanged(UIStringTable sender)
        {
            ++changes;
            table = sender;
        }
    }

    public class StringTableTests
    {
        const string German = "// greetings\nhello = Hallo\nhello" + UIStringTable.VariantKeySuffix
                              + " = Servus\nbye = Tschuess\n";
        const string English = "hello = Hello\nbye = Bye\n";

        static TextAsset MakeLanguage(string name, string text, bool asResource)
        {
            Assert.IsTrue(EngineHost.CreateTextAsset(name, text, asResource));
            foreach (Object found in Resources.FindObjectsOfTypeAll(typeof(TextAsset)))
                if (found.name == name)
                    return (TextAsset)found;
            Assert.Fail("the language asset was not found");
            return null;
        }

        static UIStringTable TableWith(params TextAsset[] assets)
        {
            GameObject go = new GameObject("Table");
            go.SetActive(false);
            UIStringTable table = go.AddComponent<UIStringTable>();
            table.languageAssets = assets;
            go.SetActive(true);
            return table;
        }

        [Test]
        public void VariantKeysWinAndMissingKeysShowThemselves()
        {
            UIStringTable table = TableWith(MakeLanguage("Deutsch", German, false));
            Assert.AreEqual("Deutsch", table.activeLanguage, "the first asset when nothing is stored");
            // key -> text
            string[,] cases = { { "hello", "Servus" }, { "bye", "Tschuess" }, { "nothing", "nothing" }, { null, "" } };
            for (int i = 0; i < cases.GetLength(0); ++i)
                Assert.AreEqual(cases[i, 1], table.Translate(cases[i, 0]), "key " + cases[i, 0]);
            Assert.IsTrue(UIStringTable.Shared == table);
            Assert.AreEqual("Servus", UIStringTable.TranslateKey("hello"));
        }

        [Test]
        public void ALoadBroadcastsOnceAndTheSameLanguageDoesNothing()
        {
            UIStringTable table = TableWith(MakeLanguage("Deutsch", German, false), MakeLanguage("English", English, false));
            Assert.AreEqual(UIStringTable.DefaultLanguageName, table.activeLanguage);
            GameObject rootA = new GameObject("Root A");
            rootA.AddComponent<UIScreenRoot>();
            LanguageProbe first = rootA.AddComponent<LanguageProbe>();
            GameObject rootB = new GameObject("Root B");
            rootB.AddComponent<UIScreenRoot>();
            GameObject child = new GameObject("Label");
            child.transform.parent = rootB.transform;
            LanguageProbe second = child.AddComponent<LanguageProbe>();
            LanguageProbe outside = new GameObject("Outside").AddComponent<LanguageProbe>();
            table.activeLanguage = "Deutsch";
            Assert.AreEqual(1, first.changes, "root");
            Assert.AreEqual(1, second.changes, "descendant");
            Assert.AreEqual(0, outside.changes, "only through the roots");
            Assert.IsTrue(first.table == table);
            table.activeLanguage = "Deutsch";
            Assert.AreEqual(1, first.changes, "no reload, no broadcast");
            Assert.AreEqual("Servus", table.Translate("hello"));
        }

        [Test]
        public void TheChosenLanguageSurvivesARestart()
        {
            MakeLanguage("English", English, true);
            MakeLanguage("Deutsch", German, true);
            UIStringTable table = UIStringTable.Shared;
            Assert.AreEqual(UIStringTable.StringTableObjectName, table.gameObject.name);
            Assert.AreEqual(UIStringTable.DefaultLanguageName, table.activeLanguage, "found among the resources");
            table.activeLanguage = "Deutsch";
            EngineHost.ReloadPreferences();
            Object.DestroyImmediate(table.gameObject);
            Assert.IsFalse(UIStringTable.Exists);

            UIStringTable restarted = UIStringTable.Shared;
            Assert.IsFalse(ReferenceEquals(table, restarted));
            Assert.AreEqual("Deutsch", restarted.activeLanguage);
            Assert.AreEqual("Servus", restarted.Translate("hello"));
        }

        [Test]
        public void AnUnknownLanguageKeepsTheLoadedOneAndItCanBeChosenAgain()
        {
            UIStringTable table = TableWith(MakeLanguage("Deutsch", German, false), MakeLanguage("English", English, false));
            table.activeLanguage = "English";
            using (LogRecorder warnings = new LogRecorder())
            {
                table.activeLanguage = "Klingon";
                Assert.AreEqual(1, warnings.Count(LogType.Warning, "Klingon"));
            }
            Assert.AreEqual("English", table.activeLanguage);
            Assert.AreEqual("Hello", table.Translate("hello"), "the texts stay");
            Assert.AreEqual("English", PlayerPrefs.GetString(UIStringTable.LanguagePrefKey));
            table.activeLanguage = "Deutsch";
            Assert.AreEqual("Servus", table.Translate("hello"));

            table.activeLanguage = "";
            Assert.AreEqual("hello", table.Translate("hello"), "no language shows the keys");
            Assert.IsFalse(PlayerPrefs.HasKey(UIStringTable.LanguagePrefKey));
            table.activeLanguage = "Deutsch";
            Assert.AreEqual("Servus", table.Translate("hello"), "the earlier language loads again");
        }

        [Test]
        public void AStoredNameIsOnlyLookedUpByName()
        {
            MakeLanguage("English", English, true);
            PlayerPrefs.SetString(UIStringTable.LanguagePrefKey, "../../Documents/English");
            UIStringTable table = UIStringTable.Shared;
            Assert.AreEqual("English", table.activeLanguage, "an unknown stored name falls back to the default");
        }

        [Test]
        public void ASecondTableDestroysItsOwnObject()
        {
            UIStringTable table = TableWith(MakeLanguage("Deutsch", German, false));
            GameObject other = new GameObject("Other");
            other.AddComponent<UIStringTable>();
            EngineHost.StepFrames(1);
            Assert.IsTrue(other == null, "destroyed");
            Assert.IsTrue(UIStringTable.Shared == table);
        }
    }
}
