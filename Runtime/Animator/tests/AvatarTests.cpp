// The avatar asset: its stored form (round trips, the default records written in place of missing
// ones, the name table's order), the humanoid test, the repair of the human node map, the
// notification of its users, and damaged data refused.
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/tests/AnimatorTestBuilders.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Objects/tests/GameObjectTestSupport.h"
#include "Runtime/Serialization/NameAliases.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Transfer/TypeTree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {
// Exercises the stored form of an avatar by building a constant, writing it to bytes and reading
// the bytes back. Tests make constants with a ConstantBuilder inside the avatar's own allocator,
// then go through Write and Read, and compare either the objects or the raw bytes. Damage is
// introduced in two places: in the live constant before it is written, or directly in the byte
// vector through PutWord at offsets that FindWords locates. Read follows the order of a load,
// which is transfer, then consistency check, then awake, so a refused avatar still comes back as
// an object, but without a constant. The recording components act as users of the avatar and show
// which messages it sent.
class AvatarTest : public GameObjectTest {
protected:
    void SetUp() override
    {
        GameObjectTest::SetUp();
        // SetUp runs before each test, so the class is registered here just when no earlier test
        // has done it.
        if (!Object::IsClassIDRegistered(Avatar::kClassID))
            RegisterClass_Avatar();
    }
    // Lets the recording component take kOnDidModifyAvatar through RecordMessage; the notification
    // test reads the result from Deliveries().
    void RegisterHandlers() override
    {
        GetMessageRegistry()->RegisterHandler(kRecordingComponentA, kOnDidModifyAvatar, RecordMessage, 0);
    }

    Avatar* NewAvatar()
    {
        return static_cast<Avatar*>(Object::Produce(Avatar::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    }
    /// A new avatar whose constant `make` builds in the avatar's allocator.
    Avatar* NewAvatar(const std::function<AvatarConstant*(ConstantBuilder&)>& make)
    {
        // The avatar has to exist before its constant, because the builder allocates from the
        // avatar's allocator. The 1024 passed to SetAsset is the stored size that the round trip
        // later expects from GetAvatarSize.
        Avatar* avatar = NewAvatar();
        ConstantBuilder builder(avatar->GetAllocator());
        avatar->SetAsset(make(builder), 1024);
        return avatar;
    }
    Bytes Write(Avatar& avatar)
    {
        dynamic_array<uint8_t> bytes(kMemDynamicArray);
        WriteObjectToVector(avatar, bytes);
        return Bytes(bytes.begin(), bytes.end());
    }
    /// Reads the bytes into a new avatar as a load does; `accepted` says whether the read stayed
    /// whole and used every byte.
    Avatar* Read(const Bytes& data, bool& accepted)
    {
        // The avatar is returned even when the data is refused, so callers can check that it has
        // no constant.
        Avatar* avatar = NewAvatar();
        dynamic_array<uint8_t> bytes(kMemDynamicArray);
        bytes.assign(data.begin(), data.end());
        MemoryCacheReader source(bytes);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().Init(source, 0, bytes.size());
        avatar->TransferRead(transfer);
        // Two conditions are needed: a read past the end sets the out-of-bounds state, while a
        // read that stops early leaves End() short of the size. The result is taken before the
        // consistency check and the awake call, so it describes the transfer alone.
        accepted = !transfer.GetCachedReader().IsOutOfBounds() && transfer.GetCachedReader().End() == bytes.size();
        avatar->CheckConsistency();
        avatar->AwakeAfterLoad(kDidLoadFromDisk);
        return avatar;
    }
    RecordingComponent* NewUser()
    {
        return static_cast<RecordingComponent*>(Object::Produce(kRecordingComponentA, 0, kMemBaseObject, kCreateObjectDefault));
    }
};

// Overwrites four bytes in place without changing the length; offset + 4 must lie within the
// vector. Copying with memcpy means the offset need not be aligned.
void PutWord(Bytes& bytes, size_t offset, int32_t value)
{
    std::memcpy(&bytes[offset], &value, 4);
}

int32_t WordAt(const Bytes& bytes, size_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, &bytes[offset], 4);
    return value;
}

/// The offset of the first run of the words, or npos.
size_t FindWords(const Bytes& bytes, const std::vector<int32_t>& words)
{
    // Offsets advance by whole words, so a run that starts inside a word is not found. The bound
    // keeps the last compared word inside the data, and a list longer than the data gives npos.
    for (size_t offset = 0; offset + 4 * words.size() <= bytes.size(); offset += 4)
    {
        bool match = true;
        for (size_t i = 0; i < words.size() && match; ++i)
            match = WordAt(bytes, offset + 4 * i) == words[i];
        if (match)
            return offset;
    }
    return std::string::npos;
}

/// Little-endian words of expected data.
Bytes Words(const std::vector<int32_t>& words)
{
    Bytes bytes(words.size() * 4);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    return bytes;
}

int32_t FloatBits(float value)
{
    int32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}
} // namespace

