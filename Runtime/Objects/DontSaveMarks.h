// Objects kept for a while as if they were not saved: a level's unload and the unused-asset
// collection pass over them while the marks stand.
#pragma once

#include <cstdint>
#include <vector>

class DontSaveMarks {
public:
    /// Marks each live object of `instanceIDs` that lacks the don't-save flag.
    template <class InstanceIDs>
    explicit DontSaveMarks(const InstanceIDs& instanceIDs)
    {
        for (int32_t id : instanceIDs)
            Mark(id);
    }
    /// Takes the marks this made off the objects still alive.
    ~DontSaveMarks();
    DontSaveMarks(const DontSaveMarks&) = delete;
    DontSaveMarks& operator=(const DontSaveMarks&) = delete;

private:
    void Mark(int32_t instanceID);

    std::vector<int32_t> m_Marked;
};
