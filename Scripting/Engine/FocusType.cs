// How a control takes part in keyboard focus when it asks for its control ID.
namespace OrvelEngine
{
    public enum FocusType
    {
        /// Never takes keyboard focus.
        Native = 0,
        /// May take keyboard focus and joins Tab cycling.
        Keyboard = 1,
        /// Never takes keyboard focus, nor a name given to the next control.
        Passive = 2,
    }
}
