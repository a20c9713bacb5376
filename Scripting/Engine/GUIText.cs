// A text drawn in screen space by the GUI layer.
namespace OrvelEngine
{
    public sealed class GUIText : GUIElement
    {
    }
}
