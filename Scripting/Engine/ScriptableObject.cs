// The base class of script objects that live without a game object.
namespace OrvelEngine
{
    public class ScriptableObject : Object
    {
    }
}
