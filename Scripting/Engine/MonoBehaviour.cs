// The base class of script components: the engine calls its messages (Awake, Start, Update ...)
// by name, found once per class.
namespace OrvelEngine
{
    public class MonoBehaviour : Behaviour
    {
    }
}
