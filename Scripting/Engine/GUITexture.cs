// A texture drawn in screen space by the GUI layer.
namespace OrvelEngine
{
    public sealed class GUITexture : GUIElement
    {
    }
}
