// Collects a directional light's shadows into screen space: each pixel's world position is
// rebuilt from the camera depth texture along the ray to the far-plane point of the screen quad's
// corner (given as the normal), taken into the shadow map and compared with its depth. Red holds
// the shadow term (the light's shadow strength where shadowed, 1 where lit), green and blue the
// pixel's depth as a fraction of the far plane, which the screen-space blur weights its taps by.
Shader "Hidden/Internal-PrePassCollectShadows" {
Properties {
    _ShadowMapTexture ("", any) = "" {}
}
SubShader {
    Pass {
        ZTest Always Cull Off ZWrite Off Fog { Mode Off }
        Program "vp" {
            SubProgram { Keywords { "SHADOWS_DEPTH" }
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec4 xlv_ScreenPos;
varying highp vec3 xlv_Ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_ScreenPos = gl_Position;
    xlv_Ray = _glesNormal;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2D _ShadowMapTexture;
varying highp vec4 xlv_ScreenPos;
varying highp vec3 xlv_Ray;
void main() {
    highp vec2 uv = xlv_ScreenPos.xy / xlv_ScreenPos.w * 0.5 + 0.5;
    highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec4 worldPos = _CameraToWorld * vec4(xlv_Ray * depth, 1.0);
    highp vec4 coord = _World2Shadow * worldPos;
    lowp float shadow = mix(_LightShadowData.x, 1.0, (texture2D(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0));
    highp vec2 encoded = fract(vec2(1.0, 255.0) * clamp(depth, 0.0, 0.999));
    encoded.x -= encoded.y / 255.0;
    gl_FragColor = vec4(shadow, encoded, 1.0);
}
#endif
"
            }
            SubProgram { Keywords { "SHADOWS_DEPTH" }
"!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
out highp vec4 xlv_ScreenPos;
out highp vec3 xlv_Ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_ScreenPos = gl_Position;
    xlv_Ray = _glesNormal;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2D _ShadowMapTexture;
in highp vec4 xlv_ScreenPos;
in highp vec3 xlv_Ray;
out lowp vec4 _glesFragColor;
void main() {
    highp vec2 uv = xlv_ScreenPos.xy / xlv_ScreenPos.w * 0.5 + 0.5;
    highp float depth = 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec4 worldPos = _CameraToWorld * vec4(xlv_Ray * depth, 1.0);
    highp vec4 coord = _World2Shadow * worldPos;
    lowp float shadow = mix(_LightShadowData.x, 1.0, (texture(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0));
    highp vec2 encoded = fract(vec2(1.0, 255.0) * clamp(depth, 0.0, 0.999));
    encoded.x -= encoded.y / 255.0;
    _glesFragColor = vec4(shadow, encoded, 1.0);
}
#endif
"
            }
            SubProgram { Keywords { "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec4 xlv_ScreenPos;
varying highp vec3 xlv_Ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_ScreenPos = gl_Position;
    xlv_Ray = _glesNormal;
}
#endif
#ifdef FRAGMENT
#extension GL_EXT_shadow_samplers : require
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
uniform lowp sampler2DShadow _ShadowMapTexture;
varying highp vec4 xlv_ScreenPos;
varying highp vec3 xlv_Ray;
void main() {
    highp vec2 uv = xlv_ScreenPos.xy / xlv_ScreenPos.w * 0.5 + 0.5;
    highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec4 worldPos = _CameraToWorld * vec4(xlv_Ray * depth, 1.0);
    highp vec4 coord = _World2Shadow * worldPos;
    lowp float shadow = mix(_LightShadowData.x, 1.0, shadow2DEXT(_ShadowMapTexture, coord.xyz));
    highp vec2 encoded = fract(vec2(1.0, 255.0) * clamp(depth, 0.0, 0.999));
    encoded.x -= encoded.y / 255.0;
    gl_FragColor = vec4(shadow, encoded, 1.0);
}
#endif
"
            }
            SubProgram { Keywords { "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
"!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
out highp vec4 xlv_ScreenPos;
out highp vec3 xlv_Ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_ScreenPos = gl_Position;
    xlv_Ray = _glesNormal;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
uniform lowp sampler2DShadow _ShadowMapTexture;
in highp vec4 xlv_ScreenPos;
in highp vec3 xlv_Ray;
out lowp vec4 _glesFragColor;
void main() {
    highp vec2 uv = xlv_ScreenPos.xy / xlv_ScreenPos.w * 0.5 + 0.5;
    highp float depth = 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec4 worldPos = _CameraToWorld * vec4(xlv_Ray * depth, 1.0);
    highp vec4 coord = _World2Shadow * worldPos;
    lowp float shadow = mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, coord.xyz));
    highp vec2 encoded = fract(vec2(1.0, 255.0) * clamp(depth, 0.0, 0.999));
    encoded.x -= encoded.y / 255.0;
    _glesFragColor = vec4(shadow, encoded, 1.0);
}
#endif
"
            }
        }
    }
}
}
