// The fixture of the filter tests: a manager mixing offline into a WAV file (or, on request, on
// its real-time mixer thread), game objects with sources, filters and the fixture assembly's
// script filters, native clips of given samples, and the spectrum and level of mixed samples.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioClassRegistration.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioHost.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/tests/AudioTestSupport.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/tests/ScriptComponentTestSupport.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObjectCreation.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"

void DestroyObjectForScriptTests(Object* object);

namespace AudioTest {
const unsigned int kFilterTestBlock = 1024;

class AudioFilterTest : public ScriptComponentTest {
protected:
    void SetUp() override
    {
        FMOD::StandIn::ClearFailures();
        wavPath = TempPath("out.wav");
        if (!realTimeMixer)
            PlugOfflineDevice(wavPath);
        else
            FMOD::StandIn::RemoveOutputDevice();
        // The class hooks (and with them the components' message handlers) go with each
        // fixture's clean-up; a class table kept from another fixture keeps its classes.
        if (Object::ClassIDToRTTI(AudioManager::kClassID) == nullptr || GetClassRegistrationHookCount() <= kAudioFilterClassID)
            RegisterAudioClasses();
        ScriptComponentTest::SetUp();
        RegisterAudioModule();
        SetAudioHost(AudioHost());
        manager = static_cast<AudioManager*>(Object::Produce(AudioManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(manager, nullptr);
        SetManagerInContext(ManagerContext::kAudioManager, manager);
        manager->AwakeAfterLoad(kDefaultAwakeFromLoad);
        ASSERT_NE(manager->GetFMODSystem(), nullptr);
        manager->GetFMODSystem()->getSoftwareFormat(&rate, nullptr, &channels, nullptr, nullptr, nullptr);
        CallRecord("Clear");
    }

    void TearDown() override
    {
        dynamic_array<Object*> clips;
        Object::FindObjectsOfClass(AudioClip::kClassID, &clips, false);
        for (Object* clip : clips)
            DestroyObjectForScriptTests(clip);
        ScriptComponentTest::TearDown();
        SetManagerInContext(ManagerContext::kAudioManager, nullptr);
        DestroyObjectForScriptTests(manager);
        FMOD::StandIn::RemoveOutputDevice();
        std::remove(wavPath.c_str());
    }

    /// An active game object at the origin with a transform and the named components.
    GameObject& NewObject(const char* name, const char* first = nullptr, const char* second = nullptr,
                          const char* third = nullptr)
    {
        GameObject* gameObject = CreateGameObject(name, "Transform", first, second, third, nullptr);
        return *gameObject;
    }

    static ScriptingClassPtr FixtureClass(const char* className)
    {
        static MonoImage* image = nullptr;
        if (image == nullptr)
        {
            const std::string path = std::string(ORVEL_TEST_DATA_DIR) + "/Managed/AudioTestFixtures.dll";
            MonoAssembly* assembly = mono_domain_assembly_open(mono_domain_get(), path.c_str());
            EXPECT_NE(assembly, nullptr);
            image = assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
        }
        return image != nullptr ? mono_class_from_name(image, "AudioTestFixtures", className) : nullptr;
    }

    /// A static method of FilterRecord; its int result, or -1 after an exception.
    static int CallRecord(const char* method)
    {
        ScriptingExceptionPtr exception = nullptr;
        ScriptingObjectPtr result = CallStaticMethodByName(FixtureClass("FilterRecord"), method, nullptr, &exception);
        if (exception != nullptr)
            return -1;
        return result != nullptr && mono_object_get_class(result) == mono_get_int32_class()
                   ? *static_cast<int*>(mono_object_unbox(result))
                   : 0;
    }

    /// A script component of the fixture class added to the game object.
    MonoBehaviour& AddScript(GameObject& gameObject, const char* className, bool enabled = true)
    {
        MonoBehaviour* behaviour =
            static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        behaviour->SetScriptFromClass(FixtureClass(className));
        if (!enabled)
            behaviour->SetEnabled(false);
        gameObject.AddComponentInternal(behaviour);
        return *behaviour;
    }

    /// A 2D clip of mono samples at the mixing rate.
    AudioClip& NewClip(const std::vector<float>& samples)
    {
        AudioClip* clip = static_cast<AudioClip*>(Object::Produce(AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        EXPECT_TRUE(clip->InitUserPCM("samples", int(samples.size()), 1, rate, false, false));
        clip->SetData(samples.data(), int(samples.size()), 0);
        return *clip;
    }

    /// The source of the game object plays the clip.
    AudioSource& Play(GameObject& gameObject, AudioClip& clip, bool loop = true)
    {
        AudioSource& source = *gameObject.QueryComponent<AudioSource>();
        source.SetAudioClip(&clip);
        source.SetLoop(loop);
        source.Play();
        EXPECT_TRUE(source.IsPlaying());
        return source;
    }

    /// Mixes `frames` frames block by block (a manager update before each); the left channel.
    std::vector<float> MixLeft(unsigned int frames)
    {
        std::vector<float> left;
        while (left.size() < frames)
        {
            manager->Update();
            manager->GetFMODSystem()->mixOffline(kFilterTestBlock);
            const float* samples = nullptr;
            unsigned int mixed = 0;
            int mixedChannels = 0;
            manager->GetFMODSystem()->getLastMix(&samples, &mixed, &mixedChannels);
            for (unsigned int i = 0; i < mixed && left.size() < frames; ++i)
                left.push_back(samples[size_t(i) * size_t(mixedChannels)]);
        }
        return left;
    }

    std::vector<float> Sine(float hertz, float amplitude, unsigned int frames) const
    {
        std::vector<float> samples(frames);
        for (unsigned int i = 0; i < frames; ++i)
            samples[i] = amplitude * float(std::sin(2.0 * M_PI * hertz * double(i) / double(rate)));
        return samples;
    }

    /// The amplitude of the frequency's bin in a radix-2 FFT of the first power-of-two samples
    /// (Hann window).
    double SpectrumLevel(const std::vector<float>& samples, float hertz) const
    {
        size_t n = 1;
        while (n * 2 <= samples.size())
            n *= 2;
        std::vector<std::complex<double>> bins(n);
        for (size_t i = 0; i < n; ++i)
            bins[i] = samples[i] * (0.5 - 0.5 * std::cos(2.0 * M_PI * double(i) / double(n - 1)));
        for (size_t i = 1, j = 0; i < n; ++i)
        {
            size_t bit = n >> 1;
            for (; j & bit; bit >>= 1)
                j ^= bit;
            j ^= bit;
            if (i < j)
                std::swap(bins[i], bins[j]);
        }
        for (size_t length = 2; length <= n; length <<= 1)
        {
            const std::complex<double> step = std::polar(1.0, -2.0 * M_PI / double(length));
            for (size_t start = 0; start < n; start += length)
            {
                std::complex<double> w(1.0);
                for (size_t k = 0; k < length / 2; ++k)
                {
                    const std::complex<double> even = bins[start + k];
                    const std::complex<double> odd = bins[start + k + length / 2] * w;
                    bins[start + k] = even + odd;
                    bins[start + k + length / 2] = even - odd;
                    w *= step;
                }
            }
        }
        // The strongest bin next to the frequency's (the window spreads a line over three).
        const size_t center = size_t(std::lround(double(hertz) * double(n) / double(rate)));
        double level = 0.0;
        for (size_t k = center > 0 ? center - 1 : 0; k <= center + 1 && k < n / 2; ++k)
            level = std::max(level, std::abs(bins[k]));
        return level;
    }

    static double RMS(const std::vector<float>& samples, size_t begin = 0, size_t end = size_t(-1))
    {
        end = std::min(end, samples.size());
        double sum = 0.0;
        for (size_t i = begin; i < end; ++i)
            sum += double(samples[i]) * double(samples[i]);
        return end > begin ? std::sqrt(sum / double(end - begin)) : 0.0;
    }

    static double Decibels(double ratio) { return 20.0 * std::log10(ratio); }

    /// Set before SetUp: no device is plugged in, so the manager mixes on its mixer thread.
    bool realTimeMixer = false;
    AudioManager* manager = nullptr;
    std::string wavPath;
    int rate = 0;
    int channels = 0;
};
}  // namespace AudioTest
