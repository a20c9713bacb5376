// The engine's side of the kit's callbacks: every kit allocation goes through the memory manager
// under the Physics label, and the kit's reports reach the central log.
#pragma once

#include "Platform/PhysX/NxUserAllocator.h"
#include "Platform/PhysX/NxUserOutputStream.h"

class NovodexAllocator : public NxUserAllocator {
public:
    void* mallocDebug(size_t size, const char* fileName, int line, const char* className, int memoryType) override;
    void* malloc(size_t size) override;
    void* realloc(void* memory, size_t size) override;
    void free(void* memory) override;
    void checkDLL() override {}
};

/// Errors are logged with the kit's file and line, except its debug warnings (code 206), which are
/// dropped; assertions are logged as asserts and answered "continue"; prints are plain log lines.
class ErrorStream : public NxUserOutputStream {
public:
    void reportError(NxErrorCode code, const char* message, const char* file, int line) override;
    NxAssertResponse reportAssertViolation(const char* message, const char* file, int line) override;
    void print(const char* message) override;
};
