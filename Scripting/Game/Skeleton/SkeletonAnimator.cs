// A character drawn from a skeleton file as atlas images on posed bones, with animation tracks.
// The bones and their images are built as child objects when the component wakes; while it is
// enabled its tracks advance and pose the bones every frame. A file that cannot be read is
// logged and leaves a character without bones, whose operations do nothing. Main thread.
using OrvelEngine;

public class SkeletonAnimator : MonoBehaviour
{
    public TextAsset skeletonFile;
    public UIImageAtlas atlas;
    /// The depth of the first slot's image; later slots draw above it.
    public int baseDepth;
    public float timeScale = 1f;

    SkeletonData m_Data;
    SkeletonPose m_Pose;
    SkeletonAnimationState m_State;
    UIImageWidget[] m_Images = new UIImageWidget[0];

    public SkeletonAnimationState AnimationState
    {
        get
        {
            Build();
            return m_State;
        }
    }

    public SkeletonPose Skeleton
    {
        get
        {
            Build();
            return m_Pose;
        }
    }

    void Awake()
    {
        Build();
    }

    void Build()
    {
        if (m_State != null)
            return;
        string error = "no skeleton file";
        m_Data = skeletonFile != null ? SkeletonData.Parse(skeletonFile.text, out error) : null;
        if (m_Data == null)
        {
            Debug.LogError("The skeleton of " + name + " cannot be read: " + error);
            m_Data = new SkeletonData();
        }
        m_State = new SkeletonAnimationState(m_Data);
        m_State.TimeScale = timeScale;
        Transform[] bones = new Transform[m_Data.bones.Count];
        m_Pose = new SkeletonPose(m_Data, bones);
        for (int i = 0; i < bones.Length; ++i)
        {
            SkeletonData.Bone bone = m_Data.bones[i];
            GameObject boneObject = new GameObject(bone.name);
            // Attached with its local values as they are and posed while it is still a leaf: a
            // change notifies the whole subtree below, and keeping the world pose walks the chain
            // above, so a deep skeleton builds in time linear in its bones.
            boneObject.transform.SetParent(bone.parent < 0 ? transform : bones[bone.parent], false);
            bones[i] = boneObject.transform;
            m_Pose.SetBoneToSetupPose(i);
        }
        m_Images = new UIImageWidget[m_Data.slots.Count];
        // The images keep the world rotation of the skeleton's unposed bones: none of their own.
        Quaternion imageRotation = Quaternion.Inverse(transform.rotation);
        for (int i = 0; i < m_Data.slots.Count; ++i)
        {
            SkeletonData.Slot slot = m_Data.slots[i];
            GameObject slotObject = new GameObject(slot.name);
            slotObject.transform.SetParent(bones[slot.bone], false);
            slotObject.transform.localRotation = imageRotation;
            slotObject.transform.localPosition = new Vector3(slot.x, slot.y, 0f);
            slotObject.transform.localScale = new Vector3(slot.width, slot.height, 1f);
            UIImageWidget image = slotObject.AddComponent<UIImageWidget>();
            image.imageAtlas = atlas;
            image.imageName = slot.image;
            image.depth = baseDepth + i;
            image.color = new Color(slot.red / 255f, slot.green / 255f, slot.blue / 255f, 1f);
            m_Images[i] = image;
        }
    }

    /// Shows or hides the character's images; its bones and tracks go on either way.
    public void SetImagesShown(bool shown)
    {
        Build();
        foreach (UIImageWidget image in m_Images)
            if (image != null)
                image.enabled = shown;
    }

    void Update()
    {
        SkeletonAnimationState state = AnimationState;
        state.Advance(Time.deltaTime);
        state.Apply(m_Pose);
    }
}
