// The text subsystem's part of the program's class list.
#pragma once

/// Adds the registration hooks of Font (class 128) and TextMesh (class 102): the classes exist after
/// Object::InitializeAllClasses; its initialise and clean-up callbacks start and stop the system
/// font tables and the glyph rasteriser.
void RegisterTextClasses();
