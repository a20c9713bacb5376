/*
 * Moves filter and wrap modes to the nearest valid value, so a filter of 7 becomes 2; anisotropy
 * and bias stay untouched.
 */
#include "Runtime/Textures/GLTextureSettings.h"

#include <algorithm>

void GLTextureSettings::CheckConsistency()
{
    m_FilterMode = std::min(std::max(m_FilterMode, int32_t(kTexFilterNearest)), int32_t(kTexFilterTrilinear));
    m_WrapMode = std::min(std::max(m_WrapMode, int32_t(kTexWrapRepeat)), int32_t(kTexWrapClamp));
}
