// The player calls its modules through the slots of ModuleInterfaces; the modules sit below the
// player, so the player adapts each one to its slot here.
#include "Runtime/Player/EngineModules.h"

#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Player/ModuleInterfaces.h"

namespace {

class AudioSlot : public IAudio {
public:
    void SetPause(bool paused) override { GetAudioModule()->SetPause(paused); }
    void FixedUpdate() override { GetAudioModule()->FixedUpdate(); }
    void Update() override { GetAudioModule()->Update(); }
    void StopVideoTextures() override { GetAudioModule()->StopVideoTextures(); }
    void UpdateVideoTextures() override { GetAudioModule()->UpdateVideoTextures(); }
    void PauseVideoTextures() override { GetAudioModule()->PauseVideoTextures(); }
};

}

void InstallEngineModules()
{
    static AudioSlot s_AudioSlot;
    RegisterAudioModule();
    SetIAudio(&s_AudioSlot);
}
