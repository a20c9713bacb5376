// POSIX unnamed semaphore with the engine's failure reports.
#include "Runtime/Core/Threads/Semaphore.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"

#include <cerrno>

namespace {
void ReportSemaphoreFailure(const char* operation, int error)
{
    ErrorString(FormatString("Failed to %s a semaphore (errno:%d)\n", operation, error).c_str());
}
}

// The second argument, 0, keeps the semaphore within this process; the result decides whether the
// other methods touch it at all.
Semaphore::Semaphore() : m_Valid(sem_init(&m_Semaphore, 0, 0) == 0)
{
    if (!m_Valid)
        ReportSemaphoreFailure("open", errno);
}

Semaphore::~Semaphore()
{
    if (m_Valid && sem_destroy(&m_Semaphore) != 0)
        ReportSemaphoreFailure("close", errno);
}

void Semaphore::WaitForSignal()
{
    if (!m_Valid)
    {
        ReportSemaphoreFailure("wait on", EINVAL);
        return;
    }
    // A return of sem_wait with EINTR took nothing from the count, so waiting again loses no
    // signal.
    while (sem_wait(&m_Semaphore) != 0)
    {
        if (errno != EINTR)
        {
            ReportSemaphoreFailure("wait on", errno);
            return;
        }
    }
}

void Semaphore::Signal()
{
    if (!m_Valid)
    {
        ReportSemaphoreFailure("post to", EINVAL);
        return;
    }
    // The count remembers a post made before the wait. LightweightLock needs this: its Unlock may
    // signal a contender that has raised the counter but not yet reached WaitForSignal.
    if (sem_post(&m_Semaphore) != 0)
        ReportSemaphoreFailure("post to", errno);
}
