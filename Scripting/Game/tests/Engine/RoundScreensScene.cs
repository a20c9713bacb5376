// The loading, pause and results screens' objects built in code under the fixture's panel, with
// the names the screens look for, the shared back button they move, and a bootstrap whose slots
// hold the given controllers.
using System;
using OrvelEngine;
using OrvelTesting;

namespace GameEngineTests
{
    static class RoundScreensScene
    {
        public static UIPositionTween Slide(GameObject go, Vector3 from, Vector3 to)
        {
            UIPositionTween tween = go.AddComponent<UIPositionTween>();
            tween.startValue = from;
            tween.endValue = to;
            tween.durationSeconds = 0.4f;
            tween.enabled = false;
            return tween;
        }

        public static UIAlphaTween Fade(GameObject go)
        {
            if (!go.GetComponent<UIWidget>())
                go.AddComponent<UIImageWidget>();
            UIAlphaTween tween = go.AddComponent<UIAlphaTween>();
            tween.startValue = 0f;
            tween.endValue = 1f;
            tween.durationSeconds = 0.4f;
            tween.enabled = false;
            return tween;
        }

        public static GameObject Sliding(string name, GameObject parent)
        {
            GameObject go = MenuFixture.Make(name, parent);
            go.AddComponent<AudioSource>();
            Slide(go, new Vector3(0f, -800f, 0f), Vector3.zero);
            return go;
        }

        /// The shared back button, sliding in from the left.
        public static GameObject BackButton()
        {
            GameObject button = MenuFixture.Button(SharedBackButton.BackButtonName, MenuActionHub.ActionInert);
            Slide(button, new Vector3(-400f, 0f, 0f), Vector3.zero);
            return button;
        }

        public static void BuildLoading()
        {
            GameObject root = MenuFixture.Make(LoadingScreen.LoadingRootName);
            root.transform.localPosition = new Vector3(0f, 900f, 0f);
            MenuFixture.Label(LoadingScreen.LoadingLabelName, root);
            MenuFixture.Label(LoadingScreen.LoadingCaptionName, root);
            foreach (string name in new[] {LoadingScreen.LoadingLabelName, LoadingScreen.LoadingCaptionName,
                                           LoadingScreen.LoadingBackdropName, LoadingScreen.LoadingFadeAName,
                                           LoadingScreen.LoadingFadeBName})
                Fade(GameObject.Find(name) ?? MenuFixture.Make(name, root));
            GameObject.Find(LoadingScreen.LoadingBackdropName).transform.localScale = new Vector3(1f, 2f, 1f);
        }

        public static void BuildPause()
        {
            GameObject root = MenuFixture.Make(PauseScreen.PauseRootName);
            foreach (string name in new[] {PauseScreen.PauseLabel1Name, PauseScreen.PauseLabel2Name,
                                           PauseScreen.PauseLabel3Name, PauseScreen.PauseLabel4Name})
                MenuFixture.Label(name, root);
            Sliding(PauseScreen.PausePanelName, root);
            Fade(MenuFixture.Make(PauseScreen.PauseBackdropName, root));
            MenuFixture.Button(PauseScreen.PauseResumeName, MenuActionHub.ActionResume, root);
            MenuFixture.Button(PauseScreen.PauseButtonBName, MenuActionHub.ActionRestart, root);
            MenuFixture.Button(PauseScreen.PauseButtonCName, MenuActionHub.ActionQuitRound, root);
        }

        /// The sound player and a bootstrap (with the progress store) whose slots hold the types
        /// (by slot; null leaves a slot as it is); no screen is shown yet.
        public static GameObject Bootstrap(params Type[] slots)
        {
            MenuFixture.MakeSounds();
            GameObject bootstrap = new GameObject("Bootstrap");
            bootstrap.SetActive(false);
            bootstrap.AddComponent<ProgressStore>();
            for (int slot = 0; slot < slots.Length; ++slot)
            {
                if (slots[slot] == null)
                    continue;
                AppBootstrap.ScreenSlots[slot] = slots[slot].FullName;
                ((Behaviour)bootstrap.AddComponent(slots[slot])).enabled = false;
            }
            bootstrap.AddComponent<AppBootstrap>();
            bootstrap.SetActive(true);
            return bootstrap;
        }

        public static void StepSeconds(double seconds)
        {
            EngineHost.StepFrames((int)Math.Round(seconds * 60.0));
        }
    }

    public class SelectionProbe : ScreenProbe
    {
    }

    public class ModesProbe : ScreenProbe
    {
    }

    public class RoundProbe : ScreenProbe
    {
    }
}
