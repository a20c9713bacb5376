// The request body is copied, so the caller's bytes may go once the request is built.
#include "Platform/Foundation/URLRequest.h"

void URLRequest::setHTTPBody(const void* bytes, size_t length)
{
    const char* begin = static_cast<const char*>(bytes);
    m_Body.assign(begin, begin + (bytes != nullptr ? length : 0));
}
