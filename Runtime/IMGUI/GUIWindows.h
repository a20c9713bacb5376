// Floating GUI windows: a record per window ID kept across frames, their front-to-back order,
// the routing of each event to one window, the drawing of their frames and the running of their
// callbacks in their own coordinates and clip, dragging, and the dropping of windows a layout
// pass no longer shows. At most one window is modal. Script callbacks and references go through
// the GUI services. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIControlIDList.h"

struct GUIState;

class GUIWindow {
public:
    explicit GUIWindow(int id) : m_ID(id) {}
    ~GUIWindow() { ReleaseScriptReferences(); }
    GUIWindow(const GUIWindow&) = delete;
    GUIWindow& operator=(const GUIWindow&) = delete;

    /// Frees the function, skin and style references and clears them.
    void ReleaseScriptReferences();

    int32_t m_ID;
    GUIControlIDList m_IDList;
    Rectf m_Rect;
    int32_t m_Depth = -1;
    /// Owned copies of the title's texts.
    GUIContent m_Title;
    bool m_Used = false;
    bool m_Moved = false;
    bool m_ForceRect = false;
    /// Script references (handles of the services; 0 = none).
    uint32_t m_Function = 0;
    uint32_t m_Skin = 0;
    uint32_t m_Style = 0;
    ColorRGBA m_Color = ColorRGBA(1, 1, 1, 1);
    ColorRGBA m_BackgroundColor = ColorRGBA(1, 1, 1, 1);
    ColorRGBA m_ContentColor = ColorRGBA(1, 1, 1, 1);
    Matrix4x4f m_Matrix;
    bool m_Enabled = true;
};

class GUIWindowState {
public:
    GUIWindowState() = default;
    ~GUIWindowState();
    GUIWindowState(const GUIWindowState&) = delete;
    GUIWindowState& operator=(const GUIWindowState&) = delete;

    GUIWindow* FindWindow(int id) const;
    void ReleaseScriptReferences();
    /// By depth, front first; depths renumbered 0 to n - 1.
    void SortWindows();

    /// Non-modal windows, front first after sorting.
    std::vector<GUIWindow*> m_Windows;
    int32_t m_FocusedWindow = -1;
    bool m_OrderChanged = false;
    GUIWindow* m_CurrentWindow = nullptr;
    GUIWindow* m_ModalWindow = nullptr;
};

/// The script references a declaration hands over (taken by the window; 0 = none).
struct GUIWindowReferences {
    uint32_t function = 0;
    uint32_t skin = 0;
    uint32_t style = 0;
};

namespace GUIWindows {
/// Declares the window for this pass; the window's rect (the moved one after a drag or move).
Rectf DoWindow(GUIState& state, int id, const Rectf& rect, const GUIWindowReferences& references,
               const GUIContent& title, bool forceRect, bool modal);
void DragWindow(GUIState& state, const Rectf& dragRect);
void BringWindowToFront(GUIState& state, int id);
void BringWindowToBack(GUIState& state, int id);
void FocusWindow(GUIState& state, int id);
void MoveWindow(GUIState& state, int id, const Rectf& rect);
/// (0, 0, 0, 0) when there is no such window.
Rectf GetWindowRect(GUIState& state, int id);

/// Routes the current event to a window before the scripts' GUI.
void BeginWindows(GUIState& state, bool setupClipping, bool ignoreModal);
/// Draws the windows on repaint, drops undeclared ones and lays them out on layout.
void EndWindows(GUIState& state, bool ignoreModal);
void RepaintModalWindow(GUIState& state);
GUIWindow* GetFocusedWindow(GUIState& state);
/// Runs the window's frame and callback for the current event.
void CallWindowFunction(GUIWindow& window, GUIState& state);
}
