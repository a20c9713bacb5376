// The text subsystem's part of the program's class list.
#pragma once

/// Adds the registration hook of Font (class 128). The class exists after
/// Object::InitializeAllClasses.
void RegisterTextClasses();
