// The sound system's whole interface in one include.
#pragma once

#include "Platform/FMOD/Channel.h"
#include "Platform/FMOD/ChannelGroup.h"
#include "Platform/FMOD/DSP.h"
#include "Platform/FMOD/FMODMemory.h"
#include "Platform/FMOD/FMODResult.h"
#include "Platform/FMOD/FMODTypes.h"
#include "Platform/FMOD/Reverb.h"
#include "Platform/FMOD/Sound.h"
#include "Platform/FMOD/System.h"
