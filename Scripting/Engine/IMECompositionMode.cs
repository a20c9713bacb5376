// Whether the input method composes text: as the engine decides, on, or off.
namespace OrvelEngine
{
    public enum IMECompositionMode
    {
        Auto = 0,
        On = 1,
        Off = 2,
    }
}
