// The clip's stored form: round trips, the exact bytes of paths, events and the empty muscle clip,
// compressed rotation curves, the type tree, and damaged data refused or clamped.
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Objects/tests/GameObjectTestSupport.h"
#include "Runtime/Serialization/NameAliases.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Transfer/MemoryCacheReader.h"
#include "Runtime/Transfer/TypeTree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
// The transfer code works on dynamic_array, the checks on std::vector, which compares by value and
// is printed when an EXPECT_EQ fails. Write and Read convert between the two.
typedef std::vector<uint8_t> Bytes;

/// Little-endian words of expected data.
class Expected {
public:
    Expected& Int(int32_t value) { return Raw(&value, 4); }
    Expected& Float(float value) { return Raw(&value, 4); }
    // A text is its length, its characters without a terminator, then zeros up to a multiple of 4:
    // "up" gives 4 + 2 + 2 = 8 bytes. The padding is counted from the start of this object's own
    // bytes, so the expected data must begin at a multiple of 4 in the clip's data as well.
    Expected& Text(const std::string& text)
    {
        Int(int32_t(text.size()));
        Raw(text.data(), text.size());
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
        return *this;
    }
    // One transform as three groups of four floats: translation 0, rotation (0, 0, 0, 1) and scale
    // 1, 48 bytes in all. The fourth lane of the translation is stored as 0, that of the scale as
    // 1.
    Expected& Identity()
    {
        for (float value : {0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 1.f, 1.f, 1.f, 1.f, 1.f})
            Float(value);
        return *this;
    }
    Expected& Floats(int count, float value = 0.0f)
    {
        for (int i = 0; i < count; ++i)
            Float(value);
        return *this;
    }
    // Every other method ends here. The bytes are taken as they lie in memory, so Int and Float
    // give little-endian words only on a little-endian machine. Returning the object allows chains
    // on a temporary; `bytes` has to be copied out within the same expression, before the
    // temporary dies.
    Expected& Raw(const void* data, size_t size)
    {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
        return *this;
    }
    Bytes bytes;
};

// Goes through the same transfer as a stored object. The clip is not const because writing can
// change it: a clip without a muscle clip gets one placed, which FillMuscleClip depends on.
Bytes Write(AnimationClip& clip)
{
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(clip, bytes);
    return Bytes(bytes.begin(), bytes.end());
}

// Overwrites four bytes in place, so everything behind them keeps its offset. The range offset to
// offset + 3 must already exist. The memcpy puts no demand on the alignment of the offset.
void PutInt(Bytes& bytes, size_t offset, int32_t value)
{
    std::memcpy(&bytes[offset], &value, 4);
}

// Produces clips and carries them through memory in both directions. The two-argument Read is for
// data that may be refused; the one-argument form fails the test when valid data is not accepted.
class AnimationClipSerializationTest : public GameObjectTest {
protected:
    AnimationClip* NewClip()
    {
        return static_cast<AnimationClip*>(Object::Produce(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    }
    /// Reads the bytes into a new clip; `accepted` says whether the read stayed whole.
    AnimationClip* Read(const Bytes& data, bool& accepted)
    {
        AnimationClip* clip = NewClip();
        // The reader works on this local copy, declared before the source and the transfer so that
        // it outlives both. The clip is used after the copy is gone.
        dynamic_array<uint8_t> bytes;
        bytes.assign(data.begin(), data.end());
        MemoryCacheReader source(bytes);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().Init(source, 0, bytes.size());
        clip->TransferRead(transfer);
        // Two conditions: nothing was read past the end, and the read finished exactly at the last
        // byte. The second catches a reader that takes fewer bytes than the writer stored, which
        // would never run out of bounds.
        accepted = !transfer.GetCachedReader().IsOutOfBounds() && transfer.GetCachedReader().End() == bytes.size();
        // Runs after a refused read too, so a clip left half filled by damaged data has to get
        // through it as well.
        clip->AwakeAfterLoad(kDidLoadFromDisk);
        return clip;
    }
    AnimationClip* Read(const Bytes& data)
    {
        bool accepted = false;
        AnimationClip* clip = Read(data, accepted);
        EXPECT_TRUE(accepted);
        return clip;
    }

    /// A legacy clip with a curve of every kind, an event and bounds.
    AnimationClip* NewFullClip()
    {
        AnimationClip* clip = NewClip();
        clip->SetName("Wave");
        clip->SetWrapMode(2);
        clip->SetSampleRate(30.0f);
        clip->SetBounds(AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6)));
        AnimationCurve x;
        // 0.1, -0.3, 0.37 and 1.1 have no exact binary form, so a detour through text or another
        // precision on the way to storage would be likely to change their bits.
        x.AddKey(Keyframe(0.0f, 0.1f));
        x.AddKey(Keyframe(0.37f, -0.3f));
        x.AddKey(Keyframe(1.1f, 0.7f));
        // This and the next call name the same path, so both components end up in a single
        // rotation curve; the round trip test counts on exactly one. The other three calls each
        // fill a different kind of curve.
        clip->SetCurve("Arm/Hand", kTransformClassID, 0, "localRotation.x", &x);
        clip->SetCurve("Arm/Hand", kTransformClassID, 0, "localRotation.w", &x);
        clip->SetCurve("Arm", kTransformClassID, 0, "localPosition.y", &x);
        clip->SetCurve("", kTransformClassID, 0, "localScale.z", &x);
        clip->SetCurve("Body", 23, 0, "m_Color.a", &x);
        PPtrCurve sprites;
        sprites.path = "Body";
        sprites.attribute = "m_Sprite";
        sprites.classID = 212;
        // Both keys refer to object 0, the null reference, so the clip can be stored and read
        // without any other object existing.
        sprites.keys = {{0.0f, 0}, {0.5f, 0}};
        clip->GetPPtrCurves().push_back(sprites);
        AnimationEvent step;
        step.time = 0.25f;
        step.functionName = "Step";
        step.data = "left";
        step.floatParameter = 1.5f;
        step.intParameter = 3;
        clip->GetEvents().push_back(step);
        return clip;
    }
};

