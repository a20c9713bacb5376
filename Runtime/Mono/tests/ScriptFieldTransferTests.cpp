// Script fields through the four transfer entry points: when the serialization callbacks run in
// each kind, and a write followed by a read giving back every field kind.
#include <gtest/gtest.h>

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/Serialization/TransferScriptFields.h"
#include "Runtime/Mono/tests/ScriptFieldTestSupport.h"
#include "Runtime/Transfer/BinaryReadTransfer.h"
#include "Runtime/Transfer/BinaryWriteTransfer.h"
#include "Runtime/Transfer/MemoryCacheReader.h"
#include "Runtime/Transfer/MemoryCacheWriter.h"
#include "Runtime/Transfer/PPtrRemapTransfer.h"
#include "Runtime/Transfer/TypeTreeTransfer.h"

namespace {

// Drives fixture script objects through the write, read, remap and type tree passes and checks the
// transferred bytes together with a text trace that the managed callbacks append to a static
// field. Write turns an instance into a byte array, Read feeds such an array into another
// instance, and the tests compare words, field values and trace. The trace belongs to the managed
// class, so its instances share it; SetUp empties it, and a test interested in one later pass has
// to empty it again just before that pass.
class ScriptFieldTransferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetFixtureMonoManager();
        m_CallbackClass = GetScriptFieldFixture("CallbackScript");
        // A fatal failure here makes the framework skip the test body, so Trace and SetTrace,
        // which pass m_CallbackClass on unchecked, do not run with a null class.
        ASSERT_NE(nullptr, m_CallbackClass);
        SetTrace("");
    }

    ScriptingObjectPtr NewInstance(ScriptingClassPtr klass) { return NewScriptingObject(klass); }

    void SetInt(ScriptingObjectPtr object, const char* name, int value)
    {
        MonoClassField* field = FindField(mono_object_get_class(object), name);
        // The assertion returns from this helper only; the calling test carries on with the field
        // unset.
        ASSERT_NE(nullptr, field) << name;
        mono_field_set_value(object, field, &value);
    }

    int GetInt(ScriptingObjectPtr object, const char* name)
    {
        MonoClassField* field = FindField(mono_object_get_class(object), name);
        int value = 0;
        // An unknown name gives 0 without failing, which is why the tests compare the result with
        // nonzero values such as 105 and 9.
        if (field != nullptr)
            mono_field_get_value(object, field, &value);
        return value;
    }

    std::string Trace()
    {
        MonoString* text = nullptr;
        mono_field_static_get_value(mono_class_vtable(mono_domain_get(), m_CallbackClass), TraceField(), &text);
        return ConvertScriptingStringToUtf8(text).c_str();
    }

    void SetTrace(const char* text)
    {
        // For a field of reference type the setter takes the object itself, while the getter in
        // Trace takes the address of a pointer to fill.
        mono_field_static_set_value(mono_class_vtable(mono_domain_get(), m_CallbackClass), TraceField(),
                                    CreateScriptingStringFromUtf8(text));
    }

    dynamic_array<uint8_t> Write(ScriptingObjectPtr instance, MonoScriptCache* record = nullptr)
    {
        dynamic_array<uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        BinaryWriteTransfer transfer;
        transfer.SetCacheWriter(sink);
        TransferScriptFieldsWrite(transfer, instance, mono_object_get_class(instance), record);
        // Finishing comes before the bytes are handed back. A failure is recorded but not fatal,
        // so the caller still gets an array.
        EXPECT_TRUE(transfer.GetCachedWriter().FinishWriting());
        return bytes;
    }

    /// The bytes consumed.
    size_t Read(ScriptingObjectPtr instance, dynamic_array<uint8_t>& bytes, MonoScriptCache* record = nullptr)
    {
        MemoryCacheReader source(bytes);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().Init(source, 0, bytes.size());
        TransferScriptFieldsRead(transfer, instance, mono_object_get_class(instance), record);
        return transfer.GetCachedReader().End();
    }

    // The pass works on the live object, so whatever the callbacks change in its fields stays
    // changed for the next pass.
    void Remap(ScriptingObjectPtr instance, bool writeBack)
    {
        PPtrRemapTransfer transfer(0, writeBack);
        TransferScriptFieldsRemap(transfer, instance, mono_object_get_class(instance), nullptr);
    }

    // The tree itself is thrown away; callers look only at the trace. The root node is opened
    // first because the field nodes need a parent.
    void TypeTree(ScriptingObjectPtr instance)
    {
        ::TypeTree tree;
        TypeTreeTransfer transfer(tree, 0, nullptr, 0);
        transfer.BeginNode("Base", "MonoBehaviour", nullptr, 0);
        TransferScriptFieldsTypeTree(transfer, instance, mono_object_get_class(instance), nullptr);
        transfer.EndNode();
    }

    static std::vector<int32_t> Words(const dynamic_array<uint8_t>& bytes)
    {
        // Whole 4-byte words in host order: 16 bytes give 4 words, and a remainder of fewer than 4
        // bytes would be dropped. Copying avoids reading the byte buffer through an int pointer.
        std::vector<int32_t> words(bytes.size() / 4);
        std::memcpy(words.data(), bytes.data(), words.size() * 4);
        return words;
    }

    ScriptingClassPtr m_CallbackClass = nullptr;

private:
    static MonoClassField* FindField(MonoClass* klass, const char* name)
    {
        // The search starts at the object's own class and moves towards the root, so a derived
        // field wins over one of the same name in a base.
        for (; klass != nullptr; klass = mono_class_get_parent(klass))
            if (MonoClassField* field = mono_class_get_field_from_name(klass, name))
                return field;
        return nullptr;
    }

    MonoClassField* TraceField() { return mono_class_get_field_from_name(m_CallbackClass, "trace"); }
};

