// Step 1, building a question: the answer widgets reset, the question's content from the
// content provider, the slider's range, the highlighted shapes and markers, the word puzzle's
// slots and tiles, and the position the map flies to.
using System.Collections.Generic;
using OrvelEngine;

public partial class GameController
{
    public const int FlightClip = 2;
    /// Mode 8's markers stand this far in front of the map, at this many units per map unit.
    public const float DistanceMarkerZ = 10f;
    public const float DistanceMarkerScale = 200f;
    public const float PlaceMarkerLift = 1f;
    /// The letter tiles' tilt in the tray: a whole number of degrees from -5 to 4.
    public const int TrayTiltMin = -5, TrayTiltMax = 5;

    partial void PrepareAnswerWidgets()
    {
        ShakingObject = null;
        int mode = GameData.CurrentMode;
        if (IsChoiceMode)
            PrepareChoiceWidgets(mode);
        if (IsSliderMode)
            PrepareSliderWidgets();
        if (mode == GameData.DailyMode)
            PrepareWordWidgets();
        SetText(GameObject.Find(GameSceneNames.ScoreLabel), Score.ToString());
        if (IsTimedMode && TimerBar != null)
        {
            TimerBar.transform.localPosition = TimerBarFull;
            SetChildrenWidgetColour(TimerBar, Color.white);
        }
    }

    void PrepareChoiceWidgets(int mode)
    {
        bool pictures = mode == (int)GameMode.Outline;
        AnswerContentSuffix = pictures ? GameSceneNames.PictureSuffix : GameSceneNames.BackgroundSuffix;
        if (UsesQuestionHeader)
        {
            SetAlpha(GameObject.Find(GameSceneNames.HeaderFrame), 0f);
            SetText(GameObject.Find(GameSceneNames.HeaderLabel), HeaderText(mode));
        }
        for (int i = 0; i < AnswerButtonCount; ++i)
        {
            SetInteractive(AnswerButtons != null ? AnswerButtons[i] : null, false);
            StopBurst(AnswerWidget(i, GameSceneNames.BurstSuffix));
            GameObject background = AnswerWidget(i, GameSceneNames.BackgroundSuffix);
            GameObject picture = AnswerWidget(i, GameSceneNames.PictureSuffix);
            GameObject label = AnswerWidget(i, GameSceneNames.LabelSuffix);
            SetAlpha(AnswerWidget(i, AnswerContentSuffix), 0f);
            SetAlpha(background, 0f);
            SetAlpha(AnswerWidget(i, GameSceneNames.MarkSuffix), 0f);
            SetTweenColour(label, ClearWhite);
            SetWidgetEnabled(label, !pictures);
            SetWidgetEnabled(background, !pictures);
            SetSprite(background, RoundTexts.NeutralSprite);
            SetWidgetEnabled(picture, pictures);
            SetAlpha(AnswerWidget(i, GameSceneNames.InfoLabelSuffix), 0f);
            SetAlpha(AnswerWidget(i, GameSceneNames.InfoFrameSuffix), 0f);
        }
    }

    static string HeaderText(int mode)
    {
        switch ((GameMode)mode)
        {
        case GameMode.Larger:
            int level = Mathf.Clamp(GameData.CurrentLevel, 0, RoundTexts.ComparisonHeaderKeys.Length - 1);
            return LanguageHelper.Localize(RoundTexts.ComparisonHeaderKeys[level]);
        case GameMode.Neighbour:
            return SubjectText(RoundTexts.NeighbourHeaderKey);
        case GameMode.Capital:
            return SubjectText(RoundTexts.CapitalHeaderKey);
        default:
            return LanguageHelper.Localize(ContentProvider.GetQuestionKey());
        }
    }

    /// The key's text with the question's subject in its placeholder.
    static string SubjectText(string key)
    {
        return LanguageHelper.Localize(key).Replace(RoundTexts.SubjectPlaceholder,
                                                    LanguageHelper.Localize(ContentProvider.GetQuestionKey()));
    }

