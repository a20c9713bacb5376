// Value array constants, arrays and masks: slot numbering by part, defaults and alignment, the
// plain, masked and rebinding copies, lookup by id, and the mask algebra.
#include "Runtime/AnimatorCore/ValueArray.h"
#include "Runtime/AnimatorCore/tests/AnimatorCoreTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {
/// A constant from a list of type codes, with the arrays and masks made from it; all destroyed
/// through the one allocator, which must end with no live block.
struct ValueFixture {
    // Takes numeric type codes so that a test can also pass codes that belong to no part.
    explicit ValueFixture(std::vector<uint32_t> types)
    {
        // Must be set before the first allocation. With a more generous alignment, a Float4 part
        // requested with too small an alignment could still land on a 16 byte boundary by luck.
        allocator.alignExactly = true;
        constant = CreateValueArrayConstantFromTypes(types.data(), uint32_t(types.size()), allocator);
    }
    // Besides leaks this catches frees the allocator counts as bad. Tests that use two fixtures
    // have two allocators, and each must end up balanced on its own.
    ~ValueFixture()
    {
        for (ValueArray* values : arrays)
            DestroyValueArray(values, allocator);
        for (ValueMask* mask : masks)
            DestroyValueMask(mask, allocator);
        DestroyValueArrayConstant(constant, allocator);
        EXPECT_EQ(0u, allocator.LiveCount());
        EXPECT_EQ(0, allocator.badFrees);
    }
    // The references handed out stay valid as more arrays are made, because the vector stores
    // pointers and not the arrays themselves.
    ValueArray& NewArray()
    {
        arrays.push_back(CreateValueArray(*constant, allocator));
        return *arrays.back();
    }
    ValueMask& NewMask()
    {
        masks.push_back(CreateValueMask(*constant, allocator));
        return *masks.back();
    }

    TestAllocator allocator;
    ValueArrayConstant* constant = nullptr;
    std::vector<ValueArray*> arrays;
    std::vector<ValueMask*> masks;
};

// The order is bool, int, float, position, quaternion, scale. The expected lists in the tests rely
// on it, and the overload for masks uses the same one so that both can be read alike.
std::vector<uint32_t> Counts(const ValueArray& a)
{
    return {a.m_BoolCount, a.m_IntCount, a.m_FloatCount, a.m_PositionCount, a.m_QuaternionCount, a.m_ScaleCount};
}

std::vector<uint32_t> Counts(const ValueMask& m)
{
    return {m.m_BoolCount, m.m_IntCount, m.m_FloatCount, m.m_PositionCount, m.m_QuaternionCount, m.m_ScaleCount};
}

// Returns a copy, so a test can keep the state of a part and compare it after the mask has
// changed. The count must not exceed the length of the part.
std::vector<uint8_t> Bytes(const OffsetPtr<uint8_t>& part, uint32_t count)
{
    return std::vector<uint8_t>(part.Get(), part.Get() + count);
}

// Exact on purpose: the operations tested here copy values and never compute them.
bool SameFloat4(const Float4& a, const Float4& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
}

