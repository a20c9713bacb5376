// The content localiser: a label keyed by its own text follows the language, a label inside a
// text entry changes only the placeholder, and an image follows the translated image name.
using OrvelEngine;
using OrvelTesting;
using Object = OrvelEngine.Object;

namespace OrvelUITests
{
    public class ContentLocalizerTests
    {
        const string Swedish = "bye = Hej da\npicture = Bar\n";
        const string English = "bye = Bye\npicture = Panel\n";

        static TextAsset MakeLanguage(string name, string text)
        {
            Assert.IsTrue(EngineHost.CreateTextAsset(name, text, false));
            foreach (Object found in Resources.FindObjectsOfTypeAll(typeof(TextAsset)))
                if (found.name == name)
                    return (TextAsset)found;
            Assert.Fail("the language asset was not found");
            return null;
        }

        static UIStringTable MakeTable()
        {
            GameObject go = new GameObject("Table");
            go.SetActive(false);
            UIStringTable table = go.AddComponent<UIStringTable>();
            table.languageAssets = new[] { MakeLanguage("Svenska", Swedish), MakeLanguage("English", English) };
            go.SetActive(true);
            table.activeLanguage = "Svenska";
            return table;
        }

        static UITextWidget Label(GameObject parent, string text)
        {
            GameObject go = UIUtility.CreateChild(parent);
            UITextWidget label = go.AddComponent<UITextWidget>();
            label.font = HandMadeFont.Create();
            label.text = text;
            go.AddComponent<UIContentLocalizer>();
            return label;
        }

        [Test]
        public void LabelsFollowTheLanguageAndAnEntryKeepsItsTypedText()
        {
            UIStringTable table = MakeTable();
            GameObject root = new GameObject("Root");
            root.AddComponent<UIScreenRoot>();
            UITextWidget label = Label(root, "bye");
            UITextWidget empty = Label(root, "");
            GameObject entryObject = UIUtility.CreateChild(root);
            UITextWidget entryLabel = Label(entryObject, "bye");
            UITextEntry entry = entryObject.AddComponent<UITextEntry>();
            EngineHost.StepFrames(1);
            Assert.AreEqual("Hej da", label.text);
            Assert.AreEqual("", empty.text);
            Assert.AreEqual("Hej da", entry.placeholderText);
            Assert.AreEqual("Hej da", entryLabel.text, "the placeholder shows while the entry is empty");

            entry.enteredText = "typed";
            table.activeLanguage = "English";
            Assert.AreEqual("Bye", label.text);
            Assert.AreEqual("Bye", entry.placeholderText);
            Assert.AreEqual("typed", entryLabel.text, "typed text stays");

            label.text = "changed by the game";
            root.BroadcastMessage(UIStringTable.LanguageChangedMessage, table);
            Assert.AreEqual("changed by the game", label.text, "the same language applies nothing");
            label.gameObject.SetActive(false);
            label.gameObject.SetActive(true);
            Assert.AreEqual("Bye", label.text, "an enable applies again with the remembered key");
        }

        [Test]
        public void AnImageTakesTheTranslatedImageAndItsSize()
        {
            UIStringTable table = MakeTable();
            GameObject root = new GameObject("Root");
            root.AddComponent<UIScreenRoot>();
            GameObject go = UIUtility.CreateChild(root);
            UIImageWidget image = go.AddComponent<UIImageWidget>();
            image.imageAtlas = TestAtlas.Create(false);
            UIContentLocalizer localizer = go.AddComponent<UIContentLocalizer>();
            localizer.translationKey = "picture";
            EngineHost.StepFrames(1);
            Assert.AreEqual("Bar", image.imageName);
            Assert.AreEqual(new Vector3(64f, 16f, 1f), go.transform.localScale);
            table.activeLanguage = "English";
            Assert.AreEqual("Panel", image.imageName);
            Assert.AreEqual(new Vector3(32f, 32f, 1f), go.transform.localScale);
        }
    }
}
