// The drop-down list by touch: a tap opens the popup, whose label colliders span its width; a
// tap on an entry picks it once and closes the popup; escape closes it. Then the language picker
// and the persistent choices built on lists and toggles.
using OrvelEngine;
using OrvelTesting;
using Object = OrvelEngine.Object;

namespace OrvelUITests
{
    /// Logs the entries a list announces to it.
    public class PickProbe : MonoBehaviour
    {
        public static readonly System.Collections.Generic.List<string> picks =
            new System.Collections.Generic.List<string>();

        void OnDropDownPicked(string entry)
        {
            picks.Add(entry);
        }
    }

    public class DropDownListTests
    {
        const float PixelsPerPoint = 2f;
        const float PanelZ = 10f;

        static UIDropDownList MakeList(string name, params string[] entries)
        {
            GameObject panel = new GameObject("panel");
            panel.AddComponent<UIBatchPanel>();
            panel.transform.position = new Vector3(0f, 0f, PanelZ);
            UIImageAtlas atlas = TestAtlas.Create(false);
            UIImageWidget button = UIUtility.CreateWidget<UIImageWidget>(panel);
            button.name = name;
            button.imageAtlas = atlas;
            button.imageName = "Bar";
            button.SnapToPixels();
            button.transform.localPosition = new Vector3(0f, 232f, 0f);
            UIUtility.FitBoxCollider(button.gameObject);
            UIDropDownList list = button.gameObject.AddComponent<UIDropDownList>();
            list.listAtlas = atlas;
            list.listFont = HandMadeFont.Create();
            list.backgroundImageName = "Panel";
            list.highlightImageName = "Bar";
            list.animatePopup = false;
            list.entryTexts.AddRange(entries);
            return list;
        }

        /// A list of the entries under an event camera, started and opened by a click.
        static UIDropDownList OpenedList(params string[] entries)
        {
            EventScene.MakeCamera("camera", 0);
            UIDropDownList list = MakeList("List", entries);
            EngineHost.StepFrames(1);
            list.gameObject.SendMessage("OnUIClick");
            Assert.IsTrue(list.IsOpen);
            return list;
        }

        /// A touch-script line for the world point.
        static string Touch(int frame, string phase, Vector3 world)
        {
            float x = (world.x + EventScene.ScreenWidth / 2f) / PixelsPerPoint;
            float y = (EventScene.ScreenHeight / 2f - world.y) / PixelsPerPoint;
            return frame + " 0 " + phase + " " + x + " " + y + "\n";
        }

        static void Tap(Vector3 world)
        {
            EngineHost.PlayTouchScript(Touch(1, "began", world) + Touch(2, "ended", world));
            EngineHost.StepFrames(3);
        }

        static Vector3 ColliderCentre(Component c)
        {
            BoxCollider box = c.GetComponent<BoxCollider>();
            return c.transform.TransformPoint(box.center);
        }

        [Test]
        public void ATapOpensTheListAndATapOnAnEntryPicksItOnceAndCloses()
        {
            EventScene.MakeCamera("camera", 0);
            UIDropDownList list = MakeList("List", "hello", "world", "red");
            GameObject receiver = new GameObject("Receiver");
            receiver.AddComponent<PickProbe>();
            list.notifyTarget = receiver;
            EngineHost.StepFrames(1);
            Assert.AreEqual("hello", list.currentEntry, "the first entry at start");
            PickProbe.picks.Clear();

            Tap(ColliderCentre(list));
            Assert.IsTrue(list.IsOpen);
            Assert.AreEqual(3, list.labels.Count);
            UITextWidget longest = list.labels[0];
            UITextWidget shortest = list.labels[2];
            float longWidth = longest.GetComponent<BoxCollider>().size.x * longest.transform.lossyScale.x;
            float shortWidth = shortest.GetComponent<BoxCollider>().size.x * shortest.transform.lossyScale.x;
            Assert.AreNear(longWidth, shortWidth, 0.001, "every row is as wide as the popup");
            Transform background = list.labels[0].transform.parent.GetComponentInSubtree<UIImageWidget>().transform;
            Assert.IsTrue(longWidth < background.localScale.x && longWidth > background.localScale.x / 2f,
                          "within the background: " + longWidth + " of " + background.localScale.x);

            Tap(ColliderCentre(list.labels[2]));
            Assert.AreEqual("red", list.currentEntry);
            Assert.AreEqual("red", string.Join(",", PickProbe.picks.ToArray()));
            Assert.IsFalse(list.IsOpen, "the press moved the selection away");

            Tap(ColliderCentre(list));
            Assert.IsTrue(list.IsOpen);
            list.gameObject.SendMessage("OnUIKey", KeyCode.Escape);
            Assert.IsFalse(list.IsOpen);
            EngineHost.StepFrames(1);
            Assert.AreEqual(0, Object.FindObjectsOfType(typeof(UIEventRelay)).Length, "the popup is gone");
        }

