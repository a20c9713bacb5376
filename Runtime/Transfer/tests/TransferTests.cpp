// The transfer kinds run against one field list: binary round trips of every field kind, the
// exact layouts of strings, references and typeless data, damaged counts, reference remapping
// and type trees built from the same list.
#include "Runtime/Transfer/BinaryReadTransfer.h"
#include "Runtime/Transfer/BinaryWriteTransfer.h"
#include "Runtime/Transfer/MathTypeTransfers.h"
#include "Runtime/Transfer/PPtrRemapTransfer.h"
#include "Runtime/Transfer/TypeTreeTransfer.h"
#include "Runtime/Transfer/tests/StreamTestHelpers.h"

#include "Runtime/Core/Files/File.h"
#include "Runtime/TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// Stands for an object reference: an instance ID with the reference transfer.
struct MeshReference
{
    int32_t id = 0;
    int32_t GetInstanceID() const { return id; }
    void SetInstanceID(int32_t value) { id = value; }
};

} // namespace

// MeshReference has no Transfer member of its own, so this specialization gives the transfers its
// type name, its traits and the call to make. It has to come before the field lists below that
// hold a MeshReference, because they use it when they are instantiated.
template <>
struct SerializeTraits<MeshReference>
{
    static const char* GetTypeString() { return "PPtr<Mesh>"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    // A reference takes two 32-bit words in both stored forms: instance ID and a zero word, or
    // file ID and path ID.
    static constexpr size_t kMinimumByteSize = 8;
    template <class TransferFunction>
    static void Transfer(MeshReference& data, TransferFunction& transfer)
    {
        // The transfer kinds part ways here: the writer stores two words, the remapper hands the
        // ID to its functor, and the type tree adds the children "m_FileID" and "m_PathID".
        transfer.TransferPPtr(data);
    }
};

namespace {

struct Keyframe
{
    float time = 0;
    float value = 0;
    static const char* GetTypeString() { return "Keyframe"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value");
    }
    // The comparison is exact, with no tolerance, because a binary round trip has to return the
    // same floats.
    bool operator==(const Keyframe& o) const { return time == o.time && value == o.value; }
    bool operator<(const Keyframe& o) const { return time < o.time; }
};

// Stored as 12 bytes: 8 for the reference and 4 for the count, so a wrong reference size shows up
// as a wrong count.
struct Owner
{
    MeshReference mesh;
    int32_t count = 0;
    static const char* GetTypeString() { return "Owner"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(mesh, "m_Mesh", kMetaStrongReference);
        transfer.Transfer(count, "m_Count");
    }
};

// Every field kind the transfers know, in one field list.
struct AllFields
{
    int32_t i = 0;
    uint32_t u = 0;
    float f = 0;
    double d = 0;
    bool b = false;
    char c = 0;
    uint8_t u8 = 0;
    int8_t s8 = 0;
    int16_t s16 = 0;
    uint16_t u16 = 0;
    uint64_t u64 = 0;
    int64_t s64 = 0;
    std::string name;
    std::vector<float> floats;
    std::vector<std::string> names;
    std::vector<Keyframe> keys;
    std::map<int32_t, std::string> table;
    std::set<int32_t> ids;
    std::pair<int32_t, float> pair{0, 0};
    Keyframe single;
    MeshReference mesh;
    std::vector<MeshReference> meshes;
    Vector3f position;
    Quaternionf rotation;
    AABB bounds;
    std::vector<uint8_t> blob;

