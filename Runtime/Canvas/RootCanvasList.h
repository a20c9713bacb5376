// The list of top-level canvases: every enabled canvas without a parent canvas, in descending
// order of its sort key (the world z of its Transform), so that the overlay canvas nearest the
// viewer is drawn last. It exists while the Canvas class is initialised. Main thread only.
#pragma once

#include <vector>

class Canvas;

class RootCanvasList {
public:
    /// Before the first element with a smaller key (equal keys keep their insertion order);
    /// appended when there is none, a key that is not a number included.
    void Insert(Canvas* canvas);
    /// Erases the first occurrence; a canvas not in the list is ignored.
    void Remove(Canvas* canvas);
    /// Descending by key; equal keys in no defined order.
    void Sort();

    const std::vector<Canvas*>& GetCanvases() const { return m_Canvases; }

private:
    std::vector<Canvas*> m_Canvases;
};

/// Null outside the Canvas class's life.
RootCanvasList* GetRootCanvasList();
void CreateRootCanvasList();
void DestroyRootCanvasList();
