// Draws opaque objects into the camera depth texture (the replacement shader of its depth pass,
// chosen by "RenderType"): only their depth is written, so the colour target bound with the depth
// (the deferred path's normals) keeps what it holds.
Shader "Hidden/Camera-DepthTexture" {
SubShader {
    Tags { "RenderType"="Opaque" }
    Pass {
        ColorMask 0 Fog { Mode Off }
        Program "vp" {
            SubProgram {
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
void main() {
    gl_FragColor = vec4(0.0);
}
#endif
"
            }
            SubProgram {
"!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
out lowp vec4 _glesFragColor;
void main() {
    _glesFragColor = vec4(0.0);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
