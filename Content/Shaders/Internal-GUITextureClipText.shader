// Immediate-mode GUI text: the vertex colour with the glyph texture's alpha, cut to the clip
// rectangle by the alpha of the GUI clip texture.
Shader "Hidden/Internal-GUITextureClipText" {
Properties {
    _MainTex ("Texture", 2D) = "white" {}
}
SubShader {
    Tags { "Queue"="Overlay" "IgnoreProjector"="True" }
    Pass {
        Lighting Off Cull Off ZTest Always ZWrite Off Fog { Mode Off }
        Blend SrcAlpha OneMinusSrcAlpha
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
uniform highp mat4 _Object2World;
uniform highp mat4 _GUIClipTextureMatrix;
varying highp vec2 xlv_ClipCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_Color = _glesColor;
    xlv_TexCoord = _glesMultiTexCoord0.xy;
    xlv_ClipCoord = (_GUIClipTextureMatrix * (_Object2World * _glesVertex)).xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying lowp vec4 xlv_Color;
varying highp vec2 xlv_TexCoord;
uniform sampler2D _GUIClipTexture;
varying highp vec2 xlv_ClipCoord;
void main() {
    lowp vec4 color = xlv_Color;
    color.a *= texture2D(_MainTex, xlv_TexCoord).a * texture2D(_GUIClipTexture, xlv_ClipCoord).a;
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
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out lowp vec4 xlv_Color;
out highp vec2 xlv_TexCoord;
uniform highp mat4 _Object2World;
uniform highp mat4 _GUIClipTextureMatrix;
out highp vec2 xlv_ClipCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_Color = _glesColor;
    xlv_TexCoord = _glesMultiTexCoord0.xy;
    xlv_ClipCoord = (_GUIClipTextureMatrix * (_Object2World * _glesVertex)).xy;
}
#endif
#ifdef FRAGMENT
out lowp vec4 _glesFragColor;
uniform sampler2D _MainTex;
in lowp vec4 xlv_Color;
in highp vec2 xlv_TexCoord;
uniform sampler2D _GUIClipTexture;
in highp vec2 xlv_ClipCoord;
void main() {
    lowp vec4 color = xlv_Color;
    color.a *= texture(_MainTex, xlv_TexCoord).a * texture(_GUIClipTexture, xlv_ClipCoord).a;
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
