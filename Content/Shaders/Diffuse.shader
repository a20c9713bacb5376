// The default lit shader: the texture tinted by the colour, lit by the main light and the
// ambient light, per vertex.
Shader "Diffuse" {
Properties {
    _Color ("Main Color", Color) = (1, 1, 1, 1)
    _MainTex ("Base (RGB)", 2D) = "white" {}
}
SubShader {
    Tags { "RenderType"="Opaque" }
    LOD 200
    Pass {
        Name "FORWARD"
        Tags { "LightMode"="ForwardBase" }
        Program "vp" {
            SubProgram {
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform lowp vec4 glstate_lightmodel_ambient;
varying lowp vec3 xlv_Light;
varying highp vec2 xlv_TexCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 worldPos = (_Object2World * _glesVertex).xyz;
    mediump vec3 normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    mediump vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPos * _WorldSpaceLightPos0.w);
    xlv_Light = glstate_lightmodel_ambient.rgb + _LightColor0.rgb * max(0.0, dot(normal, toLight));
    xlv_TexCoord = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying lowp vec3 xlv_Light;
varying highp vec2 xlv_TexCoord;
void main() {
    lowp vec4 albedo = texture2D(_MainTex, xlv_TexCoord) * _Color;
    gl_FragColor = vec4(albedo.rgb * xlv_Light, albedo.a);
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
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform lowp vec4 glstate_lightmodel_ambient;
out lowp vec3 xlv_Light;
out highp vec2 xlv_TexCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 worldPos = (_Object2World * _glesVertex).xyz;
    mediump vec3 normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    mediump vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPos * _WorldSpaceLightPos0.w);
    xlv_Light = glstate_lightmodel_ambient.rgb + _LightColor0.rgb * max(0.0, dot(normal, toLight));
    xlv_TexCoord = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in lowp vec3 xlv_Light;
in highp vec2 xlv_TexCoord;
out lowp vec4 _glesFragColor;
void main() {
    lowp vec4 albedo = texture(_MainTex, xlv_TexCoord) * _Color;
    _glesFragColor = vec4(albedo.rgb * xlv_Light, albedo.a);
}
#endif
"
            }
        }
    }
}
}