    static const char* GetTypeString() { return "AllFields"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The version goes to the node that is open at this point, the root, which is why the tree
        // test finds 3 there and not on a field.
        transfer.SetVersion(3);
        transfer.Transfer(i, "m_Int");
        transfer.Transfer(u, "m_UInt");
        transfer.Transfer(f, "m_Float");
        transfer.Transfer(d, "m_Double");
        transfer.Transfer(b, "m_Bool");
        transfer.Transfer(c, "m_Char");
        transfer.Transfer(u8, "m_UInt8");
        transfer.Transfer(s8, "m_SInt8");
        transfer.Transfer(s16, "m_SInt16");
        // The four one-byte fields before "m_SInt16" fill one word, so the 2-byte value ends
        // halfway through the next and Align adds two bytes. In a type tree the same call marks
        // "m_SInt16", the last field closed, with kMetaAlignBytes.
        transfer.Align();
        transfer.Transfer(u16, "m_UInt16");
        transfer.Align();
        transfer.Transfer(u64, "m_UInt64");
        transfer.Transfer(s64, "m_SInt64");
        // The flag passes down to the string's Array and character nodes in a type tree, while the
        // alignment asked for on the next line marks "m_Name" alone.
        transfer.Transfer(name, "m_Name", kMetaFileIdentity);
        transfer.Align();
        transfer.Transfer(floats, "m_Floats");
        transfer.Transfer(names, "m_Names");
        transfer.Transfer(keys, "m_Keys");
        transfer.Transfer(table, "m_Table");
        transfer.Transfer(ids, "m_IDs");
        transfer.Transfer(pair, "m_Pair");
        transfer.Transfer(single, "m_Single");
        transfer.Transfer(mesh, "m_Mesh", kMetaStrongReference);
        transfer.Transfer(meshes, "m_Meshes");
        transfer.Transfer(position, "m_Position");
        transfer.Transfer(rotation, "m_Rotation");
        transfer.Transfer(bounds, "m_Bounds");
        // The size is a local that works both ways: on writing it supplies the count, on reading
        // TransferTypelessData replaces it with the stored count. The vector must be resized
        // between the two calls so that the content has room to land in.
        uint32_t blobSize = uint32_t(blob.size());
        transfer.TransferTypelessData(blobSize, "m_Blob");
        if (transfer.IsReading())
            blob.resize(blobSize);
        // An empty vector's data() may or may not be null, so null is passed explicitly when there
        // is nothing to transfer.
        transfer.TransferTypelessDataContent(blobSize, blob.empty() ? nullptr : blob.data());
    }
};

// The numbers are picked so that a wrong width or sign changes them: 200 read as a signed byte
// would be -56, and 65000 read as a signed 16-bit value would be -536.
AllFields MakeFilled()
{
    AllFields a;
    a.i = -123456;
    a.u = 0xDEADBEEF;
    a.f = 1.5f;
    a.d = -2.25;
    a.b = true;
    a.c = 'q';
    a.u8 = 200;
    a.s8 = -100;
    a.s16 = -30000;
    a.u16 = 65000;
    a.u64 = 0x0123456789ABCDEFull;
    a.s64 = -5;
    a.name = "Level geometry";
    a.floats = {1, 2, 3, 4.5f};
    // Lengths 0, 1 and 5 cover an empty string, one shorter than a word and one that runs past a
    // word.
    a.names = {"", "a", "abcde"};
    a.keys = {{0, 1}, {0.5f, -1}};
    a.table = {{3, "three"}, {-1, "minus"}};
    a.ids = {9, 4, 7};
    a.pair = {42, 0.25f};
    a.single = {2, 3};
    a.mesh.id = 18;
    // A null reference sits between a positive and a negative ID, so the remap test can check that
    // null stays null and that its neighbours keep their order.
    a.meshes = {MeshReference{4}, MeshReference{0}, MeshReference{-12}};
    a.position = Vector3f(1, 2, 3);
    a.rotation = Quaternionf(0, 0, 0, 1);
    a.bounds = AABB(Vector3f(1, 1, 1), Vector3f(0.5f, 2, 3));
    a.blob = {1, 2, 3, 4, 5};
    return a;
}

// Takes a non-const reference because the one Transfer method serves reading and writing alike and
// so cannot be const.
template <class T>
std::vector<uint8_t> Write(T& value, uint32_t flags = 0)
{
    VectorSink sink(256);
    BinaryWriteTransfer transfer(flags);
    transfer.SetCacheWriter(sink);
    value.Transfer(transfer);
    // FinishWriting comes before the sink's bytes are returned, and its result is checked. EXPECT
    // is used since the ASSERT macros return without a value and do not compile in a function that
    // returns one.
    EXPECT_TRUE(transfer.GetCachedWriter().FinishWriting());
    return sink.bytes;
}

// Returns the position the reader ended at, which a caller can compare with bytes.size() to see
// that the whole object was consumed. The block size can be varied to move the places where values
// cross from one block to the next.
template <class T>
size_t Read(T& value, std::vector<uint8_t>& bytes, uint32_t flags = 0, size_t blockSize = 256)
{
    CountingSource source(bytes, blockSize);
    BinaryReadTransfer transfer(flags);
    transfer.GetCachedReader().Init(source, 0, bytes.size());
    value.Transfer(transfer);
    return transfer.GetCachedReader().End();
}

void ExpectSameFields(const AllFields& a, const AllFields& b)
{
    EXPECT_EQ(a.i, b.i);
    EXPECT_EQ(a.u, b.u);
    EXPECT_EQ(a.f, b.f);
    EXPECT_EQ(a.d, b.d);
    EXPECT_EQ(a.b, b.b);
    EXPECT_EQ(a.c, b.c);
    EXPECT_EQ(a.u8, b.u8);
    EXPECT_EQ(a.s8, b.s8);
    EXPECT_EQ(a.s16, b.s16);
    EXPECT_EQ(a.u16, b.u16);
    EXPECT_EQ(a.u64, b.u64);
    EXPECT_EQ(a.s64, b.s64);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.floats, b.floats);
    EXPECT_EQ(a.names, b.names);
    EXPECT_EQ(a.keys, b.keys);
    EXPECT_EQ(a.table, b.table);
    EXPECT_EQ(a.ids, b.ids);
    EXPECT_EQ(a.pair, b.pair);
    EXPECT_EQ(a.single, b.single);
    EXPECT_EQ(a.mesh.id, b.mesh.id);
    // The sizes must match before the loop indexes both vectors. A failed ASSERT leaves this
    // helper only, and the calling test goes on.
    ASSERT_EQ(a.meshes.size(), b.meshes.size());
    for (size_t k = 0; k < a.meshes.size(); ++k)
        EXPECT_EQ(a.meshes[k].id, b.meshes[k].id);
    EXPECT_EQ(a.position, b.position);
    EXPECT_EQ(a.rotation, b.rotation);
    EXPECT_EQ(a.bounds.m_Center, b.bounds.m_Center);
    EXPECT_EQ(a.bounds.m_Extent, b.bounds.m_Extent);
    EXPECT_EQ(a.blob, b.blob);
}

// Keeps the low 8 bits of each value, so characters and numbers up to 0xFF can be mixed in one
// list.
std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<uint8_t> bytes;
    for (int v : values)
        bytes.push_back(uint8_t(v));
    return bytes;
}

