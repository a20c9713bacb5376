// The level-of-detail manager: one entry per enabled LOD group with its world reference point and
// switch distances, and the per-camera pass that turns them into one level mask and one fade per
// group for culling. Entry 0 is the shared slot of groups registered while disabled; it is never
// evaluated. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3f.h"

class LODGroup;

enum { kMaximumLODLevels = 8 };

/// The quality level's level-of-detail settings, written whenever a quality level is applied.
struct LODSettingsRecord {
    /// Divides the camera factor: a greater bias keeps finer levels longer.
    float lodBias = 1.0f;
    /// The finest level any group may show.
    int maximumLODLevel = 0;
};

struct LODEntry {
    Vector3f referencePoint;
    float maxDistanceSquared = 0.0f;
    /// Level i gives way to the next at this distance (world size / its screen-relative height).
    float switchDistances[kMaximumLODLevels] = {};
    int32_t levelCount = 0;
    /// The cross-fade band before the first switch, in the units of the distances; 0 = none.
    float fadeWidth = 0.0f;
    LODGroup* group = nullptr;
};

/// What an entry is filled from: the group's world reference point and world size, the
/// screen-relative heights of its levels (finest first) and its transition height.
struct LODEntryDescription {
    Vector3f referencePoint;
    float worldSize = 1.0f;
    const float* screenRelativeHeights = nullptr;
    int levelCount = 0;
    float transitionHeight = 0.0f;
};

/// What the per-camera pass reads of the camera.
struct LODCameraParameters {
    Vector3f position;
    /// Vertical, degrees.
    float fieldOfView = 60.0f;
    float orthographicSize = 5.0f;
    bool orthographic = false;
};

class LODManager {
public:
    LODManager();

    /// Appends an entry for the group, filled from the description; its index.
    int AddEntry(LODGroup* group, const LODEntryDescription& description);
    void UpdateEntry(int index, LODGroup* group, const LODEntryDescription& description);
    /// Moves the entry's reference point only (the group moved without scaling).
    void SetReferencePoint(int index, const Vector3f& point);
    /// Removes the entry: the last entry moves into its slot. Returns the group whose entry moved
    /// (its index is now `index`), or null when the removed entry was the last.
    LODGroup* RemoveEntry(int index);

    size_t GetEntryCount() const { return m_Entries.size(); }
    const LODEntry& GetEntry(int index) const { return m_Entries[size_t(index)]; }
    LODSettingsRecord& GetSettings() { return m_Settings; }

    /// One mask and one fade per entry, in entry order, for the camera.
    void CalculateLODMasks(const LODCameraParameters& camera, uint8_t* masks, float* fades) const;

    /// Back to the state at creation: entry 0 only, default settings.
    void Reset();

private:
    dynamic_array<LODEntry> m_Entries;
    LODSettingsRecord m_Settings;
};

/// The process's manager.
LODManager& GetLODManager();