// Compares the two writes first, which covers stored fields that are not named below, and then
// samples values from the nested records to show that they landed in the right members.
TEST_F(AvatarTest, AHumanoidAvatarRoundTripsByteIdentical)
{
    Avatar* avatar = NewAvatar([](ConstantBuilder& b) { return b.HumanoidAvatar(); });
    avatar->SetName("Hero");
    // The two hashes are identifiers of skeleton nodes; 103 is also the identifier expected at
    // human node 2 below.
    avatar->GetNameTable() = {{101, "Hips"}, {103, "Hips/Head"}};
    ASSERT_TRUE(avatar->IsHuman());
    const Bytes first = Write(*avatar);

    bool accepted = false;
    Avatar* read = Read(first, accepted);
    ASSERT_TRUE(accepted);
    ASSERT_TRUE(read->IsHuman());
    EXPECT_EQ(first, Write(*read));
    EXPECT_EQ(1024u, read->GetAvatarSize());
    const AvatarConstant& constant = *read->GetAsset();
    const Human& human = *constant.m_Human;
    EXPECT_EQ(3u, human.m_Skeleton->m_NodeCount);
    EXPECT_EQ(103u, human.m_Skeleton->m_ID.Get()[2]);
    EXPECT_EQ(2, human.m_HumanBoneIndex[10]);
    EXPECT_EQ(2, human.m_LeftHand->m_HandBoneIndex[0]);
    EXPECT_TRUE(human.m_HasLeftHand);
    EXPECT_EQ(77u, human.m_Handles.Get()[0].m_ID);
    EXPECT_EQ(0.5f, human.m_ColliderArray.Get()[0].m_MaxLimitX);
    EXPECT_EQ(1.0f, human.m_RootX.t.y);
    EXPECT_EQ(kAxesTypeSwingRoll, constant.m_AvatarSkeleton->m_AxesArray.Get()[0].m_Type);
    // The two maps run in opposite directions: human node 2 lies at avatar node 3, while avatar
    // node 2 has no human node and holds -1.
    EXPECT_EQ(3, constant.m_HumanSkeletonIndexArray[2]);
    EXPECT_EQ(-1, constant.m_HumanSkeletonReverseIndexArray[2]);
    EXPECT_EQ(1, constant.m_RootMotionBoneIndex);
    EXPECT_EQ(2.0f, constant.m_RootMotionBoneX.t.z);
    EXPECT_EQ(3.0f, constant.m_DefaultPose->m_X.Get()[3].t.x);
    // Reading places these records in the avatar's allocator, so their alignment comes from the
    // load and not from the builder. A remainder other than 0 would break aligned float4 access.
    for (const void* records : {static_cast<const void*>(constant.m_DefaultPose->m_X.Get()),
                                static_cast<const void*>(human.m_ColliderArray.Get()),
                                static_cast<const void*>(human.m_Handles.Get()),
                                static_cast<const void*>(constant.m_AvatarSkeleton->m_AxesArray.Get()),
                                static_cast<const void*>(&human)})
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(records) % 16) << "records with float4 are 16-byte aligned";
    EXPECT_EQ("Hips/Head", read->GetNameTable()[103]);
}

// Covers three cases: no constant at all, a constant without a human, and that same constant after
// a round trip.
TEST_F(AvatarTest, AnAvatarWithoutAHumanIsNotHuman)
{
    EXPECT_FALSE(NewAvatar()->IsHuman()) << "no constant";
    Avatar* generic = NewAvatar([](ConstantBuilder& b) { return b.GenericAvatar(); });
    EXPECT_FALSE(generic->IsHuman());
    bool accepted = false;
    Avatar* read = Read(Write(*generic), accepted);
    ASSERT_TRUE(accepted);
    ASSERT_NE(nullptr, read->GetAsset());
    // After a round trip the human pointer is no longer null, so a null test alone cannot tell a
    // humanoid from a generic avatar; the empty skeleton has to decide it.
    EXPECT_NE(nullptr, read->GetAsset()->m_Human.Get()) << "a default human is written and read";
    EXPECT_FALSE(read->IsHuman()) << "its skeleton is empty";
    EXPECT_EQ(3u, read->GetAsset()->m_AvatarSkeleton->m_NodeCount);
}

