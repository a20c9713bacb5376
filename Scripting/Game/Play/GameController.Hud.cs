// The game screen's head-up display sliding in and out: panels, life icons, globe, score frame
// and the shared back button, each through its own tweens.
using OrvelEngine;

public partial class GameController
{
    static T TweenOf<T>(GameObject target) where T : UITweener
    {
        return target != null ? target.GetComponent<T>() : null;
    }

    static void Play<T>(GameObject target, bool forward) where T : UITweener
    {
        T tween = TweenOf<T>(target);
        if (tween != null)
            tween.Play(forward);
    }

    static void Play<T>(string name, bool forward) where T : UITweener
    {
        Play<T>(GameObject.Find(name), forward);
    }

    /// The map level is baked apart from the game's fonts and atlas: the HUD's text widgets that
    /// have no font get the current language's font, and its image widgets without an atlas the
    /// game's atlas.
    public static void GiveHudFontsAndAtlas()
    {
        GameObject root = GameObject.Find(GameSceneNames.HudRoot);
        if (root == null)
            return;
        GameObject atlasObject = Resources.Load(GameSceneNames.GameAtlasResource) as GameObject;
        UIImageAtlas atlas = atlasObject != null ? atlasObject.GetComponent<UIImageAtlas>() : null;
        GiveFontsAndAtlas(root.transform, LanguageHelper.CurrentFont, atlas);
    }

    static void GiveFontsAndAtlas(Transform target, UITextFont font, UIImageAtlas atlas)
    {
        UIUtility.WalkHierarchy(target, delegate(Transform node) {
            UITextWidget text = node.GetComponent<UITextWidget>();
            if (text != null && text.font == null && font != null)
                text.font = font;
            UIImageWidget image = node.GetComponent<UIImageWidget>();
            if (image != null && image.imageAtlas == null && atlas != null)
                image.imageAtlas = atlas;
            return true;
        });
    }

    public void ShowHud()
    {
        SetLocalPosition(SharedHeader, Vector3.zero);
        Play<UIPositionTween>(SharedBackButton.BackButtonName, true);
        GameObject hudCamera = GameObject.Find(GameSceneNames.HudCamera);
        Camera camera = hudCamera != null ? hudCamera.GetComponent<Camera>() : null;
        if (camera != null)
            camera.enabled = true;

        bool daily = GameData.CurrentMode == GameData.DailyMode;
        if (daily)
            Park(QuestionPanel);
        else if (TweenOf<UIPositionTween>(QuestionPanel) != null)
            QuestionPanel.transform.localPosition = TweenOf<UIPositionTween>(QuestionPanel).endValue;

        if (!daily)
        {
            float delay = Paused ? 0f : LifeIconDelay;
            for (int k = 0; k < LifeIconCount; ++k)
            {
                GameObject icon = GameObject.Find(GameSceneNames.LifeIcon(k));
                UIPositionTween slide = TweenOf<UIPositionTween>(icon);
                if (slide != null)
                {
                    slide.startDelay = k * delay;
                    TweenPlayback.ResetToBeginningAndPlay(slide, true);
                }
                UIColorTween tint = TweenOf<UIColorTween>(icon);
                if (tint != null)
                    tint.CurrentValue = k < LifeIconCount - 1 ? tint.startValue : tint.endValue;
            }
        }

        Play<UIPositionTween>(BottomPanel, true);
        if (IsTimedMode && Paused && Step == 3)
            Play<UIPositionTween>(TimerPanel, true);
        Play<UIPositionTween>(Globe, true);
        Play<UIPositionTween>(GameSceneNames.ScoreFrame, true);

        if (Paused)
        {
            SetLocalPosition(AnswerPanelOfMode(), SavedAnswerPanelPosition);
            PlayMarkers(true);
        }
        FadeHudButtons(true);
    }

    public void HideHud()
    {
        Play<UIPositionTween>(SharedBackButton.BackButtonName, false);
        if (Paused)
        {
            GameObject panel = AnswerPanelOfMode();
            if (panel != null)
                SavedAnswerPanelPosition = panel.transform.localPosition;
        }
        Park(GameObject.Find(GameSceneNames.ChoicePanel));
        Park(GameObject.Find(GameSceneNames.SliderPanel));
        Park(GameObject.Find(GameSceneNames.WordPanel));
        Play<UIAlphaTween>(GameSceneNames.WrongOverlay, false);
        if (GameData.CurrentMode != GameData.DailyMode)
            Play<UIPositionTween>(QuestionPanel, false);
        Play<UIPositionTween>(BottomPanel, false);
        if (IsTimedMode)
            Play<UIPositionTween>(TimerPanel, false);
        Play<UIPositionTween>(Globe, false);
        Play<UIPositionTween>(GameSceneNames.ScoreFrame, false);
        PlayMarkers(false);
        if (DistanceLine != null)
            Park(DistanceLine);
        FadeHudButtons(false);
    }

    void PlayMarkers(bool forward)
    {
        if (Markers == null)
            return;
        foreach (GameObject marker in Markers)
            Play<UIScaleTween>(marker, forward);
    }

    static void FadeHudButtons(bool forward)
    {
        GameObject bar = GameObject.Find(GameSceneNames.HudButtonBar);
        if (bar == null)
            return;
        Transform barTransform = bar.transform;
        for (int i = 0; i < barTransform.childCount; ++i)
        {
            GameObject child = barTransform.GetChild(i).gameObject;
            if (child.tag == GameSceneNames.HudTag)
                Play<UIAlphaTween>(child, forward);
        }
    }
}
