// The fixed texts of the sprite-sheet runtime: description keys, resource-name suffixes, frame
// name suffixes and the messages it logs.
namespace OrvelSpriteSheets
{
    static class SheetTexts
    {
        // Keys of the description's root, meta, frame, rectangle and size objects.
        public const string kFrames = "frames";
        public const string kMeta = "meta";
        public const string kSize = "size";
        public const string kScale = "scale";
        public const string kVersion = "version";
        public const string kFrameRect = "frame";
        public const string kSourceSize = "sourceSize";
        public const string kSpriteSourceRect = "spriteSourceSize";
        public const string kTrimmed = "trimmed";
        public const string kRotated = "rotated";
        public const string kX = "x";
        public const string kY = "y";
        public const string kWidth = "w";
        public const string kHeight = "h";

        // Resources named after an atlas: its description and its material.
        public const string kDescriptionSuffix = "_atlas";
        public const string kMaterialSuffix = "_mat";

        // Frame names: the image-file suffixes a lookup may leave out, and the marker of a name
        // that carries one.
        public static readonly string[] kFrameSuffixes = { ".png", ".jpg", ".tga" };
        public const string kSuffixMarker = ".";
        public const int kSuffixLength = 4;

        // Private mesh copies are named after their template followed by this.
        public const string kCopySuffix = "_cpy";
        // The template mesh whose origin is its centre rather than its top-left corner.
        public const string kCentredQuadName = "Quad";

        public const string kMainColour = "_Color";
        public const string kTintColour = "_TintColor";

        // Messages.
        public const string kAtlasLoadFailed = "Could not load the sprite atlas ";
        public const string kFrameMissingStart = "Frame '";
        public const string kFrameMissingMiddle = "' not found in atlas '";
        public const string kFrameMissingEnd = "'.";
        public const string kNestedTooDeep = "The description nests deeper than the reader allows.";
        public const string kColonInList = "A ':' stands where a list element was expected.";
        public const string kBadEscape = "A '\\u' escape is cut short or holds a non-hexadecimal character.";
        public const string kNotAnObject = "The description has no object where one is required: ";
        public const string kMissingEntry = "The description lacks the entry ";
        public const string kNoText = "The atlas's description is not a text resource.";
        public const string kNoTexture = "The atlas's texture is not a texture resource.";
        public const string kNoTrimPlace = "A trimmed frame without its place in the untrimmed image cannot be drawn: ";
        // The object a GUI animation is made on.
        public const string kGuiAnimationObject = "SheetGuiAnimation";
    }
}
