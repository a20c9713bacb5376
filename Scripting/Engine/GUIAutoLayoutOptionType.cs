// The kinds of automatic-layout options. Kinds 8 to 12 are reserved: options of those kinds have
// no effect.
namespace OrvelEngine
{
    internal enum GUIAutoLayoutOptionType
    {
        fixedWidth = 0,
        fixedHeight = 1,
        minWidth = 2,
        maxWidth = 3,
        minHeight = 4,
        maxHeight = 5,
        /// Shares of surplus width, an int.
        stretchWidth = 6,
        /// Shares of surplus height, an int.
        stretchHeight = 7,
        /// The gap between the children of a group, an int.
        spacing = 13,
    }
}