/// Where the fields of a clip named "" with no curves lie.
enum { kPositionCurvesOffset = 20, kMuscleClipSizeOffset = 68, kMuscleClipOffset = 72, kMuscleClipEnd = 1760 };
}

TEST_F(AnimationClipSerializationTest, WriteReadWriteIsByteIdenticalAndRotationKeysComeBackBitForBit)
{
    AnimationClip* clip = NewFullClip();
    const Bytes first = Write(*clip);
    AnimationClip* copy = Read(first);
    // Equal bytes alone would not reveal a field that both writes leave out, so single values of
    // the copy are compared with what NewFullClip set further down.
    EXPECT_EQ(first, Write(*copy));

    ASSERT_EQ(1u, copy->GetRotationCurves().size());
    const dynamic_array<KeyframeTpl<Quaternionf>>& original = clip->GetRotationCurves()[0].curve.GetKeys();
    const dynamic_array<KeyframeTpl<Quaternionf>>& back = copy->GetRotationCurves()[0].curve.GetKeys();
    ASSERT_EQ(original.size(), back.size());
    // Compares bits rather than values, so even 0 and -0 would differ. It reads as many keys from
    // the copy as the original has, which is why the sizes are asserted first.
    EXPECT_EQ(0, std::memcmp(original.data(), back.data(), original.size() * sizeof(original[0])));
    EXPECT_EQ("Arm/Hand", copy->GetRotationCurves()[0].path);
    EXPECT_EQ("m_Color.a", copy->GetFloatCurves()[0].attribute);
    EXPECT_EQ(212, copy->GetPPtrCurves()[0].classID);
    EXPECT_EQ("left", copy->GetEvents()[0].data);
    EXPECT_EQ(30.0f, copy->GetSampleRate());
    EXPECT_EQ(Vector3f(4, 5, 6), copy->GetBounds().GetExtent());
    // The range runs from the first to the last key time: the curves have keys at 0, 0.37 and 1.1.
    EXPECT_EQ(std::make_pair(0.0f, 1.1f), copy->GetRange());
}

