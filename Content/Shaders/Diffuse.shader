// The default lit shader: the texture tinted by the colour, lit by the main light and the
// ambient light per vertex, by each further per-pixel light per pixel (a spot light only where
// the alpha of its cookie, "_LightTexture0" projected over its cone, lets it through), and
// darkened where the lights' shadow maps say the surface is shadowed. Its caster pass writes the
// shadow maps.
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
            SubProgram { Keywords { "SHADOWS_OFF" } 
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
varying lowp vec3 xlv_Ambient;
varying lowp vec3 xlv_Light;
varying highp vec2 xlv_TexCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 worldPos = _Object2World * _glesVertex;
    mediump vec3 normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    mediump vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPos.xyz * _WorldSpaceLightPos0.w);
    xlv_Ambient = glstate_lightmodel_ambient.rgb;
    xlv_Light = _LightColor0.rgb * max(0.0, dot(normal, toLight));
    xlv_TexCoord = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying lowp vec3 xlv_Ambient;
varying lowp vec3 xlv_Light;
varying highp vec2 xlv_TexCoord;
void main() {
    lowp vec4 albedo = texture2D(_MainTex, xlv_TexCoord) * _Color;
    lowp vec3 light = xlv_Ambient + xlv_Light;
    gl_FragColor = vec4(albedo.rgb * light, albedo.a);
}
#endif
"
            }
            SubProgram { Keywords { "SHADOWS_OFF" } 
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
out lowp vec3 xlv_Ambient;
out lowp vec3 xlv_Light;
out highp vec2 xlv_TexCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 worldPos = _Object2World * _glesVertex;
    mediump vec3 normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    mediump vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPos.xyz * _WorldSpaceLightPos0.w);
    xlv_Ambient = glstate_lightmodel_ambient.rgb;
    xlv_Light = _LightColor0.rgb * max(0.0, dot(normal, toLight));
    xlv_TexCoord = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in lowp vec3 xlv_Ambient;
in lowp vec3 xlv_Light;
in highp vec2 xlv_TexCoord;
out lowp vec4 _glesFragColor;
void main() {
    lowp vec4 albedo = texture(_MainTex, xlv_TexCoord) * _Color;
    lowp vec3 light = xlv_Ambient + xlv_Light;
    _glesFragColor = vec4(albedo.rgb * light, albedo.a);
}
#endif
"
            }
            SubProgram { Keywords { "SHADOWS_SCREEN" } 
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
uniform highp mat4 _World2Shadow;
varying lowp vec3 xlv_Ambient;
varying lowp vec3 xlv_Light;
varying highp vec2 xlv_TexCoord;
varying highp vec4 xlv_ShadowCoord;
varying highp vec3 xlv_WorldPos;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 worldPos = _Object2World * _glesVertex;
    mediump vec3 normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    mediump vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPos.xyz * _WorldSpaceLightPos0.w);
    xlv_Ambient = glstate_lightmodel_ambient.rgb;
    xlv_Light = _LightColor0.rgb * max(0.0, dot(normal, toLight));
    xlv_TexCoord = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_ShadowCoord = _World2Shadow * worldPos;
    xlv_WorldPos = worldPos.xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying lowp vec3 xlv_Ambient;
varying lowp vec3 xlv_Light;
varying highp vec2 xlv_TexCoord;
varying highp vec4 xlv_ShadowCoord;
varying highp vec3 xlv_WorldPos;
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orvel_ShadowFadeCenterAndType;
lowp float ShadowTerm(highp vec4 c, highp vec3 worldPos) {
    lowp float lit = mix(_LightShadowData.x, 1.0, (texture2D(_ShadowMapTexture, c.xy).r < c.z ? 0.0 : 1.0));
    highp float fadeDistance = length(worldPos - orvel_ShadowFadeCenterAndType.xyz);
    lowp float fade = clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
    return mix(lit, 1.0, fade);
}
void main() {
    lowp vec4 albedo = texture2D(_MainTex, xlv_TexCoord) * _Color;
    lowp vec3 light = xlv_Ambient + xlv_Light * ShadowTerm(xlv_ShadowCoord, xlv_WorldPos);
    gl_FragColor = vec4(albedo.rgb * light, albedo.a);
}
#endif
"
            }
            SubProgram { Keywords { "SHADOWS_SCREEN" } 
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
uniform highp mat4 _World2Shadow;
out lowp vec3 xlv_Ambient;
out lowp vec3 xlv_Light;
out highp vec2 xlv_TexCoord;
out highp vec4 xlv_ShadowCoord;
out highp vec3 xlv_WorldPos;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 worldPos = _Object2World * _glesVertex;
    mediump vec3 normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    mediump vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPos.xyz * _WorldSpaceLightPos0.w);
    xlv_Ambient = glstate_lightmodel_ambient.rgb;
    xlv_Light = _LightColor0.rgb * max(0.0, dot(normal, toLight));
    xlv_TexCoord = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_ShadowCoord = _World2Shadow * worldPos;
    xlv_WorldPos = worldPos.xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in lowp vec3 xlv_Ambient;
