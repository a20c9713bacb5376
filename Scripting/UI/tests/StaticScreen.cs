// A static screen for the toolkit's steady-state checks and its benchmark: widgets over a few
// materials in one panel, built once and then only drawn.
using OrvelEngine;

namespace OrvelUITests
{
    public static class StaticScreen
    {
        public static SolidQuadWidget[] widgets;
        public static int rebuildFrames;

        /// Builds the screen and runs its first frames.
        public static void Build(int widgetCount, int materialCount)
        {
            UIScene.NewCamera();
            Material[] materials = new Material[materialCount];
            for (int i = 0; i < materialCount; ++i)
                materials[i] = UIScene.NewMaterial("material " + i);
            UIBatchPanel panel = UIScene.NewPanel("static screen");
            panel.changeCallback = () => ++rebuildFrames;
            widgets = new SolidQuadWidget[widgetCount];
            for (int i = 0; i < widgetCount; ++i)
            {
                float x = (i % 40) * 15f - 300f;
                float y = 500f - (i / 40) * 15f;
                widgets[i] = UIScene.Quad(panel, materials[i % materialCount], i, x, y, new Vector2(12f, 12f),
                                          new Color(0.25f * (i % 4), 0.5f, 1f, 1f));
            }
            OrvelTesting.EngineHost.StepFrames(2);
        }

        public static int TotalFills()
        {
            int fills = 0;
            foreach (SolidQuadWidget widget in widgets)
                fills += widget.fills;
            return fills;
        }
    }
}
