// Class registration of the canvas module.
#pragma once

/// Adds the registration hooks of the canvas classes.
void RegisterCanvasClasses();
