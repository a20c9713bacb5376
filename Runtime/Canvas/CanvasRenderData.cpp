/*
 * Keeps links and render entries in step: attaching appends an entry and stores its index in the
 * link, while detaching leaves the entry in place until a reset.
 */
#include "Runtime/Canvas/CanvasRenderData.h"

UIRenderEntry* UIRenderLink::GetEntry() const
{
    if (renderData == nullptr || index < 0 || size_t(index) >= renderData->entries.size())
        return nullptr;
    return &renderData->entries[size_t(index)];
}

void UIRenderLink::Detach(CanvasRenderData& list)
{
    if (renderData != nullptr)
    {
        // Searched by pointer, since nested-canvas entries have no link and slot numbers can
        // differ from entry indices. The slot is nulled, not erased.
        for (UIRenderLink*& slot : renderData->links)
            if (slot == this)
                slot = nullptr;
        renderData = nullptr;
        index = -1;
    }
    list.dirty = true;
    list.rebuild = true;
}

void CanvasRenderData::Attach(UIRenderLink& link)
{
    link.renderData = this;
    // Read before the append, so with three entries the link gets index 3, the new entry's place.
    link.index = int32_t(entries.size());
    UIRenderEntry& entry = AppendEntry();
    entry.nestedCanvas = false;
    links.push_back(&link);
    dirty = true;
    rebuild = true;
}

void CanvasRenderData::Reset()
{
    for (UIRenderLink* link : links)
        if (link != nullptr && link->renderData == this)
        {
            link->renderData = nullptr;
            link->index = -1;
        }
    links.clear();
    entries.clear();
}

void CanvasRenderData::Release()
{
    Reset();
    dynamic_array<UIRenderLink*>(kMemDynamicArray).swap(links);
    dynamic_array<UIRenderEntry>(kMemDynamicArray).swap(entries);
}

UIRenderEntry& CanvasRenderData::AppendEntry()
{
    return entries.push_back();
}
