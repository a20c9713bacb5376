// The status word every operation of the navigation core returns: a failure, success or
// in-progress bit and detail bits saying why. The core never logs; callers read these words.
#pragma once

#include <cstdint>

typedef uint32_t NavStatus;

constexpr NavStatus kNavFailure = 0x80000000u;
constexpr NavStatus kNavSuccess = 0x40000000u;
constexpr NavStatus kNavInProgress = 0x20000000u;

constexpr NavStatus kNavWrongMagic = 0x1u;
constexpr NavStatus kNavWrongVersion = 0x2u;
constexpr NavStatus kNavOutOfMemory = 0x4u;
constexpr NavStatus kNavInvalidParam = 0x8u;
constexpr NavStatus kNavBufferTooSmall = 0x10u;
constexpr NavStatus kNavOutOfNodes = 0x20u;
constexpr NavStatus kNavPartialResult = 0x40u;

/// What an operation returns for an argument it refuses.
constexpr NavStatus kNavInvalidParamFailure = kNavFailure | kNavInvalidParam;

/// A status is a failure when it is negative as a signed 32-bit number.
inline bool navStatusFailed(NavStatus status)
{
    return int32_t(status) < 0;
}

inline bool navStatusSucceeded(NavStatus status)
{
    return (status & kNavSuccess) != 0;
}

inline bool navStatusInProgress(NavStatus status)
{
    return (status & kNavInProgress) != 0;
}

inline bool navStatusHasDetail(NavStatus status, NavStatus detail)
{
    return (status & detail) != 0;
}
