// Fixed-function shader using every render-state setting.
Shader "Tests/Fixed Function" {
Properties {
    _Color ("Main Color", Color) = (1, 0.5, 0.25, 1)
    _MainTex ("Base (RGB)", 2D) = "white" {}
}
Category {
    Tags { "Queue"="Transparent" "RenderType"="Transparent" }
    Blend SrcAlpha OneMinusSrcAlpha, One Zero
    Cull Front
    ZWrite Off
    SubShader {
        LOD 200
        Name "outer"
        Lighting On
        SeparateSpecular On
        Material { Diffuse [_Color] Ambient (0.5, 0.5, 0.5) Specular (1, 1, 1, 1) Emission [_Emit] Shininess [_Shininess] }
        Pass {
            Name "Base"
            Tags { "LightMode"="Vertex" }
            ZTest LEqual
            AlphaTest Greater [_Cutoff]
            AlphaToMask On
            ColorMask RGB
            Offset -1, [_Units]
            BlendOp RevSub, Max
            ColorMaterial AmbientAndDiffuse
            Color (0.1, [_G], 0.3, 0.4)
            GpuProgramID 7
            Fog { Mode Linear Color (1, 1, 1, 0) Density 0.5 Range 10, 100 }
            Stencil {
                Ref 2 ReadMask [_RM] WriteMask 15
                Comp Equal CompFront Always CompBack [_CB]
                Pass Replace Fail IncrSat ZFail DecrWrap
                PassFront Invert FailFront Zero ZFailFront Keep
                PassBack IncrWrap FailBack DecrSat ZFailBack Replace
            }
            BindChannels { Bind "Vertex", vertex Bind "normal", normal Bind "texcoord", texcoord0 Bind "texcoord1", texcoord1 }
            SetTexture [_MainTex] { constantColor (1, 0, 0, 0.5) combine texture * constant, texture lerp(texture) previous double }
            SetTexture [_Detail] { Matrix [_DetailMatrix] combine previous dot3 texture quad }
            SetTexture [_Third]
        }
        Cull Off
        Pass {
            ZTest Off
            AlphaTest Off
            Blend Off
            Fog { Mode Global Color [_FogTint] }
            SetTexture [_MainTex] { combine texture * previous - primary alpha, one - texture alpha + previous }
        }
        UsePass "Other/BASE"
        GrabPass { Name "grab" "_GrabTexture" Tags { "A"="1" } Tags { "A"="2" "B"="3" } }
    }
}
Fallback "VertexLit", 2
}
