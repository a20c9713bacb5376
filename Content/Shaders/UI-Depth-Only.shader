// The depth-only pass a panel may draw before its widgets: writes depth where the main texture is
// not transparent, and no colour.
Shader "UI/Depth Only" {
Properties {
    _MainTex ("Texture", 2D) = "white" {}
}
SubShader {
    Tags { "Queue"="Transparent" "IgnoreProjector"="True" }
    Pass {
        Lighting Off Cull Off ZWrite On Fog { Mode Off }
        ColorMask 0
        Program "vp" {
            SubProgram {
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TexCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TexCoord = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying highp vec2 xlv_TexCoord;
void main() {
    lowp vec4 color = texture2D(_MainTex, xlv_TexCoord);
    if (color.a < 0.01) discard;
    gl_FragColor = color;
}
#endif
"
            }
            SubProgram {
"!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TexCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TexCoord = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
out lowp vec4 _glesFragColor;
uniform sampler2D _MainTex;
in highp vec2 xlv_TexCoord;
void main() {
    lowp vec4 color = texture(_MainTex, xlv_TexCoord);
    if (color.a < 0.01) discard;
    _glesFragColor = color;
}
#endif
"
            }
        }
    }
}
Fallback Off
}
