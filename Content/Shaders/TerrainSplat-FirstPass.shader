// Terrain patches near the camera, four splat layers at a time: each layer's texture tiled by
// its scale and offset, weighted by one channel of the control texture over the whole terrain
// and lit per vertex by the main light and the ambient light. The first group of four layers; further
// groups add onto it with the add pass.
Shader "Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass" {
Properties {
    _Control ("Control (RGBA)", 2D) = "red" {}
    _Splat3 ("Layer 3 (A)", 2D) = "white" {}
    _Splat2 ("Layer 2 (B)", 2D) = "white" {}
    _Splat1 ("Layer 1 (G)", 2D) = "white" {}
    _Splat0 ("Layer 0 (R)", 2D) = "white" {}
    _MainTex ("BaseMap (RGB)", 2D) = "white" {}
}
SubShader {
    Tags { "SplatCount"="4" "Queue"="Geometry-100" "IgnoreProjector"="True" "RenderType"="Opaque" }
    Pass {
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
uniform highp vec4 _Splat0_ST;
uniform highp vec4 _Splat1_ST;
uniform highp vec4 _Splat2_ST;
uniform highp vec4 _Splat3_ST;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform lowp vec4 glstate_lightmodel_ambient;
varying highp vec2 xlv_Control;
varying highp vec4 xlv_Splat01;
varying highp vec4 xlv_Splat23;
varying lowp vec3 xlv_Light;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 worldPos = _Object2World * _glesVertex;
    mediump vec3 normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    mediump vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPos.xyz * _WorldSpaceLightPos0.w);
    highp vec2 uv = _glesMultiTexCoord0.xy;
    xlv_Control = uv;
    xlv_Splat01 = vec4(uv * _Splat0_ST.xy + _Splat0_ST.zw, uv * _Splat1_ST.xy + _Splat1_ST.zw);
    xlv_Splat23 = vec4(uv * _Splat2_ST.xy + _Splat2_ST.zw, uv * _Splat3_ST.xy + _Splat3_ST.zw);
    xlv_Light = glstate_lightmodel_ambient.rgb + _LightColor0.rgb * max(0.0, dot(normal, toLight));
}
#endif
#ifdef FRAGMENT
uniform sampler2D _Control;
uniform sampler2D _Splat0;
uniform sampler2D _Splat1;
uniform sampler2D _Splat2;
uniform sampler2D _Splat3;
varying highp vec2 xlv_Control;
varying highp vec4 xlv_Splat01;
varying highp vec4 xlv_Splat23;
varying lowp vec3 xlv_Light;
void main() {
    lowp vec4 control = texture2D(_Control, xlv_Control);
    lowp vec3 albedo = control.r * texture2D(_Splat0, xlv_Splat01.xy).rgb + control.g * texture2D(_Splat1, xlv_Splat01.zw).rgb +
                       control.b * texture2D(_Splat2, xlv_Splat23.xy).rgb + control.a * texture2D(_Splat3, xlv_Splat23.zw).rgb;
    gl_FragColor = vec4(albedo * xlv_Light, 1.0);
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
uniform highp vec4 _Splat0_ST;
uniform highp vec4 _Splat1_ST;
uniform highp vec4 _Splat2_ST;
uniform highp vec4 _Splat3_ST;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform lowp vec4 glstate_lightmodel_ambient;
out highp vec2 xlv_Control;
out highp vec4 xlv_Splat01;
out highp vec4 xlv_Splat23;
out lowp vec3 xlv_Light;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 worldPos = _Object2World * _glesVertex;
    mediump vec3 normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    mediump vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPos.xyz * _WorldSpaceLightPos0.w);
    highp vec2 uv = _glesMultiTexCoord0.xy;
    xlv_Control = uv;
    xlv_Splat01 = vec4(uv * _Splat0_ST.xy + _Splat0_ST.zw, uv * _Splat1_ST.xy + _Splat1_ST.zw);
    xlv_Splat23 = vec4(uv * _Splat2_ST.xy + _Splat2_ST.zw, uv * _Splat3_ST.xy + _Splat3_ST.zw);
    xlv_Light = glstate_lightmodel_ambient.rgb + _LightColor0.rgb * max(0.0, dot(normal, toLight));
}
#endif
#ifdef FRAGMENT
out lowp vec4 _glesFragColor;
uniform sampler2D _Control;
uniform sampler2D _Splat0;
uniform sampler2D _Splat1;
uniform sampler2D _Splat2;
uniform sampler2D _Splat3;
in highp vec2 xlv_Control;
in highp vec4 xlv_Splat01;
in highp vec4 xlv_Splat23;
in lowp vec3 xlv_Light;
void main() {
    lowp vec4 control = texture(_Control, xlv_Control);
    lowp vec3 albedo = control.r * texture(_Splat0, xlv_Splat01.xy).rgb + control.g * texture(_Splat1, xlv_Splat01.zw).rgb +
                       control.b * texture(_Splat2, xlv_Splat23.xy).rgb + control.a * texture(_Splat3, xlv_Splat23.zw).rgb;
    _glesFragColor = vec4(albedo * xlv_Light, 1.0);
}
#endif
"
            }
        }
    }
}
Dependency "AddPassShader" = "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass"
Dependency "BaseMapShader" = "Diffuse"
Fallback Off
}
