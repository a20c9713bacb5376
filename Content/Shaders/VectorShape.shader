// Vector shapes: the vertex colour (alpha 0 on the anti-aliasing fringes) times two textures,
// the first on the first texture coordinates and the second on the second, unlit, alpha-blended
// and drawn from both sides.
Shader "VectorShapes/VertexColor" {
Properties {
    _MainTex ("Texture 1", 2D) = "white" {}
    _SecondTex ("Texture 2", 2D) = "white" {}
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
attribute highp vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
varying lowp vec4 xlv_Color;
varying highp vec2 xlv_TexCoord;
varying highp vec2 xlv_TexCoord1;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_Color = _glesColor;
    xlv_TexCoord = _glesMultiTexCoord0.xy;
    xlv_TexCoord1 = _glesMultiTexCoord1.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _SecondTex;
varying lowp vec4 xlv_Color;
varying highp vec2 xlv_TexCoord;
varying highp vec2 xlv_TexCoord1;
void main() {
    gl_FragColor = texture2D(_MainTex, xlv_TexCoord) * texture2D(_SecondTex, xlv_TexCoord1) * xlv_Color;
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
in highp vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
out lowp vec4 xlv_Color;
out highp vec2 xlv_TexCoord;
out highp vec2 xlv_TexCoord1;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_Color = _glesColor;
    xlv_TexCoord = _glesMultiTexCoord0.xy;
    xlv_TexCoord1 = _glesMultiTexCoord1.xy;
}
#endif
#ifdef FRAGMENT
out lowp vec4 _glesFragColor;
uniform sampler2D _MainTex;
uniform sampler2D _SecondTex;
in lowp vec4 xlv_Color;
in highp vec2 xlv_TexCoord;
in highp vec2 xlv_TexCoord1;
void main() {
    _glesFragColor = texture(_MainTex, xlv_TexCoord) * texture(_SecondTex, xlv_TexCoord1) * xlv_Color;
}
#endif
"
            }
        }
    }
}
Fallback Off
}
