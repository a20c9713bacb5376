// A tree prototype drawn into the imposter atlas: its colour and texture, cut out where the
// texture's alpha falls below the material's cutoff, on an opaque texel.
Shader "Hidden/TerrainEngine/TreeAtlas" {
Properties {
    _Color ("Main Color", Color) = (1, 1, 1, 1)
    _MainTex ("Base (RGB) Alpha (A)", 2D) = "white" {}
    _HalfOverCutoff ("Half over cutoff", Float) = 1
}
SubShader {
    Tags { "RenderType"="Opaque" }
    Pass {
        Tags { "LightMode"="ForwardBase" }
        Cull Off
        Program "vp" {
            SubProgram {
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _TerrainEngineBendTree;
varying lowp float xlv_Shade;
varying highp vec2 xlv_TexCoord;
void main() {
    gl_Position = glstate_matrix_mvp * (_TerrainEngineBendTree * _glesVertex);
    // Lit from above, as the sun mostly is.
    xlv_Shade = 0.75 + 0.25 * normalize(_glesNormal).y;
    xlv_TexCoord = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp float _HalfOverCutoff;
varying lowp float xlv_Shade;
varying highp vec2 xlv_TexCoord;
void main() {
    lowp vec4 texel = texture2D(_MainTex, xlv_TexCoord) * _Color;
    if (texel.a * _HalfOverCutoff < 0.5)
        discard;
    gl_FragColor = vec4(texel.rgb * xlv_Shade, 1.0);
}
#endif
"
            }
            SubProgram {
"!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in mediump vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _TerrainEngineBendTree;
out lowp float xlv_Shade;
out highp vec2 xlv_TexCoord;
void main() {
    gl_Position = glstate_matrix_mvp * (_TerrainEngineBendTree * _glesVertex);
    // Lit from above, as the sun mostly is.
    xlv_Shade = 0.75 + 0.25 * normalize(_glesNormal).y;
    xlv_TexCoord = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
out lowp vec4 _glesFragColor;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp float _HalfOverCutoff;
in lowp float xlv_Shade;
in highp vec2 xlv_TexCoord;
void main() {
    lowp vec4 texel = texture(_MainTex, xlv_TexCoord) * _Color;
    if (texel.a * _HalfOverCutoff < 0.5)
        discard;
    _glesFragColor = vec4(texel.rgb * xlv_Shade, 1.0);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
