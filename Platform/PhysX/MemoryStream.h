// The engine's NxStream: a growable byte buffer that cooking writes into and the SDK reads back.
// Main thread or one thread at a time; the stream has no lock.
#pragma once

#include <cstdint>

#include "Platform/PhysX/NxStream.h"

class MemoryStream : public NxStream {
public:
    /// With data the stream reads the caller's length bytes (not owned); without, it owns a new
    /// buffer of length bytes. Both positions start at 0.
    explicit MemoryStream(uint8_t* data = nullptr, uint32_t length = 0);
    ~MemoryStream() override;
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    uint8_t readByte() const override;
    uint16_t readWord() const override;
    uint32_t readDword() const override;
    float readFloat() const override;
    double readDouble() const override;
    /// Copies size bytes and advances, or copies nothing and keeps the position when fewer are left.
    void readBuffer(void* buffer, size_t size) const override;

    NxStream& storeByte(uint8_t value) override;
    NxStream& storeWord(uint16_t value) override;
    NxStream& storeDword(uint32_t value) override;
    NxStream& storeFloat(float value) override;
    NxStream& storeDouble(double value) override;
    NxStream& storeBuffer(const void* buffer, size_t size) override;

    const uint8_t* GetBuffer() const { return m_Buffer; }
    uint32_t GetWritePosition() const { return m_WritePosition; }
    uint32_t GetReadPosition() const { return m_ReadPosition; }
    uint32_t GetCapacity() const { return m_Capacity; }
    bool OwnsBuffer() const { return m_OwnsBuffer; }
    void SetReadPosition(uint32_t position) const { m_ReadPosition = position; }

private:
    /// Bytes that may be read: the caller's whole buffer, or what was written into an owned one.
    uint32_t GetReadableSize() const { return m_OwnsBuffer ? m_WritePosition : m_Capacity; }
    bool Grow(size_t size);

    bool m_OwnsBuffer;
    mutable uint32_t m_ReadPosition;
    uint32_t m_WritePosition;
    uint32_t m_Capacity;
    uint8_t* m_Buffer;
};
