// The material resource of an atlas, named after it.
using OrvelEngine;

namespace OrvelSpriteSheets
{
    public static class SheetMaterials
    {
        /// The material, or null when there is none (or what is found is no material).
        public static Material Load(string atlasName)
        {
            return Resources.Load(atlasName + SheetTexts.kMaterialSuffix, typeof(Material)) as Material;
        }
    }
}
