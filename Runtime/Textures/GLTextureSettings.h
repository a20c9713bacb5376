// The sampler settings every texture carries and serializes: filter, requested anisotropy,
// mip bias and wrap mode (16 bytes, four 4-byte fields in this order).
#pragma once

#include <cstdint>

enum TextureFilterMode { kTexFilterNearest = 0, kTexFilterBilinear = 1, kTexFilterTrilinear = 2 };
enum TextureWrapMode { kTexWrapRepeat = 0, kTexWrapClamp = 1 };

struct GLTextureSettings {
    int32_t m_FilterMode = kTexFilterBilinear;
    /// Requested anisotropy level; 0 means none.
    int32_t m_Aniso = 1;
    float m_MipBias = 0.0f;
    int32_t m_WrapMode = kTexWrapRepeat;

    /// Clamps the filter mode to 0..2 and the wrap mode to 0..1.
    void CheckConsistency();

    static const char* GetTypeString() { return "GLTextureSettings"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_FilterMode, "m_FilterMode");
        transfer.Transfer(m_Aniso, "m_Aniso");
        transfer.Transfer(m_MipBias, "m_MipBias");
        transfer.Transfer(m_WrapMode, "m_WrapMode");
    }
};

static_assert(sizeof(GLTextureSettings) == 16, "the settings are four 4-byte fields");