// The string transfer adds no padding by itself; the Align call after it does. For "abcde" that is
// 4 count bytes and 5 characters, 9 in all, padded to 12.
struct StringField
{
    std::string text;
    static const char* GetTypeString() { return "StringField"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(text, "m_Text");
        transfer.Align();
    }
};

// Holds 5 bytes of data but is stored as 8, which separates the size a type tree reports from the
// length of the stream.
struct IntAndByte
{
    int32_t value = 0;
    uint8_t flag = 0;
    static const char* GetTypeString() { return "IntAndByte"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value, "m_Value");
        transfer.Transfer(flag, "m_Flag");
        transfer.Align();
    }
};

struct Flags
{
    bool enabled = false;
    bool visible = false;
    static const char* GetTypeString() { return "Flags"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(enabled, "m_Enabled");
        transfer.Transfer(visible, "m_Visible");
        transfer.Align();
    }
};

// Both element kinds need at least 4 bytes each, a float for its value and a string for its count,
// so a damaged count can be judged against the bytes left before anything is allocated.
struct FloatList
{
    std::vector<float> values;
    std::vector<std::string> texts;
    static const char* GetTypeString() { return "FloatList"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(values, "m_Values");
        transfer.Transfer(texts, "m_Texts");
    }
};

struct Blob
{
    std::vector<uint8_t> bytes;
    int32_t after = 0;
    // When false, a read drops the content: no room is made for it and a null pointer is passed,
    // yet the stream still moves past the bytes.
    bool keep = true;
    static const char* GetTypeString() { return "Blob"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        uint32_t size = uint32_t(bytes.size());
        transfer.TransferTypelessData(size, "m_Data");
        if (transfer.IsReading() && keep)
            bytes.resize(size);
        // The condition groups as (keep && size), so the vector's data is passed only when it is
        // wanted and there is some. On reading, the resize above has already made it large enough.
        transfer.TransferTypelessDataContent(size, keep && size ? bytes.data() : nullptr);
        transfer.Transfer(after, "m_After");
    }
};

// Sample data that lives in the resource image when "m_Stream" is 2.
struct StreamedSamples
{
    int32_t stream = 0;
    std::vector<uint8_t> samples;
    int32_t after = 0;
    static const char* GetTypeString() { return "StreamedSamples"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(stream, "m_Stream");
        // The branch is compiled only for transfers that read, so the other kinds need no
        // SetActiveResourceImage. The call must stand after "m_Stream", whose value decides it,
        // and directly before "m_Samples", because the next array read uses up the arming.
        if constexpr (TransferFunction::kIsReading)
        {
            if (stream == 2)
                transfer.SetActiveResourceImage(kResourceImage);
        }
        transfer.Transfer(samples, "m_Samples");
        transfer.Align();
        transfer.Transfer(after, "m_After");
    }
};

// Opens and closes the root by hand, since a Transfer method lists only the fields. The address
// and size of the value let nodes record their offset in the object. The nodes also keep field
// addresses, so the value has to outlive any use of those.
template <class T>
TypeTree BuildTree(T& value, uint32_t flags = 0)
{
    TypeTree tree;
    TypeTreeTransfer transfer(tree, flags, &value, sizeof(T));
    transfer.BeginNode("Base", T::GetTypeString(), &value, 0);
    value.Transfer(transfer);
    transfer.EndNode();
    return tree;
}

} // namespace

