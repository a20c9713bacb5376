// A chain of 100,000 game objects, each the child of the last, through every walk of a hierarchy
// a script starts: parenting, world positions, messages down and up, component searches,
// deactivation and destruction; the particle systems of a chain; and the game's own walks of a
// hierarchy (tints, renderers shown, the HUD's fonts and atlas), down a chain twice as deep. Each
// walk once ran on the machine stack, one frame per level.
using OrvelEngine;
using OrvelTesting;
using Object = OrvelEngine.Object;

namespace GameEngineTests
{
    public class DeepHierarchyTests
    {
        const int Depth = 100000;

        [Test]
        public void AChainOfAHundredThousandIsMovedMessagedSwitchedAndDestroyed()
        {
            Transform leaf;
            GameObject root = DeepHierarchyScene.Build(Depth, out leaf);
            Assert.AreEqual(root.transform, leaf.root);
            Assert.AreNear(Depth - 1, leaf.position.x, 1e-3, "each link one unit further");

            GameObject holder = new GameObject("deep holder");
            holder.transform.position = new Vector3(0f, 5f, 0f);
            root.transform.parent = holder.transform;
            Assert.AreEqual(holder.transform, leaf.root);
            Assert.AreEqual(Vector3.zero, root.transform.position, "the world pose stays");
            Assert.AreNear(Depth - 1, leaf.position.x, 1e-3);
            Assert.AreNear(-(Depth - 1), leaf.InverseTransformPoint(Vector3.zero).x, 1e-3, "world to local");
            Assert.AreNear(-(Depth - 1), leaf.worldToLocalMatrix.MultiplyPointAffine(Vector3.zero).x, 1e-3);
            holder.transform.position = new Vector3(0f, 7f, 0f);
            Assert.AreNear(2f, leaf.position.y, 1e-3, "the chain follows its new parent");

            DeepHierarchyReceiver top = root.GetComponent<DeepHierarchyReceiver>();
            DeepHierarchyReceiver bottom = leaf.GetComponent<DeepHierarchyReceiver>();
            root.BroadcastMessage("Ping");
            Assert.AreEqual(1, top.pings);
            Assert.AreEqual(1, bottom.pings, "broadcast down to the deepest object");
            leaf.gameObject.SendMessageUpwards("Ping");
            Assert.AreEqual(2, bottom.pings);
            Assert.AreEqual(2, top.pings, "sent up to the root");
            Assert.AreEqual(2, root.GetComponentsInSubtree<DeepHierarchyReceiver>().Length, "searched active");
            DeepHierarchyMarker marker = leaf.gameObject.AddComponent<DeepHierarchyMarker>();
            Assert.AreEqual(marker, root.GetComponentInSubtree<DeepHierarchyMarker>(), "found at the bottom");
            Assert.IsTrue(root.GetComponentInSubtree<AudioSource>() == null, "none in the whole chain");

            root.SetActive(false);
            Assert.IsFalse(leaf.gameObject.activeInHierarchy);
            Assert.AreEqual(2, root.GetComponentsInSubtree<DeepHierarchyReceiver>(true).Length, "searched inactive");
            root.SetActive(true);
            Assert.IsTrue(leaf.gameObject.activeInHierarchy, "on again down to the bottom");
            root.SetActive(false);

            root.transform.parent = null;
            Object.DestroyImmediate(root);
            Assert.IsTrue(leaf == null, "the deepest object went with the root");
            Assert.IsTrue(holder != null);
            Object.DestroyImmediate(holder);
        }

        [Test]
        public void TheParticleSystemsOfAChainAreListedFromTheTopDown()
        {
            // Built below an inactive root: a system woken active would ask for its world pose, a
            // walk up the chain each time.
            const int depth = 100000;
            GameObject root = new GameObject("deep particles");
            root.SetActive(false);
            ParticleSystem top = root.AddComponent<ParticleSystem>();
            Transform leaf = root.transform;
            for (int i = 1; i < depth; ++i)
            {
                GameObject link = new GameObject("deep link");
                link.transform.SetParent(leaf, false);
                link.AddComponent<ParticleSystem>();
                leaf = link.transform;
            }
            ParticleSystem[] systems = ParticleSystem.GetParticleSystems(top);
            Assert.AreEqual(depth, systems.Length);
            Assert.AreEqual(top, systems[0]);
            Assert.AreEqual(leaf.GetComponent<ParticleSystem>(), systems[depth - 1], "the deepest last");
            Object.DestroyImmediate(root);
        }

        [Test]
        public void TheGamesWalksTintShowAndEquipTheBottomOfAChainTwiceAsDeep()
        {
            Transform leaf;
            GameObject root = DeepHierarchyScene.Build(2 * Depth, out leaf);
            MeshRenderer renderer = leaf.gameObject.AddComponent<MeshRenderer>();
            renderer.sharedMaterial = new Material(Shader.Find("Diffuse"));
            GameController.TintRecursively(root, Color.red);
            Assert.AreEqual(Color.red, renderer.material.GetColor(GameController.MainColourProperty),
                            "tinted at the bottom");
            GameController.SetRenderersEnabled(root.transform, false);
            Assert.IsFalse(renderer.enabled, "hidden at the bottom");

            root.name = GameSceneNames.HudRoot;
            UITextFont previousFont = LanguageHelper.CurrentFont;
            GameObject fontObject = new GameObject("deep font");
            LanguageHelper.CurrentFont = fontObject.AddComponent<UITextFont>();
            try
            {
                // Switched off while the widget is added: a widget woken below a panel-less chain
                // would make a panel at the top.
                root.SetActive(false);
                UITextWidget text = leaf.gameObject.AddComponent<UITextWidget>();
                root.SetActive(true);
                Assert.IsTrue(text.font == null);
                GameController.GiveHudFontsAndAtlas();
                Assert.AreEqual(LanguageHelper.CurrentFont, text.font, "the HUD's deepest text has the font");
            }
            finally
            {
                LanguageHelper.CurrentFont = previousFont;
                Object.DestroyImmediate(root);
                Object.DestroyImmediate(fontObject);
            }
        }
    }
}
