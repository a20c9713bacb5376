// The two target platforms whose serialized audio is written in a compact form: the manager
// leaves out four of its seven settings, a clip writes its sample count, 3D flag and bytes only.
#pragma once

enum { kAudioCompactTargetPlatformA = 18, kAudioCompactTargetPlatformB = 20 };

inline bool IsCompactAudioTargetPlatform(int platform)
{
    return platform == kAudioCompactTargetPlatformA || platform == kAudioCompactTargetPlatformB;
}
