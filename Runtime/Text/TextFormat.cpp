// Applying markup records to a format stack.
#include "Runtime/Text/TextFormat.h"

#include "Runtime/Text/FontStyle.h"

// Turns one markup record into one step on the caller's stack, so nested tags add up: italic
// inside bold keeps both style bits until its closing record restores plain bold.
void ApplyFormatChange(TextFormatStack& formats, const TextFormatChange& change)
{
    if (change.flags & kFormatPop)
    {
        if (formats.size() > 1)
            formats.pop_back();
        return;
    }
    // An empty stack starts from the defaults.
    TextFormat format = formats.empty() ? TextFormat() : formats.back();
    if (change.flags & kFormatBold)
        format.style |= kStyleBold;
    if (change.flags & kFormatItalic)
        format.style |= kStyleItalic;
    if (change.flags & kFormatColor)
        format.color = change.color;
    if (change.flags & kFormatSize)
        format.size = change.size;
    if (change.flags & kFormatMaterial)
        format.material = change.material;
    formats.push_back(format);
}
