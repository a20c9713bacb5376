// The part of the OpenGL ES capability probe the interim device needs: the driver strings, the
// vendor flags, the GL limits and the extension flags the shell reports. The strings come from
// GL or, for tests of vendor and extension branches Mesa does not reach, from the caller.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"

struct GraphicsCaps;

/// What glGetString answers; a null answer reads as "<unknown>" (an empty extension list).
struct GLProbeStrings {
    EngineString renderer;
    EngineString vendor;
    EngineString version;
    EngineString extensions;
    /// glGetString(GL_EXTENSIONS) answered null.
    bool extensionsMissing = false;
};

struct GLESCommonFunctions;

/// The strings of the current context.
GLProbeStrings ReadGLProbeStrings();

/// Whether `name` occurs in the extension list as a whole word; false for an empty name or one
/// with a blank.
bool HasGLExtensionWord(const EngineString& extensions, const char* name);

/// Whether the current context's extension list holds `name` as a whole word. The list is read
/// on first use and kept for the rest of the run; a null answer is not kept (this query answers
/// false and the next one reads again).
bool QueryGLExtension(const char* name);
/// Forgets the kept list (a new context may answer differently); for tests and context changes.
void ForgetGLExtensionList();

/// "A B" for a version string "OpenGL ES <digit...> A B"; "n/a" for any other.
EngineString ParseDriverLibraryString(const EngineString& version);

/// Fills the record's string, vendor and extension fields from the strings for a context of
/// the API level (2 or 3). GL is not touched.
void ProbeGraphicsCapsFromStrings(GraphicsCaps& caps, int apiLevel, const GLProbeStrings& strings);

/// The flags that need both an extension and its entry points (debug markers, the alpha-test
/// entry point, debug output).
void ProbeGLFunctionCaps(GraphicsCaps& caps, const EngineString& extensions, const GLESCommonFunctions& functions);

/// Logs the renderer, vendor and version lines.
void LogGLDriverStrings(const GLProbeStrings& strings);
/// Logs the renderer, vendor and version lines and the extension list (or its failure).
void LogGLProbeStrings(const GLProbeStrings& strings);

/// The probe on the current context: the strings, then the GL limits; `systemMemoryMB` gives
/// the video memory estimate. Looks up the optional entry points into `functions` when given
/// and decides the shader binary cache.
void ProbeGraphicsCapsGLES(GraphicsCaps& caps, int apiLevel, int systemMemoryMB,
                           GLESCommonFunctions* functions = nullptr);