// Each part has its own counter, and an entry's m_Index is the counter of its part when the entry
// is reached. In the first case the codes 4, 9 and 9 share the bool part and get 0, 1 and 2, while
// the float, the position and the int between them each start at 0.
TEST(ValueArrayConstant, SlotsAreNumberedPerPartInEntryOrder)
{
    const struct {
        std::vector<uint32_t> types;
        std::vector<uint32_t> indices;
        std::vector<uint32_t> counts;  // bool, int, float, position, quaternion, scale
    } cases[] = {
        {{1, 4, 9, 6, 3, 9}, {0, 0, 1, 0, 0, 2}, {3, 1, 1, 1, 0, 0}},
        {{1, 10, 99, 1, 0}, {0, 0, 0, 1, 0}, {0, 0, 2, 0, 0, 0}},
        {{7, 8, 7, 6, 8, 7}, {0, 0, 1, 0, 1, 2}, {0, 0, 0, 1, 3, 2}},
        {{}, {}, {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        // Built inside the loop, so every case is torn down and checked for leaks before the next
        // one starts.
        ValueFixture fixture(c.types);
        ASSERT_NE(nullptr, fixture.constant);
        ASSERT_EQ(c.types.size(), fixture.constant->m_ValueArray.count);
        for (size_t j = 0; j < c.types.size(); ++j)
        {
            const ValueConstant& entry = fixture.constant->m_ValueArray[uint32_t(j)];
            EXPECT_EQ(c.types[j], entry.m_Type) << j;
            EXPECT_EQ(c.indices[j], entry.m_Index) << j;
            // Only types are given, so the ids start at zero and are left for the caller to fill
            // in.
            EXPECT_EQ(0u, entry.m_ID);
            EXPECT_EQ(0u, entry.m_TypeID);
        }
        EXPECT_EQ(c.counts, Counts(fixture.NewArray()));
    }
}

TEST(ValueArrayConstant, CreateInitCloneAndAllocatedEntries)
{
    TestAllocator allocator;
    // The last argument is the alignment of the block. The entries come back initialized, with
    // type 10, a code that takes no slot in any part.
    ValueConstant* fresh = AllocateValueConstants(allocator, 3, 16);
    ASSERT_NE(nullptr, fresh);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(fresh) % 16);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(0u, fresh[i].m_ID);
        EXPECT_EQ(0u, fresh[i].m_TypeID);
        EXPECT_EQ(10u, fresh[i].m_Type);
        EXPECT_EQ(0u, fresh[i].m_Index);
    }
    // One plain block, so it goes straight back to the allocator with no destroy function.
    allocator.Deallocate(fresh);
    // Zero entries give null and no allocation; the live count at the end would show a block that
    // was made anyway.
    EXPECT_EQ(nullptr, AllocateValueConstants(allocator, 0, 4));

    ValueArrayConstant* floats = CreateValueArrayConstant(kFloatValueType, 4, allocator);
    ASSERT_NE(nullptr, floats);
    ASSERT_EQ(4u, floats->m_ValueArray.count);
    for (uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(1u, floats->m_ValueArray[i].m_Type);
        EXPECT_EQ(i, floats->m_ValueArray[i].m_Index);
        floats->m_ValueArray[i].m_ID = 100 + i;
        floats->m_ValueArray[i].m_TypeID = 7;
    }
    // The count may be smaller than the source's, and the clone then keeps the leading entries.
    // Entry 1 carries over id 101, its type id and its slot, in storage of its own.
    ValueArrayConstant* clone = CloneValueArrayConstant(*floats, 2, allocator);
    ASSERT_NE(nullptr, clone);
    ASSERT_EQ(2u, clone->m_ValueArray.count);
    EXPECT_NE(floats->m_ValueArray.begin(), clone->m_ValueArray.begin());
    EXPECT_EQ(101u, clone->m_ValueArray[1].m_ID);
    EXPECT_EQ(7u, clone->m_ValueArray[1].m_TypeID);
    EXPECT_EQ(1u, clone->m_ValueArray[1].m_Index);

    // An empty constant still has a header that must be destroyed; only its entry pointer is null.
    ValueArrayConstant* empty = CreateValueArrayConstant(kFloatValueType, 0, allocator);
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(0u, empty->m_ValueArray.count);
    EXPECT_EQ(nullptr, empty->m_ValueArray.begin());

    DestroyValueArrayConstant(empty, allocator);
    DestroyValueArrayConstant(clone, allocator);
    DestroyValueArrayConstant(floats, allocator);
    // Destroying null is allowed and does nothing, so callers need no check of their own.
    DestroyValueArrayConstant(nullptr, allocator);
    EXPECT_EQ(0u, allocator.LiveCount());
}

// The search runs over ids from the front and returns a position in m_ValueArray, with -1 for an
// unknown id or a null constant. To reach the value itself, a caller must still go through that
// entry's m_Index: id 33 is at position 3, but its position value is in slot 0.
TEST(ValueArrayConstant, FindValueIndexGivesTheFirstPosition)
{
    ValueFixture fixture({1, 3, 1, 6});
    const uint32_t ids[] = {11, 22, 22, 33};
    for (uint32_t i = 0; i < 4; ++i)
        fixture.constant->m_ValueArray[i].m_ID = ids[i];
    EXPECT_EQ(0, FindValueIndex(fixture.constant, 11));
    EXPECT_EQ(1, FindValueIndex(fixture.constant, 22)) << "the first of two";
    EXPECT_EQ(3, FindValueIndex(fixture.constant, 33)) << "a position, not the entry's slot (0)";
    EXPECT_EQ(-1, FindValueIndex(fixture.constant, 44));
    EXPECT_EQ(-1, FindValueIndex(nullptr, 11));
}

