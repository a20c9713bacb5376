// The marker whose presence in a shader's name says that the shader expects premultiplied
// alpha; the same text for atlases, fonts, text widgets and texture widgets.
using OrvelEngine;

public static partial class UIUtility
{
    public const string PremultipliedMarker = "Premultiplied";

    /// The material has a shader whose name carries the marker.
    public static bool UsesPremultipliedAlpha(Material material)
    {
        if (material == null)
            return false;
        Shader shader = material.shader;
        return shader != null && shader.name != null && shader.name.Contains(PremultipliedMarker);
    }
}