TEST_F(ScriptFieldTransferTest, OnBeforeSerializeRunsBeforeAnyFieldIsWritten)
{
    ScriptingObjectPtr instance = NewInstance(m_CallbackClass);
    SetInt(instance, "baseValue", 1);
    // The callback traces the 2 it finds and then raises it by 100, so finding 102 in the bytes
    // proves that it ran before the field was written.
    SetInt(instance, "value", 2);
    const dynamic_array<uint8_t> bytes = Write(instance);
    // The nested class was null: it is made by its constructor and gets its own callback; the
    // struct gets none.
    EXPECT_EQ("Before(1,2);ItemBefore;", Trace());
    // baseValue, value as the callback left it, item.itemValue, structValue.structValue.
    EXPECT_EQ((std::vector<int32_t>{1, 102, 0, 0}), Words(bytes));
}

TEST_F(ScriptFieldTransferTest, OnAfterDeserializeRunsAfterEveryFieldIsRead)
{
    ScriptingObjectPtr source = NewInstance(m_CallbackClass);
    SetInt(source, "baseValue", 4);
    SetInt(source, "value", 5);
    dynamic_array<uint8_t> bytes = Write(source);
    // Write has already traced its own callbacks into the shared static; without this the read's
    // trace would follow them.
    SetTrace("");

    ScriptingObjectPtr target = NewInstance(m_CallbackClass);
    // Equal sizes mean the read used up exactly what the write produced.
    EXPECT_EQ(bytes.size(), Read(target, bytes));
    // The nested object finishes before its owner. The 105 is the source's 5 plus the 100 added
    // while writing, so the outer callback already sees the values read.
    EXPECT_EQ("ItemAfter;After(4,105);", Trace());
    EXPECT_EQ(105, GetInt(target, "value"));
}

TEST_F(ScriptFieldTransferTest, RemapCallsAfterOnlyWhenWritingBackAndTypeTreesCallNeither)
{
    ScriptingObjectPtr instance = NewInstance(m_CallbackClass);
    TypeTree(instance);
    EXPECT_EQ("", Trace());

    Remap(instance, false);
    EXPECT_EQ("Before(0,0);ItemBefore;", Trace());
    SetTrace("");
    // Clearing the trace does not reset the object: the first remap left value at 100, so this one
    // starts from 100 and its before callback takes it to 200, which the after callback then
    // reports.
    Remap(instance, true);
    EXPECT_EQ("Before(0,100);ItemBefore;ItemAfter;After(0,200);", Trace());
}

TEST_F(ScriptFieldTransferTest, ThrowingCallbackIsLoggedAndTheTransferCarriesOn)
{
    ScriptingClassPtr klass = GetScriptFieldFixture("ThrowingCallbackScript");
    ScriptingObjectPtr source = NewInstance(klass);
    SetInt(source, "value", 9);
    ConsoleCapture capture;
    dynamic_array<uint8_t> bytes = Write(source);
    EXPECT_TRUE(capture.Contains("before failed"));
    // The exception did not stop the write: the 9 set above is still there as the only word.
    EXPECT_EQ((std::vector<int32_t>{9}), Words(bytes));

    ScriptingObjectPtr target = NewInstance(klass);
    Read(target, bytes);
    EXPECT_TRUE(capture.Contains("after failed"));
    EXPECT_EQ(9, GetInt(target, "value"));
}

TEST_F(ScriptFieldTransferTest, EveryFieldKindComesBackFromAWriteAndARead)
{
    ScriptingClassPtr klass = GetScriptFieldFixture("RoundTripScript");
    ASSERT_NE(nullptr, klass);
    MonoScriptCache* record = new MonoScriptCache(0, "ScriptFieldFixtures.RoundTripScript", klass);
    ScriptingObjectPtr source = NewInstance(klass);
    ScriptingInvocation fill(klass, "Fill");
    fill.object = source;
    fill.InvokeChecked();
    ScriptingInvocation dumpSource(klass, "Dump");
    dumpSource.object = source;
    // Dump's text stands for the object's whole state here, so the source and the target can be
    // compared as two strings.
    std::string expected =
        ConvertScriptingStringToUtf8(reinterpret_cast<MonoString*>(dumpSource.InvokeChecked())).c_str();
    // A null string element comes back as an empty string.
    const size_t nullName = expected.find("ab,null,cde,");
    ASSERT_NE(std::string::npos, nullName);
    // 12 is the length of "ab,null,cde,", so only the null element's text changes. The assertion
    // above keeps npos from reaching replace.
    expected.replace(nullName, 12, "ab,,cde,");

    // Once with a temporary list, once through the class's cached lists: the same bytes.
    dynamic_array<uint8_t> bytes = Write(source);
    dynamic_array<uint8_t> cachedBytes = Write(source, record);
    ASSERT_EQ(bytes.size(), cachedBytes.size());
    EXPECT_EQ(0, std::memcmp(bytes.data(), cachedBytes.data(), bytes.size()));

    ScriptingObjectPtr target = NewInstance(klass);
    // The bytes came from a write with a temporary list and are read through the cached one, so
    // the two kinds of list must also agree across directions.
    EXPECT_EQ(bytes.size(), Read(target, bytes, record));
    ScriptingInvocation dumpTarget(klass, "Dump");
    dumpTarget.object = target;
    EXPECT_EQ(expected,
              ConvertScriptingStringToUtf8(reinterpret_cast<MonoString*>(dumpTarget.InvokeChecked())).c_str());
    // Gives up the reference held since the record was created, after the last transfer that uses
    // it.
    record->Release();
}

}
