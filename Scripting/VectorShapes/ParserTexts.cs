// The fixed texts the attribute-value parsers compare, replace and log.
namespace OrvelVectorShapes
{
    static class ParserTexts
    {
        public const string kColorLogPrefix = "colour: ";
        public const char kReferenceMarker = '#';
        public const string kFunctionalReferencePrefix = "url(";
        public const char kFunctionalReferenceEnd = ')';
        public const string kEncodedSlash = "%2F";
        public const string kSlash = "/";
        // Every letter of the ASCII alphabet: the unit names (px, pt, em, ...) a number may carry.
        public const string kUnitCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        public const char kPercent = '%';
        // Namespace declarations of an element's outer markup.
        public const string kNamespaceDeclarationPattern = "\\sxmlns(:[\\w-]+)?=\"[^\"]*\"";
        public const string kPad = " ";
        public const string kTransformBracketPattern = "[()]";
        public static readonly char[] kTransformSeparators = { ' ', ',', '\t', '\n', '\r', '\f' };
        public const string kMatrix = "matrix";
        public const string kTranslate = "translate";
        public const string kRotate = "rotate";
        public const string kScale = "scale";
        public const string kSkewX = "skewX";
        public const string kSkewY = "skewY";
    }
}
