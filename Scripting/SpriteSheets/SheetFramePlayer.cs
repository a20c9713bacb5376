// The child half of the two-object frame animation: shows the entries its parent's
// SheetFrameAnimation asks for, switching material and placing and scaling the sprite by each
// frame's trim data so that trimmed frames keep their place in the untrimmed image.
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelSpriteSheets
{
    public class SheetFramePlayer : MonoBehaviour, ISheetFrameList
    {
        SheetSprite sprite;
        SheetAnimationBase controller;
        public string nameText = "";
        public List<SheetFrameRef> frames = new List<SheetFrameRef>();
        readonly Dictionary<string, Material> materials = new Dictionary<string, Material>();
        public float alpha = 1f;
        public Color colour = new Color(1f, 1f, 1f, 1f);

        const float kHalf = 0.5f;

        public virtual void AddFrame(SheetFrameRef frame)
        {
            frames.Add(frame);
        }

        public SheetSprite GetSprite()
        {
            if (sprite == null) {
                sprite = GetComponent<SheetSprite>();
                if (sprite == null)
                    sprite = gameObject.AddComponent<SheetSprite>();
            }
            return sprite;
        }

        public SheetAnimationBase GetController()
        {
            if (controller == null && transform.parent != null)
                controller = transform.parent.GetComponent<SheetAnimationBase>();
            return controller;
        }

        public SheetFrame GetEntryFrame(int index)
        {
            SheetFrameRef entry = frames[index];
            SheetAtlas atlas = SheetAtlasCache.GetAtlas(entry.atlasName);
            return atlas != null ? atlas.GetFrame(entry.frameName) : null;
        }

        /// Whether the sprite's template is the quad whose origin is its centre.
        public bool HasCentredQuad()
        {
            Mesh template = GetSprite().GetTemplateMesh();
            return template != null && template.name == SheetTexts.kCentredQuadName;
        }

        public void ApplyEntry(int index)
        {
            Renderer renderer = GetComponent<Renderer>();
            if (frames.Count == 0) {
                renderer.material = null;
                return;
            }
            SheetFrameRef entry = frames[index];
            GetSprite().ShowEntry(entry, GetMaterial(entry.atlasName));

            // Placement needs the frame's trim data: a frame that is not there is not placed.
            SheetFrame frame = GetEntryFrame(index);
            if (frame != null && frame.GetSpriteSourceRect() != null)
                Place(frame);
            if (index == 0 && frame != null)
                nameText = frame.baseName;
            if (alpha != 1f) {
                colour.a = alpha;
                SetMaterialColour(colour);
            }
        }

        void Place(SheetFrame frame)
        {
            SheetPixelRect trim = frame.GetSpriteSourceRect();
            SheetPixelSize source = frame.GetSourceSize();
            float k = frame.GetScale();
            SheetAnimationBase owner = GetController();
            float px = owner != null ? owner.pivotX : 0f;
            float py = owner != null ? owner.pivotY : 0f;
            Vector3 scale = new Vector3(trim.width, trim.height, trim.width) / k;
            Vector3 position = new Vector3(trim.x - source.width * px, -trim.y + source.height * py, 0f) / k;
            if (HasCentredQuad())
                position += new Vector3(scale.x * kHalf, -scale.y * kHalf, 0f);
            transform.localScale = scale;
            transform.localPosition = position;
        }

        public Material GetMaterial(string atlasName)
        {
            SheetAnimationBase owner = GetController();
            if (owner == null || !owner.useMaterialCopies)
                return SheetMaterials.Load(atlasName);
            Shader selected = SheetShaderTable.Get(owner.shaderIndex);
            Material copy;
            if (materials.TryGetValue(atlasName, out copy) && copy != null) {
                if (copy.shader != selected)
                    copy.shader = selected;
                return copy;
            }
            Material source = SheetMaterials.Load(atlasName);
            if (source == null)
                return null;
            copy = new Material(source);
            copy.shader = selected;
            materials[atlasName] = copy;
            return copy;
        }

        public Color GetMaterialColour()
        {
            Material material = GetComponent<Renderer>().sharedMaterial;
            if (material == null)
                return Color.white;
            if (material.HasProperty(SheetTexts.kMainColour))
                return material.GetColor(SheetTexts.kMainColour);
            if (material.HasProperty(SheetTexts.kTintColour))
                return material.GetColor(SheetTexts.kTintColour);
            return Color.white;
        }

        public void SetMaterialColour(Color value)
        {
            Material material = GetComponent<Renderer>().sharedMaterial;
            if (material == null)
                return;
            if (material.HasProperty(SheetTexts.kMainColour))
                material.SetColor(SheetTexts.kMainColour, value);
            else if (material.HasProperty(SheetTexts.kTintColour))
                material.SetColor(SheetTexts.kTintColour, value);
        }

        public void ReadColour()
        {
            colour = GetMaterialColour();
        }
    }
}