// The map has one entry per human node, giving the avatar node with the same identifier, or -1
// where there is none. It is matched by identifier, not by position.
TEST_F(AvatarTest, TheHumanNodeMapIsRebuiltWhenItDoesNotHoldOneEntryPerHumanNode)
{
    Avatar* avatar = NewAvatar([](ConstantBuilder& b) {
        AvatarConstant* constant = b.New<AvatarConstant>();
        // The four avatar nodes carry identifiers 0, 105, 102 and 100, so those shared with the
        // human skeleton appear in reverse order and identifier 0 matches nothing.
        constant->m_AvatarSkeleton.Set(b.MakeSkeleton({-1, 0, 1, 2}, {0, 105, 102, 100}));
        std::vector<int32_t> parents = {-1};
        std::vector<uint32_t> ids = {100};
        // Builds a chain of ten human nodes with identifiers 100 to 109, each the child of the one
        // before, so parents precede their children.
        for (uint32_t i = 1; i < 10; ++i)
        {
            parents.push_back(int32_t(i - 1));
            ids.push_back(100 + i);
        }
        constant->m_Human.Set(b.MakeHuman(b.MakeSkeleton(parents, ids)));
        return constant;
    });
    // The map starts with 0 entries against 10 human nodes, and that mismatch is what makes
    // CheckConsistency rebuild it.
    ASSERT_EQ(0u, avatar->GetAsset()->m_HumanSkeletonIndexArray.count);
    avatar->CheckConsistency();
    const BlobArray<int32_t>& map = avatar->GetAsset()->m_HumanSkeletonIndexArray;
    ASSERT_EQ(10u, map.count);
    // Human node 0 has identifier 100, found at avatar node 3; node 2 has 102, found at avatar
    // node 2; node 5 has 105, found at avatar node 1. The other seven identifiers are absent from
    // the avatar skeleton.
    const int32_t expected[10] = {3, -1, 2, -1, -1, 1, -1, -1, -1, -1};
    for (uint32_t i = 0; i < 10; ++i)
        EXPECT_EQ(expected[i], map[i]) << "human node " << i;
}

TEST_F(AvatarTest, TheNameTableIsWrittenByAscendingHash)
{
    Avatar* avatar = NewAvatar([](ConstantBuilder& b) { return b.GenericAvatar(); });
    // The key 0x80000000 is negative when taken as a signed number, so a signed comparison would
    // write it before 1. Expecting it last pins the order to unsigned.
    avatar->GetNameTable() = {{1, "a"}, {0x80000000u, "bcdef"}};
    Bytes bytes = Write(*avatar);
    // The words are the entry count 2, then for each entry its hash, its string length and its
    // characters padded with zeros to a whole word. "bcdef" has length 5 and therefore takes two
    // words, the second holding just 'f'.
    const Bytes ascending = Words({2, 1, 1, 'a', int32_t(0x80000000u), 5, 'b' | 'c' << 8 | 'd' << 16 | 'e' << 24, 'f'});
    ASSERT_GE(bytes.size(), ascending.size());
    // The name table is the last thing stored, so it can be compared from the end without knowing
    // the size of the constant before it.
    EXPECT_EQ(ascending, Bytes(bytes.end() - ascending.size(), bytes.end()));
    // The same entries stored the other way round come back in ascending order.
    const Bytes descending = Words({2, int32_t(0x80000000u), 5, 'b' | 'c' << 8 | 'd' << 16 | 'e' << 24, 'f', 1, 1, 'a'});
    // Both orders take eight words, so the reversed table overwrites the old one exactly and the
    // rest of the data stays valid.
    std::copy(descending.begin(), descending.end(), bytes.end() - descending.size());
    bool accepted = false;
    Avatar* read = Read(bytes, accepted);
    ASSERT_TRUE(accepted);
    const Bytes rewritten = Write(*read);
    EXPECT_EQ(ascending, Bytes(rewritten.end() - ascending.size(), rewritten.end()));
}

