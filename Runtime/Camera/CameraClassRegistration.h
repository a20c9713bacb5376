// The camera subsystem's part of the program's class list.
#pragma once

/// Adds the registration hook of Camera (class 20), whose initialise function registers its
/// transform-change handler and old field name and makes the renderer scene; its clean-up
/// destroys the scene and the one-frame renderer pool. Then the lighting classes: RenderSettings
/// (104, owning the light manager and starting the generated light textures), Light (108), Flare
/// (121, whose clean-up destroys the flare manager) and HaloManager (127).
void RegisterCameraClasses();
