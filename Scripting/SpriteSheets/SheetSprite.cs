// A sprite mesh showing one named frame of its atlas.
using OrvelEngine;

namespace OrvelSpriteSheets
{
    public class SheetSprite : SheetMeshSprite
    {
        public string frameName = "";

        protected override void OnAwake()
        {
            Prepare();
            ApplyNamedFrame();
        }

        public virtual void ApplyNamedFrame()
        {
            ApplyFrame(FindFrame(frameName));
        }

        /// Shows the entry's frame, its renderer drawing with the material.
        public void ShowEntry(SheetFrameRef entry, Material material)
        {
            atlasName = entry.atlasName;
            frameName = entry.frameName;
            GetComponent<Renderer>().material = material;
            ApplyNamedFrame();
        }

        /// Shows the frame frameName names now (after it was changed).
        public void Refresh()
        {
            ApplyNamedFrame();
        }

        // While editing, a sprite whose mesh went missing shows its frame again.
        void Update()
        {
            if (!Application.isPlaying && GetMesh() == null)
                ApplyNamedFrame();
        }
    }
}
