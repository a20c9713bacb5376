// The name each renderer number must find in a SubProgram's platform text.
#pragma once

/// Null for a renderer without a name. "gles " and "glesdesktop " end in one blank.
const char* GetRendererName(int renderer);
/// False when the text is null or the renderer has no name; otherwise whether the name does not
/// occur anywhere in the text.
bool IsRendererNotInList(int renderer, const char* platformText);
