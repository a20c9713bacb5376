// The base of the screen-space elements a camera's GUI layer draws and hit-tests.
namespace OrvelEngine
{
    public class GUIElement : Behaviour
    {
    }
}
