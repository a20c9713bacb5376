// The widget toolkit's shader cut to a panel's clipping rectangle: the main texture's offset and
// scale map the panel-space position to -1..1 across the rectangle; outside it nothing is drawn.
Shader "UI/Colored (Cut)" {
Properties {
    _MainTex ("Texture", 2D) = "white" {}
}
SubShader {
    Tags { "Queue"="Transparent" "IgnoreProjector"="True" "RenderType"="Transparent" }
    Pass {
        Lighting Off Cull Off ZWrite Off Fog { Mode Off }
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
uniform highp vec4 _MainTex_ST;
varying highp vec2 xlv_ClipPosition;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_Color = _glesColor;
    xlv_TexCoord = _glesMultiTexCoord0.xy;
    xlv_ClipPosition = _glesVertex.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying lowp vec4 xlv_Color;
varying highp vec2 xlv_TexCoord;
varying highp vec2 xlv_ClipPosition;
void main() {
    lowp vec4 color = texture2D(_MainTex, xlv_TexCoord) * xlv_Color;
    highp vec2 outside = abs(xlv_ClipPosition);
    if (max(outside.x, outside.y) > 1.0) color.a = 0.0;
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
uniform highp vec4 _MainTex_ST;
out highp vec2 xlv_ClipPosition;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_Color = _glesColor;
    xlv_TexCoord = _glesMultiTexCoord0.xy;
    xlv_ClipPosition = _glesVertex.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
out lowp vec4 _glesFragColor;
uniform sampler2D _MainTex;
in lowp vec4 xlv_Color;
in highp vec2 xlv_TexCoord;
in highp vec2 xlv_ClipPosition;
void main() {
    lowp vec4 color = texture(_MainTex, xlv_TexCoord) * xlv_Color;
    highp vec2 outside = abs(xlv_ClipPosition);
    if (max(outside.x, outside.y) > 1.0) color.a = 0.0;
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
