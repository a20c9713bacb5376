// The per-frame update while a question is asked: keyboard selection and the back key, the map's
// flight to the target, the globe, the countdown, the shake and blink, the shapes' colours, the
// distance line's fade, the lift of the answer shape, the base layer's pulse and the markers'
// turn. Finds nothing by name but the life icon that starts to shake.
using System.Collections.Generic;
using OrvelEngine;

public partial class GameController
{
    /// The colours and lifts follow their goals at these rates per second.
    public const float ColourFollowRate = 3f;
    public const float GlideRate = 3f;
    public const float LiftRate = 6f;
    public const float AnswerShapeLift = 1f;
    /// The red pulse of the timer bar starts at this share of the time left; the current life
    /// icon shakes from the next.
    public const float TimerWarningShare = 0.3333f;
    public const float TimerShakeShare = 0.15f;
    public const float MarkerTurnPerSecond = 75f;

    /// The materials of the base layer's hierarchy the pulse tints, gathered once for the layer
    /// they came from: the map's pieces stay the same through a round.
    [System.NonSerialized] GameObject m_PulsedLayer;
    [System.NonSerialized] readonly List<Material> m_PulsedMaterials = new List<Material>();

    void Update()
    {
        float dt = Time.deltaTime, t = Time.time;
        int mode = GameData.CurrentMode;

        if (UICamera.GetSelected() == null && AnswerButtons != null &&
            (Input.GetAxis(RoundTexts.HorizontalAxis) != 0f || Input.GetAxis(RoundTexts.VerticalAxis) != 0f))
            UICamera.SetSelected(AnswerButtons[0]);
        if (Input.GetKeyUp(ScreenController.BackKey))
            PressBackButton();

        if (Step == 1 && FlightTarget != Vector3.zero)
            FlyToTarget(dt);
        if (mode == (int)GameMode.Neighbour && Step == 4 && MapRoot != null)
        {
            MapPosition = Vector3.Lerp(MapRoot.transform.localPosition, FlightTarget, dt * GlideRate);
            MapRoot.transform.localPosition = MapPosition;
        }
        if (Globe != null)
            Globe.transform.rotation = MapFraming.GlobeRotation(MapPosition, GlobeRangeX, GlobeRangeY);
        if (Step == 3 && IsTimedMode)
            CountDown(dt, t);

        if (ShakingObject != null)
            ShakingObject.transform.localPosition =
                new Vector3(ShakeHome.x + Mathf.Sin(t * 60f) * 4f - 4f, ShakeHome.y, ShakeHome.z);
        if (BlinkingWidget != null)
            BlinkingWidget.enabled = Mathf.Sin(t * 40f) > 0f;

        FollowShapeColours(dt, t);
        if (mode == (int)GameMode.Distance)
            FadeDistanceLine(dt);
        if (AnswerShape != null)
            LiftTowards(AnswerShape, AnswerShapeLift, dt);
        if (PreviousAnswerShape != null && PreviousAnswerShape != AnswerShape)
            LiftTowards(PreviousAnswerShape, 0f, dt);
        PulseBaseLayer(t);
        if (Markers != null)
            foreach (GameObject marker in Markers)
                if (marker != null)
                    marker.transform.Rotate(Vector3.up, MarkerTurnPerSecond * dt);
    }

    /// The base layer's hierarchy takes its colour, pulsing slowly.
    void PulseBaseLayer(float t)
    {
        GameObject baseLayer = MapLayers != null ? MapLayers[0] : null;
        if (baseLayer == null)
            return;
        if (baseLayer != m_PulsedLayer)
        {
            m_PulsedMaterials.Clear();
            CollectMaterials(baseLayer.transform, m_PulsedMaterials);
            m_PulsedLayer = baseLayer;
        }
        Color colour = BaseLayerColour * (Mathf.Sin(t) * 0.035f + 1f);
        for (int i = 0; i < m_PulsedMaterials.Count; ++i)
            if (m_PulsedMaterials[i] != null)
                m_PulsedMaterials[i].SetColor(MainColourProperty, colour);
    }

    /// The back key does what the shared back button does (pause or leave the round).
    static void PressBackButton()
    {
        if (GameObject.Find(SharedBackButton.BackButtonName) != null)
            MenuActionHub.SimulateClick(SharedBackButton.BackButtonName);
    }