TEST_F(AvatarTest, MissingRecordsAreWrittenAsDefaults)
{
    Avatar* avatar = NewAvatar([](ConstantBuilder& b) { return b.GenericAvatar(); });
    const Bytes bytes = Write(*avatar);
    // The end of the constant: no root-motion bone, the identity, an empty root-motion skeleton
    // (three zero counts), pose and index map; then an empty name table.
    const float one = 1.0f;
    // The identity takes twelve words: translation 0 0 0 0, rotation 0 0 0 1 and scale 1 1 1 1,
    // hence seven zeros followed by five ones. The last six zeros are the three skeleton counts,
    // the pose count, the index map count and the name table count.
    const Bytes tail = Words({-1, 0, 0, 0, 0, 0, 0, 0, FloatBits(one), FloatBits(one), FloatBits(one), FloatBits(one),
                              FloatBits(one), 0, 0, 0, 0, 0, 0});
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(tail, Bytes(bytes.end() - tail.size(), bytes.end()));

    Avatar* empty = NewAvatar();
    const Bytes written = Write(*empty);
    bool accepted = false;
    Avatar* read = Read(written, accepted);
    ASSERT_TRUE(accepted) << "an avatar without constant writes a whole default one";
    // The avatar that was written had no constant, yet the one read back does, since the default
    // record in the data is a complete one. Writing it again must give the same bytes.
    ASSERT_NE(nullptr, read->GetAsset());
    EXPECT_EQ(-1, read->GetAsset()->m_RootMotionBoneIndex);
    EXPECT_EQ(written, Write(*read));
}

TEST_F(AvatarTest, ReloadingTellsEveryUserTheLastLinkedFirst)
{
    Avatar* avatar = NewAvatar([](ConstantBuilder& b) { return b.GenericAvatar(); });
    RecordingComponent* first = NewUser();
    RecordingComponent* second = NewUser();
    // The list links are locals that outlive the avatar, so their link counts can still be
    // inspected after it is destroyed.
    UserList firstList(first, kMemDynamicArray);
    UserList secondList(second, kMemDynamicArray);
    avatar->AddUser(firstList);
    avatar->AddUser(secondList);
    // Clears whatever was recorded during setup, so the count of 2 below belongs to the awake call
    // alone.
    Deliveries().clear();
    avatar->AwakeAfterLoad(kDidLoadFromDisk);
    ASSERT_EQ(2u, Deliveries().size());
    EXPECT_EQ(second, Deliveries()[0].receiver);
    EXPECT_EQ(first, Deliveries()[1].receiver);
    EXPECT_EQ(kOnDidModifyAvatar.GetMessageID(), Deliveries()[0].messageID);

    // Destroying the avatar tells them once more and leaves their lists without links.
    Deliveries().clear();
    DestroySingleObject(avatar);
    EXPECT_EQ(2u, Deliveries().size());
    // A link that remained here would point at the destroyed avatar.
    EXPECT_EQ(0, firstList.GetLinkCount());
    EXPECT_EQ(0, secondList.GetLinkCount());
}

// Reads the alias map that registering the class fills. Keys pair a type name with a field name,
// and the value holds the other names belonging to that field.
TEST_F(AvatarTest, TheAvatarConstantAliasesAreRegisteredWithTheClass)
{
    const FieldNameAliasMap* aliases = GetFieldNameAliases();
    ASSERT_NE(nullptr, aliases);
    for (const char* field : {"m_AvatarSkeleton", "m_AvatarSkeletonPose"})
        EXPECT_NE(aliases->end(), aliases->find(std::make_pair("AvatarConstant", field))) << field;
    const auto skeleton = aliases->find(std::make_pair("AvatarConstant", "m_AvatarSkeleton"));
    ASSERT_NE(aliases->end(), skeleton);
    EXPECT_EQ(1u, skeleton->second.count("m_Skeleton"));
}

