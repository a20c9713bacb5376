// One size request a script hands to an automatic-layout control: a fixed, smallest or largest
// width or height, stretch shares, or a group's spacing.
namespace OrvelEngine
{
    public sealed class GUIAutoLayoutOption
    {
        internal GUIAutoLayoutOptionType type;
        /// A boxed float, or a boxed int for the stretch and spacing kinds; another boxed type fails
        /// with InvalidCastException where the option is applied.
        internal object value;

        internal GUIAutoLayoutOption(GUIAutoLayoutOptionType type, object value)
        {
            this.type = type;
            this.value = value;
        }
    }
}