in lowp vec3 xlv_Light;
in highp vec2 xlv_TexCoord;
in highp vec4 xlv_ShadowCoord;
in highp vec3 xlv_WorldPos;
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orvel_ShadowFadeCenterAndType;
lowp float ShadowTerm(highp vec4 c, highp vec3 worldPos) {
    lowp float lit = mix(_LightShadowData.x, 1.0, (texture(_ShadowMapTexture, c.xy).r < c.z ? 0.0 : 1.0));
    highp float fadeDistance = length(worldPos - orvel_ShadowFadeCenterAndType.xyz);
    lowp float fade = clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
    return mix(lit, 1.0, fade);
}
out lowp vec4 _glesFragColor;
void main() {
    lowp vec4 albedo = texture(_MainTex, xlv_TexCoord) * _Color;
    lowp vec3 light = xlv_Ambient + xlv_Light * ShadowTerm(xlv_ShadowCoord, xlv_WorldPos);
    _glesFragColor = vec4(albedo.rgb * light, albedo.a);
}
#endif
"
            }
            SubProgram { Keywords { "SHADOWS_SCREEN" "SHADOWS_NATIVE" } 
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
uniform highp mat4 _World2Shadow;
varying lowp vec3 xlv_Ambient;
varying lowp vec3 xlv_Light;
varying highp vec2 xlv_TexCoord;
varying highp vec4 xlv_ShadowCoord;
varying highp vec3 xlv_WorldPos;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 worldPos = _Object2World * _glesVertex;
    mediump vec3 normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    mediump vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPos.xyz * _WorldSpaceLightPos0.w);
    xlv_Ambient = glstate_lightmodel_ambient.rgb;
    xlv_Light = _LightColor0.rgb * max(0.0, dot(normal, toLight));
    xlv_TexCoord = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_ShadowCoord = _World2Shadow * worldPos;
    xlv_WorldPos = worldPos.xyz;
}
#endif
#ifdef FRAGMENT
#extension GL_EXT_shadow_samplers : require
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying lowp vec3 xlv_Ambient;
varying lowp vec3 xlv_Light;
varying highp vec2 xlv_TexCoord;
varying highp vec4 xlv_ShadowCoord;
varying highp vec3 xlv_WorldPos;
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orvel_ShadowFadeCenterAndType;
lowp float ShadowTerm(highp vec4 c, highp vec3 worldPos) {
    lowp float lit = mix(_LightShadowData.x, 1.0, shadow2DEXT(_ShadowMapTexture, c.xyz));
    highp float fadeDistance = length(worldPos - orvel_ShadowFadeCenterAndType.xyz);
    lowp float fade = clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
    return mix(lit, 1.0, fade);
}
void main() {
    lowp vec4 albedo = texture2D(_MainTex, xlv_TexCoord) * _Color;
    lowp vec3 light = xlv_Ambient + xlv_Light * ShadowTerm(xlv_ShadowCoord, xlv_WorldPos);
    gl_FragColor = vec4(albedo.rgb * light, albedo.a);
}
#endif
"
            }
            SubProgram { Keywords { "SHADOWS_SCREEN" "SHADOWS_NATIVE" } 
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
uniform highp mat4 _World2Shadow;
out lowp vec3 xlv_Ambient;
out lowp vec3 xlv_Light;
out highp vec2 xlv_TexCoord;
out highp vec4 xlv_ShadowCoord;
out highp vec3 xlv_WorldPos;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 worldPos = _Object2World * _glesVertex;
    mediump vec3 normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    mediump vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPos.xyz * _WorldSpaceLightPos0.w);
    xlv_Ambient = glstate_lightmodel_ambient.rgb;
    xlv_Light = _LightColor0.rgb * max(0.0, dot(normal, toLight));
    xlv_TexCoord = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_ShadowCoord = _World2Shadow * worldPos;
    xlv_WorldPos = worldPos.xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in lowp vec3 xlv_Ambient;
