// One generated texture output, as the processing thread hands it to the queue.
#pragma once

#include <cstdint>

struct GeneratedOutput {
    /// The mip chain (Substance label); the queue frees it after the upload.
    uint8_t* buffer = nullptr;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t reserved[2] = {0, 0};
    /// 0: the full chain.
    uint8_t mipCount = 0;
};