TEST_F(AnimationClipSerializationTest, PathsEventsAndTheEmptyMuscleClipHaveTheirExactBytes)
{
    AnimationClip* clip = NewClip();
    clip->GetPositionCurves().emplace_back();
    AnimationEvent jump;
    jump.time = 0.5f;
    jump.functionName = "Jump";
    jump.data = "up";
    jump.floatParameter = 2.0f;
    jump.intParameter = -1;
    jump.messageOptions = 1;
    clip->GetEvents().push_back(jump);
    const Bytes bytes = Write(*clip);

    // One position curve without keys at an empty path: keys, wrap modes, then 4 bytes of path.
    const Bytes positions = Expected().Int(1).Int(0).Int(kCurveWrapClamp).Int(kCurveWrapClamp).Int(0).bytes;
    // The offset 20 is five words: the empty name's length, the type, the two flags with their
    // padding, and the counts of plain and compressed rotation curves, both 0 here.
    EXPECT_EQ(positions, Bytes(bytes.begin() + kPositionCurvesOffset, bytes.begin() + kPositionCurvesOffset + 20));

    // A legacy clip still writes a whole muscle clip: the neutral pose, identity transforms, an
    // empty clip and value constant, 134 missing curves and only m_KeepOriginalPositionY set.
    Expected muscle;
    // Bytes up to the first loop over five transforms: 84 here, 4 * 56 = 224 for the goals, 2 *
    // 148 = 296 for the hands and 4 + 208 = 212 for the 52 counted floats, together 816. The
    // damage test uses that sum as an offset, so a change of layout must be made in both places.
    muscle.Identity().Floats(8).Int(4);
    for (int goal = 0; goal < 4; ++goal)
        muscle.Identity().Floats(2);
    for (int hand = 0; hand < 2; ++hand)
        muscle.Identity().Int(20).Floats(20).Floats(4);
    muscle.Int(52).Floats(52);
    for (int transform = 0; transform < 5; ++transform)
        muscle.Identity();
    muscle.Floats(4);
    // Nine words of an empty clip: with no curves in any store, its counts are all 0. These 36
    // bytes and the 24 before the count of 134 are again terms of the damage test's index offset.
    muscle.Int(0).Int(0).Int(0).Int(0).Float(0).Float(0).Int(0).Int(0).Int(0);
    muscle.Float(0).Float(1).Floats(4).Int(134);
    for (int i = 0; i < 134; ++i)
        muscle.Int(-1);
    muscle.Int(0);
    const uint8_t flags[12] = {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};
    muscle.Raw(flags, sizeof(flags));
    // 816 + 240 + 16 + 36 + 24 bytes lead up to the index count, then come 4 + 536 for the
    // indices, 4 for an empty array and 12 for the flags: 1688 = 1760 - 72. A mistake in the
    // expected data shows here, before the contents are compared.
    ASSERT_EQ(size_t(kMuscleClipEnd - kMuscleClipOffset), muscle.bytes.size());
    // The enum's offsets are for a clip without curves, which already stores a position count of 4
    // bytes. The one curve takes 20 bytes with that count, so everything behind it moves by 16.
    const size_t shift = positions.size() - 4;
    // Looks at the lowest byte of the stored size only. The field lies at 68: the four counts from
    // 20 on, sample rate, wrap mode and six floats of bounds make 16 + 4 + 4 + 24 = 48 bytes.
    EXPECT_EQ(0, bytes[kMuscleClipSizeOffset + shift]);
    EXPECT_EQ(muscle.bytes, Bytes(bytes.begin() + kMuscleClipOffset + shift, bytes.begin() + kMuscleClipEnd + shift));

    // Then no bindings, and the event: a four-letter name needs no padding.
    const Bytes tail = Expected()
                           .Int(0)
                           .Int(0)
                           .Int(1)
                           .Float(0.5f)
                           .Text("Jump")
                           .Text("up")
                           .Int(0)
                           .Int(0)
                           .Float(2.0f)
                           .Int(-1)
                           .Int(1)
                           .bytes;
    // Asserted before the comparison, so extra bytes behind the event are reported as a wrong
    // length.
    ASSERT_EQ(kMuscleClipEnd + shift + tail.size(), bytes.size());
    EXPECT_EQ(tail, Bytes(bytes.begin() + kMuscleClipEnd + shift, bytes.end()));
}

