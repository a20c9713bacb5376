// What the GUI core reads of layers above it: the scripting layer's step that makes its master
// event current before each event is copied in, and the pixel size of what GUI draws into (the
// active render texture, else the screen). The owners install their functions at start-up; until
// then no script is told and the size is the device's active render target, else 0 by 0, which
// leaves the render matrices alone. Main thread only.
#pragma once

typedef void (*GUIMakeMasterEventCurrentFunction)();
typedef void (*GUITargetSizeFunction)(int* width, int* height);

struct GUIServices {
    GUIMakeMasterEventCurrentFunction makeMasterEventCurrent = nullptr;
    GUITargetSizeFunction targetSize = nullptr;
};

/// Replaces the whole set (null members: the defaults above).
void SetGUIServices(const GUIServices& services);
const GUIServices& GetGUIServices();

/// Size of the active render texture, else of the screen; 0 by 0 when unknown.
void GetGUITargetSize(int& width, int& height);
