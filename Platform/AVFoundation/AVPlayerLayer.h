// The layer that shows a player's video in a view. Nothing is drawn here; the layer records
// the player it shows. Main thread.
#pragma once

#include "Platform/AVFoundation/AVPlayer.h"

class AVPlayerLayer {
public:
    const AVPlayerRef& player() const { return m_Player; }
    void setPlayer(const AVPlayerRef& player) { m_Player = player; }

private:
    AVPlayerRef m_Player;
};