    void PrepareSliderWidgets()
    {
        UIValueSlider slider = Slider;
        if (slider != null)
        {
            slider.changeTarget = Instance != null ? Instance.gameObject : gameObject;
            slider.changeMessage = SliderChangeMessage;
        }
        SetAlpha(GameObject.Find(GameSceneNames.SliderQuestionLabel), 0f);
        SetAlpha(GameObject.Find(GameSceneNames.SliderQuestionFrame), 0f);
        GameObject confirm = GameObject.Find(GameSceneNames.ConfirmButton);
        UIPositionTween confirmSlide = ComponentOf<UIPositionTween>(confirm);
        if (confirmSlide != null)
            confirm.transform.localPosition = confirmSlide.startValue;
        if (SliderThumb != null)
            SliderThumb.transform.localPosition = new Vector3(SliderTrackWidth() * 0.5f, 0f, 0f);
        ConfirmShown = true;
        OnSliderChanged(0.5f);
        ConfirmShown = false;
        SetChildrenAlpha(SliderValueGroup, 0f);
        SetChildrenAlpha(GameObject.Find(GameSceneNames.AnswerMarker), 0f);
        SetAlpha(GameObject.Find(GameSceneNames.ToleranceBand), 0f);
        SetAlpha(GameObject.Find(RoundTexts.SliderMark), 0f);
        SetSliderEnabled(false);
    }

    void PrepareWordWidgets()
    {
        SetAlpha(GameObject.Find(GameSceneNames.WordHintGroup), 0f);
        GameObject slotTemplate = GameObject.Find(GameSceneNames.WordSlotTemplate);
        GameObject tileTemplate = GameObject.Find(GameSceneNames.LetterTileTemplate);
        Park(slotTemplate);
        Park(tileTemplate);
        LetterTile.TypedLetters = "";
        DestroyCopies(slotTemplate, LetterTile.SlotPrefix);
        DestroyCopies(tileTemplate, LetterTile.TilePrefix);
    }

    /// The template's siblings of the earlier puzzle: named the prefix and a number.
    static List<GameObject> CopiesOf(GameObject template, string prefix)
    {
        List<GameObject> copies = new List<GameObject>();
        if (template == null || template.transform.parent == null)
            return copies;
        foreach (Transform sibling in template.transform.parent)
        {
            string name = sibling.name;
            if (name.StartsWith(prefix) && !name.Contains(RoundTexts.TemplateMarker))
                copies.Add(sibling.gameObject);
        }
        return copies;
    }

    static void DestroyCopies(GameObject template, string prefix)
    {
        foreach (GameObject copy in CopiesOf(template, prefix))
        {
            // Destroyed at the frame's end: renamed at once so that the new puzzle's slots and
            // tiles, which take the same names, are the ones found.
            copy.name = prefix + RoundTexts.TemplateMarker;
            Object.Destroy(copy);
        }
    }

    /// Runs every frame of the timer's pulse: the children are indexed, without an enumerator.
    static void SetChildrenWidgetColour(GameObject parent, Color colour)
    {
        Transform node = parent.transform;
        for (int i = 0; i < node.childCount; ++i)
        {
            UIWidget widget = node.GetChild(i).GetComponent<UIWidget>();
            if (widget != null)
                widget.color = colour;
        }
    }

    /// The slider's right value: the distance in mode 8, the content's number in mode 5.
    static float RightSliderValue()
    {
        if (GameData.CurrentMode == (int)GameMode.Distance)
            return ContentProvider.CorrectDistance;
        return RoundTexts.ParseValue(ContentProvider.GetValueText());
    }

    partial void BuildQuestion()
    {
        IList<string> options = ContentProvider.NextQuestion();
        AnsweredCorrectly = false;
        TimeLeft = QuestionTime;
        PrepareAnswerWidgets();
        int mode = GameData.CurrentMode;

        if (IsSliderMode)
        {
            float v = RightSliderValue();
            SliderMin = v * OrvelEngine.Random.Range(SliderJudging.LowestLeftEnd, SliderJudging.HighestLeftEnd);
            SliderMax = v * OrvelEngine.Random.Range(SliderJudging.LowestRightEnd, SliderJudging.HighestRightEnd);
        }

        TargetObject = Named(ContentProvider.GetTargetName());
        if (IsShapeOnlyMode && TargetObject != null)
            ShowOnlyTarget(TargetObject.transform);
        if (PreviousAnswerShape != null)
            SetShapeAndChildrenShown(PreviousAnswerShape, false);
        PreviousAnswerShape = AnswerShape;
        AnswerShape = Named(ContentProvider.GetAnswerShapeName());
        if (AnswerShape != null)
            SetShapeAndChildrenShown(AnswerShape, true);
        if (TargetObject != null)
        {
            FlightStart = FlightTarget;
            FlightTarget = MapOffsetForRect(TargetBounds(TargetObject.transform));
            FlightSpeed = 0f;
        }

        if (mode == (int)GameMode.MarkedPlace)
            PlacePlaceMarker();
        else if (mode == (int)GameMode.Distance)
            FrameTwoPlaces();
        else if (mode == (int)GameMode.Larger)
            FrameTwoShapes();

        if (IsChoiceMode)
            FillAnswers(mode, options);
        if (IsSliderMode)
            SetText(GameObject.Find(GameSceneNames.SliderQuestionLabel), SliderQuestionText(mode, options));
        if (mode == GameData.DailyMode && options.Count > 0)
            LayOutWordPuzzle(LanguageHelper.Localize(options[0]));

        if (!IsShapeOnlyMode)
            PlayClip(FlightClip, FlightSoundObject, OrvelEngine.Random.Range(1, 4) * 0.1f);
    }

