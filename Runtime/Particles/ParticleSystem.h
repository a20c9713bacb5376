// ParticleSystem (class 198): the component that owns one particle effect. For now it holds the
// run state that playing and stopping change; emission, simulation and drawing join it later.
// Main thread only.
#pragma once

#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameObject.h"

class ParticleSystem : public Component {
public:
    typedef Component Super;
    enum { kClassID = kParticleSystemClassID };

    explicit ParticleSystem(MemoryLabel label) : Component(label) {}

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// Completes the pending particle update jobs; there are none until the systems simulate.
    static void SyncJobs() {}

    /// Nothing while the game object is missing or inactive; else starts or resumes playing.
    void Play(bool autoPrewarm);
    /// Stops emitting; without live particles the system stops at once.
    void Stop();

    bool IsPlaying() const { return m_Playing; }
    bool IsStopEmitting() const { return m_StopEmitting; }

    DECLARE_OBJECT_SERIALIZE()

private:
    bool m_Playing = false;
    bool m_StopEmitting = false;
};

template <class TransferFunction>
void ParticleSystem::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

/// Registers ParticleSystem (class 198) under Component.
void RegisterClass_ParticleSystem();
