// The serialization subsystem's part of the program's class list.
#pragma once

/// RegisterObjectsClasses, then the hook of ResourceManager.
void RegisterSerializationClasses();
