// The deferred path's depth-normals texture, drawn over the whole screen from the camera depth
// texture and the base pass's world normals: the view-space normal's x and y and the depth over
// the far plane, packed as the camera's depth-normals pass packs them. The camera space of
// "_WorldToCamera" looks down +z where the view space looks down -z; x and y agree.
Shader "Hidden/Internal-CombineDepthNormals" {
SubShader {
    Pass {
        ZTest Always Cull Off ZWrite Off Fog { Mode Off }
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
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _WorldToCamera;
varying highp vec2 xlv_TexCoord;
/// rg: the view-space normal's x and y in [0, 1] (a visible face looks at the camera, so z is the
/// positive root); ba: the depth over the far plane in two bytes.
lowp vec4 EncodeDepthNormal(highp float depth, mediump vec3 normal) {
    highp vec2 bytes = fract(vec2(1.0, 255.0) * min(depth, 0.99998));
    bytes.x -= bytes.y / 255.0;
    return vec4(normal.xy * 0.5 + 0.5, bytes);
}
void main() {
    highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, xlv_TexCoord).r + _ZBufferParams.y);
    mediump vec3 worldNormal = texture2D(_CameraNormalsTexture, xlv_TexCoord).xyz * 2.0 - 1.0;
    mediump vec3 normal = normalize((_WorldToCamera * vec4(worldNormal, 0.0)).xyz);
    gl_FragColor = EncodeDepthNormal(depth, normal);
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
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _WorldToCamera;
in highp vec2 xlv_TexCoord;
out lowp vec4 _glesFragColor;
/// rg: the view-space normal's x and y in [0, 1] (a visible face looks at the camera, so z is the
/// positive root); ba: the depth over the far plane in two bytes.
lowp vec4 EncodeDepthNormal(highp float depth, mediump vec3 normal) {
    highp vec2 bytes = fract(vec2(1.0, 255.0) * min(depth, 0.99998));
    bytes.x -= bytes.y / 255.0;
    return vec4(normal.xy * 0.5 + 0.5, bytes);
}
void main() {
    highp float depth = 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, xlv_TexCoord).r + _ZBufferParams.y);
    mediump vec3 worldNormal = texture(_CameraNormalsTexture, xlv_TexCoord).xyz * 2.0 - 1.0;
    mediump vec3 normal = normalize((_WorldToCamera * vec4(worldNormal, 0.0)).xyz);
    _glesFragColor = EncodeDepthNormal(depth, normal);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
