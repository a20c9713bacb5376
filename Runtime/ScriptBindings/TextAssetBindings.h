// The internal calls of the managed TextAsset: "OrvelEngine.TextAsset::get_text" and
// "get_bytes".
#pragma once

/// Registers them while the scripting runtime runs. Main thread.
void RegisterTextAssetBindings();
