// Draws opaque objects into the camera depth-normals texture (the replacement shader of its pass,
// chosen by "RenderType"): the view-space normal and the depth over the far plane, packed as the
// deferred path's combined depth and normals are.
Shader "Hidden/Camera-DepthNormalTexture" {
SubShader {
    Tags { "RenderType"="Opaque" }
    Pass {
        Fog { Mode Off }
        Program "vp" {
            SubProgram {
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 glstate_matrix_invtrans_modelview0;
uniform highp vec4 _ProjectionParams;
varying mediump vec3 xlv_Normal;
varying highp float xlv_Depth;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_Normal = (glstate_matrix_invtrans_modelview0 * vec4(_glesNormal, 0.0)).xyz;
    xlv_Depth = -(glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w;
}
#endif
#ifdef FRAGMENT
varying mediump vec3 xlv_Normal;
varying highp float xlv_Depth;
/// rg: the view-space normal's x and y in [0, 1] (a visible face looks at the camera, so z is the
/// positive root); ba: the depth over the far plane in two bytes.
lowp vec4 EncodeDepthNormal(highp float depth, mediump vec3 normal) {
    highp vec2 bytes = fract(vec2(1.0, 255.0) * min(depth, 0.99998));
    bytes.x -= bytes.y / 255.0;
    return vec4(normal.xy * 0.5 + 0.5, bytes);
}
void main() {
    gl_FragColor = EncodeDepthNormal(xlv_Depth, normalize(xlv_Normal));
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
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 glstate_matrix_invtrans_modelview0;
uniform highp vec4 _ProjectionParams;
out mediump vec3 xlv_Normal;
out highp float xlv_Depth;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_Normal = (glstate_matrix_invtrans_modelview0 * vec4(_glesNormal, 0.0)).xyz;
    xlv_Depth = -(glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w;
}
#endif
#ifdef FRAGMENT
in mediump vec3 xlv_Normal;
in highp float xlv_Depth;
out lowp vec4 _glesFragColor;
/// rg: the view-space normal's x and y in [0, 1] (a visible face looks at the camera, so z is the
/// positive root); ba: the depth over the far plane in two bytes.
lowp vec4 EncodeDepthNormal(highp float depth, mediump vec3 normal) {
    highp vec2 bytes = fract(vec2(1.0, 255.0) * min(depth, 0.99998));
    bytes.x -= bytes.y / 255.0;
    return vec4(normal.xy * 0.5 + 0.5, bytes);
}
void main() {
    _glesFragColor = EncodeDepthNormal(xlv_Depth, normalize(xlv_Normal));
}
#endif
"
            }
        }
    }
}
Fallback Off
}
