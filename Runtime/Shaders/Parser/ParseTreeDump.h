// A readable text of a parse tree, one item a line with two blanks of indent per level, for
// golden comparisons and debugging. Property ids and tag ids are written as their names (tags in
// lower case and name order, since their table ignores case and keeps the first spelling met).
#pragma once

#include "Runtime/Core/Strings/EngineString.h"

namespace Quelmar {
struct ParserShader;
}

EngineString DumpParseTree(const Quelmar::ParserShader& shader);