TEST(BinaryTransfer, EveryFieldKindSurvivesWriteThenReadBitForBit)
{
    LogCapture log;
    // With blocks of 8 bytes the 14 characters of "Level geometry" cannot fit in one block, so
    // reads must be put together from several; 7168 gives the reader large blocks instead.
    for (size_t blockSize : {size_t(8), size_t(256), size_t(7168)})
    {
        AllFields source = MakeFilled();
        std::vector<uint8_t> bytes = Write(source);
        AllFields copy;
        // The reader must end exactly at the last byte; a field that read too little or too much
        // would shift this position.
        EXPECT_EQ(bytes.size(), Read(copy, bytes, 0, blockSize));
        ExpectSameFields(source, copy);
        // Writing the copy again catches differences that == hides, such as -0.0 against 0.0.
        EXPECT_EQ(bytes, Write(copy)) << blockSize;
    }
    EXPECT_EQ(0u, log.Count());
}

TEST(BinaryTransfer, StringLayoutIsCountBytesAndTheCallersAlignment)
{
    struct Case
    {
        const char* text;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"", Bytes({0, 0, 0, 0})},
        {"a", Bytes({1, 0, 0, 0, 'a', 0, 0, 0})},
        {"abcd", Bytes({4, 0, 0, 0, 'a', 'b', 'c', 'd'})},
        {"abcde", Bytes({5, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 0, 0, 0})},
    };
    for (const Case& c : cases)
    {
        StringField field{c.text};
        std::vector<uint8_t> bytes = Write(field);
        EXPECT_EQ(c.bytes, bytes) << c.text;
        StringField back;
        Read(back, bytes);
        EXPECT_EQ(c.text, back.text);
    }
}

TEST(BinaryTransfer, ReferencesAreInstanceIDAndZeroWordOrFileAndPathIDs)
{
    Owner owner;
    owner.mesh.id = -14;
    owner.count = 7;
    std::vector<uint8_t> bytes = Write(owner);
    // -14 is 0xFFFFFFF2, stored low byte first as F2 FF FF FF, then the zero word and the count 7.
    EXPECT_EQ(Bytes({0xF2, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 7, 0, 0, 0}), bytes);

    // The second word is skipped on reading, whatever it holds.
    bytes[4] = 0x55;
    Owner back;
    Read(back, bytes);
    EXPECT_EQ(-14, back.mesh.id);
    EXPECT_EQ(7, back.count);

    // Path ID 0 is null whatever the file ID says.
    std::vector<uint8_t> fileForm = Bytes({3, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
    Owner fromFile;
    // Starts non-zero so that the 0 checked below must come from the read and not from the
    // default.
    fromFile.mesh.id = 99;
    // With this flag the same two words are taken as file ID 3 and path ID 0.
    Read(fromFile, fileForm, kTransferFileReferences);
    EXPECT_EQ(0, fromFile.mesh.id);
    EXPECT_EQ(1, fromFile.count);
}

TEST(BinaryTransfer, TypelessDataIsCountBytesAndAlignmentAndCanBeSkipped)
{
    Blob blob{{7, 8, 9}, 5};
    std::vector<uint8_t> bytes = Write(blob);
    // The 3 data bytes get one byte of padding, so "m_After" starts at offset 8.
    EXPECT_EQ(Bytes({3, 0, 0, 0, 7, 8, 9, 0, 5, 0, 0, 0}), bytes);

    Blob skipped;
    skipped.keep = false;
    Read(skipped, bytes);
    EXPECT_TRUE(skipped.bytes.empty());
    // The 5 is found only if the skip passed over the 3 bytes and their padding as well.
    EXPECT_EQ(5, skipped.after);
}

TEST(BinaryTransfer, DamagedCountsGiveEmptyContainersAndOneCorruptionReport)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        // The end position the elements would need, against the object's end. Count 0x0FFFFFFF
        // gives 4 + 268435455 * 4 = 1073741824. The negative count is taken as unsigned: 4 +
        // 4294967294 * 4 = 17179869180, which needs 64-bit arithmetic. Three strings of at least 4
        // bytes from position 8 give 20.
        const char* detail;
    };
    // A float list then a string list; the object ends with the given bytes.
    const Case cases[] = {
        {"count past the object", Bytes({0xFF, 0xFF, 0xFF, 0x0F, 0, 0, 0, 0}), "1073741824 > 8"},
        {"negative count", Bytes({0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}), "17179869180 > 8"},
        {"string list longer than its bytes", Bytes({0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0}), "20 > 12"},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        std::vector<uint8_t> bytes = c.bytes;
        FloatList list;
        // Filled beforehand so that an empty list afterwards proves the read cleared it.
        list.values = {1};
        Read(list, bytes);
        EXPECT_TRUE(list.values.empty()) << c.what;
        // The third case claims 3 strings, so a list of that size would mean the damaged count had
        // been believed.
        EXPECT_LE(list.texts.size(), 2u) << c.what;
        // Only a lower bound, because reading goes on after the first report; the detail is looked
        // for in the first message. The ASSERT also guards the index into the messages.
        ASSERT_LE(1u, log.Count()) << c.what;
        EXPECT_NE(std::string::npos, log.GetMessages()[0].find(c.detail)) << c.what << ": " << log.GetMessages()[0];
    }
}

