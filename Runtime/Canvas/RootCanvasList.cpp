/*
 * Keeps the root canvases ordered by descending sort key in one process-wide list that is created
 * and destroyed explicitly.
 */
#include "Runtime/Canvas/RootCanvasList.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Canvas/Canvas.h"

namespace {
RootCanvasList* s_RootCanvasList = nullptr;
}

// Relies on the list being sorted already. With keys 5, 3, 1 a new 3 goes before the 1.
void RootCanvasList::Insert(Canvas* canvas)
{
    const float key = canvas->GetSortKey();
    auto place = std::find_if(m_Canvases.begin(), m_Canvases.end(),
                              [key](const Canvas* other) { return other->GetSortKey() < key; });
    m_Canvases.insert(place, canvas);
}

void RootCanvasList::Remove(Canvas* canvas)
{
    auto found = std::find(m_Canvases.begin(), m_Canvases.end(), canvas);
    if (found != m_Canvases.end())
        m_Canvases.erase(found);
}

// Keys are read live, so a canvas whose key changed after Insert keeps its place until this runs.
void RootCanvasList::Sort()
{
    // Keys that are not numbers go last, so that the order stays strict.
    std::sort(m_Canvases.begin(), m_Canvases.end(), [](const Canvas* a, const Canvas* b) {
        const float keyA = a->GetSortKey(), keyB = b->GetSortKey();
        if (std::isnan(keyA))
            return false;
        return std::isnan(keyB) || keyA > keyB;
    });
}

RootCanvasList* GetRootCanvasList()
{
    return s_RootCanvasList;
}

void CreateRootCanvasList()
{
    if (s_RootCanvasList == nullptr)
        s_RootCanvasList = new RootCanvasList();
}

// The list does not own its canvases; they outlive it.
void DestroyRootCanvasList()
{
    delete s_RootCanvasList;
    s_RootCanvasList = nullptr;
}