    /// Mode 1: the new marker grows in at the place while the previous one shrinks away.
    void PlacePlaceMarker()
    {
        if (Markers == null || TargetObject == null)
            return;
        GameObject shown = Markers[ActiveMarker];
        if (shown != null)
        {
            shown.transform.localPosition = TargetObject.transform.localPosition + new Vector3(0f, 0f, PlaceMarkerLift);
            Play<UIScaleTween>(shown, true);
        }
        ActiveMarker = 1 - ActiveMarker;
        Play<UIScaleTween>(Markers[ActiveMarker], false);
    }

    /// Mode 8: the map frames both places, the line joins them and a marker stands on each.
    void FrameTwoPlaces()
    {
        GameObject a = Named(ContentProvider.GetTargetName());
        GameObject b = Named(ContentProvider.GetSecondTargetName());
        if (a == null || b == null)
            return;
        Rect ra = TargetBounds(a.transform), rb = TargetBounds(b.transform);
        FlightTarget = MapOffsetForRect(MapFraming.Union(ra, rb));
        FlightSpeed = 0f;
        if (DistanceLine != null)
        {
            DistanceLine.transform.localPosition = Vector3.zero;
            OrvelVectorShapes.VectorShape line = DistanceLine.GetComponent<OrvelVectorShapes.VectorShape>();
            if (line != null)
            {
                line.SetPointPosition(0, new Vector3(ra.center.x, ra.center.y, 0f));
                line.SetPointPosition(1, new Vector3(rb.center.x, rb.center.y, 0f));
                line.RefreshMesh();
            }
        }
        if (Markers == null)
            return;
        float s = MapRoot != null ? MapRoot.transform.localScale.x : 1f;
        Rect[] places = {ra, rb};
        for (int i = 0; i < Markers.Length && i < places.Length; ++i)
        {
            if (Markers[i] == null)
                continue;
            Vector2 c = places[i].center;
            Markers[i].transform.localPosition = new Vector3(c.x * -s * DistanceMarkerScale, c.y * s * -DistanceMarkerScale, DistanceMarkerZ);
            Play<UIScaleTween>(Markers[i], true);
        }
    }

    /// Mode 2: the map frames both shapes and the second one is highlighted too.
    void FrameTwoShapes()
    {
        GameObject a = Named(ContentProvider.GetTargetName());
        GameObject b = Named(ContentProvider.GetSecondTargetName());
        OrvelVectorShapes.VectorShape sa = ComponentOf<OrvelVectorShapes.VectorShape>(a);
        OrvelVectorShapes.VectorShape sb = ComponentOf<OrvelVectorShapes.VectorShape>(b);
        if (sa != null && sb != null)
        {
            FlightTarget = MapOffsetForRect(MapFraming.Union(sa.GetBounds(), sb.GetBounds()));
            FlightSpeed = 0f;
        }
        if (PreviousSecondShape != null)
            SetShapeAndChildrenShown(PreviousSecondShape, false);
        PreviousSecondShape = SecondShape;
        AnswerShape = Named(ContentProvider.GetAnswerShapeName());
        SecondShape = Named(ContentProvider.GetSecondShapeName());
        if (SecondShape != null)
            SetShapeAndChildrenShown(SecondShape, true);
    }

    void FillAnswers(int mode, IList<string> options)
    {
        int count = Mathf.Min(GameData.AnswerCounts[mode], AnswerButtonCount);
        for (int i = 0; i < count && i < options.Count; ++i)
        {
            if (mode != (int)GameMode.Outline)
            {
                SetText(AnswerWidget(i, GameSceneNames.LabelSuffix), LanguageHelper.Localize(options[i]));
                continue;
            }
            string path = RoundTexts.PicturePathPrefix + options[i].Replace(RoundTexts.PictureNameMarker, "");
            Texture picture = Resources.Load(path) as Texture;
            UITextureWidget pictureWidget = ComponentOf<UITextureWidget>(AnswerWidget(i, GameSceneNames.PictureSuffix));
            if (picture == null || pictureWidget == null)
                continue;
            pictureWidget.texture = picture;
            SetWidgetEnabled(AnswerWidget(i, GameSceneNames.BackgroundSuffix), false);
        }
    }

