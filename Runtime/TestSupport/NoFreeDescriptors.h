// Test helper: while it lives no file can be opened, so a test reaches the paths a process takes
// when it has no descriptor left (an open fails with EMFILE for any process, root or not).
#pragma once

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

/// Lowers the descriptor limit and takes every descriptor below it; both are given back at its end.
class NoFreeDescriptors {
public:
    NoFreeDescriptors()
    {
        getrlimit(RLIMIT_NOFILE, &m_Limit);
        rlimit low = m_Limit;
        low.rlim_cur = std::min<rlim_t>(m_Limit.rlim_cur, 256);
        setrlimit(RLIMIT_NOFILE, &low);
        for (int taken = dup(STDERR_FILENO); taken >= 0; taken = dup(STDERR_FILENO))
            m_Taken.push_back(taken);
    }
    ~NoFreeDescriptors()
    {
        for (int taken : m_Taken)
            close(taken);
        setrlimit(RLIMIT_NOFILE, &m_Limit);
    }
    NoFreeDescriptors(const NoFreeDescriptors&) = delete;
    NoFreeDescriptors& operator=(const NoFreeDescriptors&) = delete;
    /// Whether an open fails now for want of a descriptor.
    bool Holds() const
    {
        const int probe = open("/", O_RDONLY | O_CLOEXEC);
        if (probe >= 0)
            close(probe);
        return probe < 0 && errno == EMFILE;
    }

private:
    rlimit m_Limit;
    std::vector<int> m_Taken;
};
