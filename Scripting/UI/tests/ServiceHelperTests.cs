// The toolkit's device services: the stored interface volume, interface sounds through the
// main camera's listener, data files kept whole and inside their folder, the debug overlay's
// lines, the copy buffer, the inclusive random integer and readable object paths.
using System.IO;
using System.Text;
using OrvelEngine;
using OrvelTesting;
using Object = OrvelEngine.Object;

namespace OrvelUITests
{
    public class ServiceHelperTests
    {
        static GameObject MainCamera()
        {
            GameObject go = new GameObject("Main Camera");
            go.AddComponent<Camera>();
            go.tag = "MainCamera";
            return go;
        }

        static AudioClip SilentClip()
        {
            Assert.IsTrue(EngineHost.CreateSilentAudioClip("click", 64));
            foreach (Object clip in Resources.FindObjectsOfTypeAll(typeof(AudioClip)))
                if (clip.name == "click")
                    return (AudioClip)clip;
            Assert.Fail("the clip was not found");
            return null;
        }

        [Test]
        public void VolumeDefaultsToOneAndAStoredValueSurvivesARestart()
        {
            PlayerPrefs.DeleteKey(UIUtility.EffectsVolumeKey);
            Assert.AreEqual(1f, UIUtility.effectsVolume);
            UIUtility.effectsVolume = 0.3f;
            EngineHost.ReloadPreferences();
            UIUtility.ForgetRunStateForTests();
            Assert.AreEqual(0.3f, UIUtility.effectsVolume);
        }

        [Test]
        public void AFirstSetEqualToTheDefaultIsKeptOverAStoredValue()
        {
            PlayerPrefs.SetFloat(UIUtility.EffectsVolumeKey, 0.3f);
            UIUtility.effectsVolume = 1f;
            Assert.AreEqual(1f, UIUtility.effectsVolume);
            Assert.AreEqual(1f, PlayerPrefs.GetFloat(UIUtility.EffectsVolumeKey, -1f));
        }

        [Test]
        public void InaudibleEffectsPlayNothingAndTheFirstSoundEquipsTheMainCamera()
        {
            GameObject camera = MainCamera();
            AudioClip clip = SilentClip();
            UIUtility.effectsVolume = 0.005f;
            Assert.IsNull(UIUtility.PlayEffect(clip));
            Assert.IsNull(camera.GetComponent<AudioListener>(), "nothing played, nothing added");
            Assert.IsNull(UIUtility.PlayEffect(null));

            UIUtility.effectsVolume = 0.02f;
            AudioSource first = UIUtility.PlayEffect(clip);
            Assert.IsNotNull(first);
            Assert.IsNotNull(camera.GetComponent<AudioListener>());
            Assert.IsTrue(first.gameObject == camera);
            AudioSource second = UIUtility.PlayEffect(clip, 1f, 1.5f);
            Assert.IsTrue(first == second);
            Assert.AreEqual(1.5f, second.pitch);
            Assert.AreEqual(1, Object.FindObjectsOfType(typeof(AudioListener)).Length);
            Assert.AreEqual(1, Object.FindObjectsOfType(typeof(AudioSource)).Length);

            camera.SetActive(false);
            Assert.IsNull(UIUtility.PlayEffect(clip), "an inactive listener plays nothing");
        }

        [Test]
        public void DataFilesAreWrittenReadAndDeleted()
        {
            byte[] bytes = Encoding.UTF8.GetBytes("progress 1");
            Assert.IsTrue(UIUtility.WriteDataFile("save.dat", bytes));
            Assert.AreEqual("progress 1", Encoding.UTF8.GetString(UIUtility.ReadDataFile("save.dat")));
            Assert.IsTrue(UIUtility.WriteDataFile("save.dat", Encoding.UTF8.GetBytes("progress 2")));
            Assert.AreEqual("progress 2", Encoding.UTF8.GetString(UIUtility.ReadDataFile("save.dat")));
            Assert.IsTrue(UIUtility.WriteDataFile("save.dat", null));
            Assert.IsNull(UIUtility.ReadDataFile("save.dat"));
            Assert.IsFalse(File.Exists(Path.Combine(Application.persistentDataPath, "save.dat")));
            Assert.IsTrue(UIUtility.WriteDataFile("never-written", null), "deleting a missing file is no failure");
        }

