// What procedural materials and textures ask of the process-wide coordinator of their linking and
// generation: the queue interface, the slot it is installed in, and the lock of input values. No
// queue is installed until the player creates one; every caller then skips its request (the
// material's own state still changes, and baked data and placeholders still upload).
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Threads/Mutex.h"

class ProceduralMaterial;
struct LoadProgress;
struct SubstanceContext;
struct SubstanceInputValue;

class ProceduralQueue {
public:
    virtual ~ProceduralQueue() {}
    /// The load counter; a material's load stamp is its value at construction.
    virtual int32_t GetLoadCounter() const = 0;
    /// Called by a level load before it reads the level, on the loading thread.
    virtual void IncrementLoadCounter() = 0;
    /// The kit's engine context that linked packages create their engine handles with.
    virtual SubstanceContext* GetEngineContext() const = 0;
    /// Queues a material without a linked package for linking.
    virtual void RequestLink(ProceduralMaterial& material) = 0;
    virtual void RequestGeneration(ProceduralMaterial& material) = 0;
    /// Records an input change to be applied with the next generation.
    virtual void QueueInputValue(ProceduralMaterial& material, const char* name, const SubstanceInputValue& value) = 0;
    /// Adds a material with flag 0x4 to the animated materials.
    virtual void RegisterAnimated(ProceduralMaterial& material) = 0;
    /// Drops every trace of the material; sets its flag 0x4000.
    virtual void RemoveMaterial(ProceduralMaterial& material) = 0;
    /// Blocks until no work of the current load remains (main thread: integrating meanwhile).
    /// With a progress, its total grows by the materials waiting to be linked, and it advances
    /// as they leave the link queue.
    virtual void WaitForLoadedMaterials(LoadProgress* progress) = 0;
    /// False while a material of the current load waits to be linked or generated, or its
    /// results to be uploaded.
    virtual bool IsLoadDone() = 0;
    /// Main thread: wakes the processing thread and uploads finished results; with
    /// `cancelRequests` the generation requests are dropped.
    virtual void Update(bool cancelRequests) = 0;
};

/// The installed queue, or null.
ProceduralQueue* GetProceduralQueue();
void SetProceduralQueue(ProceduralQueue* queue);

/// The process-wide lock of input values (recursive).
Mutex& GetProceduralInputMutex();

/// Links the listed materials together and attaches the resulting linked package to each that
/// succeeds (package linking installs it).
typedef void (*PackSubstancesFunction)(std::vector<ProceduralMaterial*>& materials);
void SetPackSubstancesFunction(PackSubstancesFunction function);
/// The installed function, or null.
PackSubstancesFunction GetPackSubstancesFunction();