TEST(BinaryTransfer, StoredBooleansReadAsZeroOrOne)
{
    // Two bools and their padding; the first byte is neither 0 nor 1.
    std::vector<uint8_t> bytes = Bytes({0x7F, 0, 0, 0});
    Flags flags;
    // Preset to true so that the stored 0 has to be written over it.
    flags.visible = true;
    Read(flags, bytes);
    uint8_t stored = 0;
    // The raw byte is copied out because a bool holding 0x7F could still compare as true; only the
    // byte itself shows that it was stored as 1.
    std::memcpy(&stored, &flags.enabled, 1);
    EXPECT_EQ(1, stored);
    EXPECT_FALSE(flags.visible);
}

TEST(BinaryTransfer, ReadingPastTheDataFillsZeros)
{
    LogCapture log;
    IntAndByte full{77, 1};
    std::vector<uint8_t> bytes = Write(full);
    ASSERT_EQ(8u, bytes.size());
    // Cuts the stream after "m_Value", so the flag byte would end at 5 where the data ends at 4.
    bytes.resize(4);
    // Both fields start at 5, which tells a zero filled in by the reader from a field left alone.
    IntAndByte back{5, 5};
    Read(back, bytes);
    EXPECT_EQ(77, back.value);
    EXPECT_EQ(0, back.flag);
    // The data ends with the source, so both limits report the same range.
    ASSERT_EQ(2u, log.Count());
    EXPECT_NE(std::string::npos, log.GetMessages()[0].find("[Position out of bounds! 5 > 4]"));
    EXPECT_EQ(log.GetMessages()[0], log.GetMessages()[1]);
}

TEST(PPtrRemapTransfer, EveryReferenceReachesTheFunctorWithItsMetaFlags)
{
    struct Recorder : GenerateIDFunctor
    {
        // Adds 1000 so a changed ID can be told from the original: 18 becomes 1018 and -12 becomes
        // 988. Null is returned as null.
        int32_t GenerateInstanceID(int32_t id, uint32_t metaFlags) override
        {
            seen.push_back({id, metaFlags});
            return id == 0 ? 0 : id + 1000;
        }
        std::vector<std::pair<int32_t, uint32_t>> seen;
    };
    // The functor must see the same references in both modes; only with writeBack do its results
    // reach the fields.
    for (bool writeBack : {false, true})
    {
        AllFields fields = MakeFilled();
        Recorder recorder;
        PPtrRemapTransfer transfer(0, writeBack);
        transfer.SetGenerateIDFunctor(&recorder);
        fields.Transfer(transfer);
        // The order is that of the field list: "m_Mesh" with its strong flag, then the three
        // elements of "m_Meshes" without it. The null element is passed to the functor too.
        const std::vector<std::pair<int32_t, uint32_t>> expected = {
            {18, kMetaStrongReference}, {4, 0}, {0, 0}, {-12, 0}};
        EXPECT_EQ(expected, recorder.seen);
        // A depth of 1 is the base entry, so the flags pushed for fields were all popped again.
        EXPECT_EQ(1u, transfer.GetMetaFlagDepth());
        EXPECT_EQ(writeBack ? 1018 : 18, fields.mesh.id);
        EXPECT_EQ(writeBack ? -12 + 1000 : -12, fields.meshes[2].id);
        EXPECT_EQ(0, fields.meshes[1].id);
    }
}

TEST(PPtrRemapTransfer, NestedFlagsAccumulateAndPopBack)
{
    PPtrRemapTransfer transfer(0, false);
    EXPECT_EQ(0u, transfer.GetMetaFlags());
    transfer.PushMetaFlag(0x40);
    transfer.PushMetaFlag(0x1);
    // Each push combines with the flags already in force: 0x40 | 0x1 is 0x41, and the pop brings
    // back 0x40.
    EXPECT_EQ(0x41u, transfer.GetMetaFlags());
    transfer.PopMetaFlag();
    EXPECT_EQ(0x40u, transfer.GetMetaFlags());
    transfer.PopMetaFlag();
    // One pop more than there were pushes; the base entry stays, so flags remain 0 and depth 1.
    transfer.PopMetaFlag();
    EXPECT_EQ(0u, transfer.GetMetaFlags());
    EXPECT_EQ(1u, transfer.GetMetaFlagDepth());
}

