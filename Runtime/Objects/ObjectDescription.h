// How messages about an object that could not be loaded or used name it.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"

class Object;

/// The class and name of the object and, when it belongs to a serialized file, the file:
/// "Texture2D 'Portrait' of 'resources.assets'"; "a Texture2D without a name" when it has none.
EngineString DescribeObjectAndFile(const Object& object);
