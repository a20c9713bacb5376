// The bones of a drawn skeleton as transforms: each bone is a child object of its parent bone's
// (root bones of the skeleton's own object), posed by its local position and its rotation about z.
using OrvelEngine;

public sealed class SkeletonPose
{
    readonly SkeletonData m_Data;
    readonly Transform[] m_Bones;

    public SkeletonPose(SkeletonData data, Transform[] bones)
    {
        m_Data = data;
        m_Bones = bones;
    }

    public Transform Bone(int index)
    {
        return m_Bones[index];
    }

    public void SetBone(int index, SkeletonData.Key key)
    {
        Transform bone = m_Bones[index];
        bone.localPosition = new Vector3(key.x, key.y, 0f);
        bone.localEulerAngles = new Vector3(0f, 0f, key.rotation);
    }

    /// Every bone back to the pose the file gives it. Each bone's change reaches its whole
    /// subtree, so on a chain of bones this costs its length squared.
    public void SetToSetupPose()
    {
        for (int i = 0; i < m_Bones.Length; ++i)
            SetBoneToSetupPose(i);
    }

    public void SetBoneToSetupPose(int index)
    {
        SkeletonData.Bone bone = m_Data.bones[index];
        SetBone(index, new SkeletonData.Key {x = bone.x, y = bone.y, rotation = bone.rotation});
    }
}
