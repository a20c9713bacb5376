// The linked data and engine handle shared by the procedural materials linked together.
#pragma once

struct SubstanceHandle;

/// The alignment of the copies of linked data the records and the packages' caches hold.
constexpr int kLinkedDataAlignment = 32;

struct LinkedPackage {
    /// A copy owned by the record (Substance label, 32-byte aligned), or the package's cached copy
    /// of a clone's prototype.
    void* linkedData = nullptr;
    /// The record frees its linked data with its last material; false for the package's cache.
    bool ownsLinkedData = false;
    SubstanceHandle* handle = nullptr;
    /// The materials whose linked package this is.
    int shareCount = 0;
};

/// A zeroed record (Substance label, 32-byte aligned); null when it cannot be allocated.
LinkedPackage* NewLinkedPackage();
/// Frees the record only (not its data or handle); null is ignored.
void DeleteLinkedPackage(LinkedPackage* package);
