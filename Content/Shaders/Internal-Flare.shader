// Lens flares: the flare texture tinted by the vertex colour, added over the picture.
Shader "Hidden/Internal-Flare" {
Properties {
    _FlareTexture ("Flare", 2D) = "black" {}
}
SubShader {
    Tags { "Queue"="Overlay" "IgnoreProjector"="True" }
    Pass {
        ZTest Always ZWrite Off Cull Off Fog { Mode Off }
        Blend One One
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
uniform sampler2D _FlareTexture;
varying lowp vec4 xlv_Color;
varying highp vec2 xlv_TexCoord;
void main() {
    gl_FragColor = texture2D(_FlareTexture, xlv_TexCoord) * xlv_Color;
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
uniform sampler2D _FlareTexture;
in lowp vec4 xlv_Color;
in highp vec2 xlv_TexCoord;
void main() {
    _glesFragColor = texture(_FlareTexture, xlv_TexCoord) * xlv_Color;
}
#endif
"
            }
        }
    }
}
Fallback Off
}
