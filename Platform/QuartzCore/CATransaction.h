// Groups of layer changes. Nothing animates on this machine, so a transaction only nests.
#pragma once

class CATransaction {
public:
    static void begin() { ++s_Depth; }
    static void commit()
    {
        if (s_Depth > 0)
            --s_Depth;
    }
    static int GetDepth() { return s_Depth; }

private:
    static inline int s_Depth = 0;
};
