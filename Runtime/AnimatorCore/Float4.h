// The animator core's vector of four floats ("float4"): positions, quaternions (x, y, z, w) and
// scales. Arrays of them are allocated 16-byte aligned and moved as whole 128-bit vectors.
#pragma once

struct Float4 {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;

    static const char* GetTypeString() { return "float4"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
    }
};