// Each case takes a whole humanoid avatar, changes its constant, writes it and expects the read to
// refuse it. The layout of the bytes stays readable, so the refusal has to come from checking the
// values.
TEST_F(AvatarTest, DamagedAvatarsAreRefusedWithALog)
{
    struct Damage {
        const char* name;
        std::function<void(AvatarConstant&)> apply;
    };
    auto avatarNodes = [](AvatarConstant& c) { return c.m_AvatarSkeleton->m_Node.Get(); };
    // Most values sit just past a limit of the built avatar: it has 4 avatar nodes, so index 4 is
    // the first invalid one, and 3 human nodes, so index 3 is. With one axes record and one
    // collider, index 1 is already out of range.
    const Damage damages[] = {
        {"parent out of range", [&](AvatarConstant& c) { avatarNodes(c)[2].m_ParentId = 7; }},
        {"child before its parent", [&](AvatarConstant& c) { avatarNodes(c)[1].m_ParentId = 2; }},
        {"a second root", [&](AvatarConstant& c) { avatarNodes(c)[3].m_ParentId = -1; }},
        {"axes out of range", [&](AvatarConstant& c) { avatarNodes(c)[3].m_AxesId = 1; }},
        {"human bone out of range", [](AvatarConstant& c) { c.m_Human->m_HumanBoneIndex[4] = 3; }},
        {"a humanoid without its left lower leg", [](AvatarConstant& c) { c.m_Human->m_HumanBoneIndex[3] = -1; }},
        {"finger bone out of range", [](AvatarConstant& c) { c.m_Human->m_LeftHand->m_HandBoneIndex[14] = 9; }},
        {"collider index out of range", [](AvatarConstant& c) { c.m_Human->m_ColliderIndex[2] = 1; }},
        {"human node map", [](AvatarConstant& c) { c.m_HumanSkeletonIndexArray[1] = 4; }},
        {"avatar node map", [](AvatarConstant& c) { c.m_HumanSkeletonReverseIndexArray[3] = 3; }},
        {"root-motion bone", [](AvatarConstant& c) { c.m_RootMotionBoneIndex = 4; }},
        {"root-motion node map", [](AvatarConstant& c) { c.m_RootMotionSkeletonIndexArray[0] = -2; }},
        {"pose shorter than its skeleton", [](AvatarConstant& c) { c.m_DefaultPose->m_Count = 3; }},
        {"human pose longer than its skeleton", [](AvatarConstant& c) {
             // The pose holds two entries while the skeleton keeps one of its three nodes, which
             // leaves a pose entry without a node.
             c.m_Human->m_SkeletonPose->m_Count = 2;
             c.m_Human->m_Skeleton->m_NodeCount = 1;
         }},
    };
    for (const Damage& damage : damages)
    {
        Avatar* avatar = NewAvatar([](ConstantBuilder& b) { return b.HumanoidAvatar(); });
        // GetAsset hands out a const constant, so the cast is needed to alter it in place. A new
        // avatar per case keeps one damage from hiding another.
        damage.apply(*const_cast<AvatarConstant*>(avatar->GetAsset()));
        const Bytes bytes = Write(*avatar);
        // The capture starts after the write, so the log that is counted comes from reading.
        LogCapture log;
        bool accepted = true;
        Avatar* read = Read(bytes, accepted);
        EXPECT_FALSE(accepted) << damage.name;
        EXPECT_EQ(nullptr, read->GetAsset()) << damage.name;
        EXPECT_FALSE(read->IsHuman()) << damage.name;
        EXPECT_GE(log.Count(), 1u) << damage.name;
    }
}

