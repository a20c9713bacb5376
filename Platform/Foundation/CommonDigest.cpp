// MD5 through the EVP interface (the low-level MD5 calls are deprecated in OpenSSL 3).
#include "Platform/Foundation/CommonDigest.h"

#include <openssl/evp.h>

#include <cstring>

void ComputeMD5Digest(const void* bytes, size_t length, unsigned char digest[kMD5DigestLength])
{
    unsigned int size = kMD5DigestLength;
    if (EVP_Digest(bytes, length, digest, &size, EVP_md5(), nullptr) != 1)
        std::memset(digest, 0, kMD5DigestLength);
}
