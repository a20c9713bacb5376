// The animation module's implementation of the skinning interface: skinned mesh renderers under
// an Animator without a transform hierarchy take their bone matrices from its skeleton pose
// through it. One instance lives from the Animator class's start to its clean-up.
#pragma once

#include "Runtime/Renderers/IAnimation.h"

class PlenwickAnimation : public IAnimation {
public:
    const SkeletonPose* GetGlobalSpaceSkeletonPose(Component& animator) override;
    bool CalculateSkinMatrices(Component& animator, const uint16_t* nodeIndices, int boneCount,
                               Matrix4x4f* output) override;
    JobFunc GetCalculateSkinMatricesTask() override;
    bool PathHashesToIndices(Component& animator, const uint32_t* hashes, int count, uint16_t* indices) override;
};

/// Makes the implementation and installs it in the module slot.
void CreatePlenwickAnimation();
/// Deletes the installed implementation and empties the slot.
void DestroyPlenwickAnimation();
/// The job of a SkinMatricesJobData: 0 when done.
int SkinMatricesJob(void* data);
