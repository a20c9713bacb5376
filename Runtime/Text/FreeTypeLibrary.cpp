// The FreeType library's start and stop on the engine allocator.
#include "Runtime/Text/FreeTypeLibrary.h"

#include <map>
#include <string>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Text/FaceCache.h"

#include FT_MODULE_H

namespace {

// FreeType's error list, with its texts (the library is built without them).
struct FreeTypeError {
    int code;
    const char* text;
};
#undef FTERRORS_H_
// These macros turn the library's own error list into rows of this table: the start macro opens
// the brace, each error becomes a code and text pair, and the end macro adds a row with a null
// text and closes the declaration.
#define FT_ERRORDEF(e, v, s) {v, s},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST {0, nullptr}};
const FreeTypeError kFreeTypeErrors[] =
#include FT_ERRORS_H

const char* const kStartFailedError = "Could not initialize FreeType";
const char* const kNoMemoryRecordError = "FT_Init_FreeType: cannot allocate memory manager";
constexpr int kFreeTypeAlignment = 16;

FT_Library s_Library = nullptr;
// Set after a failed start as well, so s_Library can be null while this is true; the start is not
// tried again until StopFontRasterizer clears it.
bool s_Started = false;
bool s_ConversionReady = false;
FT_Bitmap s_ConversionBitmap;
/// The memory record of each live library (FreeType keeps its own copy out of reach).
std::map<FT_Library, FT_Memory> s_MemoryRecords;

void* FreeTypeAlloc(FT_Memory, long size)
{
    return AllocateMemory(size_t(size), kFreeTypeAlignment, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__);
}

void FreeTypeFree(FT_Memory, void* block)
{
    FreeMemory(block, kMemDefault);
}

void* FreeTypeRealloc(FT_Memory, long, long newSize, void* block)
{
    return ReallocateMemory(block, size_t(newSize), kFreeTypeAlignment, kMemDefault, kAllocateOptionNone, __FILE__,
                            __LINE__);
}

}  // namespace

const FT_MemoryRec_ kFreeTypeMemoryHooks = {nullptr, FreeTypeAlloc, FreeTypeFree, FreeTypeRealloc};

int StartFreeTypeLibrary(FT_Library* library, const FT_MemoryRec_* hooks)
{
    *library = nullptr;
    // FT_New_Library stores this pointer and makes no copy of the record, so the record needs a
    // block of its own that outlives the library.
    FT_Memory memory = static_cast<FT_Memory>(
        AllocateMemoryAligned(sizeof(FT_MemoryRec_), kMemDefault, kFreeTypeAlignment, __FILE__, __LINE__));
    if (memory == nullptr)
    {
        ErrorString(kNoMemoryRecordError);
        return kFreeTypeOutOfMemoryError;
    }
    *memory = *hooks;
    // Unlike FT_Init_FreeType, this call takes the caller's hooks, but it registers no modules and
    // leaves the record to the caller: hence the free on failure, the map entry and the separate
    // module call.
    FT_Error error = FT_New_Library(memory, library);
    if (error != 0)
    {
        *library = nullptr;
        FreeMemory(memory, kMemDefault);
        return error;
    }
    s_MemoryRecords[*library] = memory;
    FT_Add_Default_Modules(*library);
    return 0;
}

int StopFreeTypeLibrary(FT_Library library)
{
    if (library == nullptr)
        return 0;
    std::map<FT_Library, FT_Memory>::iterator record = s_MemoryRecords.find(library);
    // The record must still be valid here, because the library releases its own objects through
    // the record's hooks; the record is freed after it.
    FT_Done_Library(library);
    if (record != s_MemoryRecords.end())
    {
        FreeMemory(record->second, kMemDefault);
        s_MemoryRecords.erase(record);
    }
    return 0;
}

void StartFontRasterizer()
{
    if (s_Started)
        return;
    if (StartFreeTypeLibrary(&s_Library, &kFreeTypeMemoryHooks) != 0)
        ErrorString(kStartFailedError);
    s_Started = true;
}

void StopFontRasterizer()
{
    if (s_ConversionReady)
    {
        // Needs the live library, whose hooks free the bitmap's buffer, so it comes before the
        // stop.
        FT_Bitmap_Done(s_Library, &s_ConversionBitmap);
        s_ConversionReady = false;
    }
    if (s_Started)
    {
        // FT_Done_Library destroys faces that are still open, so the cache has to let go of its
        // faces first.
        FaceCache::ReleaseAll();
        StopFreeTypeLibrary(s_Library);
        s_Library = nullptr;
        s_Started = false;
    }
}

FT_Library GetFreeTypeLibrary()
{
    return s_Library;
}

FT_Bitmap* GetGlyphConversionBitmap()
{
    if (s_Library == nullptr)
        return nullptr;
    if (!s_ConversionReady)
    {
        // Only clears the structure; FreeType allocates the buffer once a conversion writes into
        // it.
        FT_Bitmap_Init(&s_ConversionBitmap);
        s_ConversionReady = true;
    }
    return &s_ConversionBitmap;
}

EngineString FreeTypeErrorText(int error)
{
    // The row with the null text ends the search, so the table needs no count.
    for (const FreeTypeError* entry = kFreeTypeErrors; entry->text != nullptr; ++entry)
    {
        if (entry->code == error)
            return entry->text;
    }
    return "FreeType error " + std::to_string(error);
}