TEST_F(AnimationClipSerializationTest, CompressedClipsStoreOnlyTheCompressedRotationsAndWarnOfNegativeTimes)
{
    AnimationClip* clip = NewClip();
    clip->SetName("Early");
    clip->SetCompressed(true);
    AnimationCurve x, w;
    // x 0.6 and w 0.8 make a unit quaternion (0.36 + 0.64 = 1), so the values read back can be
    // compared with the ones set here, apart from the quantisation.
    x.AddKey(Keyframe(-1.0f, 0.6f));
    x.AddKey(Keyframe(0.0f, 0.6f));
    w.AddKey(Keyframe(-1.0f, 0.8f));
    w.AddKey(Keyframe(0.0f, 0.8f));
    for (const char* path : {"A", "B"})
    {
        clip->SetCurve(path, kTransformClassID, 0, "localRotation.x", &x);
        clip->SetCurve(path, kTransformClassID, 0, "localRotation.w", &w);
    }
    // Starts after the curves are set, so it holds only what the write logs. Both curves have a
    // key at -1, yet one message is expected: the warning belongs to the clip, not to the curve.
    LogCapture log;
    const Bytes bytes = Write(*clip);
    EXPECT_EQ(std::vector<std::string>({"Animation Clip Early contains negative time keys. This may cause your animation "
                                        "to look wrong, as negative time keys are not supported in compressed "
                                        "animation clips!"}),
              log.GetMessages())
        << "once per write";
    // -1 is neither of the expected counts, so a copy that did not happen could not pass. "Early"
    // takes 4 + 5 + 3 bytes, the type 4 and the flags 4, which puts the counts at 20 and 24.
    int32_t plainCount = -1;
    int32_t compressedCount = -1;
    // After the name ("Early" and its padding), the type and the two flags.
    std::memcpy(&plainCount, &bytes[20], 4);
    std::memcpy(&compressedCount, &bytes[24], 4);
    EXPECT_EQ(0, plainCount);
    EXPECT_EQ(2, compressedCount);

    AnimationClip* copy = Read(bytes);
    EXPECT_TRUE(copy->IsCompressed());
    ASSERT_EQ(2u, copy->GetRotationCurves().size());
    // The second curve is the one examined, so the shift and the unpacking are shown to work
    // beyond the first. Its keys at -1 and 0 come back at 0 and 1: the spacing is kept, the start
    // is lost.
    const AnimationCurveQuaternion& curve = copy->GetRotationCurves()[1].curve;
    EXPECT_EQ("B", copy->GetRotationCurves()[1].path);
    ASSERT_EQ(2, curve.GetKeyCount());
    EXPECT_EQ(0.0f, curve.GetKey(0).time) << "shifted to start at 0";
    EXPECT_EQ(1.0f, curve.GetKey(1).time);
    EXPECT_NEAR(0.6f, curve.GetKey(1).value.x, 0.005f) << "quantised";
    EXPECT_NEAR(0.8f, curve.GetKey(1).value.w, 0.005f);
    EXPECT_EQ(0u, copy->GetRotationCurves()[1].hash);
}