        [Test]
        public void ASlicedBackgroundDrawsNineSlicedWithItsEntriesInsetByItsBorder()
        {
            UIDropDownList list = OpenedList("hello", "world");
            Transform popup = list.labels[0].transform.parent;
            UIImageWidget background = null, highlight = null;
            foreach (UIImageWidget image in popup.GetComponentsInSubtree<UIImageWidget>())
            {
                if (image.imageName == "Panel")
                    background = image;
                else if (image.imageName == "Bar")
                    highlight = image;
            }
            // "Panel" has an 8-pixel frame on every side; "Bar" has none.
            Assert.AreEqual(UIImageKind.NineSliced, background.imageKind, "the framed entry slices");
            Assert.AreEqual(UIImageKind.Stretched, highlight.imageKind, "the frameless entry stretches");
            Assert.AreNear(8f, background.sliceBorder.x, 0.0001, "left border");
            Assert.AreNear(8f, background.transform.localPosition.y, 0.0001, "raised by its top border");
            foreach (UITextWidget label in list.labels)
                Assert.AreNear(8f + list.itemPadding.x, label.transform.localPosition.x, 0.0001, "inset by border and padding");
        }

        [Test]
        public void ArrowKeysStepThroughTheEntriesWithinTheList()
        {
            UIDropDownList list = OpenedList("hello", "world");
            list.gameObject.SendMessage("OnUIKey", (KeyCode)273);
            Assert.AreEqual("hello", list.currentEntry, "up on the first entry");
            list.gameObject.SendMessage("OnUIKey", (KeyCode)274);
            list.gameObject.SendMessage("OnUIKey", (KeyCode)274);
            Assert.AreEqual("world", list.currentEntry, "down on the last entry stays");
        }

        [Test]
        public void ALowListOpensAboveItselfAndAnAnimatedPopupGoesAfterItsFade()
        {
            EventScene.MakeCamera("camera", 0);
            UIDropDownList high = MakeList("High", "hello", "world");
            UIDropDownList low = MakeList("Low", "hello", "world");
            low.transform.localPosition = new Vector3(0f, -300f, 0f);
            low.animatePopup = true;
            EngineHost.StepFrames(1);
            high.gameObject.SendMessage("OnUIClick");
            low.gameObject.SendMessage("OnUIClick");
            Transform highPopup = high.labels[0].transform.parent;
            Transform lowPopup = low.labels[0].transform.parent;
            Assert.IsTrue(highPopup.localPosition.y < high.transform.localPosition.y, "the high list opens below");
            Assert.IsTrue(lowPopup.localPosition.y > low.transform.localPosition.y, "the low list opens above");

            EngineHost.StepFrames(30);
            low.gameObject.SendMessage("OnUISelect", false);
            Assert.IsFalse(low.IsOpen);
            Assert.IsTrue(lowPopup != null, "the popup fades first");
            EngineHost.StepFrames(30);
            Assert.IsTrue(lowPopup == null, "and is destroyed after the fade");
        }

        [Test]
        public void ThePickerListsTheLanguagesThatExistAndAPickSwitchesOnce()
        {
            Assert.IsTrue(EngineHost.CreateTextAsset("Alpha", "k = a\n", false));
            Assert.IsTrue(EngineHost.CreateTextAsset("Gamma", "k = g\n", false));
            TextAsset alpha = null, gamma = null;
            foreach (Object found in Resources.FindObjectsOfTypeAll(typeof(TextAsset)))
            {
                if (found.name == "Alpha")
                    alpha = (TextAsset)found;
                else if (found.name == "Gamma")
                    gamma = (TextAsset)found;
            }
            GameObject tableObject = new GameObject("Table");
            tableObject.SetActive(false);
            UIStringTable table = tableObject.AddComponent<UIStringTable>();
            table.languageAssets = new[] { alpha, null, gamma };
            tableObject.SetActive(true);
            table.activeLanguage = "Alpha";
            LanguageProbe probe = new GameObject("Root").AddComponent<LanguageProbe>();
            probe.gameObject.AddComponent<UIScreenRoot>();

            UIDropDownList list = MakeList("Languages");
            list.gameObject.AddComponent<UILanguagePicker>();
            EngineHost.StepFrames(1);
            Assert.AreEqual("Alpha,Gamma", string.Join(",", list.entryTexts.ToArray()));
            Assert.AreEqual("Alpha", list.currentEntry);
            Assert.AreEqual(0, probe.changes, "filling the list switches nothing");
            list.currentEntry = "Gamma";
            Assert.AreEqual("Gamma", table.activeLanguage);
            Assert.AreEqual(1, probe.changes);
        }

        [Test]
        public void ChoicesAreRestoredFromTheStoreAndStoredOnChange()
        {
            PlayerPrefs.DeleteKey(UIPersistentChoice.PersistentChoiceKeyPrefix + "Sound");
            GameObject toggleObject = new GameObject("Sound");
            toggleObject.SetActive(false);
            UIToggleBox toggle = toggleObject.AddComponent<UIToggleBox>();
            toggle.startsOn = false;
            toggleObject.AddComponent<UIPersistentChoice>();
            toggleObject.SetActive(true);
            EngineHost.StepFrames(1);
            Assert.IsTrue(toggle.isOn, "nothing stored starts on");
            toggle.isOn = false;
            Assert.AreEqual(0, PlayerPrefs.GetInt(UIPersistentChoice.PersistentChoiceKeyPrefix + "Sound", 5));

            PlayerPrefs.SetString("choice.list", "world");
            UIDropDownList list = MakeList("Choice", "hello", "world");
            list.gameObject.SetActive(false);
            list.gameObject.AddComponent<UIPersistentChoice>().prefsKey = "choice.list";
            list.gameObject.SetActive(true);
            EngineHost.StepFrames(1);
            Assert.AreEqual("world", list.currentEntry);
            list.currentEntry = "hello";
            Assert.AreEqual("hello", PlayerPrefs.GetString("choice.list", ""));
        }
    }
}
