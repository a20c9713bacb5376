// Observation of an object's named values: an observer registered for a key with a context is
// told of each change of that key (and, with the initial option, once at registration). Main
// thread only.
#pragma once

#include <string>
#include <vector>

class NSKeyValueObserver {
public:
    virtual ~NSKeyValueObserver() = default;
    virtual void observeValueForKeyPath(const std::string& keyPath, const void* object, int context) = 0;
};

enum NSKeyValueObservingOptions { NSKeyValueObservingOptionNew = 1, NSKeyValueObservingOptionInitial = 4 };

class NSKeyValueObservable {
public:
    virtual ~NSKeyValueObservable() = default;
    void addObserver(NSKeyValueObserver* observer, const std::string& keyPath, int options, int context);
    void removeObserver(NSKeyValueObserver* observer, const std::string& keyPath);
    size_t GetObservationCount() const { return m_Observations.size(); }

protected:
    /// Tells every observer of the key, in order of registration.
    void didChangeValueForKey(const std::string& keyPath);

private:
    struct Observation {
        NSKeyValueObserver* observer;
        std::string keyPath;
        int context;
    };
    std::vector<Observation> m_Observations;
};