TEST_F(AnimationClipSerializationTest, TheTypeTreeListsTheStoredFields)
{
    AnimationClip* clip = NewClip();
    TypeTree tree;
    GenerateTypeTree(*clip, tree);
    EXPECT_EQ("AnimationClip", tree.type);
    EXPECT_EQ(4, tree.version);
    struct Field {
        const char* name;
        const char* type;
        uint32_t metaFlags;
    };
    // The order counts: the loop below compares by index, and the children must come in the order
    // in which the fields are stored.
    const Field fields[] = {
        {"m_Name", "string", 1},
        {"m_AnimationType", "int", 0},
        {"m_Compressed", "bool", 16},
        {"m_UseHighQualityCurve", "bool", 16},
        {"m_RotationCurves", "vector", 1},
        {"m_CompressedRotationCurves", "vector", 1},
        {"m_PositionCurves", "vector", 1},
        {"m_ScaleCurves", "vector", 1},
        {"m_FloatCurves", "vector", 1},
        {"m_PPtrCurves", "vector", 1},
        {"m_SampleRate", "float", 0},
        {"m_WrapMode", "int", 0},
        {"m_Bounds", "AABB", 0},
        {"m_MuscleClipSize", "unsigned int", 0},
        {"m_MuscleClip", "ClipMuscleConstant", 0},
        {"m_ClipBindingConstant", "AnimationClipBindingConstant", 0},
        {"m_Events", "vector", 1},
    };
    // An assert, because the loop indexes `fields` with the number of children in the tree and
    // would run past the array if the tree had more.
    ASSERT_EQ(sizeof(fields) / sizeof(fields[0]), tree.children.size());
    for (size_t i = 0; i < tree.children.size(); ++i)
    {
        const TypeTree& node = *tree.children[i];
        EXPECT_EQ(fields[i].name, node.name);
        EXPECT_EQ(fields[i].type, node.type) << node.name;
        // The two alignment flags are masked out, so a change of padding does not show in this
        // test; the tests that compare exact bytes notice it.
        EXPECT_EQ(fields[i].metaFlags, node.metaFlags & ~uint32_t(kMetaAlignBytes | kMetaChildAligned)) << node.name;
    }
    struct Path {
        const char* path;
        const char* type;
        uint32_t metaFlags;
    };
    // In these paths "Array" is the node inside a vector or string and "data" the element below
    // it. An OffsetPtr also has a "data" child, for what it points to.
    const Path paths[] = {
        // The flag of a curve vector reaches everything below it.
        {"m_RotationCurves.Array.data", "QuaternionCurve", 1},
        {"m_RotationCurves.Array.data.curve", "AnimationCurve", 1},
        {"m_RotationCurves.Array.data.curve.m_Curve", "vector", 1},
        {"m_RotationCurves.Array.data.curve.m_Curve.Array.data.value", "Quaternionf", kMetaValueTypeNode | 1},
        {"m_RotationCurves.Array.data.path.Array", "Array", 1},
        {"m_CompressedRotationCurves.Array.data.m_Slopes", "PackedBitVector", 1},
        {"m_FloatCurves.Array.data.script", "PPtr<MonoScript>", 1},
        {"m_Bounds.m_Center", "Vector3f", kMetaValueTypeNode},
        {"m_MuscleClip.m_Clip", "OffsetPtr", 0},
        {"m_MuscleClip.m_Clip.data", "Clip", 0},
        {"m_MuscleClip.m_Clip.data.m_Binding.data.m_ValueArray", "vector", 0},
        {"m_MuscleClip.m_IndexArray", "staticvector", 0},
        {"m_MuscleClip.m_DeltaPose.m_GoalArray.Array.data", "HumanGoal", 0},
        {"m_ClipBindingConstant.genericBindings.Array.data.classID", "UInt16", 0},
        {"m_Events.Array.data.functionName.Array", "Array", 1},
    };
    for (const Path& path : paths)
    {
        const TypeTree* node = FindTypeTreeNodeByPath(tree, path.path);
        ASSERT_NE(nullptr, node) << path.path;
        EXPECT_EQ(path.type, node->type) << path.path;
        EXPECT_EQ(path.metaFlags, node->metaFlags & ~uint32_t(kMetaAlignBytes | kMetaChildAligned)) << path.path;
    }
    EXPECT_EQ(2, FindTypeTreeNodeByPath(tree, "m_RotationCurves.Array.data.curve")->version);
    EXPECT_EQ(2, FindTypeTreeNodeByPath(tree, "m_MuscleClip")->version);

    const FieldNameAliasMap* aliases = GetFieldNameAliases();
    ASSERT_NE(nullptr, aliases);
    // The map leads from a class and its field's name to the set of other names under which that
    // field is known.
    const auto compressed = aliases->find(std::make_pair("AnimationClip", "m_Compressed"));
    ASSERT_NE(aliases->end(), compressed);
    EXPECT_EQ(1u, compressed->second.count("m_UseCompression"));
}

