// Particles: the main texture tinted by the vertex colour and the material's tint, alpha
// blended. A texture-sheet particle blends its frame towards the next one: the tangent holds the
// next frame's coordinates (xy) and the blend (z).
Shader "Particles/Alpha Blended" {
Properties {
    _MainTex ("Particle Texture", 2D) = "white" {}
    _TintColor ("Tint", Color) = (1, 1, 1, 1)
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
attribute highp vec4 _glesTANGENT;
uniform highp mat4 glstate_matrix_mvp;
varying lowp vec4 xlv_Color;
varying highp vec2 xlv_TexCoord;
varying highp vec3 xlv_NextFrame;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_Color = _glesColor;
    xlv_TexCoord = _glesMultiTexCoord0.xy;
    xlv_NextFrame = _glesTANGENT.xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _TintColor;
varying lowp vec4 xlv_Color;
varying highp vec2 xlv_TexCoord;
varying highp vec3 xlv_NextFrame;
void main() {
    lowp vec4 frame = mix(texture2D(_MainTex, xlv_TexCoord), texture2D(_MainTex, xlv_NextFrame.xy), xlv_NextFrame.z);
    gl_FragColor = frame * xlv_Color * _TintColor;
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
in highp vec4 _glesTANGENT;
uniform highp mat4 glstate_matrix_mvp;
out lowp vec4 xlv_Color;
out highp vec2 xlv_TexCoord;
out highp vec3 xlv_NextFrame;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_Color = _glesColor;
    xlv_TexCoord = _glesMultiTexCoord0.xy;
    xlv_NextFrame = _glesTANGENT.xyz;
}
#endif
#ifdef FRAGMENT
out lowp vec4 _glesFragColor;
uniform sampler2D _MainTex;
uniform lowp vec4 _TintColor;
in lowp vec4 xlv_Color;
in highp vec2 xlv_TexCoord;
in highp vec3 xlv_NextFrame;
void main() {
    lowp vec4 frame = mix(texture(_MainTex, xlv_TexCoord), texture(_MainTex, xlv_NextFrame.xy), xlv_NextFrame.z);
    _glesFragColor = frame * xlv_Color * _TintColor;
}
#endif
"
            }
        }
    }
}
Fallback Off
}