TEST(ValueArray, DefaultsAndFloat4PartsAligned)
{
    // One entry of each part, with the bool, int and float listed ahead of the Float4 types.
    ValueFixture fixture({4, 3, 1, 6, 7, 8});
    ValueArray& values = fixture.NewArray();
    EXPECT_EQ(0, values.m_BoolValues.Get()[0]);
    EXPECT_EQ(0, values.m_IntValues.Get()[0]);
    EXPECT_EQ(0.0f, values.m_FloatValues.Get()[0]);
    EXPECT_TRUE(SameFloat4(Float4{0, 0, 0, 0}, values.m_PositionValues.Get()[0]));
    EXPECT_TRUE(SameFloat4(Float4{0, 0, 0, 1}, values.m_QuaternionValues.Get()[0]));
    // All four components default to one, w included, so multiplying by a default scale changes
    // nothing.
    EXPECT_TRUE(SameFloat4(Float4{1, 1, 1, 1}, values.m_ScaleValues.Get()[0]));
    // The test allocator aligns each block to what was asked and no further.
    for (const void* part : {static_cast<const void*>(values.m_PositionValues.Get()),
                             static_cast<const void*>(values.m_QuaternionValues.Get()),
                             static_cast<const void*>(values.m_ScaleValues.Get())})
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(part) % 16);
}

// Each part is copied up to the shorter of its two counts: here two of three floats and one of two
// quaternions. The counts are compared part by part, not over the whole array.
TEST(ValueArray, CopyBetweenUnequalCountsCopiesTheShorterLength)
{
    ValueFixture small({1, 1, 7});
    ValueFixture large({1, 1, 1, 7, 7});
    ValueArray& from = small.NewArray();
    ValueArray& to = large.NewArray();
    from.m_FloatValues.Get()[0] = 1.0f;
    from.m_FloatValues.Get()[1] = 2.0f;
    from.m_QuaternionValues.Get()[0] = Float4{1, 0, 0, 0};
    // Markers in the slots that exist only in the larger array. They must survive the copy, so the
    // rest is neither cleared nor filled with defaults.
    to.m_FloatValues.Get()[2] = 9.0f;
    to.m_QuaternionValues.Get()[1] = Float4{0, 1, 0, 0};
    CopyValueArray(from, to);
    EXPECT_EQ(1.0f, to.m_FloatValues.Get()[0]);
    EXPECT_EQ(2.0f, to.m_FloatValues.Get()[1]);
    EXPECT_EQ(9.0f, to.m_FloatValues.Get()[2]);
    EXPECT_TRUE(SameFloat4(Float4{1, 0, 0, 0}, to.m_QuaternionValues.Get()[0]));
    EXPECT_TRUE(SameFloat4(Float4{0, 1, 0, 0}, to.m_QuaternionValues.Get()[1]));

    to.m_FloatValues.Get()[0] = 5.0f;
    // From three floats into two: the copy has to stop at the length of the destination or it
    // would write past the end of the part.
    CopyValueArray(to, from);
    EXPECT_EQ(5.0f, from.m_FloatValues.Get()[0]) << "and the other way, into the shorter";
}

TEST(ValueArray, MaskedCopyCopiesMaskedEntriesAndNoBool)
{
    // Codes 4 and 9 both land in the bool part, so there are two bools, two ints and two floats,
    // enough to mask one of each pair and not the other.
    ValueFixture fixture({4, 9, 3, 3, 1, 1, 6, 7, 8});
    ValueArray& from = fixture.NewArray();
    ValueArray& to = fixture.NewArray();
    ValueMask& mask = fixture.NewMask();
    from.m_BoolValues.Get()[0] = from.m_BoolValues.Get()[1] = 1;
    from.m_IntValues.Get()[0] = 5;
    from.m_IntValues.Get()[1] = 6;
    from.m_FloatValues.Get()[0] = 1.5f;
    from.m_FloatValues.Get()[1] = 2.5f;
    from.m_PositionValues.Get()[0] = Float4{1, 2, 3, 0};
    from.m_QuaternionValues.Get()[0] = Float4{0, 1, 0, 0};
    from.m_ScaleValues.Get()[0] = Float4{2, 2, 2, 2};
    SetValueMask(mask, true);
    // The second int but the first float is masked out. A copy that used the wrong part's bytes
    // would therefore take the wrong entry of each pair.
    mask.m_IntValues.Get()[1] = 0;
    mask.m_FloatValues.Get()[0] = 0;
    CopyValueArrayMasked(from, to, mask);
    EXPECT_EQ(std::vector<uint8_t>({0, 0}), Bytes(to.m_BoolValues, 2)) << "a mask carries no bools";
    EXPECT_EQ(5, to.m_IntValues.Get()[0]);
    EXPECT_EQ(0, to.m_IntValues.Get()[1]);
    EXPECT_EQ(0.0f, to.m_FloatValues.Get()[0]);
    EXPECT_EQ(2.5f, to.m_FloatValues.Get()[1]);
    EXPECT_TRUE(SameFloat4(Float4{1, 2, 3, 0}, to.m_PositionValues.Get()[0]));
    EXPECT_TRUE(SameFloat4(Float4{0, 1, 0, 0}, to.m_QuaternionValues.Get()[0]));
    EXPECT_TRUE(SameFloat4(Float4{2, 2, 2, 2}, to.m_ScaleValues.Get()[0]));
}

