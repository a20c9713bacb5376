// Draws one light of the deferred lighting path into the light buffer: each pixel's position is
// rebuilt from the camera depth texture along the ray through the light shape's vertex (the
// near-plane point of a screen rectangle, given as the normal), its normal read from the normals
// texture, and the light's diffuse term added ("_LightColor" carries twice the light's colour,
// which the forward shaders take as it is); a spot light's is weighed by the alpha of its cookie,
// "_LightTexture0" projected over its cone. Pass 0 stores exp2(-light), multiplied into a buffer
// cleared to white; pass 1 (high dynamic range) adds the light itself into a black buffer. The
// shadowed variants darken the light by its shadow: a directional light's collected screen-space
// map, a spot light's depth map, a point light's distance cube; faded out towards the shadow
// distance.
Shader "Hidden/Internal-PrePassLighting" {
Properties {
    _LightTexture0 ("", any) = "" {}
    _LightTextureB0 ("", 2D) = "" {}
    _ShadowMapTexture ("", any) = "" {}
}
SubShader {
    Pass {
        ZWrite Off Blend DstColor Zero Fog { Mode Off }
        Program "vp" {
            SubProgram { Keywords { "DIRECTIONAL" }
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 xlv_ScreenPos;
varying highp vec3 xlv_Ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_ScreenPos = gl_Position;
    highp vec3 viewPos = (glstate_matrix_modelview0 * _glesVertex).xyz;
    xlv_Ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
varying highp vec4 xlv_ScreenPos;
varying highp vec3 xlv_Ray;

void main() {
    highp vec2 uv = xlv_ScreenPos.xy / xlv_ScreenPos.w * 0.5 + 0.5;
    highp vec3 ray = xlv_Ray * (_ProjectionParams.z / xlv_Ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 worldPos = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    mediump vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    mediump vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
    highp vec3 light = 0.5 * _LightColor.rgb * max(0.0, dot(normal, toLight)) * atten;
    gl_FragColor = vec4(exp2(-light), 1.0);
}
#endif
"
            }
            SubProgram { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 xlv_ScreenPos;
varying highp vec3 xlv_Ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_ScreenPos = gl_Position;
    highp vec3 viewPos = (glstate_matrix_modelview0 * _glesVertex).xyz;
    xlv_Ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
varying highp vec4 xlv_ScreenPos;
varying highp vec3 xlv_Ray;
uniform sampler2D _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orvel_ShadowFadeCenterAndType;
lowp float ShadowTerm(highp vec3 worldPos, highp vec2 uv) {
    lowp float lit = texture2D(_ShadowMapTexture, uv).r;
    highp float fadeDistance = length(worldPos - orvel_ShadowFadeCenterAndType.xyz);
    lowp float fade = clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
    return mix(lit, 1.0, fade);
}
void main() {
    highp vec2 uv = xlv_ScreenPos.xy / xlv_ScreenPos.w * 0.5 + 0.5;
    highp vec3 ray = xlv_Ray * (_ProjectionParams.z / xlv_Ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 worldPos = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    mediump vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    mediump vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
    atten *= ShadowTerm(worldPos, uv);
    highp vec3 light = 0.5 * _LightColor.rgb * max(0.0, dot(normal, toLight)) * atten;
    gl_FragColor = vec4(exp2(-light), 1.0);
}
#endif
"
            }
            SubProgram { Keywords { "DIRECTIONAL" }
"!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
out highp vec4 xlv_ScreenPos;
out highp vec3 xlv_Ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_ScreenPos = gl_Position;
    highp vec3 viewPos = (glstate_matrix_modelview0 * _glesVertex).xyz;
    xlv_Ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
in highp vec4 xlv_ScreenPos;
in highp vec3 xlv_Ray;
out lowp vec4 _glesFragColor;
void main() {
    highp vec2 uv = xlv_ScreenPos.xy / xlv_ScreenPos.w * 0.5 + 0.5;
    highp vec3 ray = xlv_Ray * (_ProjectionParams.z / xlv_Ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 worldPos = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    mediump vec3 normal = normalize(texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    mediump vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
    highp vec3 light = 0.5 * _LightColor.rgb * max(0.0, dot(normal, toLight)) * atten;
    _glesFragColor = vec4(exp2(-light), 1.0);
}
#endif
"
            }
            SubProgram { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
"!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
out highp vec4 xlv_ScreenPos;
out highp vec3 xlv_Ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_ScreenPos = gl_Position;
    highp vec3 viewPos = (glstate_matrix_modelview0 * _glesVertex).xyz;
    xlv_Ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
in highp vec4 xlv_ScreenPos;
in highp vec3 xlv_Ray;
out lowp vec4 _glesFragColor;
uniform sampler2D _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orvel_ShadowFadeCenterAndType;
lowp float ShadowTerm(highp vec3 worldPos, highp vec2 uv) {
    lowp float lit = texture(_ShadowMapTexture, uv).r;
    highp float fadeDistance = length(worldPos - orvel_ShadowFadeCenterAndType.xyz);
    lowp float fade = clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
    return mix(lit, 1.0, fade);
}
void main() {
    highp vec2 uv = xlv_ScreenPos.xy / xlv_ScreenPos.w * 0.5 + 0.5;
    highp vec3 ray = xlv_Ray * (_ProjectionParams.z / xlv_Ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 worldPos = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    mediump vec3 normal = normalize(texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    mediump vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
    atten *= ShadowTerm(worldPos, uv);
    highp vec3 light = 0.5 * _LightColor.rgb * max(0.0, dot(normal, toLight)) * atten;
    _glesFragColor = vec4(exp2(-light), 1.0);
}
#endif
"
            }
            SubProgram { Keywords { "POINT" }
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 xlv_ScreenPos;
varying highp vec3 xlv_Ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_ScreenPos = gl_Position;
    highp vec3 viewPos = (glstate_matrix_modelview0 * _glesVertex).xyz;
    xlv_Ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
varying highp vec4 xlv_ScreenPos;
varying highp vec3 xlv_Ray;

void main() {
    highp vec2 uv = xlv_ScreenPos.xy / xlv_ScreenPos.w * 0.5 + 0.5;
    highp vec3 ray = xlv_Ray * (_ProjectionParams.z / xlv_Ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 worldPos = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    mediump vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    highp vec3 delta = _LightPos.xyz - worldPos;
    mediump vec3 toLight = normalize(delta);
    highp float atten = clamp(1.0 - dot(delta, delta) * _LightPos.w, 0.0, 1.0);
    highp vec3 light = 0.5 * _LightColor.rgb * max(0.0, dot(normal, toLight)) * atten;
    gl_FragColor = vec4(exp2(-light), 1.0);
}
#endif
"
            }
            SubProgram { Keywords { "POINT" "SHADOWS_CUBE" }
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 xlv_ScreenPos;
varying highp vec3 xlv_Ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_ScreenPos = gl_Position;
    highp vec3 viewPos = (glstate_matrix_modelview0 * _glesVertex).xyz;
    xlv_Ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
varying highp vec4 xlv_ScreenPos;
varying highp vec3 xlv_Ray;
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orvel_ShadowFadeCenterAndType;
lowp float ShadowTerm(highp vec3 worldPos, highp vec2 uv) {
    highp vec3 fromLight = worldPos - _LightPos.xyz;
    highp float stored = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    highp float distance = length(fromLight) * sqrt(_LightPos.w) * 0.97;
    lowp float lit = distance > stored ? _LightShadowData.x : 1.0;
    highp float fadeDistance = length(worldPos - orvel_ShadowFadeCenterAndType.xyz);
    lowp float fade = clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
    return mix(lit, 1.0, fade);
}
void main() {
    highp vec2 uv = xlv_ScreenPos.xy / xlv_ScreenPos.w * 0.5 + 0.5;
    highp vec3 ray = xlv_Ray * (_ProjectionParams.z / xlv_Ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 worldPos = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    mediump vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    highp vec3 delta = _LightPos.xyz - worldPos;
    mediump vec3 toLight = normalize(delta);
    highp float atten = clamp(1.0 - dot(delta, delta) * _LightPos.w, 0.0, 1.0);
    atten *= ShadowTerm(worldPos, uv);
    highp vec3 light = 0.5 * _LightColor.rgb * max(0.0, dot(normal, toLight)) * atten;
    gl_FragColor = vec4(exp2(-light), 1.0);
}
#endif
"
            }
            SubProgram { Keywords { "POINT" }
"!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
out highp vec4 xlv_ScreenPos;
out highp vec3 xlv_Ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_ScreenPos = gl_Position;
    highp vec3 viewPos = (glstate_matrix_modelview0 * _glesVertex).xyz;
    xlv_Ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
in highp vec4 xlv_ScreenPos;
in highp vec3 xlv_Ray;
out lowp vec4 _glesFragColor;
void main() {
    highp vec2 uv = xlv_ScreenPos.xy / xlv_ScreenPos.w * 0.5 + 0.5;
    highp vec3 ray = xlv_Ray * (_ProjectionParams.z / xlv_Ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 worldPos = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    mediump vec3 normal = normalize(texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    highp vec3 delta = _LightPos.xyz - worldPos;
    mediump vec3 toLight = normalize(delta);
    highp float atten = clamp(1.0 - dot(delta, delta) * _LightPos.w, 0.0, 1.0);
    highp vec3 light = 0.5 * _LightColor.rgb * max(0.0, dot(normal, toLight)) * atten;
    _glesFragColor = vec4(exp2(-light), 1.0);
}
#endif
"
            }
            SubProgram { Keywords { "POINT" "SHADOWS_CUBE" }
"!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
out highp vec4 xlv_ScreenPos;
out highp vec3 xlv_Ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_ScreenPos = gl_Position;
    highp vec3 viewPos = (glstate_matrix_modelview0 * _glesVertex).xyz;
    xlv_Ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
in highp vec4 xlv_ScreenPos;
in highp vec3 xlv_Ray;
out lowp vec4 _glesFragColor;
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orvel_ShadowFadeCenterAndType;
lowp float ShadowTerm(highp vec3 worldPos, highp vec2 uv) {
    highp vec3 fromLight = worldPos - _LightPos.xyz;
    highp float stored = dot(texture(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    highp float distance = length(fromLight) * sqrt(_LightPos.w) * 0.97;
    lowp float lit = distance > stored ? _LightShadowData.x : 1.0;
    highp float fadeDistance = length(worldPos - orvel_ShadowFadeCenterAndType.xyz);
    lowp float fade = clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
    return mix(lit, 1.0, fade);
}
void main() {
    highp vec2 uv = xlv_ScreenPos.xy / xlv_ScreenPos.w * 0.5 + 0.5;
    highp vec3 ray = xlv_Ray * (_ProjectionParams.z / xlv_Ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 worldPos = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    mediump vec3 normal = normalize(texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    highp vec3 delta = _LightPos.xyz - worldPos;
    mediump vec3 toLight = normalize(delta);
    highp float atten = clamp(1.0 - dot(delta, delta) * _LightPos.w, 0.0, 1.0);
    atten *= ShadowTerm(worldPos, uv);
    highp vec3 light = 0.5 * _LightColor.rgb * max(0.0, dot(normal, toLight)) * atten;
    _glesFragColor = vec4(exp2(-light), 1.0);
}
#endif
"
            }
            SubProgram { Keywords { "SPOT" }
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 xlv_ScreenPos;
varying highp vec3 xlv_Ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_ScreenPos = gl_Position;
    highp vec3 viewPos = (glstate_matrix_modelview0 * _glesVertex).xyz;
    xlv_Ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
varying highp vec4 xlv_ScreenPos;
varying highp vec3 xlv_Ray;

void main() {
    highp vec2 uv = xlv_ScreenPos.xy / xlv_ScreenPos.w * 0.5 + 0.5;
    highp vec3 ray = xlv_Ray * (_ProjectionParams.z / xlv_Ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 worldPos = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    mediump vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    highp vec3 delta = _LightPos.xyz - worldPos;
    mediump vec3 toLight = normalize(delta);
    highp float atten = clamp(1.0 - dot(delta, delta) * _LightPos.w, 0.0, 1.0);
    highp vec4 lightCoord = _LightMatrix0 * vec4(worldPos, 1.0);
    lowp float cookie = texture2D(_LightTexture0, lightCoord.xy / lightCoord.w).w;
    atten *= lightCoord.w < 0.0 ? cookie : 0.0;
    highp vec3 light = 0.5 * _LightColor.rgb * max(0.0, dot(normal, toLight)) * atten;
    gl_FragColor = vec4(exp2(-light), 1.0);
}
#endif
"
            }
            SubProgram { Keywords { "SPOT" "SHADOWS_DEPTH" }
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 xlv_ScreenPos;
varying highp vec3 xlv_Ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_ScreenPos = gl_Position;
    highp vec3 viewPos = (glstate_matrix_modelview0 * _glesVertex).xyz;
    xlv_Ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
varying highp vec4 xlv_ScreenPos;
varying highp vec3 xlv_Ray;
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orvel_ShadowFadeCenterAndType;
lowp float ShadowTerm(highp vec3 worldPos, highp vec2 uv) {
    highp vec4 c = _World2Shadow * vec4(worldPos, 1.0);
    lowp float lit = mix(_LightShadowData.x, 1.0, (texture2D(_ShadowMapTexture, c.xy / c.w).r < c.z / c.w ? 0.0 : 1.0));
    highp float fadeDistance = length(worldPos - orvel_ShadowFadeCenterAndType.xyz);
    lowp float fade = clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
    return mix(lit, 1.0, fade);
}
void main() {
    highp vec2 uv = xlv_ScreenPos.xy / xlv_ScreenPos.w * 0.5 + 0.5;
    highp vec3 ray = xlv_Ray * (_ProjectionParams.z / xlv_Ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 worldPos = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    mediump vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    highp vec3 delta = _LightPos.xyz - worldPos;
    mediump vec3 toLight = normalize(delta);
    highp float atten = clamp(1.0 - dot(delta, delta) * _LightPos.w, 0.0, 1.0);
    highp vec4 lightCoord = _LightMatrix0 * vec4(worldPos, 1.0);
    lowp float cookie = texture2D(_LightTexture0, lightCoord.xy / lightCoord.w).w;
    atten *= lightCoord.w < 0.0 ? cookie : 0.0;
    atten *= ShadowTerm(worldPos, uv);
    highp vec3 light = 0.5 * _LightColor.rgb * max(0.0, dot(normal, toLight)) * atten;
    gl_FragColor = vec4(exp2(-light), 1.0);
}
#endif
"
            }
            SubProgram { Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 xlv_ScreenPos;
varying highp vec3 xlv_Ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_ScreenPos = gl_Position;
    highp vec3 viewPos = (glstate_matrix_modelview0 * _glesVertex).xyz;
    xlv_Ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
#extension GL_EXT_shadow_samplers : require
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
varying highp vec4 xlv_ScreenPos;
varying highp vec3 xlv_Ray;
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orvel_ShadowFadeCenterAndType;
lowp float ShadowTerm(highp vec3 worldPos, highp vec2 uv) {
    highp vec4 c = _World2Shadow * vec4(worldPos, 1.0);
    lowp float lit = mix(_LightShadowData.x, 1.0, shadow2DProjEXT(_ShadowMapTexture, c));
    highp float fadeDistance = length(worldPos - orvel_ShadowFadeCenterAndType.xyz);
    lowp float fade = clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
    return mix(lit, 1.0, fade);
}
void main() {
    highp vec2 uv = xlv_ScreenPos.xy / xlv_ScreenPos.w * 0.5 + 0.5;
    highp vec3 ray = xlv_Ray * (_ProjectionParams.z / xlv_Ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 worldPos = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    mediump vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    highp vec3 delta = _LightPos.xyz - worldPos;
    mediump vec3 toLight = normalize(delta);
    highp float atten = clamp(1.0 - dot(delta, delta) * _LightPos.w, 0.0, 1.0);
    highp vec4 lightCoord = _LightMatrix0 * vec4(worldPos, 1.0);
    lowp float cookie = texture2D(_LightTexture0, lightCoord.xy / lightCoord.w).w;
    atten *= lightCoord.w < 0.0 ? cookie : 0.0;
    atten *= ShadowTerm(worldPos, uv);
    highp vec3 light = 0.5 * _LightColor.rgb * max(0.0, dot(normal, toLight)) * atten;
    gl_FragColor = vec4(exp2(-light), 1.0);
}
#endif
"
            }
            SubProgram { Keywords { "SPOT" }
"!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
out highp vec4 xlv_ScreenPos;
out highp vec3 xlv_Ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_ScreenPos = gl_Position;
    highp vec3 viewPos = (glstate_matrix_modelview0 * _glesVertex).xyz;
    xlv_Ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
in highp vec4 xlv_ScreenPos;
in highp vec3 xlv_Ray;
out lowp vec4 _glesFragColor;
void main() {
    highp vec2 uv = xlv_ScreenPos.xy / xlv_ScreenPos.w * 0.5 + 0.5;
    highp vec3 ray = xlv_Ray * (_ProjectionParams.z / xlv_Ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 worldPos = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    mediump vec3 normal = normalize(texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    highp vec3 delta = _LightPos.xyz - worldPos;
    mediump vec3 toLight = normalize(delta);
    highp float atten = clamp(1.0 - dot(delta, delta) * _LightPos.w, 0.0, 1.0);
    highp vec4 lightCoord = _LightMatrix0 * vec4(worldPos, 1.0);
    lowp float cookie = texture(_LightTexture0, lightCoord.xy / lightCoord.w).w;
    atten *= lightCoord.w < 0.0 ? cookie : 0.0;
    highp vec3 light = 0.5 * _LightColor.rgb * max(0.0, dot(normal, toLight)) * atten;
    _glesFragColor = vec4(exp2(-light), 1.0);
}
#endif
"
            }
            SubProgram { Keywords { "SPOT" "SHADOWS_DEPTH" }
"!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
out highp vec4 xlv_ScreenPos;
out highp vec3 xlv_Ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_ScreenPos = gl_Position;
    highp vec3 viewPos = (glstate_matrix_modelview0 * _glesVertex).xyz;
    xlv_Ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
in highp vec4 xlv_ScreenPos;
in highp vec3 xlv_Ray;
out lowp vec4 _glesFragColor;
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orvel_ShadowFadeCenterAndType;
lowp float ShadowTerm(highp vec3 worldPos, highp vec2 uv) {
    highp vec4 c = _World2Shadow * vec4(worldPos, 1.0);
    lowp float lit = mix(_LightShadowData.x, 1.0, (texture(_ShadowMapTexture, c.xy / c.w).r < c.z / c.w ? 0.0 : 1.0));
    highp float fadeDistance = length(worldPos - orvel_ShadowFadeCenterAndType.xyz);
    lowp float fade = clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
    return mix(lit, 1.0, fade);
}
void main() {
    highp vec2 uv = xlv_ScreenPos.xy / xlv_ScreenPos.w * 0.5 + 0.5;
    highp vec3 ray = xlv_Ray * (_ProjectionParams.z / xlv_Ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 worldPos = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    mediump vec3 normal = normalize(texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    highp vec3 delta = _LightPos.xyz - worldPos;
    mediump vec3 toLight = normalize(delta);
    highp float atten = clamp(1.0 - dot(delta, delta) * _LightPos.w, 0.0, 1.0);
    highp vec4 lightCoord = _LightMatrix0 * vec4(worldPos, 1.0);
    lowp float cookie = texture(_LightTexture0, lightCoord.xy / lightCoord.w).w;
    atten *= lightCoord.w < 0.0 ? cookie : 0.0;
    atten *= ShadowTerm(worldPos, uv);
    highp vec3 light = 0.5 * _LightColor.rgb * max(0.0, dot(normal, toLight)) * atten;
    _glesFragColor = vec4(exp2(-light), 1.0);
}
#endif
"
            }
            SubProgram { Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
"!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
out highp vec4 xlv_ScreenPos;
out highp vec3 xlv_Ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_ScreenPos = gl_Position;
    highp vec3 viewPos = (glstate_matrix_modelview0 * _glesVertex).xyz;
    xlv_Ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
in highp vec4 xlv_ScreenPos;
in highp vec3 xlv_Ray;
out lowp vec4 _glesFragColor;
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orvel_ShadowFadeCenterAndType;
lowp float ShadowTerm(highp vec3 worldPos, highp vec2 uv) {
    highp vec4 c = _World2Shadow * vec4(worldPos, 1.0);
    lowp float lit = mix(_LightShadowData.x, 1.0, textureProj(_ShadowMapTexture, c));
    highp float fadeDistance = length(worldPos - orvel_ShadowFadeCenterAndType.xyz);
    lowp float fade = clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
    return mix(lit, 1.0, fade);
}
void main() {
    highp vec2 uv = xlv_ScreenPos.xy / xlv_ScreenPos.w * 0.5 + 0.5;
    highp vec3 ray = xlv_Ray * (_ProjectionParams.z / xlv_Ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 worldPos = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    mediump vec3 normal = normalize(texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    highp vec3 delta = _LightPos.xyz - worldPos;
    mediump vec3 toLight = normalize(delta);
    highp float atten = clamp(1.0 - dot(delta, delta) * _LightPos.w, 0.0, 1.0);
    highp vec4 lightCoord = _LightMatrix0 * vec4(worldPos, 1.0);
    lowp float cookie = texture(_LightTexture0, lightCoord.xy / lightCoord.w).w;
    atten *= lightCoord.w < 0.0 ? cookie : 0.0;
    atten *= ShadowTerm(worldPos, uv);
    highp vec3 light = 0.5 * _LightColor.rgb * max(0.0, dot(normal, toLight)) * atten;
    _glesFragColor = vec4(exp2(-light), 1.0);
}
#endif
"
            }
        }
    }
    Pass {
        ZWrite Off Blend One One Fog { Mode Off }
        Program "vp" {
            SubProgram { Keywords { "DIRECTIONAL" }
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 xlv_ScreenPos;
varying highp vec3 xlv_Ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_ScreenPos = gl_Position;
    highp vec3 viewPos = (glstate_matrix_modelview0 * _glesVertex).xyz;
    xlv_Ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
varying highp vec4 xlv_ScreenPos;
varying highp vec3 xlv_Ray;

void main() {
    highp vec2 uv = xlv_ScreenPos.xy / xlv_ScreenPos.w * 0.5 + 0.5;
    highp vec3 ray = xlv_Ray * (_ProjectionParams.z / xlv_Ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 worldPos = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    mediump vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    mediump vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
    highp vec3 light = 0.5 * _LightColor.rgb * max(0.0, dot(normal, toLight)) * atten;
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
            }
            SubProgram { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 xlv_ScreenPos;
varying highp vec3 xlv_Ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_ScreenPos = gl_Position;
    highp vec3 viewPos = (glstate_matrix_modelview0 * _glesVertex).xyz;
    xlv_Ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
varying highp vec4 xlv_ScreenPos;
varying highp vec3 xlv_Ray;
uniform sampler2D _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orvel_ShadowFadeCenterAndType;
lowp float ShadowTerm(highp vec3 worldPos, highp vec2 uv) {
    lowp float lit = texture2D(_ShadowMapTexture, uv).r;
    highp float fadeDistance = length(worldPos - orvel_ShadowFadeCenterAndType.xyz);
    lowp float fade = clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
    return mix(lit, 1.0, fade);
}
void main() {
    highp vec2 uv = xlv_ScreenPos.xy / xlv_ScreenPos.w * 0.5 + 0.5;
    highp vec3 ray = xlv_Ray * (_ProjectionParams.z / xlv_Ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 worldPos = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    mediump vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    mediump vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
    atten *= ShadowTerm(worldPos, uv);
    highp vec3 light = 0.5 * _LightColor.rgb * max(0.0, dot(normal, toLight)) * atten;
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
            }
            SubProgram { Keywords { "DIRECTIONAL" }
"!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
out highp vec4 xlv_ScreenPos;
out highp vec3 xlv_Ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_ScreenPos = gl_Position;
    highp vec3 viewPos = (glstate_matrix_modelview0 * _glesVertex).xyz;
    xlv_Ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
in highp vec4 xlv_ScreenPos;
in highp vec3 xlv_Ray;
out lowp vec4 _glesFragColor;
void main() {
    highp vec2 uv = xlv_ScreenPos.xy / xlv_ScreenPos.w * 0.5 + 0.5;
    highp vec3 ray = xlv_Ray * (_ProjectionParams.z / xlv_Ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 worldPos = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    mediump vec3 normal = normalize(texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    mediump vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
    highp vec3 light = 0.5 * _LightColor.rgb * max(0.0, dot(normal, toLight)) * atten;
    _glesFragColor = vec4(light, 0.0);
}
#endif
"
            }
            SubProgram { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
"!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
out highp vec4 xlv_ScreenPos;
out highp vec3 xlv_Ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_ScreenPos = gl_Position;
    highp vec3 viewPos = (glstate_matrix_modelview0 * _glesVertex).xyz;
    xlv_Ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
in highp vec4 xlv_ScreenPos;
in highp vec3 xlv_Ray;
out lowp vec4 _glesFragColor;
uniform sampler2D _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orvel_ShadowFadeCenterAndType;
lowp float ShadowTerm(highp vec3 worldPos, highp vec2 uv) {
    lowp float lit = texture(_ShadowMapTexture, uv).r;
    highp float fadeDistance = length(worldPos - orvel_ShadowFadeCenterAndType.xyz);
    lowp float fade = clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
    return mix(lit, 1.0, fade);
}
void main() {
    highp vec2 uv = xlv_ScreenPos.xy / xlv_ScreenPos.w * 0.5 + 0.5;
    highp vec3 ray = xlv_Ray * (_ProjectionParams.z / xlv_Ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 worldPos = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    mediump vec3 normal = normalize(texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    mediump vec3 toLight = -_LightDir.xyz;
    highp float atten = 1.0;
    atten *= ShadowTerm(worldPos, uv);
    highp vec3 light = 0.5 * _LightColor.rgb * max(0.0, dot(normal, toLight)) * atten;
    _glesFragColor = vec4(light, 0.0);
}
#endif
"
            }
            SubProgram { Keywords { "POINT" }
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 xlv_ScreenPos;
varying highp vec3 xlv_Ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_ScreenPos = gl_Position;
    highp vec3 viewPos = (glstate_matrix_modelview0 * _glesVertex).xyz;
    xlv_Ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
varying highp vec4 xlv_ScreenPos;
varying highp vec3 xlv_Ray;

void main() {
    highp vec2 uv = xlv_ScreenPos.xy / xlv_ScreenPos.w * 0.5 + 0.5;
    highp vec3 ray = xlv_Ray * (_ProjectionParams.z / xlv_Ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 worldPos = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    mediump vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    highp vec3 delta = _LightPos.xyz - worldPos;
    mediump vec3 toLight = normalize(delta);
    highp float atten = clamp(1.0 - dot(delta, delta) * _LightPos.w, 0.0, 1.0);
    highp vec3 light = 0.5 * _LightColor.rgb * max(0.0, dot(normal, toLight)) * atten;
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
            }
            SubProgram { Keywords { "POINT" "SHADOWS_CUBE" }
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 xlv_ScreenPos;
varying highp vec3 xlv_Ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_ScreenPos = gl_Position;
    highp vec3 viewPos = (glstate_matrix_modelview0 * _glesVertex).xyz;
    xlv_Ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
varying highp vec4 xlv_ScreenPos;
varying highp vec3 xlv_Ray;
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orvel_ShadowFadeCenterAndType;
lowp float ShadowTerm(highp vec3 worldPos, highp vec2 uv) {
    highp vec3 fromLight = worldPos - _LightPos.xyz;
    highp float stored = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    highp float distance = length(fromLight) * sqrt(_LightPos.w) * 0.97;
    lowp float lit = distance > stored ? _LightShadowData.x : 1.0;
    highp float fadeDistance = length(worldPos - orvel_ShadowFadeCenterAndType.xyz);
    lowp float fade = clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
    return mix(lit, 1.0, fade);
}
void main() {
    highp vec2 uv = xlv_ScreenPos.xy / xlv_ScreenPos.w * 0.5 + 0.5;
    highp vec3 ray = xlv_Ray * (_ProjectionParams.z / xlv_Ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 worldPos = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    mediump vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    highp vec3 delta = _LightPos.xyz - worldPos;
    mediump vec3 toLight = normalize(delta);
    highp float atten = clamp(1.0 - dot(delta, delta) * _LightPos.w, 0.0, 1.0);
    atten *= ShadowTerm(worldPos, uv);
    highp vec3 light = 0.5 * _LightColor.rgb * max(0.0, dot(normal, toLight)) * atten;
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
            }
            SubProgram { Keywords { "POINT" }
"!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
out highp vec4 xlv_ScreenPos;
out highp vec3 xlv_Ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_ScreenPos = gl_Position;
    highp vec3 viewPos = (glstate_matrix_modelview0 * _glesVertex).xyz;
    xlv_Ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
in highp vec4 xlv_ScreenPos;
in highp vec3 xlv_Ray;
out lowp vec4 _glesFragColor;
void main() {
    highp vec2 uv = xlv_ScreenPos.xy / xlv_ScreenPos.w * 0.5 + 0.5;
    highp vec3 ray = xlv_Ray * (_ProjectionParams.z / xlv_Ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 worldPos = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    mediump vec3 normal = normalize(texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    highp vec3 delta = _LightPos.xyz - worldPos;
    mediump vec3 toLight = normalize(delta);
    highp float atten = clamp(1.0 - dot(delta, delta) * _LightPos.w, 0.0, 1.0);
    highp vec3 light = 0.5 * _LightColor.rgb * max(0.0, dot(normal, toLight)) * atten;
    _glesFragColor = vec4(light, 0.0);
}
#endif
"
            }
            SubProgram { Keywords { "POINT" "SHADOWS_CUBE" }
"!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
out highp vec4 xlv_ScreenPos;
out highp vec3 xlv_Ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_ScreenPos = gl_Position;
    highp vec3 viewPos = (glstate_matrix_modelview0 * _glesVertex).xyz;
    xlv_Ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
in highp vec4 xlv_ScreenPos;
in highp vec3 xlv_Ray;
out lowp vec4 _glesFragColor;
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orvel_ShadowFadeCenterAndType;
lowp float ShadowTerm(highp vec3 worldPos, highp vec2 uv) {
    highp vec3 fromLight = worldPos - _LightPos.xyz;
    highp float stored = dot(texture(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    highp float distance = length(fromLight) * sqrt(_LightPos.w) * 0.97;
    lowp float lit = distance > stored ? _LightShadowData.x : 1.0;
    highp float fadeDistance = length(worldPos - orvel_ShadowFadeCenterAndType.xyz);
    lowp float fade = clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
    return mix(lit, 1.0, fade);
}
void main() {
    highp vec2 uv = xlv_ScreenPos.xy / xlv_ScreenPos.w * 0.5 + 0.5;
    highp vec3 ray = xlv_Ray * (_ProjectionParams.z / xlv_Ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 worldPos = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    mediump vec3 normal = normalize(texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    highp vec3 delta = _LightPos.xyz - worldPos;
    mediump vec3 toLight = normalize(delta);
    highp float atten = clamp(1.0 - dot(delta, delta) * _LightPos.w, 0.0, 1.0);
    atten *= ShadowTerm(worldPos, uv);
    highp vec3 light = 0.5 * _LightColor.rgb * max(0.0, dot(normal, toLight)) * atten;
    _glesFragColor = vec4(light, 0.0);
}
#endif
"
            }
            SubProgram { Keywords { "SPOT" }
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 xlv_ScreenPos;
varying highp vec3 xlv_Ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_ScreenPos = gl_Position;
    highp vec3 viewPos = (glstate_matrix_modelview0 * _glesVertex).xyz;
    xlv_Ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
varying highp vec4 xlv_ScreenPos;
varying highp vec3 xlv_Ray;

void main() {
    highp vec2 uv = xlv_ScreenPos.xy / xlv_ScreenPos.w * 0.5 + 0.5;
    highp vec3 ray = xlv_Ray * (_ProjectionParams.z / xlv_Ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 worldPos = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    mediump vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    highp vec3 delta = _LightPos.xyz - worldPos;
    mediump vec3 toLight = normalize(delta);
    highp float atten = clamp(1.0 - dot(delta, delta) * _LightPos.w, 0.0, 1.0);
    highp vec4 lightCoord = _LightMatrix0 * vec4(worldPos, 1.0);
    lowp float cookie = texture2D(_LightTexture0, lightCoord.xy / lightCoord.w).w;
    atten *= lightCoord.w < 0.0 ? cookie : 0.0;
    highp vec3 light = 0.5 * _LightColor.rgb * max(0.0, dot(normal, toLight)) * atten;
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
            }
            SubProgram { Keywords { "SPOT" "SHADOWS_DEPTH" }
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 xlv_ScreenPos;
varying highp vec3 xlv_Ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_ScreenPos = gl_Position;
    highp vec3 viewPos = (glstate_matrix_modelview0 * _glesVertex).xyz;
    xlv_Ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
varying highp vec4 xlv_ScreenPos;
varying highp vec3 xlv_Ray;
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orvel_ShadowFadeCenterAndType;
lowp float ShadowTerm(highp vec3 worldPos, highp vec2 uv) {
    highp vec4 c = _World2Shadow * vec4(worldPos, 1.0);
    lowp float lit = mix(_LightShadowData.x, 1.0, (texture2D(_ShadowMapTexture, c.xy / c.w).r < c.z / c.w ? 0.0 : 1.0));
    highp float fadeDistance = length(worldPos - orvel_ShadowFadeCenterAndType.xyz);
    lowp float fade = clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
    return mix(lit, 1.0, fade);
}
void main() {
    highp vec2 uv = xlv_ScreenPos.xy / xlv_ScreenPos.w * 0.5 + 0.5;
    highp vec3 ray = xlv_Ray * (_ProjectionParams.z / xlv_Ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 worldPos = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    mediump vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    highp vec3 delta = _LightPos.xyz - worldPos;
    mediump vec3 toLight = normalize(delta);
    highp float atten = clamp(1.0 - dot(delta, delta) * _LightPos.w, 0.0, 1.0);
    highp vec4 lightCoord = _LightMatrix0 * vec4(worldPos, 1.0);
    lowp float cookie = texture2D(_LightTexture0, lightCoord.xy / lightCoord.w).w;
    atten *= lightCoord.w < 0.0 ? cookie : 0.0;
    atten *= ShadowTerm(worldPos, uv);
    highp vec3 light = 0.5 * _LightColor.rgb * max(0.0, dot(normal, toLight)) * atten;
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
            }
            SubProgram { Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 xlv_ScreenPos;
varying highp vec3 xlv_Ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_ScreenPos = gl_Position;
    highp vec3 viewPos = (glstate_matrix_modelview0 * _glesVertex).xyz;
    xlv_Ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
#extension GL_EXT_shadow_samplers : require
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
varying highp vec4 xlv_ScreenPos;
varying highp vec3 xlv_Ray;
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orvel_ShadowFadeCenterAndType;
lowp float ShadowTerm(highp vec3 worldPos, highp vec2 uv) {
    highp vec4 c = _World2Shadow * vec4(worldPos, 1.0);
    lowp float lit = mix(_LightShadowData.x, 1.0, shadow2DProjEXT(_ShadowMapTexture, c));
    highp float fadeDistance = length(worldPos - orvel_ShadowFadeCenterAndType.xyz);
    lowp float fade = clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
    return mix(lit, 1.0, fade);
}
void main() {
    highp vec2 uv = xlv_ScreenPos.xy / xlv_ScreenPos.w * 0.5 + 0.5;
    highp vec3 ray = xlv_Ray * (_ProjectionParams.z / xlv_Ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 worldPos = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    mediump vec3 normal = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    highp vec3 delta = _LightPos.xyz - worldPos;
    mediump vec3 toLight = normalize(delta);
    highp float atten = clamp(1.0 - dot(delta, delta) * _LightPos.w, 0.0, 1.0);
    highp vec4 lightCoord = _LightMatrix0 * vec4(worldPos, 1.0);
    lowp float cookie = texture2D(_LightTexture0, lightCoord.xy / lightCoord.w).w;
    atten *= lightCoord.w < 0.0 ? cookie : 0.0;
    atten *= ShadowTerm(worldPos, uv);
    highp vec3 light = 0.5 * _LightColor.rgb * max(0.0, dot(normal, toLight)) * atten;
    gl_FragColor = vec4(light, 0.0);
}
#endif
"
            }
            SubProgram { Keywords { "SPOT" }
"!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
out highp vec4 xlv_ScreenPos;
out highp vec3 xlv_Ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_ScreenPos = gl_Position;
    highp vec3 viewPos = (glstate_matrix_modelview0 * _glesVertex).xyz;
    xlv_Ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
in highp vec4 xlv_ScreenPos;
in highp vec3 xlv_Ray;
out lowp vec4 _glesFragColor;
void main() {
    highp vec2 uv = xlv_ScreenPos.xy / xlv_ScreenPos.w * 0.5 + 0.5;
    highp vec3 ray = xlv_Ray * (_ProjectionParams.z / xlv_Ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 worldPos = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    mediump vec3 normal = normalize(texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    highp vec3 delta = _LightPos.xyz - worldPos;
    mediump vec3 toLight = normalize(delta);
    highp float atten = clamp(1.0 - dot(delta, delta) * _LightPos.w, 0.0, 1.0);
    highp vec4 lightCoord = _LightMatrix0 * vec4(worldPos, 1.0);
    lowp float cookie = texture(_LightTexture0, lightCoord.xy / lightCoord.w).w;
    atten *= lightCoord.w < 0.0 ? cookie : 0.0;
    highp vec3 light = 0.5 * _LightColor.rgb * max(0.0, dot(normal, toLight)) * atten;
    _glesFragColor = vec4(light, 0.0);
}
#endif
"
            }
            SubProgram { Keywords { "SPOT" "SHADOWS_DEPTH" }
"!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
out highp vec4 xlv_ScreenPos;
out highp vec3 xlv_Ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_ScreenPos = gl_Position;
    highp vec3 viewPos = (glstate_matrix_modelview0 * _glesVertex).xyz;
    xlv_Ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
in highp vec4 xlv_ScreenPos;
in highp vec3 xlv_Ray;
out lowp vec4 _glesFragColor;
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orvel_ShadowFadeCenterAndType;
lowp float ShadowTerm(highp vec3 worldPos, highp vec2 uv) {
    highp vec4 c = _World2Shadow * vec4(worldPos, 1.0);
    lowp float lit = mix(_LightShadowData.x, 1.0, (texture(_ShadowMapTexture, c.xy / c.w).r < c.z / c.w ? 0.0 : 1.0));
    highp float fadeDistance = length(worldPos - orvel_ShadowFadeCenterAndType.xyz);
    lowp float fade = clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
    return mix(lit, 1.0, fade);
}
void main() {
    highp vec2 uv = xlv_ScreenPos.xy / xlv_ScreenPos.w * 0.5 + 0.5;
    highp vec3 ray = xlv_Ray * (_ProjectionParams.z / xlv_Ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 worldPos = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    mediump vec3 normal = normalize(texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    highp vec3 delta = _LightPos.xyz - worldPos;
    mediump vec3 toLight = normalize(delta);
    highp float atten = clamp(1.0 - dot(delta, delta) * _LightPos.w, 0.0, 1.0);
    highp vec4 lightCoord = _LightMatrix0 * vec4(worldPos, 1.0);
    lowp float cookie = texture(_LightTexture0, lightCoord.xy / lightCoord.w).w;
    atten *= lightCoord.w < 0.0 ? cookie : 0.0;
    atten *= ShadowTerm(worldPos, uv);
    highp vec3 light = 0.5 * _LightColor.rgb * max(0.0, dot(normal, toLight)) * atten;
    _glesFragColor = vec4(light, 0.0);
}
#endif
"
            }
            SubProgram { Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
"!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
out highp vec4 xlv_ScreenPos;
out highp vec3 xlv_Ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_ScreenPos = gl_Position;
    highp vec3 viewPos = (glstate_matrix_modelview0 * _glesVertex).xyz;
    xlv_Ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
in highp vec4 xlv_ScreenPos;
in highp vec3 xlv_Ray;
out lowp vec4 _glesFragColor;
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orvel_ShadowFadeCenterAndType;
lowp float ShadowTerm(highp vec3 worldPos, highp vec2 uv) {
    highp vec4 c = _World2Shadow * vec4(worldPos, 1.0);
    lowp float lit = mix(_LightShadowData.x, 1.0, textureProj(_ShadowMapTexture, c));
    highp float fadeDistance = length(worldPos - orvel_ShadowFadeCenterAndType.xyz);
    lowp float fade = clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
    return mix(lit, 1.0, fade);
}
void main() {
    highp vec2 uv = xlv_ScreenPos.xy / xlv_ScreenPos.w * 0.5 + 0.5;
    highp vec3 ray = xlv_Ray * (_ProjectionParams.z / xlv_Ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 worldPos = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    mediump vec3 normal = normalize(texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    highp vec3 delta = _LightPos.xyz - worldPos;
    mediump vec3 toLight = normalize(delta);
    highp float atten = clamp(1.0 - dot(delta, delta) * _LightPos.w, 0.0, 1.0);
    highp vec4 lightCoord = _LightMatrix0 * vec4(worldPos, 1.0);
    lowp float cookie = texture(_LightTexture0, lightCoord.xy / lightCoord.w).w;
    atten *= lightCoord.w < 0.0 ? cookie : 0.0;
    atten *= ShadowTerm(worldPos, uv);
    highp vec3 light = 0.5 * _LightColor.rgb * max(0.0, dot(normal, toLight)) * atten;
    _glesFragColor = vec4(light, 0.0);
}
#endif
"
            }
        }
    }
}
}
