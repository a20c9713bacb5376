/*
 * Works out the player time on demand from an anchor, a player time and a clock reading taken
 * together, instead of advancing a counter. Rate changes, seeks and item swaps set a new anchor
 * and then reschedule the end check, which comes last because it reads the new state. A check that
 * finds the end reached posts the item's notification once, until a seek or a new item rearms it.
 */
#include "Platform/AVFoundation/AVPlayer.h"

#include "Platform/Device/DeviceClock.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSRunLoop.h"

#include <algorithm>

namespace {
double ClockSeconds()
{
    const Device::Timebase timebase = Device::GetTimebase();
    // Ticks times numer / denom are nanoseconds: 24,000,000 ticks at 125/3 give 1 second.
    return static_cast<double>(Device::GetAbsoluteTime()) * timebase.numer / timebase.denom / 1e9;
}
}

std::shared_ptr<AVPlayer> AVPlayer::playerWithPlayerItem(const AVPlayerItemRef& item)
{
    std::shared_ptr<AVPlayer> player(new AVPlayer());
    player->m_AnchorClock = ClockSeconds();
    player->m_Item = item;
    if (item)
        item->AttachToPlayer();
    return player;
}

AVPlayer::~AVPlayer() = default;

void AVPlayer::replaceCurrentItemWithPlayerItem(const AVPlayerItemRef& item)
{
    m_Item = item;
    m_EndPosted = false;
    Anchor(0.0);
    if (item)
        item->AttachToPlayer();
    didChangeValueForKey("currentItem");
    ScheduleEndCheck();
}

double AVPlayer::PlayerSeconds() const
{
    // From anchor 10 at rate 2, 3 seconds later gives 16, or 15 if that is the duration.
    double seconds = m_AnchorSeconds + (ClockSeconds() - m_AnchorClock) * m_Rate;
    if (m_Item && m_Item->duration().valid)
        seconds = std::min(seconds, CMTimeGetSeconds(m_Item->duration()));
    return std::max(seconds, 0.0);
}

void AVPlayer::Anchor(double seconds)
{
    m_AnchorSeconds = seconds;
    m_AnchorClock = ClockSeconds();
}

void AVPlayer::setRate(float rate)
{
    // Anchored before the rate changes, so the time already elapsed counts at the old rate.
    Anchor(PlayerSeconds());
    m_Rate = rate;
    ScheduleEndCheck();
}

CMTime AVPlayer::currentTime() const
{
    return CMTimeMakeWithSeconds(PlayerSeconds(), kTimescale);
}

void AVPlayer::seekToTime(const CMTime& time)
{
    Anchor(std::max(CMTimeGetSeconds(time), 0.0));
    m_EndPosted = false;
    ScheduleEndCheck();
}

void AVPlayer::ScheduleEndCheck()
{
    // Bumped even when nothing gets scheduled, so a pause also voids a check still pending.
    const unsigned generation = ++m_EndCheckGeneration;
    if (m_Rate <= 0.0f || !m_Item || !m_Item->duration().valid || m_EndPosted)
        return;
    const double remaining = (CMTimeGetSeconds(m_Item->duration()) - PlayerSeconds()) / m_Rate;
    std::weak_ptr<AVPlayer> weak = shared_from_this();
    NSRunLoop::mainRunLoop()->PerformAfterDelay(
        [weak, generation]() {
            std::shared_ptr<AVPlayer> player = weak.lock();
            if (player && player->m_EndCheckGeneration == generation)
                player->CheckEnd();
        },
        std::max(remaining, 0.0));
}

void AVPlayer::CheckEnd()
{
    if (!m_Item || !m_Item->duration().valid || m_Rate <= 0.0f)
        return;
    if (PlayerSeconds() < CMTimeGetSeconds(m_Item->duration())) {
        // The run loop's clock ran ahead of the device clock: look again later.
        ScheduleEndCheck();
        return;
    }
    // Set before posting, so that a seek made by an observer is not overwritten.
    m_EndPosted = true;
    NSNotificationCenter::defaultCenter().postNotification(AVPlayerItemDidPlayToEndTimeNotification, m_Item.get());
}