// The two constants list the same ids in a different order, so a value is found in two steps: the
// map gives the entry's position in the other constant, and the m_Index on each side gives the
// slot. An entry is skipped when it maps to -1 or when the two types are not equal.
TEST(ValueArray, BindingCopiesSkipUnmappedEntriesAndDifferingTypes)
{
    // Source: float id 1, bool id 2, int id 3, trigger id 4, position id 5.
    ValueFixture source({1, 4, 3, 9, 6});
    // Destination: trigger id 2 (a bool of another code), float id 1, int id 3, float id 9, position id 5.
    ValueFixture destination({9, 1, 3, 1, 6});
    const uint32_t sourceIds[] = {1, 2, 3, 4, 5};
    const uint32_t destinationIds[] = {2, 1, 3, 9, 5};
    for (uint32_t i = 0; i < 5; ++i)
    {
        source.constant->m_ValueArray[i].m_ID = sourceIds[i];
        destination.constant->m_ValueArray[i].m_ID = destinationIds[i];
    }
    ValueArray& from = source.NewArray();
    from.m_FloatValues.Get()[0] = 4.5f;
    from.m_BoolValues.Get()[0] = 1;
    // Slot 1 belongs to id 4, which no destination entry asks for.
    from.m_BoolValues.Get()[1] = 1;
    from.m_IntValues.Get()[0] = 42;
    from.m_PositionValues.Get()[0] = Float4{1, 2, 3, 4};

    // One element for each destination entry, holding the position of the same id in the source.
    // Destination entry 0 has id 2, which the source keeps at position 1; id 9 is not in the
    // source and gives -1.
    std::vector<int32_t> map;
    for (uint32_t i = 0; i < 5; ++i)
        map.push_back(FindValueIndex(source.constant, destinationIds[i]));
    ASSERT_EQ(std::vector<int32_t>({1, 0, 2, -1, 4}), map);

    ValueArray& to = destination.NewArray();
    to.m_FloatValues.Get()[1] = -7.0f;
    // Types are compared by code, not by part. Id 2 is a bool on both sides, but 4 and 9 differ,
    // so nothing is copied.
    CopyValuesByBinding(*source.constant, from, *destination.constant, to, map.data());
    EXPECT_EQ(0, to.m_BoolValues.Get()[0]) << "a type-4 value is not copied into a type-9 value";
    EXPECT_EQ(4.5f, to.m_FloatValues.Get()[0]);
    EXPECT_EQ(42, to.m_IntValues.Get()[0]);
    EXPECT_EQ(-7.0f, to.m_FloatValues.Get()[1]) << "an entry mapped to −1 keeps its value";
    EXPECT_TRUE(SameFloat4(Float4{1, 2, 3, 4}, to.m_PositionValues.Get()[0]));

    // Back again: the same map, now kept per entry of the array copied from.
    to.m_FloatValues.Get()[0] = 8.0f;
    to.m_IntValues.Get()[0] = 7;
    to.m_BoolValues.Get()[0] = 1;
    from.m_BoolValues.Get()[0] = 0;
    // The roles of the map are swapped: it is indexed by the entry copied from and yields the
    // position written to. The one map made for the forward copy thus serves both directions.
    CopyValuesByReverseBinding(*destination.constant, to, *source.constant, from, map.data());
    EXPECT_EQ(8.0f, from.m_FloatValues.Get()[0]);
    EXPECT_EQ(7, from.m_IntValues.Get()[0]);
    EXPECT_EQ(0, from.m_BoolValues.Get()[0]) << "type 9 is not copied into type 4";
}

