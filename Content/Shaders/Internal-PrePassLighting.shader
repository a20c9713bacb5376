// Draws one light of the deferred lighting path into the light buffer: each pixel's position is
// rebuilt from the camera depth texture along the ray through the light shape's vertex (the
// near-plane point of a screen rectangle, given as the normal), its normal read from the normals
// texture, and the light's diffuse term added ("_LightColor" carries twice the light's colour,
// which the forward shaders take as it is). Pass 0 stores exp2(-light), multiplied into a buffer
// cleared to white; pass 1 (high dynamic range) adds the light itself into a black buffer.
Shader "Hidden/Internal-PrePassLighting" {
Properties {
    _LightTexture0 ("", any) = "" {}
    _LightTextureB0 ("", 2D) = "" {}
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
    highp float cone = lightCoord.w < 0.0 ? length(lightCoord.xy / lightCoord.w - vec2(0.5)) : 1.0;
    atten *= clamp((0.5 - cone) * 10.0, 0.0, 1.0);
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
    highp float cone = lightCoord.w < 0.0 ? length(lightCoord.xy / lightCoord.w - vec2(0.5)) : 1.0;
    atten *= clamp((0.5 - cone) * 10.0, 0.0, 1.0);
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
    highp float cone = lightCoord.w < 0.0 ? length(lightCoord.xy / lightCoord.w - vec2(0.5)) : 1.0;
    atten *= clamp((0.5 - cone) * 10.0, 0.0, 1.0);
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
    highp float cone = lightCoord.w < 0.0 ? length(lightCoord.xy / lightCoord.w - vec2(0.5)) : 1.0;
    atten *= clamp((0.5 - cone) * 10.0, 0.0, 1.0);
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
