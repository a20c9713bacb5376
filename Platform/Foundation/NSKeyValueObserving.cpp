/*
 * Keeps a list of observer, key and context entries and calls the matching ones when a subclass
 * reports a change. Observers are held as raw pointers, so each must be removed before it is
 * destroyed.
 */
#include "Platform/Foundation/NSKeyValueObserving.h"

void NSKeyValueObservable::addObserver(NSKeyValueObserver* observer, const std::string& keyPath, int options,
                                       int context)
{
    // Stored before the initial call, so the observer can already remove itself there. Duplicates
    // are kept and each is told.
    m_Observations.push_back({observer, keyPath, context});
    if (options & NSKeyValueObservingOptionInitial)
        observer->observeValueForKeyPath(keyPath, this, context);
}

void NSKeyValueObservable::removeObserver(NSKeyValueObserver* observer, const std::string& keyPath)
{
    for (size_t i = 0; i < m_Observations.size(); ++i) {
        if (m_Observations[i].observer == observer && m_Observations[i].keyPath == keyPath) {
            // Takes out the oldest match only; an observer added twice for a key needs two
            // removals.
            m_Observations.erase(m_Observations.begin() + static_cast<long>(i));
            return;
        }
    }
}

void NSKeyValueObservable::didChangeValueForKey(const std::string& keyPath)
{
    // A copy: an observer may remove itself while it is told.
    const std::vector<Observation> observations = m_Observations;
    for (const Observation& o : observations) {
        if (o.keyPath == keyPath)
            o.observer->observeValueForKeyPath(keyPath, this, o.context);
    }
}