TEST_F(AnimationClipSerializationTest, DamagedDataIsRefusedOrClampedWithinTheObject)
{
    AnimationClip* clip = NewClip();
    clip->SetCompressed(true);
    AnimationCurve x;
    x.AddKey(Keyframe(0.0f, 0.2f));
    x.AddKey(Keyframe(1.0f, 0.4f));
    clip->SetCurve("", kTransformClassID, 0, "localRotation.x", &x);
    // The undamaged data for all cases below. Each case changes a copy, so no damage carries over
    // to the next one.
    const Bytes valid = Write(*clip);
    // Where the one compressed curve's streams lie (name, type, flags, empty plain curves, count).
    const size_t curve = 20;
    const size_t timesItems = curve + 4;
    // Before the bit size lie the item count, the length of the packed data and the data itself.
    // Two times of 7 bits are 14 bits, which take 2 bytes and are padded to 4.
    const size_t timesBitSize = timesItems + 4 + 4 + 4;
    const size_t valuesItems = timesBitSize + 4;
    // Found from the end, because the compressed curve in front has no fixed size. Behind the
    // muscle clip lie three empty counts, two of the bindings and one of the events: 12 bytes.
    const size_t muscleClip = valid.size() - (kMuscleClipEnd - kMuscleClipOffset) - 12;
    const size_t indexCount = muscleClip + 816 + 240 + 16 + 36 + 24;
    // Together with the next line this guards the offsets worked out by hand: if the layout moves,
    // the test stops here instead of damaging some other field.
    ASSERT_EQ(7, valid[timesBitSize]) << "the times need 7 bits";
    ASSERT_EQ(134, valid[indexCount]);

    struct Case {
        const char* damage;
        size_t offset;
        int32_t value;
    };
    // The counts aim at different checks. 1000 times cannot come out of 4 bytes of packed data,
    // while one rotation for two times is readable but inconsistent. 0x40000000 elements of any
    // size divisible by 4 make a multiple of 2^32 bytes, so a size computed in 32 bits would wrap
    // to 0 and look harmless.
    const Case refused[] = {
        {"a huge name length", 0, 0x7FFFFFFF},
        {"a negative compressed curve count", 16, -5},
        {"a time bit size above 32", timesBitSize, 33},
        {"more times than rotations", timesItems, 1000},
        {"fewer rotations than times", valuesItems, 1},
        {"a huge index array count", indexCount, 0x7FFFFFFF},
        {"a huge value delta count", indexCount + 4 + 134 * 4, 0x40000000},
    };
    for (const Case& test : refused)
    {
        Bytes bytes = valid;
        // The bit size is a single byte followed by padding, so only that byte is replaced; the
        // other fields are whole words.
        if (test.offset == timesBitSize)
            bytes[test.offset] = uint8_t(test.value);
        else
            PutInt(bytes, test.offset, test.value);
        LogCapture log;
        // Starts as the opposite of what is expected, so the check cannot pass on the initial
        // value.
        bool accepted = true;
        Read(bytes, accepted);
        EXPECT_FALSE(accepted) << test.damage;
        EXPECT_FALSE(log.GetMessages().empty()) << test.damage;
    }
    // 37 leaves a remainder of 1 when divided by 4, so successive cuts fall on every alignment,
    // inside words as well as between them. The first length is 0, an empty object, and the full
    // length is never reached.
    for (size_t length = 0; length < valid.size(); length += 37)
    {
        LogCapture log;
        bool accepted = true;
        Read(Bytes(valid.begin(), valid.begin() + length), accepted);
        EXPECT_FALSE(accepted) << "truncated to " << length;
    }

    // A fixed-size array stored with more values than it holds keeps the first ones.
    Bytes longer = valid;
    // Count and data are changed together: 136 is announced and two more indices are inserted
    // after the 134th. The reader has to step over these 8 bytes, otherwise every later field
    // would be read from the wrong place and Read would report it.
    PutInt(longer, indexCount, 136);
    const int32_t extra[2] = {5, 6};
    longer.insert(longer.begin() + long(indexCount + 4 + 134 * 4), reinterpret_cast<const uint8_t*>(extra),
                  reinterpret_cast<const uint8_t*>(extra) + sizeof(extra));
    LogCapture log;
    AnimationClip* clamped = Read(longer);
    EXPECT_EQ(1u, log.Count());
    ASSERT_EQ(1u, clamped->GetRotationCurves().size());
    EXPECT_EQ(Write(*clip), Write(*clamped)) << "the surplus is dropped";

    // A stored muscle-clip size reserves no more than the object's data could need.
    Bytes huge = valid;
    // The word in front of the muscle clip is its stored size, here nearly 4 GiB. The clip must
    // still load, so the size serves as a hint for the reservation and does not decide whether the
    // data is accepted.
    PutInt(huge, muscleClip - 4, int32_t(0xFFFFFF00u));
    AnimationClip* reserved = Read(huge);
    ASSERT_NE(nullptr, reserved->GetClipAllocator().GetFirstBlock());
    EXPECT_LT(reserved->GetClipAllocator().GetFirstBlock()->capacity, 64u * 1024u);
    EXPECT_NE(nullptr, reserved->GetMuscleClip());
}

