// The text subsystem's part of the program's class list.
#pragma once

/// Adds the registration hook of Font (class 128): the class exists after
/// Object::InitializeAllClasses; its initialise and clean-up callbacks start and stop the system
/// font tables and the glyph rasteriser.
void RegisterTextClasses();