    /// The flight's frame: the map jumps in shape-only modes, else it flies drawn back by its
    /// speed; on arrival the answers appear.
    void FlyToTarget(float dt)
    {
        if (IsShapeOnlyMode)
        {
            MapPosition = FlightTarget;
            if (MapRoot != null)
                MapRoot.transform.localPosition = FlightTarget;
            GoToStep(2);
            return;
        }
        float speed;
        MapPosition = MapFraming.FlightStep(FlightStart, FlightTarget, MapPosition, dt, out speed);
        FlightSpeed = speed;
        if (MapRoot != null)
            MapRoot.transform.localPosition = MapPosition - new Vector3(0f, 0f, MapFraming.PullBack(FlightSpeed));
        if (MapFraming.HasArrived(MapPosition, FlightTarget))
            GoToStep(2);
    }

    void CountDown(float dt, float t)
    {
        if (TimeLeft < dt)
        {
            SelectedAnswer = TimedOutAnswer;
            GoToStep(4);
            return;
        }
        TimeLeft -= dt;
        float share = TimeLeft / QuestionTime;
        if (TimerBar == null)
            return;
        float x = TimerBarEmpty.x + (TimerBarFull.x - TimerBarEmpty.x) * share;
        TimerBar.transform.localPosition = new Vector3(x, TimerBarFull.y, TimerBarFull.z);
        if (share <= TimerWarningShare)
        {
            float k = Mathf.Sin(t * 16f) * 0.25f + 0.75f;
            SetChildrenWidgetColour(TimerBar, new Color(1f, k, k, 1f));
        }
        if (share <= TimerShakeShare && ShakingObject == null)
        {
            ShakingObject = GameObject.Find(GameSceneNames.LifeIcon(Lives));
            if (ShakingObject != null)
                ShakeHome = ShakingObject.transform.localPosition;
        }
    }

    void FollowShapeColours(float dt, float t)
    {
        Color pulse = AnswerPulseColour * (Mathf.Sin(t * 5f) * 0.05f + 1f);
        if (AnswerShape != null)
            FollowColour(AnswerShape, IsShapeOnlyMode ? HighlightColour : pulse, dt);
        if (PreviousAnswerShape != null && PreviousAnswerShape != AnswerShape &&
            PreviousAnswerShape != PreviousSecondShape && PreviousAnswerShape != SecondShape)
            FollowColour(PreviousAnswerShape,
                         GameData.CurrentMode == (int)GameMode.Territory ? BaseLayerColour : HighlightColour, dt);
        if (PreviousSecondShape != null && Step != 4 && Step != 5)
            FollowColour(PreviousSecondShape, HighlightColour, dt);
        if (SecondShape != null)
            FollowColour(SecondShape, pulse, dt);
    }

    /// The shape's hierarchy moves its colour a step from its material's towards the goal.
    static void FollowColour(GameObject shape, Color goal, float dt)
    {
        Renderer shapeRenderer = shape.GetComponent<Renderer>();
        Material material = shapeRenderer != null ? shapeRenderer.material : null;
        Color current = material != null ? material.GetColor(MainColourProperty) : goal;
        TintRecursively(shape, Color.Lerp(current, goal, dt * ColourFollowRate));
    }

    /// The line is shown while a question is asked and fades while it is judged; its mesh is
    /// rebuilt only while its colour moves.
    void FadeDistanceLine(float dt)
    {
        OrvelVectorShapes.VectorShape line = ComponentOf<OrvelVectorShapes.VectorShape>(DistanceLine);
        if (line == null)
            return;
        float alpha = Step >= 1 && Step <= 3 ? 1f : 0f;
        Color current = line.outlineColor1;
        Color faded = Color.Lerp(current, new Color(1f, 1f, 1f, alpha), dt * ColourFollowRate);
        if (faded.r == current.r && faded.g == current.g && faded.b == current.b && faded.a == current.a)
            return;
        line.outlineColor1 = faded;
        line.RefreshMesh();
    }

    static void LiftTowards(GameObject shape, float z, float dt)
    {
        Vector3 position = shape.transform.localPosition;
        shape.transform.localPosition = Vector3.Lerp(position, new Vector3(position.x, position.y, z), dt * LiftRate);
    }
}
