// The platform's message digests over OpenSSL's libcrypto. Any thread.
#pragma once

#include <cstddef>

const size_t kMD5DigestLength = 16;

/// The MD5 of `length` bytes into `digest`; all zeros if the digest cannot be computed.
void ComputeMD5Digest(const void* bytes, size_t length, unsigned char digest[kMD5DigestLength]);
