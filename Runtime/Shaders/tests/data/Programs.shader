Shader "Tests/Programs" {
SubShader {
    Tags { "Queue"="Geometry+1" }
    Pass {
        Program "vp" {
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_OFF" }
                Bind "vertex" Vertex
                Bind "normal" Normal
                Bind "texcoord" TexCoord0
                Vector 0 [_WorldSpaceLightPos0]
                Vector 1 [_Tint] 3
                Float 2 [_Scale]
                ScalarInt 3 [_Count]
                VectorInt 4 [_Ints] 2
                ScalarBool 5 [_Flag]
                VectorBool 6 [_Flags] 3
                Matrix 0 [_Object2World]
                Matrix 4 [_Small] 3
                ConstBuffer "$Globals" 96
                Vector 0 [_InBuffer]
                Matrix 16 [_InBufferMatrix]
                BindCB "$Globals" 0
                SetBuffer 1 [_Buffer]
                "!!GLES
#ifdef VERTEX
void main() {}
#endif
"
            }
            SubProgram "d3d9 " {
                Keywords { "DROPPED_KEYWORD" }
                "vs_2_0"
            }
        }
        Program "fp" {
            SubProgram "gles " {
                SetTexture 0 [_MainTex] 2D 1
                SetTexture 1 [_Cube] Cube
                "!!GLES"
            }
            SubProgram {
                SetTexture [_A] 2D
                SetTexture [_B] 3D
                "plain"
            }
        }
        Program "gp" { }
    }
}
Dependency "BaseShader" = "Diffuse"
CustomEditor "MyEditor"
}
