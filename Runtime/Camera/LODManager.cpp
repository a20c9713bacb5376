/*
 * Keeps LOD entries in a dense array and turns them into level masks and fades for a camera.
 * UpdateEntry converts screen-relative heights to distances once, so CalculateLODMasks mostly
 * compares numbers. Entries are known by index, so the caller of RemoveEntry must give the
 * returned group its new index.
 */
#include "Runtime/Camera/LODManager.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Math/MathUtility.h"

namespace {
const float kMinTransitionHeight = 0.00001f;

/// The level of `bit` is shown, `margin` before its switch: inside the fade band it shares the
/// frame with the next level. The margin is always positive here, so a zero (or negative) band
/// never fades.
void ShowLevel(uint8_t bit, float margin, float fadeWidth, uint8_t& mask, float& fade)
{
    // With a band of 4, a margin of 1 shows both levels at fade 0.25; a margin of 4 or more shows
    // one level at fade 1.
    if (fadeWidth != 0.0f && margin < fadeWidth)
    {
        // For level 7 the shifted bit falls outside the byte, so the mask holds that level alone.
        mask = uint8_t(bit | (bit << 1));
        fade = margin / fadeWidth;
    }
    else
    {
        mask = bit;
        fade = 1.0f;
    }
}

}  // namespace

LODManager::LODManager()
{
    Reset();
}

void LODManager::Reset()
{
    m_Entries.clear();
    // Fills slot 0, so the first AddEntry returns 1.
    m_Entries.emplace_back();
    m_Settings = LODSettingsRecord();
}

int LODManager::AddEntry(LODGroup* group, const LODEntryDescription& description)
{
    m_Entries.emplace_back();
    const int index = int(m_Entries.size()) - 1;
    UpdateEntry(index, group, description);
    return index;
}

void LODManager::UpdateEntry(int index, LODGroup* group, const LODEntryDescription& description)
{
    LODEntry& entry = m_Entries[size_t(index)];
    entry.referencePoint = description.referencePoint;
    entry.group = group;
    const int count = std::min<int>(description.levelCount, kMaximumLODLevels);
    entry.levelCount = count;
    // A size of 2 with heights 0.5 and 0.25 gives switch distances 4 and 8.
    const float size = description.worldSize;
    float maxDistance = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        // A height of 0 gives an infinite distance: that level shows at any distance.
        entry.switchDistances[i] = size / description.screenRelativeHeights[i];
        maxDistance = std::max(maxDistance, entry.switchDistances[i]);
    }
    entry.maxDistanceSquared = maxDistance * maxDistance;
    entry.fadeWidth = 0.0f;
    if (description.transitionHeight > kMinTransitionHeight && count > 0)
    {
        const float h0 = description.screenRelativeHeights[0];
        // Size 2, first height 0.5 and transition height 0.1 give 2 / 0.4 - 2 / 0.5 = 1.
        entry.fadeWidth = size / (h0 - description.transitionHeight) - size / h0;
    }
}

void LODManager::SetReferencePoint(int index, const Vector3f& point)
{
    m_Entries[size_t(index)].referencePoint = point;
}

LODGroup* LODManager::RemoveEntry(int index)
{
    const size_t last = m_Entries.size() - 1;
    LODGroup* moved = nullptr;
    if (size_t(index) != last)
    {
        // Removing entry 2 of 0..4 copies entry 4 into slot 2; the other indices stay valid.
        m_Entries[size_t(index)] = m_Entries[last];
        moved = m_Entries[size_t(index)].group;
    }
    m_Entries.pop_back();
    return moved;
}

void LODManager::CalculateLODMasks(const LODCameraParameters& camera, uint8_t* masks, float* fades) const
{
    // The visible height at distance 1, or the whole view height when orthographic: 60 degrees
    // gives about 1.155, an orthographic size of 5 gives 10.
    float factor = camera.orthographic ? 2.0f * camera.orthographicSize
                                       : 2.0f * std::tan(camera.fieldOfView * kDegreesToRadians * 0.5f);
    // A bias of 2 halves the distances that are compared, so each switch happens twice as far
    // away.
    factor /= m_Settings.lodBias;
    // A negative maximum level (damaged settings) starts at the finest level.
    const int first = std::max(m_Settings.maximumLODLevel, 0);
    // From 8 on no level is left: levelCount is at most 8, so the loops below do not run.
    const uint8_t firstBit = first < kMaximumLODLevels ? uint8_t(1u << first) : uint8_t(0);
    masks[0] = 0;
    fades[0] = 0.0f;
    for (size_t e = 1; e < m_Entries.size(); ++e)
    {
        const LODEntry& entry = m_Entries[e];
        uint8_t mask = 0;
        float fade = 0.0f;
        uint8_t bit = firstBit;
        if (!camera.orthographic)
        {
            // Kept squared, so a square root is taken only for the level that is shown. Beyond the
            // largest switch distance the mask stays 0 and no level shows.
            const float d = factor * factor * SqrMagnitude(camera.position - entry.referencePoint);
            for (int i = first; d <= entry.maxDistanceSquared && i < entry.levelCount; ++i, bit = uint8_t(bit << 1))
            {
                const float distance = entry.switchDistances[i];
                if (!(d < distance * distance))
                    continue;
                ShowLevel(bit, distance - std::sqrt(d), entry.fadeWidth, mask, fade);
                break;
            }
        }
        else
        {
            // Size on screen does not depend on distance here, so the camera position is not used.
            for (int i = first; i < entry.levelCount; ++i, bit = uint8_t(bit << 1))
            {
                const float distance = entry.switchDistances[i];
                if (!(factor < distance))
                    continue;
                ShowLevel(bit, distance - factor, entry.fadeWidth, mask, fade);
                break;
            }
        }
        masks[e] = mask;
        fades[e] = fade;
    }
}

LODManager& GetLODManager()
{
    static LODManager manager;
    return manager;
}
