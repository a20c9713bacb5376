// Small menu scenes for the screen tests: a sound player whose clips are told apart by their
// names, a bootstrap whose slots hold the given controllers, and buttons, labels, images and
// tweens made by name under one panel.
using System;
using OrvelEngine;
using OrvelTesting;
using Object = OrvelEngine.Object;

namespace GameEngineTests
{
    static class MenuFixture
    {
        public const int ClipCount = 27;
        const int ClipSamples = 64;

        static GameObject s_Panel;

        /// The sound player with clips "clip0" to "clip26" and the sound holder with its source.
        public static SoundPlayer MakeSounds()
        {
            GameEngineHost.UseTestSettings();
            AudioClip[] clips = new AudioClip[ClipCount];
            for (int i = 0; i < ClipCount; ++i)
                Assert.IsTrue(EngineHost.CreateSilentAudioClip("clip" + i, ClipSamples));
            foreach (Object found in Resources.FindObjectsOfTypeAll(typeof(AudioClip)))
                for (int i = 0; i < ClipCount; ++i)
                    if (found.name == "clip" + i)
                        clips[i] = (AudioClip)found;
            GameObject holder = new GameObject(SoundPlayer.SoundHolderName);
            holder.AddComponent<AudioSource>();
            GameObject go = new GameObject("Sounds");
            go.SetActive(false);
            SoundPlayer sound = go.AddComponent<SoundPlayer>();
            sound.clips = clips;
            go.SetActive(true);
            return sound;
        }

        /// The index of the clip the source holds; -1 for none.
        public static int ClipIndex(AudioSource source)
        {
            AudioClip clip = source.clip;
            return clip == null ? -1 : int.Parse(clip.name.Substring(4));
        }

        public static AudioSource HolderSource()
        {
            return GameObject.Find(SoundPlayer.SoundHolderName).GetComponent<AudioSource>();
        }

        /// A bootstrap whose slots hold the controller types (by slot), each added disabled; no
        /// screen is shown yet.
        public static GameObject MakeBootstrap(params Type[] slots)
        {
            GameObject go = new GameObject("Bootstrap");
            go.SetActive(false);
            for (int slot = 0; slot < slots.Length && slot < AppBootstrap.ScreenSlots.Length; ++slot)
            {
                if (slots[slot] == null)
                    continue;
                AppBootstrap.ScreenSlots[slot] = slots[slot].FullName;
                Behaviour screen = (Behaviour)go.AddComponent(slots[slot]);
                screen.enabled = false;
            }
            go.AddComponent<AppBootstrap>();
            go.SetActive(true);
            return go;
        }

        public static GameObject Panel
        {
            get
            {
                if (!s_Panel)
                {
                    s_Panel = new GameObject("MenuPanel");
                    s_Panel.AddComponent<UIBatchPanel>();
                }
                return s_Panel;
            }
        }

        public static GameObject Make(string name, GameObject parent = null)
        {
            GameObject go = new GameObject(name);
            go.transform.parent = (parent ?? Panel).transform;
            return go;
        }

        /// A button with a collider, its hub carrying the action and an audio source of its own.
        public static GameObject Button(string name, string action, GameObject parent = null)
        {
            GameObject go = Make(name, parent);
            go.AddComponent<BoxCollider>();
            go.AddComponent<UIActionButton>();
            go.AddComponent<AudioSource>();
            go.AddComponent<MenuActionHub>().actionName = action;
            return go;
        }

        public static UITextWidget Label(string name, GameObject parent = null)
        {
            return Make(name, parent).AddComponent<UITextWidget>();
        }

        public static UIImageWidget Image(string name, GameObject parent = null)
        {
            return Make(name, parent).AddComponent<UIImageWidget>();
        }

        /// A panel object with an audio source and a position tween from `from` to the origin.
        public static UIPositionTween SlidingPanel(string name, Vector3 from, GameObject parent = null)
        {
            GameObject go = Make(name, parent);
            go.AddComponent<AudioSource>();
            UIPositionTween tween = go.AddComponent<UIPositionTween>();
            tween.startValue = from;
            tween.endValue = Vector3.zero;
            tween.durationSeconds = 0.5f;
            tween.enabled = false;
            return tween;
        }

        public static UIAlphaTween Backdrop(string name, GameObject parent = null)
        {
            GameObject go = Make(name, parent);
            go.AddComponent<UIImageWidget>();
            UIAlphaTween tween = go.AddComponent<UIAlphaTween>();
            tween.startValue = 0f;
            tween.endValue = 1f;
            tween.durationSeconds = 0.5f;
            tween.enabled = false;
            return tween;
        }

        public static bool Interactive(string buttonName)
        {
            return GameObject.Find(buttonName).GetComponent<UIActionButton>().IsInteractive();
        }

        /// Presses and releases a key over two frames; the release is seen in the second.
        public static void TapKey(KeyCode key)
        {
            EngineHost.SetKeyState((int)key, true);
            EngineHost.StepFrames(1);
            EngineHost.SetKeyState((int)key, false);
            EngineHost.StepFrames(1);
        }
    }
}
