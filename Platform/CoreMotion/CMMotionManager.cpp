// The simulated motion hardware and the managers that deliver its readings.
#include "Platform/CoreMotion/CMMotionManager.h"

#include "Platform/CoreMotion/NSOperationQueue.h"

namespace {
CMMotionHardware s_Hardware;
// Not owned. It follows the newest manager and is cleared by that manager's destructor.
CMMotionManager* s_LastCreated = nullptr;
}

void SetMotionHardware(const CMMotionHardware& hardware)
{
    s_Hardware = hardware;
}

const CMMotionHardware& GetMotionHardware()
{
    return s_Hardware;
}

CMMotionManager::CMMotionManager()
{
    s_LastCreated = this;
}

CMMotionManager::~CMMotionManager()
{
    // With A made before B, destroying A leaves B in place, while destroying B leaves null and
    // does not go back to A.
    if (s_LastCreated == this)
        s_LastCreated = nullptr;
}

CMMotionManager* CMMotionManager::LastCreated()
{
    return s_LastCreated;
}

void CMMotionManager::startAccelerometerUpdatesToQueue(NSOperationQueue* queue, const CMAccelerometerHandler& handler)
{
    // A refused start changes nothing: an earlier queue and handler stay, and the start is not
    // counted.
    if (!isAccelerometerAvailable() || queue == nullptr)
        return;
    m_AccelerometerQueue = queue;
    m_AccelerometerHandler = handler;
    ++m_AccelerometerStarts;
}

void CMMotionManager::stopAccelerometerUpdates()
{
    // Samples already queued still reach the handler, because each operation carries its own copy
    // of it.
    m_AccelerometerQueue = nullptr;
    m_AccelerometerHandler = nullptr;
}

void CMMotionManager::DeliverAccelerometerSample(const CMAccelerometerData* sample)
{
    if (m_AccelerometerQueue == nullptr || !m_AccelerometerHandler)
        return;
    CMAccelerometerHandler handler = m_AccelerometerHandler;
    if (sample == nullptr) {
        m_AccelerometerQueue->addOperationWithBlock([handler]() { handler(nullptr); });
        return;
    }
    // The operation runs later on the queue's thread, when the caller's sample may be gone, so it
    // takes a copy; the handler's pointer is valid only during the call.
    CMAccelerometerData copy = *sample;
    m_AccelerometerQueue->addOperationWithBlock([handler, copy]() { handler(&copy); });
}