TEST(TypeTreeTransfer, SizesOfLeavesStructuresAndArrays)
{
    IntAndByte pairOfFields;
    TypeTree tree = BuildTree(pairOfFields);
    EXPECT_EQ("Base", tree.name);
    EXPECT_EQ("IntAndByte", tree.type);
    // 4 bytes for the integer and 1 for the flag; the padding is expressed by the align flag and
    // not counted in the size.
    EXPECT_EQ(5, tree.byteSize);
    EXPECT_EQ(0, tree.index);
    ASSERT_EQ(2u, tree.children.size());
    // Align marks the last field closed, and its parent then carries kMetaChildAligned to show
    // that something below it is aligned.
    EXPECT_EQ(kMetaAlignBytes, tree.children[1]->metaFlags);
    EXPECT_EQ(kMetaChildAligned, tree.metaFlags);
    EXPECT_EQ(4, tree.children[1]->byteOffset);

    FloatList list;
    TypeTree listTree = BuildTree(list);
    // -1 means the size varies. One such child is enough to make the parent's size -1 as well.
    EXPECT_EQ(-1, listTree.byteSize);
    const TypeTree* values = FindTypeTreeNodeByPath(listTree, "m_Values");
    ASSERT_NE(nullptr, values);
    EXPECT_EQ("vector", values->type);
    EXPECT_EQ(-1, values->byteSize);
    // A container node has one child, the Array node, whose own two children describe the count
    // and a single element, however many elements the value holds.
    const TypeTree& array = *values->children.at(0);
    EXPECT_EQ("Array", array.name);
    EXPECT_EQ(1, array.isArray);
    ASSERT_EQ(2u, array.children.size());
    EXPECT_EQ("size", array.children[0]->name);
    EXPECT_EQ("int", array.children[0]->type);
    EXPECT_EQ(4, array.children[0]->byteSize);
    EXPECT_EQ("data", array.children[1]->name);
    EXPECT_EQ("float", array.children[1]->type);
    // A string is itself a container of characters, hence the second "Array.data" in the path.
    const TypeTree* text = FindTypeTreeNodeByPath(listTree, "m_Texts.Array.data.Array.data");
    ASSERT_NE(nullptr, text);
    EXPECT_EQ("char", text->type);
    EXPECT_EQ(1, text->byteSize);
}

