// A description text the reader cannot decode; the atlas load catches it and reports it.
using System;

namespace OrvelSpriteSheets
{
    public sealed class SheetJsonException : FormatException
    {
        public SheetJsonException(string message) : base(message)
        {
        }
    }
}
