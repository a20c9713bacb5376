// Registration of the audio module's classes with the class registry.
#pragma once

/// Adds the registration hooks of the audio classes (the player calls it with its own classes).
void RegisterAudioClasses();
