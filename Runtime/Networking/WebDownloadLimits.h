// The bound on what one download may hold: received bytes, an archive's complete size and its
// decoded body. Downloaded sizes beyond it are refused before anything is allocated for them.
#pragma once

#include <cstdint>

const uint32_t kMaxWebDownloadSize = 256u * 1024u * 1024u;

/// The bound in force: kMaxWebDownloadSize unless a test set a smaller one.
uint32_t GetMaxWebDownloadSize();
/// Tests: 0 restores kMaxWebDownloadSize.
void SetMaxWebDownloadSizeForTests(uint32_t bytes);
