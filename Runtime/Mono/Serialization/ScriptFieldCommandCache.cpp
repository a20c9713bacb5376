// Building, publishing, finding and freeing the field-command cache of a script class.
#include "Runtime/Mono/Serialization/ScriptFieldCommandCache.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/Serialization/ScriptFieldCommandBuilder.h"

// The returned pointer points into the cache block itself, so it stays good only as long as that
// block does. A key that was never built gives null, just as a null cache does.
const ScriptFieldCommandList* FindScriptFieldCommands(const ScriptFieldCommandCache* cache, ScriptFieldTransferKey key)
{
    if (cache == nullptr)
        return nullptr;
    for (uint32_t i = 0; i < cache->count && i < ScriptFieldCommandCache::kMaxEntries; ++i)
    {
        if (cache->entries[i].key == key)
            return &cache->entries[i].commands;
    }
    return nullptr;
}

ScriptFieldCommandCache* BuildScriptFieldCommandCache(ScriptingClassPtr klass, const CommonScriptingClasses& common)
{
    ScriptFieldCommandCache* cache = ORVEL_NEW(ScriptFieldCommandCache, kMemScriptManager)();
    if (cache == nullptr)
        return nullptr;
    const ScriptFieldTransferKey keys[] = {kScriptFieldReadKey, kScriptFieldWriteKey, kScriptFieldTypeTreeKey,
                                           kScriptFieldRemapKey};
    // Fills four of the seven entries. Another key added here needs a free entry, because the
    // index is not checked.
    for (const ScriptFieldTransferKey& key : keys)
    {
        ScriptFieldCommandList list;
        BuildScriptFieldCommands(klass, common, 0, key, list);
        ScriptFieldCommandCache::Entry& entry = cache->entries[cache->count++];
        entry.key = key;
        entry.commands = list;
    }
    return cache;
}

// For a block that no reader can still hold, since lists handed out earlier live inside it.
void FreeScriptFieldCommandCache(ScriptFieldCommandCache* cache)
{
    if (cache == nullptr)
        return;
    for (ScriptFieldCommandCache::Entry& entry : cache->entries)
        entry.commands.clear();
    ORVEL_DELETE(cache, kMemScriptManager);
}

bool PublishScriptFieldCommandCache(std::atomic<ScriptFieldCommandCache*>& slot, ScriptFieldCommandCache* cache)
{
    // A full barrier: the block's contents are published with the pointer.
    ScriptFieldCommandCache* expected = nullptr;
    // The strong form does not fail spuriously, so false means the slot already held a block. The
    // caller then still owns its own cache and has to free it.
    return slot.compare_exchange_strong(expected, cache, std::memory_order_seq_cst);
}

const ScriptFieldCommandList* GetScriptFieldCommands(MonoScriptCache* record, ScriptFieldTransferKey key)
{
    if (record == nullptr)
        return nullptr;
    std::atomic<ScriptFieldCommandCache*>& slot = record->GetFieldCommandCacheSlot();
    // Threads may build at the same time, each on a private block, and one wins the slot. A loser
    // frees its block and goes round again, where the load finds the winner's.
    for (;;)
    {
        // Acquire pairs with the publishing exchange, so a thread that sees the pointer also sees
        // the filled entries.
        if (ScriptFieldCommandCache* published = slot.load(std::memory_order_acquire))
            return FindScriptFieldCommands(published, key);
        ScriptingManager* manager = FindScriptingManager();
        if (manager == nullptr)
            return nullptr;
        ScriptFieldCommandCache* cache = BuildScriptFieldCommandCache(record->GetClass(), manager->GetCommonClasses());
        if (cache == nullptr)
            return nullptr;
        if (PublishScriptFieldCommandCache(slot, cache))
            return FindScriptFieldCommands(cache, key);
        // Another thread published first: use its block.
        FreeScriptFieldCommandCache(cache);
    }
}
