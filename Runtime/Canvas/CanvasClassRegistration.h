// Class registration of the canvas module: UIRenderer, RectTransform and Canvas, in that order,
// and the module's record in the table of statically linked modules.
#pragma once

/// Adds the registration hooks of the canvas classes.
void RegisterCanvasModuleClasses();
/// Hands the module's record (the class registration above and no internal calls) to the object
/// model; the engine's module start-up calls it once.
void RegisterCanvasModule();
