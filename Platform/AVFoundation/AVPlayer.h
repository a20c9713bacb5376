// Plays one item at a time on the device clock (the simulated clock in simulated runs): the
// player time moves at the rate from where it was started or sought to, and stops at the
// item's duration, where the item's end-of-playback notification is posted. "currentItem"
// is observable. Nothing is shown or heard; a view's layer only records the player. Main
// thread.
#pragma once

#include "Platform/AVFoundation/AVPlayerItem.h"

class AVPlayer : public NSKeyValueObservable, public std::enable_shared_from_this<AVPlayer> {
public:
    static std::shared_ptr<AVPlayer> playerWithPlayerItem(const AVPlayerItemRef& item);
    ~AVPlayer() override;

    const AVPlayerItemRef& currentItem() const { return m_Item; }
    void replaceCurrentItemWithPlayerItem(const AVPlayerItemRef& item);

    float rate() const { return m_Rate; }
    void setRate(float rate);
    void play() { setRate(1.0f); }
    void pause() { setRate(0.0f); }

    /// Timescale 600, never past the item's duration.
    CMTime currentTime() const;
    void seekToTime(const CMTime& time);

    bool allowsExternalPlayback() const { return m_AllowsExternalPlayback; }
    void setAllowsExternalPlayback(bool allows) { m_AllowsExternalPlayback = allows; }

    static const int kTimescale = 600;

private:
    AVPlayer() = default;
    double PlayerSeconds() const;
    void Anchor(double seconds);
    void ScheduleEndCheck();
    void CheckEnd();

    AVPlayerItemRef m_Item;
    float m_Rate = 0.0f;
    double m_AnchorSeconds = 0.0;
    double m_AnchorClock = 0.0;
    bool m_AllowsExternalPlayback = true;
    bool m_EndPosted = false;
    unsigned m_EndCheckGeneration = 0;
};
typedef std::shared_ptr<AVPlayer> AVPlayerRef;
