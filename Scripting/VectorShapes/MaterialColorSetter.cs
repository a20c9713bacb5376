// Writes a colour into the first material of the renderer on its object.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class MaterialColorSetter : MonoBehaviour
    {
        public Material material;
        public Color color = new Color(0f, 0f, 0f, 1f);

        void Start()
        {
            CacheMaterial();
        }

        void OnValidate()
        {
            PreviewColor();
        }

        public void CacheMaterial()
        {
            material = GetComponent<Renderer>().sharedMaterials[0];
            material.color = color;
        }

        /// Outside play mode only; while playing the material keeps its colour.
        public void PreviewColor()
        {
            if (!Application.isPlaying)
                material.color = color;
        }
    }
}
