// The application's property list in this platform's small text form: one "Key = value" or
// "Key = [item, item]" a line, '#' starting a comment line. A value reads as a bool (true,
// false, YES, NO in any case), an integer, a real, or else as a text; array items are texts.
// A malformed line is reported with its line number and skipped; a repeated key keeps its
// first value.
#pragma once

#include "Platform/Foundation/PropertyListValue.h"

#include <string>

/// A dictionary of the text's entries; `sourceName` names the text in reports.
PropertyListValue ParsePropertyListText(const std::string& text, const std::string& sourceName);
