// UTF16String: the UTF-16 text that layout, the text-mesh cache and the immediate-mode GUI share.
// It owns its buffer (charged to the UTF16String memory label), borrows units someone else keeps
// alive (a managed string for the length of one call), or is empty. A copy always owns. No
// shared state.
#pragma once

#include <cstdint>

class UTF16String {
public:
    UTF16String() = default;
    /// Converts UTF-8; ill-formed input gives length 0 (the buffer is still held).
    explicit UTF16String(const char* utf8);
    /// An owned copy of `length` units.
    UTF16String(const uint16_t* units, int length);
    /// An owned copy; an empty text stays empty.
    UTF16String(const UTF16String& other);
    UTF16String& operator=(const UTF16String& other);
    ~UTF16String();

    /// Null when empty; not zero-terminated.
    /// Drops the current text and points at `length` units the caller keeps alive.
    void Borrow(const uint16_t* units, int length);

    const uint16_t* GetText() const { return m_Text; }
    int GetLength() const { return m_Length; }
    bool IsOwner() const { return m_Owns; }
    bool IsEmpty() const { return m_Length == 0; }
    uint16_t operator[](int index) const { return m_Text[index]; }

private:
    void CopyFrom(const uint16_t* units, int length);
    void Release();

    uint16_t* m_Text = nullptr;
    int m_Length = 0;
    bool m_Owns = false;
};
