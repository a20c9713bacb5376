// Detail meshes on the terrain: their vertex colours lit by the main light, cut out by the
// texture's alpha and faded out towards the detail distance.
Shader "Hidden/TerrainEngine/Details/Vertexlit" {
Properties {
    _MainTex ("Base (RGB) Alpha (A)", 2D) = "white" {}
    _Cutoff ("Cutoff", Float) = 0.5
}
SubShader {
    Tags { "Queue"="Geometry+200" "IgnoreProjector"="True" "RenderType"="Opaque" }
    Pass {
        Tags { "LightMode"="ForwardBase" }
        Cull Off
        Program "vp" {
            SubProgram {
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform lowp vec4 glstate_lightmodel_ambient;
varying lowp vec4 xlv_Color;
varying highp vec2 xlv_TexCoord;
void main() {
    highp vec4 position = _glesVertex;
    highp vec3 toCamera = position.xyz - _CameraPosition.xyz;
    lowp float fade = clamp(2.0 * (1.0 - dot(toCamera, toCamera) * _CameraPosition.w), 0.0, 1.0);
    gl_Position = glstate_matrix_mvp * position;
    mediump vec3 normal = normalize(_glesNormal);
    lowp vec3 light = glstate_lightmodel_ambient.rgb + _LightColor0.rgb * max(0.0, dot(normal, normalize(_WorldSpaceLightPos0.xyz)));
    xlv_Color = vec4(_glesColor.rgb * light, fade);
    xlv_TexCoord = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
varying lowp vec4 xlv_Color;
varying highp vec2 xlv_TexCoord;
void main() {
    lowp vec4 texel = texture2D(_MainTex, xlv_TexCoord);
    if (texel.a * xlv_Color.a < _Cutoff)
        discard;
    gl_FragColor = vec4(texel.rgb * xlv_Color.rgb, 1.0);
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
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform lowp vec4 glstate_lightmodel_ambient;
out lowp vec4 xlv_Color;
out highp vec2 xlv_TexCoord;
void main() {
    highp vec4 position = _glesVertex;
    highp vec3 toCamera = position.xyz - _CameraPosition.xyz;
    lowp float fade = clamp(2.0 * (1.0 - dot(toCamera, toCamera) * _CameraPosition.w), 0.0, 1.0);
    gl_Position = glstate_matrix_mvp * position;
    mediump vec3 normal = normalize(_glesNormal);
    lowp vec3 light = glstate_lightmodel_ambient.rgb + _LightColor0.rgb * max(0.0, dot(normal, normalize(_WorldSpaceLightPos0.xyz)));
    xlv_Color = vec4(_glesColor.rgb * light, fade);
    xlv_TexCoord = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
out lowp vec4 _glesFragColor;
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
in lowp vec4 xlv_Color;
in highp vec2 xlv_TexCoord;
void main() {
    lowp vec4 texel = texture(_MainTex, xlv_TexCoord);
    if (texel.a * xlv_Color.a < _Cutoff)
        discard;
    _glesFragColor = vec4(texel.rgb * xlv_Color.rgb, 1.0);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