in lowp vec3 xlv_Light;
in highp vec2 xlv_TexCoord;
in highp vec4 xlv_ShadowCoord;
in highp vec3 xlv_WorldPos;
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orvel_ShadowFadeCenterAndType;
lowp float ShadowTerm(highp vec4 c, highp vec3 worldPos) {
    lowp float lit = mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, c.xyz));
    highp float fadeDistance = length(worldPos - orvel_ShadowFadeCenterAndType.xyz);
    lowp float fade = clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
    return mix(lit, 1.0, fade);
}
out lowp vec4 _glesFragColor;
void main() {
    lowp vec4 albedo = texture(_MainTex, xlv_TexCoord) * _Color;
    lowp vec3 light = xlv_Ambient + xlv_Light * ShadowTerm(xlv_ShadowCoord, xlv_WorldPos);
    _glesFragColor = vec4(albedo.rgb * light, albedo.a);
}
#endif
"
            }
        }
    }
    Pass {
        Name "FORWARD"
        Tags { "LightMode"="ForwardAdd" }
        ZWrite Off Blend One One
        Program "vp" {
            SubProgram { Keywords { "DIRECTIONAL" "SHADOWS_OFF" } 
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
varying highp vec3 xlv_WorldPos;
varying mediump vec3 xlv_Normal;
varying highp vec2 xlv_TexCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 worldPos = _Object2World * _glesVertex;
    xlv_WorldPos = worldPos.xyz;
    xlv_Normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
    xlv_TexCoord = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
varying highp vec3 xlv_WorldPos;
varying mediump vec3 xlv_Normal;
varying highp vec2 xlv_TexCoord;
void main() {
    lowp vec4 albedo = texture2D(_MainTex, xlv_TexCoord) * _Color;
    mediump vec3 normal = normalize(xlv_Normal);
    mediump vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_WorldPos * _WorldSpaceLightPos0.w);
    lowp float atten = 1.0;
    lowp vec3 light = _LightColor0.rgb * max(0.0, dot(normal, toLight)) * atten;
    gl_FragColor = vec4(albedo.rgb * light, 0.0);
}
#endif
"
            }
            SubProgram { Keywords { "DIRECTIONAL" "SHADOWS_OFF" } 
"!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in mediump vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
out highp vec3 xlv_WorldPos;
out mediump vec3 xlv_Normal;
out highp vec2 xlv_TexCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 worldPos = _Object2World * _glesVertex;
    xlv_WorldPos = worldPos.xyz;
    xlv_Normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
    xlv_TexCoord = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
in highp vec3 xlv_WorldPos;
in mediump vec3 xlv_Normal;
in highp vec2 xlv_TexCoord;
out lowp vec4 _glesFragColor;
void main() {
    lowp vec4 albedo = texture(_MainTex, xlv_TexCoord) * _Color;
    mediump vec3 normal = normalize(xlv_Normal);
    mediump vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_WorldPos * _WorldSpaceLightPos0.w);
    lowp float atten = 1.0;
    lowp vec3 light = _LightColor0.rgb * max(0.0, dot(normal, toLight)) * atten;
    _glesFragColor = vec4(albedo.rgb * light, 0.0);
}
#endif
"
            }
            SubProgram { Keywords { "SPOT" "SHADOWS_OFF" } 
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
varying highp vec3 xlv_WorldPos;
varying mediump vec3 xlv_Normal;
varying highp vec2 xlv_TexCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 worldPos = _Object2World * _glesVertex;
    xlv_WorldPos = worldPos.xyz;
    xlv_Normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
    xlv_TexCoord = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec3 xlv_WorldPos;
varying mediump vec3 xlv_Normal;
varying highp vec2 xlv_TexCoord;
void main() {
    lowp vec4 albedo = texture2D(_MainTex, xlv_TexCoord) * _Color;
    mediump vec3 normal = normalize(xlv_Normal);
    mediump vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_WorldPos * _WorldSpaceLightPos0.w);
    highp vec4 lightCoord = _LightMatrix0 * vec4(xlv_WorldPos, 1.0);
    highp float range = dot(lightCoord.xyz, lightCoord.xyz);
    lowp float atten = clamp(1.0 - range, 0.0, 1.0);
    lowp float cookie = texture2D(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).w;
    atten *= lightCoord.w > 0.0 ? cookie : 0.0;
    lowp vec3 light = _LightColor0.rgb * max(0.0, dot(normal, toLight)) * atten;
    gl_FragColor = vec4(albedo.rgb * light, 0.0);
}
#endif
"
            }
            SubProgram { Keywords { "SPOT" "SHADOWS_OFF" } 
"!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in mediump vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
out highp vec3 xlv_WorldPos;
out mediump vec3 xlv_Normal;
out highp vec2 xlv_TexCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 worldPos = _Object2World * _glesVertex;
    xlv_WorldPos = worldPos.xyz;
    xlv_Normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
    xlv_TexCoord = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
in highp vec3 xlv_WorldPos;
in mediump vec3 xlv_Normal;
in highp vec2 xlv_TexCoord;
out lowp vec4 _glesFragColor;
void main() {
    lowp vec4 albedo = texture(_MainTex, xlv_TexCoord) * _Color;
    mediump vec3 normal = normalize(xlv_Normal);
    mediump vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_WorldPos * _WorldSpaceLightPos0.w);
    highp vec4 lightCoord = _LightMatrix0 * vec4(xlv_WorldPos, 1.0);
    highp float range = dot(lightCoord.xyz, lightCoord.xyz);
    lowp float atten = clamp(1.0 - range, 0.0, 1.0);
    lowp float cookie = texture(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).w;
    atten *= lightCoord.w > 0.0 ? cookie : 0.0;
    lowp vec3 light = _LightColor0.rgb * max(0.0, dot(normal, toLight)) * atten;
    _glesFragColor = vec4(albedo.rgb * light, 0.0);
}
#endif
"
            }
            SubProgram { Keywords { "POINT" "SHADOWS_OFF" } 
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
varying highp vec3 xlv_WorldPos;
varying mediump vec3 xlv_Normal;
varying highp vec2 xlv_TexCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 worldPos = _Object2World * _glesVertex;
    xlv_WorldPos = worldPos.xyz;
    xlv_Normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
    xlv_TexCoord = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
varying highp vec3 xlv_WorldPos;
varying mediump vec3 xlv_Normal;
varying highp vec2 xlv_TexCoord;
void main() {
    lowp vec4 albedo = texture2D(_MainTex, xlv_TexCoord) * _Color;
    mediump vec3 normal = normalize(xlv_Normal);
    mediump vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_WorldPos * _WorldSpaceLightPos0.w);
    highp vec4 lightCoord = _LightMatrix0 * vec4(xlv_WorldPos, 1.0);
    highp float range = dot(lightCoord.xyz, lightCoord.xyz);
    lowp float atten = clamp(1.0 - range, 0.0, 1.0);
    lowp vec3 light = _LightColor0.rgb * max(0.0, dot(normal, toLight)) * atten;
    gl_FragColor = vec4(albedo.rgb * light, 0.0);
}
#endif
"
            }
            SubProgram { Keywords { "POINT" "SHADOWS_OFF" } 
"!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in mediump vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
out highp vec3 xlv_WorldPos;
out mediump vec3 xlv_Normal;
out highp vec2 xlv_TexCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 worldPos = _Object2World * _glesVertex;
    xlv_WorldPos = worldPos.xyz;
    xlv_Normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
    xlv_TexCoord = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
in highp vec3 xlv_WorldPos;
in mediump vec3 xlv_Normal;
in highp vec2 xlv_TexCoord;
out lowp vec4 _glesFragColor;
void main() {
    lowp vec4 albedo = texture(_MainTex, xlv_TexCoord) * _Color;
    mediump vec3 normal = normalize(xlv_Normal);
    mediump vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_WorldPos * _WorldSpaceLightPos0.w);
    highp vec4 lightCoord = _LightMatrix0 * vec4(xlv_WorldPos, 1.0);
    highp float range = dot(lightCoord.xyz, lightCoord.xyz);
    lowp float atten = clamp(1.0 - range, 0.0, 1.0);
    lowp vec3 light = _LightColor0.rgb * max(0.0, dot(normal, toLight)) * atten;
    _glesFragColor = vec4(albedo.rgb * light, 0.0);
}
#endif
"
            }
            SubProgram { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" } 
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp mat4 _World2Shadow;
varying highp vec3 xlv_WorldPos;
varying mediump vec3 xlv_Normal;
varying highp vec2 xlv_TexCoord;
varying highp vec4 xlv_ShadowCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 worldPos = _Object2World * _glesVertex;
    xlv_WorldPos = worldPos.xyz;
    xlv_Normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
    xlv_TexCoord = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_ShadowCoord = _World2Shadow * worldPos;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
varying highp vec3 xlv_WorldPos;
varying mediump vec3 xlv_Normal;
varying highp vec2 xlv_TexCoord;
varying highp vec4 xlv_ShadowCoord;
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orvel_ShadowFadeCenterAndType;
lowp float ShadowTerm(highp vec4 c, highp vec3 worldPos) {
    lowp float lit = mix(_LightShadowData.x, 1.0, (texture2D(_ShadowMapTexture, c.xy).r < c.z ? 0.0 : 1.0));
    highp float fadeDistance = length(worldPos - orvel_ShadowFadeCenterAndType.xyz);
    lowp float fade = clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
    return mix(lit, 1.0, fade);
}
void main() {
    lowp vec4 albedo = texture2D(_MainTex, xlv_TexCoord) * _Color;
    mediump vec3 normal = normalize(xlv_Normal);
    mediump vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_WorldPos * _WorldSpaceLightPos0.w);
    lowp float atten = 1.0;
    atten *= ShadowTerm(xlv_ShadowCoord, xlv_WorldPos);
    lowp vec3 light = _LightColor0.rgb * max(0.0, dot(normal, toLight)) * atten;
    gl_FragColor = vec4(albedo.rgb * light, 0.0);
}
#endif
"
            }
            SubProgram { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" } 
"!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in mediump vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp mat4 _World2Shadow;
out highp vec3 xlv_WorldPos;
out mediump vec3 xlv_Normal;
out highp vec2 xlv_TexCoord;
out highp vec4 xlv_ShadowCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 worldPos = _Object2World * _glesVertex;
    xlv_WorldPos = worldPos.xyz;
    xlv_Normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
    xlv_TexCoord = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_ShadowCoord = _World2Shadow * worldPos;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
in highp vec3 xlv_WorldPos;
in mediump vec3 xlv_Normal;
in highp vec2 xlv_TexCoord;
in highp vec4 xlv_ShadowCoord;
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orvel_ShadowFadeCenterAndType;
lowp float ShadowTerm(highp vec4 c, highp vec3 worldPos) {
    lowp float lit = mix(_LightShadowData.x, 1.0, (texture(_ShadowMapTexture, c.xy).r < c.z ? 0.0 : 1.0));
    highp float fadeDistance = length(worldPos - orvel_ShadowFadeCenterAndType.xyz);
    lowp float fade = clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
    return mix(lit, 1.0, fade);
}
out lowp vec4 _glesFragColor;
void main() {
    lowp vec4 albedo = texture(_MainTex, xlv_TexCoord) * _Color;
    mediump vec3 normal = normalize(xlv_Normal);
    mediump vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_WorldPos * _WorldSpaceLightPos0.w);
    lowp float atten = 1.0;
    atten *= ShadowTerm(xlv_ShadowCoord, xlv_WorldPos);
    lowp vec3 light = _LightColor0.rgb * max(0.0, dot(normal, toLight)) * atten;
    _glesFragColor = vec4(albedo.rgb * light, 0.0);
}
#endif
"
            }
            SubProgram { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } 
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp mat4 _World2Shadow;
varying highp vec3 xlv_WorldPos;
varying mediump vec3 xlv_Normal;
varying highp vec2 xlv_TexCoord;
varying highp vec4 xlv_ShadowCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 worldPos = _Object2World * _glesVertex;
    xlv_WorldPos = worldPos.xyz;
    xlv_Normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
    xlv_TexCoord = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_ShadowCoord = _World2Shadow * worldPos;
}
#endif
#ifdef FRAGMENT
#extension GL_EXT_shadow_samplers : require
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
varying highp vec3 xlv_WorldPos;
varying mediump vec3 xlv_Normal;
varying highp vec2 xlv_TexCoord;
varying highp vec4 xlv_ShadowCoord;
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orvel_ShadowFadeCenterAndType;
lowp float ShadowTerm(highp vec4 c, highp vec3 worldPos) {
    lowp float lit = mix(_LightShadowData.x, 1.0, shadow2DEXT(_ShadowMapTexture, c.xyz));
    highp float fadeDistance = length(worldPos - orvel_ShadowFadeCenterAndType.xyz);
    lowp float fade = clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
    return mix(lit, 1.0, fade);
}
void main() {
    lowp vec4 albedo = texture2D(_MainTex, xlv_TexCoord) * _Color;
    mediump vec3 normal = normalize(xlv_Normal);
    mediump vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_WorldPos * _WorldSpaceLightPos0.w);
    lowp float atten = 1.0;
    atten *= ShadowTerm(xlv_ShadowCoord, xlv_WorldPos);
    lowp vec3 light = _LightColor0.rgb * max(0.0, dot(normal, toLight)) * atten;
    gl_FragColor = vec4(albedo.rgb * light, 0.0);
}
#endif
"
            }
            SubProgram { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" "SHADOWS_NATIVE" } 
"!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in mediump vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp mat4 _World2Shadow;
out highp vec3 xlv_WorldPos;
out mediump vec3 xlv_Normal;
out highp vec2 xlv_TexCoord;
out highp vec4 xlv_ShadowCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 worldPos = _Object2World * _glesVertex;
    xlv_WorldPos = worldPos.xyz;
    xlv_Normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
    xlv_TexCoord = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_ShadowCoord = _World2Shadow * worldPos;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
in highp vec3 xlv_WorldPos;
in mediump vec3 xlv_Normal;
in highp vec2 xlv_TexCoord;
in highp vec4 xlv_ShadowCoord;
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orvel_ShadowFadeCenterAndType;
lowp float ShadowTerm(highp vec4 c, highp vec3 worldPos) {
    lowp float lit = mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, c.xyz));
    highp float fadeDistance = length(worldPos - orvel_ShadowFadeCenterAndType.xyz);
    lowp float fade = clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
    return mix(lit, 1.0, fade);
}
out lowp vec4 _glesFragColor;
void main() {
    lowp vec4 albedo = texture(_MainTex, xlv_TexCoord) * _Color;
    mediump vec3 normal = normalize(xlv_Normal);
    mediump vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_WorldPos * _WorldSpaceLightPos0.w);
    lowp float atten = 1.0;
    atten *= ShadowTerm(xlv_ShadowCoord, xlv_WorldPos);
    lowp vec3 light = _LightColor0.rgb * max(0.0, dot(normal, toLight)) * atten;
    _glesFragColor = vec4(albedo.rgb * light, 0.0);
}
#endif
"
            }
            SubProgram { Keywords { "SPOT" "SHADOWS_DEPTH" } 
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp mat4 _World2Shadow;
varying highp vec3 xlv_WorldPos;
varying mediump vec3 xlv_Normal;
varying highp vec2 xlv_TexCoord;
varying highp vec4 xlv_ShadowCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 worldPos = _Object2World * _glesVertex;
    xlv_WorldPos = worldPos.xyz;
    xlv_Normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
    xlv_TexCoord = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_ShadowCoord = _World2Shadow * worldPos;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec3 xlv_WorldPos;
varying mediump vec3 xlv_Normal;
varying highp vec2 xlv_TexCoord;
varying highp vec4 xlv_ShadowCoord;
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orvel_ShadowFadeCenterAndType;
lowp float ShadowTerm(highp vec4 c, highp vec3 worldPos) {
    lowp float lit = mix(_LightShadowData.x, 1.0, (texture2D(_ShadowMapTexture, c.xy / c.w).r < c.z / c.w ? 0.0 : 1.0));
    highp float fadeDistance = length(worldPos - orvel_ShadowFadeCenterAndType.xyz);
    lowp float fade = clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
    return mix(lit, 1.0, fade);
}
void main() {
    lowp vec4 albedo = texture2D(_MainTex, xlv_TexCoord) * _Color;
    mediump vec3 normal = normalize(xlv_Normal);
    mediump vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_WorldPos * _WorldSpaceLightPos0.w);
    highp vec4 lightCoord = _LightMatrix0 * vec4(xlv_WorldPos, 1.0);
    highp float range = dot(lightCoord.xyz, lightCoord.xyz);
    lowp float atten = clamp(1.0 - range, 0.0, 1.0);
    lowp float cookie = texture2D(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).w;
    atten *= lightCoord.w > 0.0 ? cookie : 0.0;
    atten *= ShadowTerm(xlv_ShadowCoord, xlv_WorldPos);
    lowp vec3 light = _LightColor0.rgb * max(0.0, dot(normal, toLight)) * atten;
    gl_FragColor = vec4(albedo.rgb * light, 0.0);
}
#endif
"
            }
            SubProgram { Keywords { "SPOT" "SHADOWS_DEPTH" } 
"!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in mediump vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp mat4 _World2Shadow;
out highp vec3 xlv_WorldPos;
out mediump vec3 xlv_Normal;
out highp vec2 xlv_TexCoord;
out highp vec4 xlv_ShadowCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 worldPos = _Object2World * _glesVertex;
    xlv_WorldPos = worldPos.xyz;
    xlv_Normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
    xlv_TexCoord = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_ShadowCoord = _World2Shadow * worldPos;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
in highp vec3 xlv_WorldPos;
in mediump vec3 xlv_Normal;
in highp vec2 xlv_TexCoord;
in highp vec4 xlv_ShadowCoord;
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orvel_ShadowFadeCenterAndType;
lowp float ShadowTerm(highp vec4 c, highp vec3 worldPos) {
    lowp float lit = mix(_LightShadowData.x, 1.0, (texture(_ShadowMapTexture, c.xy / c.w).r < c.z / c.w ? 0.0 : 1.0));
    highp float fadeDistance = length(worldPos - orvel_ShadowFadeCenterAndType.xyz);
    lowp float fade = clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
    return mix(lit, 1.0, fade);
}
out lowp vec4 _glesFragColor;
void main() {
    lowp vec4 albedo = texture(_MainTex, xlv_TexCoord) * _Color;
    mediump vec3 normal = normalize(xlv_Normal);
    mediump vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_WorldPos * _WorldSpaceLightPos0.w);
    highp vec4 lightCoord = _LightMatrix0 * vec4(xlv_WorldPos, 1.0);
    highp float range = dot(lightCoord.xyz, lightCoord.xyz);
    lowp float atten = clamp(1.0 - range, 0.0, 1.0);
    lowp float cookie = texture(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).w;
    atten *= lightCoord.w > 0.0 ? cookie : 0.0;
    atten *= ShadowTerm(xlv_ShadowCoord, xlv_WorldPos);
    lowp vec3 light = _LightColor0.rgb * max(0.0, dot(normal, toLight)) * atten;
    _glesFragColor = vec4(albedo.rgb * light, 0.0);
}
#endif
"
            }
            SubProgram { Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" } 
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp mat4 _World2Shadow;
varying highp vec3 xlv_WorldPos;
varying mediump vec3 xlv_Normal;
varying highp vec2 xlv_TexCoord;
varying highp vec4 xlv_ShadowCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 worldPos = _Object2World * _glesVertex;
    xlv_WorldPos = worldPos.xyz;
    xlv_Normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
    xlv_TexCoord = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_ShadowCoord = _World2Shadow * worldPos;
}
#endif
#ifdef FRAGMENT
#extension GL_EXT_shadow_samplers : require
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec3 xlv_WorldPos;
varying mediump vec3 xlv_Normal;
varying highp vec2 xlv_TexCoord;
varying highp vec4 xlv_ShadowCoord;
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orvel_ShadowFadeCenterAndType;
lowp float ShadowTerm(highp vec4 c, highp vec3 worldPos) {
    lowp float lit = mix(_LightShadowData.x, 1.0, shadow2DProjEXT(_ShadowMapTexture, c));
    highp float fadeDistance = length(worldPos - orvel_ShadowFadeCenterAndType.xyz);
    lowp float fade = clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
    return mix(lit, 1.0, fade);
}
void main() {
    lowp vec4 albedo = texture2D(_MainTex, xlv_TexCoord) * _Color;
    mediump vec3 normal = normalize(xlv_Normal);
    mediump vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_WorldPos * _WorldSpaceLightPos0.w);
    highp vec4 lightCoord = _LightMatrix0 * vec4(xlv_WorldPos, 1.0);
    highp float range = dot(lightCoord.xyz, lightCoord.xyz);
    lowp float atten = clamp(1.0 - range, 0.0, 1.0);
    lowp float cookie = texture2D(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).w;
    atten *= lightCoord.w > 0.0 ? cookie : 0.0;
    atten *= ShadowTerm(xlv_ShadowCoord, xlv_WorldPos);
    lowp vec3 light = _LightColor0.rgb * max(0.0, dot(normal, toLight)) * atten;
    gl_FragColor = vec4(albedo.rgb * light, 0.0);
}
#endif
"
            }
            SubProgram { Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" } 
"!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in mediump vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp mat4 _World2Shadow;
out highp vec3 xlv_WorldPos;
out mediump vec3 xlv_Normal;
out highp vec2 xlv_TexCoord;
out highp vec4 xlv_ShadowCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 worldPos = _Object2World * _glesVertex;
    xlv_WorldPos = worldPos.xyz;
    xlv_Normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
    xlv_TexCoord = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_ShadowCoord = _World2Shadow * worldPos;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
in highp vec3 xlv_WorldPos;
in mediump vec3 xlv_Normal;
in highp vec2 xlv_TexCoord;
in highp vec4 xlv_ShadowCoord;
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orvel_ShadowFadeCenterAndType;
lowp float ShadowTerm(highp vec4 c, highp vec3 worldPos) {
    lowp float lit = mix(_LightShadowData.x, 1.0, textureProj(_ShadowMapTexture, c));
    highp float fadeDistance = length(worldPos - orvel_ShadowFadeCenterAndType.xyz);
    lowp float fade = clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
    return mix(lit, 1.0, fade);
}
out lowp vec4 _glesFragColor;
void main() {
    lowp vec4 albedo = texture(_MainTex, xlv_TexCoord) * _Color;
    mediump vec3 normal = normalize(xlv_Normal);
    mediump vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_WorldPos * _WorldSpaceLightPos0.w);
    highp vec4 lightCoord = _LightMatrix0 * vec4(xlv_WorldPos, 1.0);
    highp float range = dot(lightCoord.xyz, lightCoord.xyz);
    lowp float atten = clamp(1.0 - range, 0.0, 1.0);
    lowp float cookie = texture(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).w;
    atten *= lightCoord.w > 0.0 ? cookie : 0.0;
    atten *= ShadowTerm(xlv_ShadowCoord, xlv_WorldPos);
    lowp vec3 light = _LightColor0.rgb * max(0.0, dot(normal, toLight)) * atten;
    _glesFragColor = vec4(albedo.rgb * light, 0.0);
}
#endif
"
            }
            SubProgram { Keywords { "POINT" "SHADOWS_CUBE" } 
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
varying highp vec3 xlv_WorldPos;
varying mediump vec3 xlv_Normal;
varying highp vec2 xlv_TexCoord;
varying highp vec4 xlv_ShadowCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 worldPos = _Object2World * _glesVertex;
    xlv_WorldPos = worldPos.xyz;
    xlv_Normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
    xlv_TexCoord = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_ShadowCoord = worldPos;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
varying highp vec3 xlv_WorldPos;
varying mediump vec3 xlv_Normal;
varying highp vec2 xlv_TexCoord;
varying highp vec4 xlv_ShadowCoord;
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orvel_ShadowFadeCenterAndType;
lowp float ShadowTerm(highp vec4 c, highp vec3 worldPos) {
    highp vec3 toLight = worldPos - _LightPositionRange.xyz;
    highp float stored = dot(textureCube(_ShadowMapTexture, toLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    highp float distance = length(toLight) * _LightPositionRange.w * 0.97;
    lowp float lit = distance > stored ? _LightShadowData.x : 1.0;
    highp float fadeDistance = length(worldPos - orvel_ShadowFadeCenterAndType.xyz);
    lowp float fade = clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
    return mix(lit, 1.0, fade);
}
void main() {
    lowp vec4 albedo = texture2D(_MainTex, xlv_TexCoord) * _Color;
    mediump vec3 normal = normalize(xlv_Normal);
    mediump vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_WorldPos * _WorldSpaceLightPos0.w);
    highp vec4 lightCoord = _LightMatrix0 * vec4(xlv_WorldPos, 1.0);
    highp float range = dot(lightCoord.xyz, lightCoord.xyz);
    lowp float atten = clamp(1.0 - range, 0.0, 1.0);
    atten *= ShadowTerm(xlv_ShadowCoord, xlv_WorldPos);
    lowp vec3 light = _LightColor0.rgb * max(0.0, dot(normal, toLight)) * atten;
    gl_FragColor = vec4(albedo.rgb * light, 0.0);
}
#endif
"
            }
            SubProgram { Keywords { "POINT" "SHADOWS_CUBE" } 
"!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in mediump vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
out highp vec3 xlv_WorldPos;
out mediump vec3 xlv_Normal;
out highp vec2 xlv_TexCoord;
out highp vec4 xlv_ShadowCoord;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 worldPos = _Object2World * _glesVertex;
    xlv_WorldPos = worldPos.xyz;
    xlv_Normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
    xlv_TexCoord = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    xlv_ShadowCoord = worldPos;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
in highp vec3 xlv_WorldPos;
in mediump vec3 xlv_Normal;
in highp vec2 xlv_TexCoord;
in highp vec4 xlv_ShadowCoord;
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orvel_ShadowFadeCenterAndType;
lowp float ShadowTerm(highp vec4 c, highp vec3 worldPos) {
    highp vec3 toLight = worldPos - _LightPositionRange.xyz;
    highp float stored = dot(texture(_ShadowMapTexture, toLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    highp float distance = length(toLight) * _LightPositionRange.w * 0.97;
    lowp float lit = distance > stored ? _LightShadowData.x : 1.0;
    highp float fadeDistance = length(worldPos - orvel_ShadowFadeCenterAndType.xyz);
    lowp float fade = clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
    return mix(lit, 1.0, fade);
}
out lowp vec4 _glesFragColor;
void main() {
    lowp vec4 albedo = texture(_MainTex, xlv_TexCoord) * _Color;
    mediump vec3 normal = normalize(xlv_Normal);
    mediump vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_WorldPos * _WorldSpaceLightPos0.w);
    highp vec4 lightCoord = _LightMatrix0 * vec4(xlv_WorldPos, 1.0);
    highp float range = dot(lightCoord.xyz, lightCoord.xyz);
    lowp float atten = clamp(1.0 - range, 0.0, 1.0);
    atten *= ShadowTerm(xlv_ShadowCoord, xlv_WorldPos);
    lowp vec3 light = _LightColor0.rgb * max(0.0, dot(normal, toLight)) * atten;
    _glesFragColor = vec4(albedo.rgb * light, 0.0);
}
#endif
"
            }
        }
    }
    Pass {
        Name "SHADOWCASTER"
        Tags { "LightMode"="ShadowCaster" }
        ZWrite On ZTest LEqual Cull Off Offset 1, 1 Fog { Mode Off }
        Program "vp" {
            SubProgram { 
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 orvel_LightShadowBias;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    // Directional maps push the casters away from the light by the light's bias.
    gl_Position.z += orvel_LightShadowBias.x * orvel_LightShadowBias.y * gl_Position.w;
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
uniform highp vec4 orvel_LightShadowBias;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    // Directional maps push the casters away from the light by the light's bias.
    gl_Position.z += orvel_LightShadowBias.x * orvel_LightShadowBias.y * gl_Position.w;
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
            SubProgram { Keywords { "SHADOWS_CUBE" } 
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _LightPositionRange;
varying highp vec3 xlv_ToLight;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_ToLight = (_Object2World * _glesVertex).xyz - _LightPositionRange.xyz;
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _LightPositionRange;
varying highp vec3 xlv_ToLight;
void main() {
    highp float distance = min(length(xlv_ToLight) * _LightPositionRange.w, 0.999);
    highp vec4 encoded = fract(vec4(1.0, 255.0, 65025.0, 16581375.0) * distance);
    gl_FragColor = encoded - encoded.yzww * vec4(1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);
}
#endif
"
            }
            SubProgram { Keywords { "SHADOWS_CUBE" } 
"!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _LightPositionRange;
out highp vec3 xlv_ToLight;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_ToLight = (_Object2World * _glesVertex).xyz - _LightPositionRange.xyz;
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _LightPositionRange;
in highp vec3 xlv_ToLight;
out lowp vec4 _glesFragColor;
void main() {
    highp float distance = min(length(xlv_ToLight) * _LightPositionRange.w, 0.999);
    highp vec4 encoded = fract(vec4(1.0, 255.0, 65025.0, 16581375.0) * distance);
    _glesFragColor = encoded - encoded.yzww * vec4(1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);
}
#endif
"
            }
        }
    }
}
}