TEST(TypeTreeTransfer, AllFieldsDescribeTheirTypesFlagsAndVisitingOrder)
{
    AllFields fields;
    TypeTree tree = BuildTree(fields);
    EXPECT_EQ(3, tree.version);
    struct Expectation
    {
        // Dotted names from below the root; the root's own name is not part of the path.
        const char* path;
        const char* type;
        int32_t byteSize;
        // Compared as a whole, so an extra flag fails too. "m_Bounds" expects 0 although its
        // vectors carry kMetaValueTypeNode, which shows that this flag does not travel up to the
        // parent.
        uint32_t metaFlags;
    };
    const Expectation expected[] = {
        {"m_Int", "int", 4, 0},
        {"m_UInt", "unsigned int", 4, 0},
        {"m_Double", "double", 8, 0},
        {"m_Bool", "bool", 1, 0},
        {"m_Char", "char", 1, 0},
        {"m_SInt16", "SInt16", 2, kMetaAlignBytes},
        {"m_UInt16", "UInt16", 2, kMetaAlignBytes},
        {"m_UInt64", "UInt64", 8, 0},
        {"m_SInt64", "SInt64", 8, 0},
        {"m_Name", "string", -1, kMetaFileIdentity | kMetaAlignBytes},
        {"m_Name.Array", "Array", -1, kMetaFileIdentity},
        {"m_Name.Array.data", "char", 1, kMetaFileIdentity},
        {"m_Table.Array.data", "pair", -1, 0},
        {"m_Table.Array.data.first", "int", 4, 0},
        {"m_Table.Array.data.second", "string", -1, 0},
        {"m_IDs", "set", -1, 0},
        {"m_Pair", "pair", 8, 0},
        {"m_Single", "Keyframe", 8, 0},
        {"m_Mesh", "PPtr<Mesh>", 8, kMetaStrongReference},
        {"m_Mesh.m_FileID", "int", 4, kMetaStrongReference | kMetaFileIdentity},
        {"m_Mesh.m_PathID", "int", 4, kMetaStrongReference | kMetaFileIdentity},
        {"m_Meshes.Array.data", "PPtr<Mesh>", 8, 0},
        {"m_Position", "Vector3f", 12, kMetaValueTypeNode},
        {"m_Position.z", "float", 4, kMetaValueTypeNode},
        {"m_Rotation", "Quaternionf", 16, kMetaValueTypeNode},
        {"m_Bounds", "AABB", 24, 0},
        {"m_Bounds.m_Extent", "Vector3f", 12, kMetaValueTypeNode},
        {"m_Bounds.m_Extent.y", "float", 4, kMetaValueTypeNode},
        {"m_Blob", "TypelessData", -1, kMetaAlignBytes},
        {"m_Blob.data", "UInt8", 1, 0},
    };
    for (const Expectation& e : expected)
    {
        const TypeTree* node = FindTypeTreeNodeByPath(tree, e.path);
        ASSERT_NE(nullptr, node) << e.path;
        EXPECT_EQ(e.type, node->type) << e.path;
        EXPECT_EQ(e.byteSize, node->byteSize) << e.path;
        EXPECT_EQ(e.metaFlags, node->metaFlags) << e.path;
    }
    const TypeTree* blob = FindTypeTreeNodeByPath(tree, "m_Blob");
    // Typeless data has no separate Array node: the field's node is the array and holds "size" and
    // "data" directly.
    EXPECT_EQ(1, blob->isArray);
    EXPECT_EQ("size", blob->children[0]->name);

    // Indices follow the order in which nodes were opened.
    int32_t expectedIndex = 0;
    // A depth-first walk with its own stack, visiting a parent before its children. Children are
    // pushed last to first so that the first one is popped next, as the field list opened them.
    std::vector<const TypeTree*> pending = {&tree};
    while (!pending.empty())
    {
        const TypeTree* node = pending.back();
        pending.pop_back();
        EXPECT_EQ(expectedIndex++, node->index) << node->name;
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
            pending.push_back(*it);
    }
    // The offset is measured against the real layout of the object in memory, where the compiler
    // may add padding, and not against the stored stream.
    EXPECT_EQ(reinterpret_cast<uint8_t*>(&fields.d) - reinterpret_cast<uint8_t*>(&fields),
              FindTypeTreeNodeByPath(tree, "m_Double")->byteOffset);
    EXPECT_EQ(&fields.d, FindTypeTreeNodeByPath(tree, "m_Double")->fieldAddress);
    // An array element has no fixed place in the object, so its node gets -1.
    EXPECT_EQ(-1, FindTypeTreeNodeByPath(tree, "m_Name.Array.data")->byteOffset);
    EXPECT_EQ(nullptr, FindTypeTreeNodeByPath(tree, "m_Missing"));
    // A path that goes on below a leaf finds nothing, and neither does one that names the root.
    EXPECT_EQ(nullptr, FindTypeTreeNodeByPath(tree, "m_Int.x"));
    EXPECT_EQ(nullptr, FindTypeTreeNodeByPath(tree, "Base.m_Int"));
}

TEST(TypeTree, EqualityComparesLayoutNotBookkeeping)
{
    AllFields a;
    AllFields b;
    // The trees come from two different objects, so their field addresses differ and equality has
    // to ignore them.
    TypeTree first = BuildTree(a);
    TypeTree second = BuildTree(b);
    EXPECT_TRUE(IsEqualTypeTree(first, second));

    // Bookkeeping and flag bits other than alignment do not count.
    TypeTree* node = FindTypeTreeNodeByPath(second, "m_Mesh");
    node->index = 900;
    node->isArray = 1;
    node->byteOffset = 3;
    node->fieldAddress = nullptr;
    // These two bits are left out of the comparison; kMetaAlignBytes, tried further down, is not,
    // because it changes where the following bytes lie.
    node->metaFlags |= kMetaDontAnimate | kMetaChildAligned;
    EXPECT_TRUE(IsEqualTypeTree(first, second));

    struct Change
    {
        const char* path;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*apply)(TypeTree&);
    };
    const Change changes[] = {
        {"m_Single", [](TypeTree& n) { n.version = 2; }},
        {"m_Int", [](TypeTree& n) { n.byteSize = 8; }},
        {"m_Int", [](TypeTree& n) { n.name = "m_Other"; }},
        {"m_Int", [](TypeTree& n) { n.type = "unsigned int"; }},
        {"m_Int", [](TypeTree& n) { n.metaFlags |= kMetaAlignBytes; }},
        {"m_Single", [](TypeTree& n) { n.AddChild()->name = "extra"; }},
    };
    for (const Change& change : changes)
    {
        // Each change starts from a fresh deep copy, so changes do not add up and the first tree
        // stays as it was.
        TypeTree changed = first;
        change.apply(*FindTypeTreeNodeByPath(changed, change.path));
        EXPECT_FALSE(IsEqualTypeTree(first, changed)) << change.path;
    }
}

