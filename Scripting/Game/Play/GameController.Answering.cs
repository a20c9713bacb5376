// Steps 2 and 3: the answers of the mode appear once the map has arrived and become usable a
// moment later; the slider's value label follows the thumb and its first move while answering
// brings in the confirm button; the opening delay before the first question.
using System.Collections;
using System.Collections.Generic;
using OrvelEngine;

public partial class GameController
{
    public const string SliderChangeMessage = "OnSliderChanged";
    /// The answers become usable this long after they appear.
    public const float AnswerEnableDelay = 0.25f;
    /// The first question waits this many slide-ins of the bottom panel.
    public const float OpeningSlideIns = 6f;
    /// The choice panel's height by the number of answers: few, three or four, many.
    public const float FewAnswersPanelY = -90f, ManyAnswersPanelY = 90f;

    /// The choice panel's local y for the number of answers.
    public static float ChoicePanelY(int answerCount)
    {
        if (answerCount < 3)
            return FewAnswersPanelY;
        return answerCount > 4 ? ManyAnswersPanelY : 0f;
    }

    partial void ShowAnswers()
    {
        int mode = GameData.CurrentMode;
        if (IsChoiceMode)
            ShowChoiceAnswers(mode);
        if (IsSliderMode)
            ShowSlider();
        if (mode == GameData.DailyMode)
            ShowWordPuzzle();
        if (IsTimedMode)
            Play<UIPositionTween>(TimerPanel, true);
        StartCoroutine(WaitThenEnableAnswers());
    }

    void ShowChoiceAnswers(int mode)
    {
        int count = GameData.AnswerCounts[mode];
        GameObject panel = GameObject.Find(GameSceneNames.ChoicePanel);
        if (panel != null)
            panel.transform.localPosition = new Vector3(0f, ChoicePanelY(count), 0f);
        for (int i = 0; i < AnswerButtonCount; ++i)
        {
            GameObject button = AnswerButtons != null ? AnswerButtons[i] : null;
            SetInteractive(button, false);
            if (button != null)
                button.transform.localScale = Vector3.zero;
        }
        for (int i = 0; i < count && i < AnswerButtonCount; ++i)
        {
            if (AnswerButtons != null && AnswerButtons[i] != null)
                AnswerButtons[i].transform.localScale = Vector3.one;
            Fade(AnswerWidget(i, AnswerContentSuffix), true);
            TweenColour(AnswerWidget(i, GameSceneNames.LabelSuffix), ClearWhite, Color.white);
            SetAlpha(AnswerWidget(i, GameSceneNames.MarkSuffix), 0f);
        }
        if (UsesQuestionHeader)
        {
            Fade(GameSceneNames.HeaderFrame, true);
            Fade(GameSceneNames.HeaderLabel, true);
        }
    }

    void ShowSlider()
    {
        SetLocalPosition(GameObject.Find(GameSceneNames.SliderPanel), Vector3.zero);
        SetInteractive(GameObject.Find(GameSceneNames.ConfirmButton), false);
        Fade(GameSceneNames.SliderQuestionLabel, true);
        Fade(GameSceneNames.SliderQuestionFrame, true);
        if (SliderValueGroup != null)
            foreach (Transform child in SliderValueGroup.transform)
                if (child.name != RoundTexts.SliderMark)
                    Fade(child.gameObject, true);
        UIAlphaTween track = ComponentOf<UIAlphaTween>(GameSceneNames.SliderTrack);
        if (track != null)
        {
            track.finishReceiver = null;
            track.finishMessage = null;
            track.Play(true);
        }
        Fade(SliderThumb, true);
        UIValueSlider slider = Slider;
        if (slider != null)
        {
            slider.amount = 0.5f;
            slider.enabled = true;
        }
        ConfirmShown = false;
    }

    void ShowWordPuzzle()
    {
        GameObject panel = GameObject.Find(GameSceneNames.WordPanel);
        if (panel == null)
            return;
        panel.transform.localPosition = Vector3.zero;
        bool solved = ProgressStore.IsDailyPlayedToday();
        foreach (Transform child in panel.transform)
        {
            string name = child.name;
            if (name.Contains(RoundTexts.TemplateMarker) || name.Contains(GameSceneNames.BurstSuffix))
                continue;
            if (solved && name == GameSceneNames.WordHintGroup)
                continue;
            if (name.Contains(RoundTexts.GroupMarker))
                FadeChildren(child.gameObject, true);
            else
                Fade(child.gameObject, true);
        }
    }

    public IEnumerator WaitThenEnableAnswers()
    {
        yield return new WaitForSeconds(AnswerEnableDelay);
        UIAlphaTween track = ComponentOf<UIAlphaTween>(GameSceneNames.SliderTrack);
        if (track != null)
        {
            track.finishReceiver = null;
            track.finishMessage = null;
        }
        GoToStep(3);
    }

    partial void EnableAnswering()
    {
        int mode = GameData.CurrentMode;
        if (IsChoiceMode && AnswerButtons != null)
            for (int i = 0; i < GameData.AnswerCounts[mode] && i < AnswerButtonCount; ++i)
                SetInteractive(AnswerButtons[i], true);
        if (mode == GameData.DailyMode && !ProgressStore.IsDailyPlayedToday())
            foreach (LetterTile tile in PuzzleTiles())
                tile.SetInteractive(true);
        if (IsSliderMode)
            SetSliderEnabled(true);
    }

    /// The letter tiles of the current puzzle (not the template).
    static List<LetterTile> PuzzleTiles()
    {
        List<LetterTile> tiles = new List<LetterTile>();
        foreach (GameObject copy in CopiesOf(GameObject.Find(GameSceneNames.LetterTileTemplate), LetterTile.TilePrefix))
        {
            LetterTile tile = copy.GetComponent<LetterTile>();
            if (tile != null)
                tiles.Add(tile);
        }
        return tiles;
    }

    partial void StartOpeningDelay()
    {
        StartCoroutine(OpeningDelay());
    }

    public IEnumerator OpeningDelay()
    {
        UIPositionTween slideIn = ComponentOf<UIPositionTween>(BottomPanel);
        yield return new WaitForSeconds(OpeningSlideIns * (slideIn != null ? slideIn.durationSeconds : 0f));
        GoToStep(1);
    }

    /// The slider's change message: the value label follows the thumb and shows the value; the
    /// first change while answering brings in the confirm button.
    public void OnSliderChanged(float value)
    {
        if (SliderValueGroup != null && SliderThumb != null)
            SliderValueGroup.transform.localPosition = SliderThumb.transform.localPosition;
        float x = SliderJudging.ValueAt(SliderMin, SliderMax, value);
        string text = "";
        if (GameData.CurrentMode == (int)GameMode.Distance)
            text = RoundTexts.DistanceText(x, ProgressStore.GetUseMetricUnits());
        else if (GameData.CurrentMode == (int)GameMode.Area)
            text = RoundTexts.ValueText(x);
        SetText(SliderValueLabel, text);
        if (!ConfirmShown && Step == 3)
        {
            GameObject confirm = GameObject.Find(GameSceneNames.ConfirmButton);
            SetInteractive(confirm, true);
            Play<UIPositionTween>(confirm, true);
            ConfirmShown = true;
        }
    }
}
