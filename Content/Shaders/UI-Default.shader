// User-interface elements of canvases: the texture tinted by the vertex colour and the material
// colour, alpha blended, with the stencil test and operation of masks taken from the material
// (a mask increments the stencil where it draws, its unmask decrements it again, and masked
// elements draw where the stencil equals their reference) and the depth test from the global
// "orvel_GUIZTestMode" the canvas hooks set.
Shader "UI/Default" {
Properties {
    _MainTex ("Sprite Texture", 2D) = "white" {}
    _Color ("Tint", Color) = (1, 1, 1, 1)
    _StencilComp ("Stencil Comparison", Float) = 8
    _Stencil ("Stencil ID", Float) = 0
    _StencilOp ("Stencil Operation", Float) = 0
    _StencilWriteMask ("Stencil Write Mask", Float) = 255
    _StencilReadMask ("Stencil Read Mask", Float) = 255
    _ColorMask ("Color Mask", Float) = 15
}
SubShader {
    Tags { "Queue"="Transparent" "IgnoreProjector"="True" "RenderType"="Transparent" }
    Pass {
        Stencil {
            Ref [_Stencil]
            Comp [_StencilComp]
            Pass [_StencilOp]
            ReadMask [_StencilReadMask]
            WriteMask [_StencilWriteMask]
        }
        Lighting Off Cull Off ZWrite Off Fog { Mode Off }
        ZTest [orvel_GUIZTestMode]
        Blend SrcAlpha OneMinusSrcAlpha
        ColorMask [_ColorMask]
        Program "vp" {
            SubProgram {
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying lowp vec4 xlv_Color;
varying highp vec2 xlv_TexCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_Color = _glesColor;
    xlv_TexCoord = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying lowp vec4 xlv_Color;
varying highp vec2 xlv_TexCoord;
uniform lowp vec4 _Color;
void main() {
    gl_FragColor = texture2D(_MainTex, xlv_TexCoord) * xlv_Color * _Color;
}
#endif
"
            }
            SubProgram {
"!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out lowp vec4 xlv_Color;
out highp vec2 xlv_TexCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_Color = _glesColor;
    xlv_TexCoord = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
out lowp vec4 _glesFragColor;
uniform sampler2D _MainTex;
in lowp vec4 xlv_Color;
in highp vec2 xlv_TexCoord;
uniform lowp vec4 _Color;
void main() {
    _glesFragColor = texture(_MainTex, xlv_TexCoord) * xlv_Color * _Color;
}
#endif
"
            }
        }
    }
}
Fallback Off
}
