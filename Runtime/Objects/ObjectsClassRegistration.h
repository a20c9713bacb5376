// The object model's part of the program's class list.
#pragma once

/// Adds the registration hooks of GameObject, Component, Transform, Behaviour, DelayedCallManager,
/// TagManager, NamedObject and LevelGameManager (their bases register with them). The classes
/// exist after Object::InitializeAllClasses.
void RegisterObjectsClasses();
