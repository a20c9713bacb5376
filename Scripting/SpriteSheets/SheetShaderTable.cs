// The shaders a frame player's material copies may be given, looked up once by name; an entry is
// null where the engine has no shader of that name.
using OrvelEngine;

namespace OrvelSpriteSheets
{
    public static class SheetShaderTable
    {
        static readonly string[] kShaderNames = {
            "Diffuse", "UI/Colored", "Sprites/Default", "UI/Premultiplied Colored", "UI/Colored (Cut)",
        };
        static Shader[] shaders;

        public static int Count { get { return kShaderNames.Length; } }

        /// The shader at the index, or null (also outside the table).
        public static Shader Get(int index)
        {
            if (shaders == null) {
                shaders = new Shader[kShaderNames.Length];
                for (int i = 0; i < shaders.Length; i++)
                    shaders[i] = Shader.Find(kShaderNames[i]);
            }
            return index >= 0 && index < shaders.Length ? shaders[index] : null;
        }
    }
}
