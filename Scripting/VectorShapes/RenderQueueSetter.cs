// Gives a renderer its own copy of its material with a chosen render queue.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class RenderQueueSetter : MonoBehaviour
    {
        public Material ownMaterial;
        public int renderQueue;
        public bool customized;
        public bool appliedAtStart;

        void Start()
        {
            if (customized && !appliedAtStart)
            {
                Apply();
                appliedAtStart = true;
            }
        }

        /// Makes the copy once and afterwards only updates its render queue.
        public void Apply()
        {
            customized = true;
            Renderer target = GetComponent<Renderer>();
            if (target == null)
                return;
            if (ownMaterial == null)
                ownMaterial = new Material(target.sharedMaterial);
            ownMaterial.renderQueue = renderQueue;
            target.sharedMaterial = ownMaterial;
        }

        /// Always makes a new copy, of the renderer's instance material; the copy made before by
        /// this component is destroyed so that repeated calls leak nothing.
        public void AddToRenderQueue(int delta)
        {
            renderQueue += delta;
            customized = true;
            Renderer target = GetComponent<Renderer>();
            if (target == null)
                return;
            Material previous = ownMaterial;
            ownMaterial = new Material(target.material);
            ownMaterial.renderQueue = renderQueue;
            target.sharedMaterial = ownMaterial;
            if (previous != null && previous != ownMaterial)
                Destroy(previous);
        }

        /// Changes the shared material itself, for every renderer that shares it.
        public void SetSharedRenderQueue(int queue)
        {
            Renderer target = GetComponent<Renderer>();
            if (target != null && target.sharedMaterial != null)
                target.sharedMaterial.renderQueue = queue;
        }
    }
}
