// The command lists of one script class, built together on first use by whichever thread
// transfers one of its components and published on the script's cache record by one
// compare-and-swap; never changed afterwards, so readers take them without a lock.
#pragma once

#include <atomic>

#include "Runtime/Mono/Serialization/ScriptFieldCommand.h"

class MonoScriptCache;

struct ScriptFieldCommandCache {
    enum { kMaxEntries = 7 };
    struct Entry {
        ScriptFieldTransferKey key;
        ScriptFieldCommandList commands;
    };
    uint32_t count = 0;
    Entry entries[kMaxEntries];
};

/// The cached list of `key` for the record's class, building and publishing the cache on first
/// use; null when there is no record.
const ScriptFieldCommandList* GetScriptFieldCommands(MonoScriptCache* record, ScriptFieldTransferKey key);
/// The first entry whose two key bytes match, or null.
const ScriptFieldCommandList* FindScriptFieldCommands(const ScriptFieldCommandCache* cache, ScriptFieldTransferKey key);
/// A new cache holding the read, write, type-tree and remap lists of the class.
ScriptFieldCommandCache* BuildScriptFieldCommandCache(ScriptingClassPtr klass, const CommonScriptingClasses& common);
/// Releases the lists and the block; null is ignored.
void FreeScriptFieldCommandCache(ScriptFieldCommandCache* cache);
/// Publishes `cache` into `slot` when the slot is still null; false when another block was there.
bool PublishScriptFieldCommandCache(std::atomic<ScriptFieldCommandCache*>& slot, ScriptFieldCommandCache* cache);
