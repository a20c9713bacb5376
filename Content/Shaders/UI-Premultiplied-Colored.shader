// The widget toolkit's shader for textures with premultiplied alpha: the main texture tinted by the
// vertex colour, blended as premultiplied.
Shader "UI/Premultiplied Colored" {
Properties {
    _MainTex ("Texture", 2D) = "white" {}
}
SubShader {
    Tags { "Queue"="Transparent" "IgnoreProjector"="True" "RenderType"="Transparent" }
    Pass {
        Lighting Off Cull Off ZWrite Off Fog { Mode Off }
        Blend One OneMinusSrcAlpha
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
void main() {
    lowp vec4 color = texture2D(_MainTex, xlv_TexCoord) * xlv_Color;
    gl_FragColor = vec4(color.rgb * color.a, color.a);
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
void main() {
    lowp vec4 color = texture(_MainTex, xlv_TexCoord) * xlv_Color;
    _glesFragColor = vec4(color.rgb * color.a, color.a);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
