// What the GUI core reads of layers above it: the scripting layer's step that makes its master
// event current before each event is copied in, the pixel size of what GUI draws into (the
// active render texture, else the screen), and the drawing primitives of the GUI materials. The
// owners install their functions at start-up; until then no script is told, the size is the
// device's active render target, else 0 by 0, which leaves the render matrices alone, styles
// measure but draw nothing, window callbacks do not run, the time is 0 and there is no dialog.
// Also the script side of windows (their callbacks and script references), the real time and
// the user-authorization dialog. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Rectf.h"

class CachedTextMesh;
class Font;
class GUIListener;
class GUIStyle;
class GUIWindow;
class Texture;
struct GUIState;

typedef void (*GUIMakeMasterEventCurrentFunction)();
typedef void (*GUITargetSizeFunction)(int* width, int* height);
/// Draws a texture nine-sliced into the rectangle through the GUI blend material in the colour,
/// with the borders left, right, top and bottom.
typedef void (*GUIDrawTextureFunction)(const Rectf& rect, Texture* texture, const ColorRGBA& color, float left,
                                       float right, float top, float bottom);
/// Fills the rectangle in the packed colour (the white texture through the GUI blend material).
typedef void (*GUIDrawRectFunction)(const Rectf& rect, ColorRGBA32 color);
/// Draws a text mesh at its place inside the rectangle with the font's texture.
typedef void (*GUIDrawTextMeshFunction)(Font* font, const Rectf& rect, CachedTextMesh& mesh);

/// Runs a window's script callback ("GUI"."CallWindowDelegate" with the window's function, ID,
/// skin, force-rect flag, size and style); an exception goes to the scripts' GUI exception end.
typedef void (*GUICallWindowFunction)(GUIWindow& window, GUIState& state);
/// Frees a script reference a window holds.
typedef void (*GUIReleaseScriptReferenceFunction)(uint32_t handle);
/// The native style of a script style held by a window; null for none.
typedef const GUIStyle* (*GUIStyleOfReferenceFunction)(uint32_t handle);
/// Seconds since start-up.
typedef float (*GUIRealtimeFunction)();
/// The user-authorization dialog while a request is pending, else null.
typedef GUIListener* (*GUIAuthorizationDialogFunction)();
/// Clears the input manager's text-field-input flag.
typedef void (*GUIClearTextFieldInputFunction)();

struct GUIServices {
    GUIMakeMasterEventCurrentFunction makeMasterEventCurrent = nullptr;
    GUITargetSizeFunction targetSize = nullptr;
    GUIDrawTextureFunction drawTexture = nullptr;
    GUIDrawRectFunction drawRect = nullptr;
    GUIDrawTextMeshFunction drawTextMesh = nullptr;
    GUICallWindowFunction callWindowFunction = nullptr;
    GUIReleaseScriptReferenceFunction releaseScriptReference = nullptr;
    GUIStyleOfReferenceFunction styleOfReference = nullptr;
    GUIRealtimeFunction realtime = nullptr;
    GUIAuthorizationDialogFunction authorizationDialog = nullptr;
    GUIClearTextFieldInputFunction clearTextFieldInput = nullptr;
};

/// Replaces the whole set (null members: the defaults above).
void SetGUIServices(const GUIServices& services);
const GUIServices& GetGUIServices();

/// Size of the active render texture, else of the screen; 0 by 0 when unknown.
void GetGUITargetSize(int& width, int& height);
