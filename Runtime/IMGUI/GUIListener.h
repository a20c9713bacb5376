// What the GUI manager dispatches to: a script (or native code) with a GUI callback. The node
// links it into the manager's listener list; unlinking the node leaves the list.
#pragma once

#include "Runtime/Core/Containers/LinkedList.h"

struct GUIControlIDList;

class GUIListener {
public:
    GUIListener() : m_GUIListenerNode(this) {}
    GUIListener(const GUIListener&) = delete;
    GUIListener& operator=(const GUIListener&) = delete;

    /// The callback lays its controls out automatically and so takes part in the layout pass.
    virtual bool UsesGUILayout() const = 0;
    /// Runs the callback once for the GUI state's current event; true when that event is Used
    /// afterwards.
    virtual bool DoGUI(int layoutMode, int skinMode) = 0;
    /// The listener's control ids, made on the first request.
    virtual GUIControlIDList& GetGUIControlIDList() = 0;

    ListNode<GUIListener>& GetGUIListenerNode() { return m_GUIListenerNode; }

protected:
    ~GUIListener() = default;

private:
    ListNode<GUIListener> m_GUIListenerNode;
};