        [Test]
        public void NamesThatLeaveTheDataFolderAreRefused()
        {
            string outside = Path.Combine(Path.GetDirectoryName(Application.persistentDataPath), "outside.dat");
            File.WriteAllText(outside, "kept");
            string[] refused = { "../outside.dat", "sub/file", "..", ".", "", null, "a\\b", outside };
            foreach (string name in refused)
            {
                Assert.IsFalse(UIUtility.WriteDataFile(name, Encoding.UTF8.GetBytes("x")), "write " + name);
                Assert.IsFalse(UIUtility.WriteDataFile(name, null), "delete " + name);
                Assert.IsNull(UIUtility.ReadDataFile(name), "read " + name);
            }
            Assert.AreEqual("kept", File.ReadAllText(outside));
            Assert.AreEqual(0, Directory.GetFiles(Application.persistentDataPath).Length);
        }

        [Test]
        public void AFailedWriteLeavesTheOldFileWholeAndPostsTheReason()
        {
            Assert.IsTrue(UIUtility.WriteDataFile("save.dat", Encoding.UTF8.GetBytes("the old progress")));
            UIUtility.failNextDataFileWriteForTests = true;
            Assert.IsFalse(UIUtility.WriteDataFile("save.dat", Encoding.UTF8.GetBytes("the new progress, longer")));
            Assert.AreEqual("the old progress", Encoding.UTF8.GetString(UIUtility.ReadDataFile("save.dat")));
            Assert.AreEqual(1, Directory.GetFiles(Application.persistentDataPath).Length, "no partial file is left");
            Assert.AreEqual(1, UIDebugOverlay.postedLines.Count);

            Directory.CreateDirectory(Path.Combine(Application.persistentDataPath, "folder"));
            Assert.IsFalse(UIUtility.WriteDataFile("folder", Encoding.UTF8.GetBytes("x")), "a name taken by a folder");
            Assert.AreEqual(2, UIDebugOverlay.postedLines.Count);
        }

        [Test]
        public void TheOverlayKeepsTheNewest21LinesOnOneObject()
        {
            for (int i = 1; i <= 25; ++i)
                UIDebugOverlay.PostLine("post " + i);
            Assert.AreEqual(21, UIDebugOverlay.postedLines.Count);
            Assert.AreEqual("post 5", UIDebugOverlay.postedLines[0]);
            Assert.AreEqual("post 25", UIDebugOverlay.postedLines[20]);
            Assert.AreEqual(1, Object.FindObjectsOfType(typeof(UIDebugOverlay)).Length);
            Assert.IsNotNull(GameObject.Find(UIDebugOverlay.OverlayObjectName));
        }

        [Test]
        public void CopyBufferRandomIntegersAndObjectPaths()
        {
            UIUtility.clipboardText = "copied text";
            Assert.AreEqual("copied text", GUIUtility.systemCopyBuffer);
            GUIUtility.systemCopyBuffer = "pasted";
            Assert.AreEqual("pasted", UIUtility.clipboardText);

            Assert.AreEqual(3, UIUtility.RandomInclusive(3, 3));
            bool sawLowest = false, sawHighest = false;
            for (int i = 0; i < 400; ++i)
            {
                int value = UIUtility.RandomInclusive(1, 6);
                Assert.IsTrue(value >= 1 && value <= 6, "value " + value);
                sawLowest |= value == 1;
                sawHighest |= value == 6;
            }
            Assert.IsTrue(sawLowest && sawHighest);

            GameObject a = new GameObject("A");
            GameObject b = UIUtility.CreateChild(a);
            b.name = "B";
            GameObject c = UIUtility.CreateChild(b);
            c.name = "C";
            Assert.AreEqual("\"A/B/C\"", UIUtility.HierarchyPath(c));
        }
    }
}
