// The kit's byte stream: cooking writes meshes into one and the SDK reads them back from it.
#pragma once

#include <cstddef>
#include <cstdint>

class NxStream {
public:
    virtual ~NxStream() = default;
    virtual uint8_t readByte() const = 0;
    virtual uint16_t readWord() const = 0;
    virtual uint32_t readDword() const = 0;
    virtual float readFloat() const = 0;
    virtual double readDouble() const = 0;
    virtual void readBuffer(void* buffer, size_t size) const = 0;
    virtual NxStream& storeByte(uint8_t value) = 0;
    virtual NxStream& storeWord(uint16_t value) = 0;
    virtual NxStream& storeDword(uint32_t value) = 0;
    virtual NxStream& storeFloat(float value) = 0;
    virtual NxStream& storeDouble(double value) = 0;
    virtual NxStream& storeBuffer(const void* buffer, size_t size) = 0;
};
