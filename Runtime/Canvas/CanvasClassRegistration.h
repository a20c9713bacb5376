// Class registration of the canvas module: UIRenderer, RectTransform and Canvas, in that order.
#pragma once

/// Adds the registration hooks of the canvas classes.
void RegisterCanvasModuleClasses();
