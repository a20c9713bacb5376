// The rich-text markup parser: one scan of a UTF-16 text before layout turns its tags into
// TextFormatChange records, in text order. The tag characters stay in the text; layout skips
// them by the records' start and length. A text whose tags do not nest keeps no records and is
// laid out as plain text. Nothing is reported. No shared state.
#pragma once

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Text/TextFormat.h"
#include "Runtime/Text/UTF16String.h"

/// The tag and attribute names, in matching order.
enum RichTextTag {
    kRichTextNoTag = -1,
    kRichTextBold = 0,
    kRichTextItalic,
    kRichTextColor,
    kRichTextSize,
    kRichTextMaterial,
    kRichTextQuad,
    kRichTextX,
    kRichTextY,
    kRichTextWidth,
    kRichTextHeight,
    kRichTextTagCount
};

/// Appends the records of the text's tags to `changes` (an empty list); size tags are scaled.
/// Improperly nested tags leave the list empty.
void ParseRichText(const UTF16String& text, TextFormatChanges& changes, float scale);

/// The tag that starts at `position` ('<'), or kRichTextNoTag; on success the position is left
/// on the character after the tag name.
int MatchRichTextTag(const UTF16String& text, int& position, bool& closing);
/// The attribute name at `position`, directly followed by '=' (where the position is left), or
/// kRichTextNoTag.
int MatchRichTextAttribute(const UTF16String& text, int& position);
/// The value after the '=' at `position` (empty when there is none), each unit as its low 8 bits,
/// up to a '>', a space (when asked) or the end; quotes around a value of 3 or more characters
/// are removed. The position is left on the character that ended the value.
EngineString ReadRichTextValue(const UTF16String& text, int& position, bool stopAtSpace);
/// "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" (either case) or a colour name (any case); white for
/// anything else.
ColorRGBA32 ParseRichTextColor(const EngineString& value);
/// Reads the attributes of a quad tag into the record until the '>' or the end of the text.
void ParseQuadAttributes(const UTF16String& text, int& position, TextFormatChange& change);
/// Whether every closing record closes the open record of the same flags and none stays open.
bool AreRichTextTagsBalanced(const TextFormatChanges& changes);
