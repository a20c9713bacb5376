// The text whose presence in a shader's name marks premultiplied alpha, the same for atlases,
// fonts, text widgets and texture widgets.
public static class PremultipliedMarker
{
    public const string Text = "Premultiplied";

    public static bool MarksShaderName(string shaderName)
    {
        return shaderName != null && shaderName.Contains(Text);
    }
}
