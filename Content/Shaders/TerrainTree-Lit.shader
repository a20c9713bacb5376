// Trees near the camera: the prototype mesh scaled by the tree's width and height, squashed
// toward the camera-facing plane as it nears the billboard distance, lit by the first tree light
// and the ambient, tinted and cut out; its billboard picture comes from the atlas shader.
Shader "Nature/Terrain/Tree Lit" {
Properties {
    _Color ("Main Color", Color) = (1, 1, 1, 1)
    _MainTex ("Base (RGB) Alpha (A)", 2D) = "white" {}
    _Cutoff ("Alpha cutoff", Float) = 0.5
}
SubShader {
    Tags { "Queue"="AlphaTest" "RenderType"="TreeOpaque" }
    Pass {
        Tags { "LightMode"="ForwardBase" }
        Cull Off
        Program "vp" {
            SubProgram {
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _Scale;
uniform highp vec4 _SquashPlaneNormal;
uniform highp float _SquashAmount;
uniform highp vec4 _TerrainTreeLightDirections0;
uniform lowp vec4 _TerrainTreeLightColors0;
uniform lowp vec4 glstate_lightmodel_ambient;
varying lowp vec3 xlv_Light;
varying highp vec2 xlv_TexCoord;
void main() {
    highp vec4 position = vec4(_glesVertex.xyz * _Scale.xyz, 1.0);
    // Near the billboard distance the tree flattens onto the plane facing the camera.
    highp float side = dot(_SquashPlaneNormal.xyz, position.xyz) + _SquashPlaneNormal.w;
    position.xyz -= _SquashPlaneNormal.xyz * side * (1.0 - _SquashAmount);
    gl_Position = glstate_matrix_mvp * position;
    mediump vec3 normal = normalize(_glesNormal);
    xlv_Light = glstate_lightmodel_ambient.rgb +
                _TerrainTreeLightColors0.rgb * max(0.0, dot(normal, _TerrainTreeLightDirections0.xyz));
    xlv_TexCoord = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp float _Cutoff;
varying lowp vec3 xlv_Light;
varying highp vec2 xlv_TexCoord;
void main() {
    lowp vec4 texel = texture2D(_MainTex, xlv_TexCoord) * _Color;
    if (texel.a < _Cutoff)
        discard;
    gl_FragColor = vec4(texel.rgb * xlv_Light, 1.0);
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
uniform highp vec4 _Scale;
uniform highp vec4 _SquashPlaneNormal;
uniform highp float _SquashAmount;
uniform highp vec4 _TerrainTreeLightDirections0;
uniform lowp vec4 _TerrainTreeLightColors0;
uniform lowp vec4 glstate_lightmodel_ambient;
out lowp vec3 xlv_Light;
out highp vec2 xlv_TexCoord;
void main() {
    highp vec4 position = vec4(_glesVertex.xyz * _Scale.xyz, 1.0);
    // Near the billboard distance the tree flattens onto the plane facing the camera.
    highp float side = dot(_SquashPlaneNormal.xyz, position.xyz) + _SquashPlaneNormal.w;
    position.xyz -= _SquashPlaneNormal.xyz * side * (1.0 - _SquashAmount);
    gl_Position = glstate_matrix_mvp * position;
    mediump vec3 normal = normalize(_glesNormal);
    xlv_Light = glstate_lightmodel_ambient.rgb +
                _TerrainTreeLightColors0.rgb * max(0.0, dot(normal, _TerrainTreeLightDirections0.xyz));
    xlv_TexCoord = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
out lowp vec4 _glesFragColor;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp float _Cutoff;
in lowp vec3 xlv_Light;
in highp vec2 xlv_TexCoord;
void main() {
    lowp vec4 texel = texture(_MainTex, xlv_TexCoord) * _Color;
    if (texel.a < _Cutoff)
        discard;
    _glesFragColor = vec4(texel.rgb * xlv_Light, 1.0);
}
#endif
"
            }
        }
    }
}
Dependency "BillboardShader" = "Hidden/TerrainEngine/TreeAtlas"
Fallback Off
}
