// The engine's string: a byte string (UTF-8) with value semantics that keeps every byte,
// allocated through the global allocation operators.
#pragma once

#include <string>

typedef std::string EngineString;
