// A component that can be switched on and off.
namespace OrvelEngine
{
    public class Behaviour : Component
    {
    }
}
