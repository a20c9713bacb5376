// One text per result code below FMOD_RESULT_TEXT_COUNT; codes the sound system never returns
// share a generic text.
#include "Platform/FMOD/FMODResult.h"

namespace {
// Maps a result code to a fixed English text in three steps: a range check, a search of the table,
// then a generic text for codes in range without a row. The returned pointers refer to string
// literals, so they stay valid for the whole run and must not be freed.
const char* kUnusedCodeText = "An error occurred in the sound system.";

struct NamedResult {
    int code;
    const char* text;
};

// The lookup walks the rows one after another, so their order is free. A code that is added
// without a row here gets the generic text.
const NamedResult kNamedResults[] = {
    {FMOD_OK, "No errors."},
    {FMOD_ERR_ALREADYLOCKED, "The sound is already locked."},
    {FMOD_ERR_BADCOMMAND, "The call is not allowed on this kind of object."},
    {FMOD_ERR_CHANNEL_ALLOC, "No channel is free and none plays at a lower priority."},
    {FMOD_ERR_DSP_CONNECTION, "The DSP cannot be connected there."},
    {FMOD_ERR_DSP_NOTFOUND, "The DSP is not where it was looked for."},
    {FMOD_ERR_FILE_BAD, "The file or data could not be read."},
    {FMOD_ERR_FILE_COULDNOTSEEK, "Couldn't perform seek operation."},
    {FMOD_ERR_FILE_EOF, "End of file reached while reading essential data."},
    {FMOD_ERR_FILE_NOTFOUND, "The file was not found."},
    {FMOD_ERR_FORMAT, "Unsupported file or audio format."},
    {FMOD_ERR_INITIALIZED, "The sound system is already initialized."},
    {FMOD_ERR_INVALID_HANDLE, "An invalid object handle was used."},
    {FMOD_ERR_INVALID_PARAM, "An invalid parameter was passed to this function."},
    {FMOD_ERR_INVALID_POSITION, "An invalid seek position was passed to this function."},
    {FMOD_ERR_MEMORY, "Not enough memory or resources."},
    {FMOD_ERR_NOTREADY, "The data is not ready yet."},
    {FMOD_ERR_OUTPUT_INIT, "The output device could not be initialized."},
    {FMOD_ERR_UNINITIALIZED, "The sound system is not initialized."},
    {FMOD_ERR_UNSUPPORTED, "The sound system does not support this operation."},
};
}  // namespace

const char* FMOD_ErrorString(int result)
{
    // Codes -1 and 96 stop here as unknown, while 3 passes, matches no row and ends at the generic
    // text.
    if (result < 0 || result >= FMOD_RESULT_TEXT_COUNT)
        return "Unknown error.";
    for (const NamedResult& named : kNamedResults)
    {
        if (named.code == result)
            return named.text;
    }
    return kUnusedCodeText;
}
