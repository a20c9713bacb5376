// The fixture of the script field converter tests: the script-component fixture with the
// native-backed classes' internal calls, instances of the ScriptConverterFixtures classes, their
// fields, the three transfers run over byte vectors, and a builder of expected stream bytes.
// Managed objects are only ever held in locals, where the collector sees them.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/NativeBackedClasses.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/Serialization/TransferScriptFields.h"
#include "Runtime/Mono/tests/MonoTestEnvironment.h"
#include "Runtime/Mono/tests/ScriptComponentTestSupport.h"
#include "Runtime/ScriptBindings/ScriptBindingsRegistry.h"
#include "Runtime/Transfer/BinaryReadTransfer.h"
#include "Runtime/Transfer/BinaryWriteTransfer.h"
#include "Runtime/Transfer/GenerateIDFunctor.h"
#include "Runtime/Transfer/MemoryCacheReader.h"
#include "Runtime/Transfer/MemoryCacheWriter.h"
#include "Runtime/Transfer/PPtrRemapTransfer.h"

typedef std::vector<uint8_t> Bytes;

/// Expected stream bytes, little-endian as the machine writes them.
class ByteBuilder {
public:
    ByteBuilder& U8(uint8_t value)
    {
        m_Bytes.push_back(value);
        return *this;
    }
    ByteBuilder& U32(uint32_t value) { return Raw(&value, 4); }
    ByteBuilder& I32(int32_t value) { return Raw(&value, 4); }
    ByteBuilder& F32(float value) { return Raw(&value, 4); }
    ByteBuilder& F64(double value) { return Raw(&value, 8); }
    ByteBuilder& Text(const char* text) { return Raw(text, std::strlen(text)); }
    /// Zeros up to the next multiple of 4.
    ByteBuilder& Align()
    {
        while (m_Bytes.size() % 4 != 0)
            m_Bytes.push_back(0);
        return *this;
    }
    /// A string as a script string field holds it: count, bytes, align.
    ByteBuilder& String(const char* text) { return U32(uint32_t(std::strlen(text))).Text(text).Align(); }
    ByteBuilder& Raw(const void* data, size_t size)
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + size);
        return *this;
    }
    const Bytes& Get() const { return m_Bytes; }

private:
    Bytes m_Bytes;
};

/// Remaps IDs through a table, recording every (ID, meta flags) it is asked about.
class TableIDFunctor : public GenerateIDFunctor {
public:
    int32_t GenerateInstanceID(int32_t oldInstanceID, uint32_t metaFlags) override
    {
        seen.push_back({oldInstanceID, metaFlags});
        auto found = table.find(oldInstanceID);
        return found != table.end() ? found->second : oldInstanceID;
    }

    std::map<int32_t, int32_t> table;
    std::vector<std::pair<int32_t, uint32_t>> seen;
};

class ScriptConverterTest : public ScriptComponentTest {
protected:
    void SetUp() override
    {
        ScriptComponentTest::SetUp();
        InstallScriptBindings();
    }

    static MonoClass* FixtureClass(const char* name)
    {
        return GetFixtureMonoManager().FindClassInLoadedAssemblies(name, "ScriptConverterFixtures");
    }

    /// A fixture instance made with its parameterless constructor.
    static MonoObject* New(const char* className)
    {
        MonoClass* klass = FixtureClass(className);
        EXPECT_NE(nullptr, klass) << className;
        MonoObject* instance = NewScriptingObject(klass);
        RunDefaultConstructor(instance);
        return instance;
    }

    static MonoObject* NewEngine(const char* className)
    {
        MonoObject* instance = NewScriptingObject(GetFixtureClass(className, true));
        RunDefaultConstructor(instance);
        return instance;
    }

    /// The field's storage inside a managed object.
    template <class T>
    static T& Field(MonoObject* instance, const char* name)
    {
        MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(instance), name);
        EXPECT_NE(nullptr, field) << name;
        return *reinterpret_cast<T*>(reinterpret_cast<char*>(instance) + mono_field_get_offset(field));
    }

    static MonoObject*& ObjectField(MonoObject* instance, const char* name) { return Field<MonoObject*>(instance, name); }
    static MonoArray*& ArrayField(MonoObject* instance, const char* name) { return Field<MonoArray*>(instance, name); }

    static void SetString(MonoObject* instance, const char* name, const char* text)
    {
        ObjectField(instance, name) = text ? reinterpret_cast<MonoObject*>(mono_string_new(mono_domain_get(), text)) : nullptr;
    }

    static std::string StringOf(MonoObject* string)
    {
        if (string == nullptr)
            return "<null>";
        char* text = mono_string_to_utf8(reinterpret_cast<MonoString*>(string));
        std::string result = text;
        mono_free(text);
        return result;
    }

    /// The managed array of a generic list, and its count.
    static MonoArray*& ListItems(MonoObject* list) { return Field<MonoArray*>(list, kGenericListItemsFieldName); }
    static int ListCount(MonoObject* list) { return Field<int32_t>(list, kGenericListSizeFieldName); }

    static Bytes Write(MonoObject* instance, uint32_t flags = 0)
    {
        dynamic_array<uint8_t> bytes;
        {
            MemoryCacheWriter writer(bytes);
            BinaryWriteTransfer transfer(flags);
            transfer.SetCacheWriter(writer);
            TransferScriptFieldsWrite(transfer, instance, mono_object_get_class(instance), nullptr);
            EXPECT_TRUE(transfer.GetCachedWriter().FinishWriting());
        }
        return Bytes(bytes.begin(), bytes.end());
    }

    /// Reads the bytes into the instance; the stream's end position.
    static size_t Read(MonoObject* instance, const Bytes& input, uint32_t flags = 0, bool* outOfBounds = nullptr)
    {
        dynamic_array<uint8_t> bytes;
        bytes.assign(input.begin(), input.end());
        MemoryCacheReader reader(bytes);
        BinaryReadTransfer transfer(flags);
        transfer.GetCachedReader().Init(reader, 0, bytes.size());
        TransferScriptFieldsRead(transfer, instance, mono_object_get_class(instance), nullptr);
        if (outOfBounds)
            *outOfBounds = transfer.GetCachedReader().IsOutOfBounds();
        return transfer.GetCachedReader().End();
    }

    static void Remap(MonoObject* instance, GenerateIDFunctor& functor, bool writeBack, uint32_t flags = 0)
    {
        PPtrRemapTransfer transfer(flags, writeBack);
        transfer.SetGenerateIDFunctor(&functor);
        TransferScriptFieldsRemap(transfer, instance, mono_object_get_class(instance), nullptr);
        EXPECT_EQ(1u, transfer.GetMetaFlagDepth()) << "every pushed meta flag is popped";
    }

    template <class Record>
    static Record* RecordOf(MonoObject* instance)
    {
        return static_cast<Record*>(GetNativeRecordOfScriptingObject(instance));
    }
};