TEST_F(AvatarTest, TruncatedDataWrongCountsAndOversizedFixedArraysAreRefused)
{
    Avatar* avatar = NewAvatar([](ConstantBuilder& b) { return b.HumanoidAvatar(); });
    const Bytes valid = Write(*avatar);
    // A step of 5 makes the cuts fall both on word boundaries and inside words, starting with no
    // data at all.
    for (size_t length = 0; length < valid.size(); length += 5)
    {
        LogCapture log;
        bool accepted = true;
        Avatar* read = Read(Bytes(valid.begin(), valid.begin() + length), accepted);
        EXPECT_FALSE(accepted) << length;
        // The name table is empty and takes just its count, the last 4 bytes. A cut there is still
        // refused, but the constant before it is already whole, so its absence is asserted for
        // shorter lengths alone.
        if (length < valid.size() - 4)
        {
            EXPECT_EQ(nullptr, read->GetAsset()) << "cut inside the constant at " << length;
        }
        EXPECT_GE(log.Count(), 1u) << length;
        DestroySingleObject(read);
    }

    // Name, stored size, then the avatar skeleton: 4 nodes of 8 bytes, then the identifier count.
    const size_t idCount = 4 + 4 + 4 + 4 * 8;
    // The name is empty and takes a single length word, so the sum gives offset 44. Checking for 4
    // here confirms the layout before the edits below rely on it.
    ASSERT_EQ(4, WordAt(valid, idCount));
    // Both searches begin with the count of a fixed array, 24 human bones and 15 finger bones, so
    // the offset found is that of the count and an edit there changes the length and not an
    // element.
    const size_t boneIndices = FindWords(valid, {24, 0, 1, 1});
    const size_t leftFingers = FindWords(valid, {15, 2, -1, -1});
    ASSERT_NE(std::string::npos, boneIndices);
    ASSERT_NE(std::string::npos, leftFingers);
    struct Edit {
        const char* name;
        size_t offset;
        int32_t value;
    };
    // The last edit skips the identifier count (4 bytes) and the four identifiers (16 bytes),
    // which leads from offset 44 to the next count at offset 64. The count 0x3FFFFFFF of 4-byte
    // identifiers would need nearly 4 GiB, far more than the data holds.
    for (const Edit& edit : {Edit{"identifiers not one per node", idCount, 3}, Edit{"25 human bones", boneIndices, 25},
                             Edit{"16 finger bones", leftFingers, 16}, Edit{"a count past the bytes", idCount, 0x3FFFFFFF},
                             Edit{"a negative count", idCount + 4 + 16, -1}})
    {
        Bytes damaged = valid;
        PutWord(damaged, edit.offset, edit.value);
        LogCapture log;
        bool accepted = true;
        Avatar* read = Read(damaged, accepted);
        EXPECT_FALSE(accepted) << edit.name;
        EXPECT_EQ(nullptr, read->GetAsset()) << edit.name;
        EXPECT_GE(log.Count(), 1u) << edit.name;
    }

    // A huge stored size reserves no more than the object's data could need.
    Bytes oversized = valid;
    // Offset 4 is the stored size, right after the length word of the empty name. The read is
    // still accepted, so this number acts as a hint for reserving memory and not as a condition on
    // the data.
    PutWord(oversized, 4, 0x7FFFFFFF);
    bool accepted = false;
    Avatar* read = Read(oversized, accepted);
    ASSERT_TRUE(accepted);
    const plenwick::memory::ChainedAllocator::Block* block = read->GetAllocator().GetFirstBlock();
    ASSERT_NE(nullptr, block);
    EXPECT_LE(block->capacity, 2 * valid.size() + sizeof(AvatarConstant) + sizeof(Human));
}

TEST_F(AvatarTest, TheTypeTreeNamesEveryStoredRecord)
{
    TypeTree tree;
    // An avatar without a constant is enough, because the tree must describe the nested records
    // even when they are absent.
    GenerateTypeTree(*NewAvatar(), tree);
    struct Path {
        const char* path;
        const char* type;
    };
    // Pointers add a "data" step and variable arrays add "Array.data" before the element, while
    // the fixed finger array appears as a staticvector.
    const Path paths[] = {
        {"m_AvatarSize", "unsigned int"},
        {"m_Avatar", "AvatarConstant"},
        {"m_Avatar.m_AvatarSkeleton", "OffsetPtr"},
        {"m_Avatar.m_AvatarSkeleton.data", "Skeleton"},
        {"m_Avatar.m_AvatarSkeleton.data.m_Node.Array.data", "Node"},
        {"m_Avatar.m_AvatarSkeleton.data.m_ID.Array.data", "unsigned int"},
        {"m_Avatar.m_AvatarSkeleton.data.m_AxesArray.Array.data.m_Limit.m_Max", "float4"},
        {"m_Avatar.m_DefaultPose.data.m_X.Array.data", "xform"},
        {"m_Avatar.m_Human.data", "Human"},
        {"m_Avatar.m_Human.data.m_LeftHand.data.m_HandBoneIndex", "staticvector"},
        {"m_Avatar.m_Human.data.m_Handles.Array.data", "Handle"},
        {"m_Avatar.m_Human.data.m_ColliderArray.Array.data.m_MaxLimitZ", "float"},
        {"m_Avatar.m_Human.data.m_HumanBoneMass.Array.data", "float"},
        {"m_Avatar.m_Human.data.m_HasRightHand", "bool"},
        {"m_Avatar.m_RootMotionBoneX.q", "float4"},
        {"m_Avatar.m_RootMotionSkeletonIndexArray.Array.data", "int"},
        {"m_TOS", "map"},
        {"m_TOS.Array.data", "pair"},
        {"m_TOS.Array.data.second", "string"},
    };
    for (const Path& path : paths)
    {
        const TypeTree* node = FindTypeTreeNodeByPath(tree, path.path);
        // Stops at a path that is not found, since the next line dereferences the node.
        ASSERT_NE(nullptr, node) << path.path;
        EXPECT_EQ(std::string(path.type), node->type) << path.path;
    }
    EXPECT_EQ(3, FindTypeTreeNodeByPath(tree, "m_Avatar")->version);
}