TEST(ValueMask, AlgebraOverTheFiveParts)
{
    ValueFixture fixture({3, 1, 1, 6, 7, 8, 4});
    ValueMask& mask = fixture.NewMask();
    ValueMask& other = fixture.NewMask();
    // The constant has a bool entry as its last type, yet the mask reports none and its bool
    // pointer is null, so code that walks a mask must not assume one byte for every entry of the
    // constant.
    EXPECT_EQ(std::vector<uint32_t>({0, 1, 2, 1, 1, 1}), Counts(mask)) << "no bool part";
    EXPECT_EQ(nullptr, mask.m_BoolValues.Get());
    EXPECT_EQ(std::vector<uint8_t>({0, 0}), Bytes(mask.m_FloatValues, 2)) << "all false when created";

    mask.m_FloatValues.Get()[1] = 1;
    mask.m_QuaternionValues.Get()[0] = 1;
    const std::vector<uint8_t> floats = Bytes(mask.m_FloatValues, 2);
    // Inverting yields exactly 0 or 1, not the bitwise complement, which would turn a 0 into 255.
    InvertValueMask(mask);
    EXPECT_EQ(std::vector<uint8_t>({1, 0}), Bytes(mask.m_FloatValues, 2));
    EXPECT_EQ(0, mask.m_QuaternionValues.Get()[0]);
    EXPECT_EQ(1, mask.m_IntValues.Get()[0]);
    InvertValueMask(mask);
    EXPECT_EQ(floats, Bytes(mask.m_FloatValues, 2)) << "inverting twice restores the mask";
    EXPECT_EQ(1, mask.m_QuaternionValues.Get()[0]);
    EXPECT_EQ(0, mask.m_IntValues.Get()[0]);

    // OrValueMask and AndValueMask store their result in the first argument and only read the
    // second.
    OrValueMask(mask, other);
    EXPECT_EQ(floats, Bytes(mask.m_FloatValues, 2)) << "or with an all-false mask changes nothing";
    other.m_FloatValues.Get()[0] = 1;
    other.m_ScaleValues.Get()[0] = 1;
    OrValueMask(mask, other);
    EXPECT_EQ(std::vector<uint8_t>({1, 1}), Bytes(mask.m_FloatValues, 2));
    EXPECT_EQ(1, mask.m_ScaleValues.Get()[0]);

    // The mask's floats are {1, 1} and the other's {1, 0}, which leaves {1, 0}. The quaternion is
    // set only in the first mask and drops out; the scale is set in both and stays.
    AndValueMask(mask, other);
    EXPECT_EQ(std::vector<uint8_t>({1, 0}), Bytes(mask.m_FloatValues, 2));
    EXPECT_EQ(0, mask.m_QuaternionValues.Get()[0]);
    EXPECT_EQ(1, mask.m_ScaleValues.Get()[0]);

    SetValueMask(other, true);
    // The destination comes first here, unlike CopyValueArray, which takes the source first. The
    // floats going from {1, 0} to {1, 1} confirm the direction.
    CopyValueMask(mask, other);
    EXPECT_EQ(std::vector<uint8_t>({1}), Bytes(mask.m_PositionValues, 1));
    EXPECT_EQ(std::vector<uint8_t>({1, 1}), Bytes(mask.m_FloatValues, 2));
    SetValueMask(mask, false);
    EXPECT_EQ(std::vector<uint8_t>({0, 0}), Bytes(mask.m_FloatValues, 2));
    EXPECT_EQ(0, mask.m_IntValues.Get()[0]);
}

// With nothing but bools every part of the mask is empty. Setting and inverting must then do
// nothing, and parts of length zero must not be allocated.
TEST(ValueMask, ABoolOnlyConstantGivesAnEmptyMask)
{
    ValueFixture fixture({4, 9, 4});
    ValueMask& mask = fixture.NewMask();
    EXPECT_EQ(std::vector<uint32_t>({0, 0, 0, 0, 0, 0}), Counts(mask));
    SetValueMask(mask, true);
    InvertValueMask(mask);
    EXPECT_EQ(3u, fixture.allocator.LiveCount()) << "the constant's header and entries and the mask's header only";
}
