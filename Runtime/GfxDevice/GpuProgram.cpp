/*
 * Sorts GPU program texts by the prefix they begin with and decides from that kind whether a
 * renderer can use them. CheckGpuProgramUsable rests on ClassifyGpuProgramText, and both look at
 * nothing but their arguments. Creation errors are gathered apart from this, in a list that the
 * create info allocates when the first one is added.
 */
#include "Runtime/GfxDevice/GpuProgram.h"

#include "Runtime/Core/Log/LogAssert.h"

#include <cstring>

namespace {
const char* const kDesktopPrefixes[] = {"!!ARBvp1.0", "3.0-!!ARBvp1.0", "!!ARBfp1.0", "3.0-!!ARBfp1.0", "!!GLSL"};
const char* const kOtherPlatformPrefixes[] = {
    "vs_1_1", "vs_2_0", "vs_3_0", "ps_2_0", "ps_3_0", "vs_4_0_level_9", "ps_4_0_level_9", "vs_dx11", "vs_4_0",
    "vs_5_0", "ps_dx11", "ps_4_0", "ps_5_0", "gs_4_0", "gs_5_0", "hs_5_0", "ds_5_0", "vs_360", "ps_360",
    "sce_vp_rsx", "sce_fp_rsx", "agal_vs", "agal_ps", "sce_vp_psp2", "sce_fp_psp2", "sce_vs", "sce_ps", "sce_hs",
    "sce_ds", "sce_gs"};
const char* const kGLES3Prefix = "!!GLES3";
const char* const kGLESPrefix = "!!GLES";
const char* const kATIfsPrefix = "!!ATIfs1.0";
const char* const kErrorText = "!!error";

bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}
}

GpuProgramTextKind ClassifyGpuProgramText(const char* text, size_t* prefixLength)
{
    size_t length = 0;
    GpuProgramTextKind kind = kProgramTextUnknown;
    if (text == nullptr || text[0] == '\0') {
        kind = kProgramTextEmpty;
    } else if (std::strcmp(text, kErrorText) == 0) {
        // The whole text has to match: "!!error" with anything after it falls through to the
        // unknown kind.
        kind = kProgramTextError;
    } else if (StartsWith(text, kGLES3Prefix)) {
        // Tested before "!!GLES", which also begins a "!!GLES3" text; in the other order such a
        // text would be classed as GLES with length 6, leaving the "3" at the head of the source.
        kind = kProgramTextGLES3;
        length = std::strlen(kGLES3Prefix);
    } else if (StartsWith(text, kGLESPrefix)) {
        kind = kProgramTextGLES;
        length = std::strlen(kGLESPrefix);
    } else if (StartsWith(text, kATIfsPrefix)) {
        kind = kProgramTextATIfs;
    } else {
        // From here on the length stays 0, as it does for ATIfs: only the two GLES kinds report a
        // prefix to skip.
        for (const char* prefix : kDesktopPrefixes)
            if (StartsWith(text, prefix))
                kind = kProgramTextDesktopGL;
        for (const char* prefix : kOtherPlatformPrefixes)
            if (StartsWith(text, prefix))
                kind = kProgramTextOtherPlatform;
    }
    if (prefixLength != nullptr)
        *prefixLength = length;
    return kind;
}

bool CheckGpuProgramUsable(const char* text, int rendererKind)
{
    // Answered before the text is looked at, so even a null text passes here.
    if (rendererKind == kGfxRendererAny)
        return true;
    switch (ClassifyGpuProgramText(text)) {
        case kProgramTextGLES3:
            return rendererKind == kGfxRendererGLES30;
        case kProgramTextGLES:
            return rendererKind == kGfxRendererGLES20 || rendererKind == kGfxRendererGLES20Alt;
        case kProgramTextATIfs:
            PrintToConsole("@TODO: found ATIfs1.0 shader; those are not supported anymore\n");
            return false;
        case kProgramTextDesktopGL:
        case kProgramTextOtherPlatform:
            return false;
        case kProgramTextError:
        case kProgramTextUnknown:
        case kProgramTextEmpty:
            // Texts without a recognised platform prefix count as usable on every renderer kind.
            return true;
    }
    return true;
}

void GpuProgramCreateInfo::AddError(const EngineString& message, int line)
{
    if (!errors)
        errors.reset(new GpuProgramErrors());
    errors->emplace_back(message, line);
}
