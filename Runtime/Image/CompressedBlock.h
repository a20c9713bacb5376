// The size the block-compressed texture formats (DXT, ETC, EAC, ATC) share.
#pragma once

/// Width and height in pixels of one compressed block.
const int kBlockDimension = 4;
