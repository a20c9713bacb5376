// One animation event of a clip: the time it fires, the script method it names and the argument
// values it can pass. A clip keeps its events sorted by time; firing them is AnimationEvents'.
#pragma once

#include "Runtime/Animation/ClipCurveTransfer.h"
#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Objects/PPtrTransfer.h"

#include <cstdint>

class AnimationState;

struct AnimationEvent {
    float time = 0.0f;
    EngineString functionName;
    EngineString data;
    PPtr<Object> objectReferenceParameter;
    float floatParameter = 0.0f;
    int32_t intParameter = 0;
    int32_t messageOptions = 0;
    /// The state firing the event, for the duration of one handler call; not stored.
    AnimationState* m_FiringState = nullptr;

    static const char* GetTypeString() { return "AnimationEvent"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        TransferFlaggedString(transfer, functionName, "functionName", kMetaFileIdentity);
        TransferFlaggedString(transfer, data, "data", kMetaFileIdentity);
        transfer.Transfer(objectReferenceParameter, "objectReferenceParameter");
        transfer.Transfer(floatParameter, "floatParameter");
        transfer.Transfer(intParameter, "intParameter");
        transfer.Transfer(messageOptions, "messageOptions");
    }
};
