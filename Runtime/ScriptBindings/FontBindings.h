// The internal calls of the scripts' Font, and the notification that tells a font's managed
// wrapper its dynamic texture was rebuilt.
#pragma once

/// Registers them and installs the rebuild notification; main thread, at engine start.
void RegisterFontBindings();