    static string SliderQuestionText(int mode, IList<string> options)
    {
        if (mode == (int)GameMode.Distance)
        {
            // The options are the places' text keys, as on every answer button: shown as their
            // texts, not as the keys themselves.
            string first = options.Count > 0 ? LanguageHelper.Localize(options[0]) : "";
            string second = options.Count > 1 ? LanguageHelper.Localize(options[1]) : "";
            return LanguageHelper.Localize(RoundTexts.DistanceQuestionKey)
                .Replace(RoundTexts.FirstPlacePlaceholder, first)
                .Replace(RoundTexts.SecondPlacePlaceholder, second);
        }
        return SubjectText(RoundTexts.ValueQuestionKey);
    }

    /// Mode 3: one slot per letter of the puzzle's lines, one tile per letter of the tray (or,
    /// when the puzzle was solved today, the tiles in the slots showing the word).
    void LayOutWordPuzzle(string answer)
    {
        LetterTile.BuildPuzzle(answer);
        LetterTile.WrongAnswerOverlay = GameObject.Find(GameSceneNames.WrongOverlay);
        GameObject slotTemplate = GameObject.Find(GameSceneNames.WordSlotTemplate);
        GameObject tileTemplate = GameObject.Find(GameSceneNames.LetterTileTemplate);
        int k = 0;
        if (slotTemplate != null)
        {
            for (int i = 0; i < LetterTile.SlotLines.Count; ++i)
            {
                int n = LetterTile.SlotLines[i].Length;
                for (int j = 0; j < n; ++j)
                {
                    GameObject slot = CopyOf(slotTemplate, LetterTile.SlotPrefix + k++);
                    slot.transform.localScale = slotTemplate.transform.localScale;
                    slot.transform.localPosition = WordPuzzleLayout.SlotPosition(i, j, n);
                    SetAlpha(slot, 0f);
                }
            }
        }
        if (tileTemplate == null)
            return;
        bool solved = ProgressStore.IsDailyPlayedToday();
        List<string> rows = solved ? LetterTile.SlotLines : LetterTile.TrayRows;
        k = 0;
        for (int i = 0; i < rows.Count; ++i)
        {
            int n = rows[i].Length;
            for (int j = 0; j < n; ++j)
                PlaceTile(tileTemplate, LetterTile.TilePrefix + k++, rows[i][j], solved,
                          solved ? WordPuzzleLayout.SlotPosition(i, j, n) : WordPuzzleLayout.TrayPosition(i, j, n));
        }
    }

    static GameObject CopyOf(GameObject template, string name)
    {
        GameObject copy = (GameObject)Object.Instantiate(template);
        copy.name = name;
        copy.transform.parent = template.transform.parent;
        copy.transform.localRotation = template.transform.localRotation;
        return copy;
    }

    static void PlaceTile(GameObject template, string name, char letter, bool solved, Vector3 position)
    {
        GameObject tile = CopyOf(template, name);
        tile.transform.localPosition = position;
        UIScaleTween scale = tile.GetComponent<UIScaleTween>();
        tile.transform.localScale = solved && scale != null ? scale.endValue : template.transform.localScale;
        LetterTile tileScript = tile.GetComponent<LetterTile>();
        if (tileScript != null)
            tileScript.SetInteractive(false);
        Vector3 angles = tile.transform.localRotation.eulerAngles;
        angles.z = solved ? 0f : OrvelEngine.Random.Range(TrayTiltMin, TrayTiltMax);
        tile.transform.localRotation = Quaternion.Euler(angles);
        UIRotationTween turn = tile.GetComponent<UIRotationTween>();
        if (turn != null)
        {
            turn.startValue = angles;
            turn.endValue = Vector3.zero;
        }
        if (tileScript != null)
        {
            tileScript.Letter = letter.ToString();
            tileScript.HomePosition = position;
        }
        foreach (Transform child in tile.transform)
        {
            SetAlpha(child.gameObject, 0f);
            if (child.name == RoundTexts.TileLetterLabel)
                SetText(child.gameObject, letter.ToString());
        }
    }
}
