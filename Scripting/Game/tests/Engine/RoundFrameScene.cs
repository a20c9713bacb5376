// The round the frame benchmark runs: a choice round answering on a map whose base layer holds
// `countries` shapes of `parts` pieces each, with an answer shape and a previous answer shape of
// `parts` pieces, every piece a renderer with a material of its own, as the per-frame update
// recolours them.
using OrvelEngine;

namespace GameEngineTests
{
    public static class RoundFrameScene
    {
        static Material s_Material;

        static GameObject Shape(string name, Transform parent, int parts)
        {
            GameObject shape = Piece(name, parent);
            for (int i = 0; i < parts; ++i)
                Piece(name + " part " + i, shape.transform);
            return shape;
        }

        static GameObject Piece(string name, Transform parent)
        {
            GameObject piece = new GameObject(name);
            piece.transform.parent = parent;
            piece.AddComponent<MeshFilter>();
            piece.AddComponent<MeshRenderer>().sharedMaterial = s_Material;
            return piece;
        }

        public static void Build(int countries, int parts)
        {
            s_Material = new Material(Shader.Find("Diffuse"));
            GameController controller = RoundFixture.StartRound(1, 5, RoundFixture.CityContent());
            GameObject baseLayer = new GameObject(GameSceneNames.MapLayers[0]);
            baseLayer.transform.parent = controller.MapRoot.transform;
            for (int i = 0; i < countries; ++i)
                Shape("country " + i, baseLayer.transform, parts);
            controller.MapLayers[0] = baseLayer;
            RoundFixture.StepUntil(() => controller.Step == 3, 60 * 60, "answering");
            controller.PreviousAnswerShape = Shape("previous answer", controller.MapRoot.transform, parts);
            controller.AnswerShape = Shape("answer", controller.MapRoot.transform, parts);
        }
    }
}
