// A readable text of a parse tree, one item a line with two blanks of indent per level, for
// golden comparisons and debugging. Property ids and tag ids are written as their names.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"

namespace Quelmar {
struct ParserShader;
}

EngineString DumpParseTree(const Quelmar::ParserShader& shader);