TEST(TypeTree, CopiesAreDeepAndPointAtTheirOwnParents)
{
    AllFields fields;
    TypeTree original = BuildTree(fields);
    TypeTree copy = original;
    EXPECT_TRUE(IsEqualTypeTree(original, copy));
    const TypeTree* x = FindTypeTreeNodeByPath(copy, "m_Position.x");
    ASSERT_NE(nullptr, x);
    EXPECT_EQ(FindTypeTreeNodeByPath(copy, "m_Position"), x->parent);
    // The copied nodes lead up to the copy's root, not to the original's, so the copy does not
    // depend on the original tree.
    EXPECT_EQ(&copy, x->parent->parent);
    EXPECT_EQ(nullptr, copy.parent);

    // Assigning a subtree of itself keeps the subtree's contents.
    copy = *FindTypeTreeNodeByPath(copy, "m_Position");
    EXPECT_EQ("Vector3f", copy.type);
    ASSERT_EQ(3u, copy.children.size());
    // The children's parent is now the root object itself, no longer the "m_Position" node they
    // were copied from.
    EXPECT_EQ(&copy, copy.children[2]->parent);
}

TEST(TypeTreeTransfer, AlignAndCloseWithoutAnOpenNodeDoNothing)
{
    TypeTree tree;
    TypeTreeTransfer transfer(tree, 0, nullptr, 0);
    // No node is open yet, so there is nothing to mark or close.
    transfer.Align();
    transfer.EndNode();
    EXPECT_EQ(nullptr, transfer.GetActiveNode());
    transfer.BeginNode("Base", "Thing", nullptr, 0);
    // A node is open but has no child that could be marked, and the open node is not marked in its
    // place.
    transfer.Align();
    EXPECT_EQ(0u, tree.metaFlags);
    transfer.EndNode();
    // Closes once more than was opened; the active node simply stays null.
    transfer.EndNode();
    EXPECT_EQ(nullptr, transfer.GetActiveNode());
    // A node without children adds up to 0, which is distinct from the -1 of a varying size.
    EXPECT_EQ(0, tree.byteSize);
}

TEST(BinaryTransfer, AnArmedArrayIsCopiedFromTheResourceImageAndConsumesTheArming)
{
    LogCapture log;
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char folder[] = "/tmp/orvel-resource-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    std::string path = std::string(folder) + "/sharedassets0.assets.res";
    std::vector<uint8_t> imageBytes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    WriteBytesToFile(imageBytes.data(), imageBytes.size(), path);
    ResourceImage image(path, false);

    // Stream 2, then the array as (count 4, offset 3), then a word read from the stream again.
    std::vector<uint8_t> bytes = Bytes({2, 0, 0, 0, 4, 0, 0, 0, 3, 0, 0, 0, 9, 0, 0, 0});
    struct Case
    {
        ResourceImage* image;
        std::vector<uint8_t> samples;
        size_t reports;
    };
    // Offset 3 and count 4 select the bytes 3 to 6 of the image. Without an image the array stays
    // empty and one report is made.
    const Case cases[] = {{&image, {3, 4, 5, 6}, 0}, {nullptr, {}, 1}};
    for (const Case& c : cases)
    {
        log.Clear();
        CountingSource source(bytes, 256);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().Init(source, 0, bytes.size());
        // The image goes in the middle slot, the one that kResourceImage selects. It has to be set
        // before the transfer reaches the array.
        transfer.GetCachedReader().SetResourceImages(nullptr, c.image, nullptr);
        StreamedSamples value;
        value.Transfer(transfer);
        EXPECT_EQ(c.samples, value.samples);
        // Shows that the stream went on right after the count and offset, in the second case as
        // well, where no samples could be copied.
        EXPECT_EQ(9, value.after);
        // The arming holds for one array only; if it stayed on, a later array would also be looked
        // up in the image.
        EXPECT_EQ(kResourceImageNotActive, transfer.GetCachedReader().GetActiveResourceImage());
        EXPECT_EQ(bytes.size(), transfer.GetCachedReader().End());
        ASSERT_EQ(c.reports, log.Count());
        if (c.reports)
        {
            EXPECT_EQ("Resource image for 'none' couldn't be loaded!", log.GetMessages()[0]);
        }
    }

    // An offset and count that run past the image leave the array empty.
    log.Clear();
    // The count's low byte becomes 8, so the range is 3 + 8 = 11 in an image of 10 bytes.
    bytes[4] = 8;
    CountingSource source(bytes, 256);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().Init(source, 0, bytes.size());
    transfer.GetCachedReader().SetResourceImages(nullptr, &image, nullptr);
    StreamedSamples value;
    value.Transfer(transfer);
    EXPECT_TRUE(value.samples.empty());
    ASSERT_EQ(1u, log.Count());
    EXPECT_NE(std::string::npos, log.GetMessages()[0].find("[Position out of bounds! 11 > 10]"));
    // The image object is still alive here; POSIX allows a file to be removed while it is in use.
    std::system(("rm -rf '" + std::string(folder) + "'").c_str());
}