namespace {
/// A clip whose muscle clip has two streamed curves (a frame keying both, then an empty frame),
/// one dense curve of two frames and one constant curve; index slot 0 takes the constant curve.
AnimationClip* FillMuscleClip(AnimationClip* clip)
{
    Write(*clip);  // places the muscle clip and its records
    plenwick::memory::ChainedAllocator& allocator = clip->GetClipAllocator();
    ClipMuscleConstant& muscle = *clip->GetMuscleClipRecord();
    Clip& curves = *muscle.m_Clip.Get();
    curves.m_StreamedClip.curveCount = 2;
    // A frame is a time and a key count, then five words for each key, the first being the curve's
    // index. Two keys take 2 + 2 * 5 = 12 words and the empty frame 2 more. Word 1 is thus the key
    // count, words 2 and 7 are the curve indices, and word 13 is the empty frame's count.
    EXPECT_TRUE(curves.m_StreamedClip.data.Allocate(allocator, 14));
    curves.m_StreamedClip.data[1] = 2;
    curves.m_StreamedClip.data[2] = 0;
    curves.m_StreamedClip.data[7] = 1;
    curves.m_DenseClip.m_CurveCount = 1;
    curves.m_DenseClip.m_FrameCount = 2;
    EXPECT_TRUE(curves.m_DenseClip.m_SampleArray.Allocate(allocator, 2));
    EXPECT_TRUE(curves.m_ConstantClip.data.Allocate(allocator, 1));
    // Curves are numbered through the stores in turn: streamed 0 and 1, dense 2, constant 3. So 3
    // is the highest valid index, and -1 marks a slot without a curve.
    muscle.m_IndexArray[0] = 3;
    return clip;
}
}

TEST_F(AnimationClipSerializationTest, StoredIndicesOutsideTheirArraysRefuseTheClip)
{
    AnimationClip* valid = FillMuscleClip(NewClip());
    // Shows that the filled clip is consistent to begin with, so in the cases below the one change
    // made is what gets the clip refused.
    ASSERT_EQ(nullptr, FindClipMuscleConstantDamage(*valid->GetMuscleClipRecord()));
    const Bytes bytes = Write(*valid);
    AnimationClip* copy = Read(bytes);
    EXPECT_EQ(bytes, Write(*copy)) << "a consistent muscle clip loads";

    struct Case {
        const char* damage;
        void (*apply)(ClipMuscleConstant&);
    };
    // Each case breaks one rule by a narrow margin where it can. Index 4 is one past the four
    // curves, and -2 one below the mark for none. Streamed key 2 names the dense curve. Three keys
    // would need 2 + 3 * 5 = 17 of 14 words. With 13 words the second frame has a time but no key
    // count. Three frames of one dense curve need three samples where there are two.
    const Case cases[] = {
        {"an index past the curves", [](ClipMuscleConstant& m) { m.m_IndexArray[133] = 4; }},
        {"an index below -1", [](ClipMuscleConstant& m) { m.m_IndexArray[5] = -2; }},
        {"a streamed key of another store's curve", [](ClipMuscleConstant& m) { m.m_Clip->m_StreamedClip.data[7] = 2; }},
        {"a negative streamed key count", [](ClipMuscleConstant& m) { m.m_Clip->m_StreamedClip.data[1] = uint32_t(-1); }},
        {"a frame with more keys than data", [](ClipMuscleConstant& m) { m.m_Clip->m_StreamedClip.data[1] = 3; }},
        {"a frame cut off", [](ClipMuscleConstant& m) { m.m_Clip->m_StreamedClip.data.count = 13; }},
        {"more dense frames than samples", [](ClipMuscleConstant& m) { m.m_Clip->m_DenseClip.m_FrameCount = 3; }},
        {"dense curves without frames", [](ClipMuscleConstant& m) { m.m_Clip->m_DenseClip.m_FrameCount = 0; }},
    };
    for (const Case& test : cases)
    {
        AnimationClip* clip = FillMuscleClip(NewClip());
        test.apply(*clip->GetMuscleClipRecord());
        EXPECT_NE(nullptr, FindClipMuscleConstantDamage(*clip->GetMuscleClipRecord())) << test.damage;
        // Writing does not refuse the damage, and the stored counts match the stored arrays. The
        // bytes can therefore be read through to the end, and the refusal comes from the check of
        // the contents.
        const Bytes damaged = Write(*clip);
        LogCapture log;
        bool accepted = true;
        AnimationClip* read = Read(damaged, accepted);
        EXPECT_FALSE(accepted) << test.damage;
        ASSERT_EQ(1u, log.Count()) << test.damage;
        EXPECT_NE(std::string::npos, log.GetMessages()[0].find("is damaged")) << test.damage;
        // The clip object itself remains, but without a muscle clip, so later code cannot follow
        // the bad indices.
        EXPECT_EQ(nullptr, read->GetMuscleClip()) << test.damage;
    }
}
