/*
 * Settles an item's status in a run-loop callback after a player first takes it, from the load
 * state of its asset's tracks, then tells the observers of "status".
 */
#include "Platform/AVFoundation/AVPlayerItem.h"

#include "Platform/Foundation/NSRunLoop.h"

const char* const AVPlayerItemDidPlayToEndTimeNotification = "AVPlayerItemDidPlayToEndTimeNotification";

std::shared_ptr<AVPlayerItem> AVPlayerItem::playerItemWithAsset(const AVURLAssetRef& asset)
{
    if (!asset)
        return nullptr;
    std::shared_ptr<AVPlayerItem> item(new AVPlayerItem());
    item->m_Asset = asset;
    return item;
}

void AVPlayerItem::AttachToPlayer()
{
    // A second attach, by the same or another player, schedules nothing, so the outcome is
    // reported once.
    if (m_Attached)
        return;
    m_Attached = true;
    std::weak_ptr<AVPlayerItem> weak = shared_from_this();
    NSRunLoop::mainRunLoop()->PerformAfterDelay(
        [weak]() {
            std::shared_ptr<AVPlayerItem> item = weak.lock();
            if (!item)
                return;
            NSError error;
            if (item->m_Asset->statusOfValueForKey("tracks", &error) == AVKeyValueStatusFailed) {
                item->m_Error = error;
                item->m_Status = AVPlayerItemStatusFailed;
            } else {
                // Only a failed load fails the item; any other state makes it ready.
                item->m_Status = AVPlayerItemStatusReadyToPlay;
            }
            item->didChangeValueForKey("status");
        },
        0.0);
}
