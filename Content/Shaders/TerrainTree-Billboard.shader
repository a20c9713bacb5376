// Far trees: every quad opened from the tree's root point along the atlas camera's right and up
// axes by its corner offset, showing the tree's strip of the imposter atlas tinted by the tree's
// colour; the atlas's background is cut away.
Shader "Hidden/TerrainEngine/BillboardTree" {
Properties {
    _MainTex ("Base (RGB) Alpha (A)", 2D) = "white" {}
}
SubShader {
    Tags { "Queue"="AlphaTest" "IgnoreProjector"="True" "RenderType"="TreeBillboard" }
    Pass {
        Tags { "LightMode"="ForwardBase" }
        Cull Off
        Program "vp" {
            SubProgram {
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
attribute highp vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _TreeBillboardCameraRight;
uniform highp vec4 _TreeBillboardCameraUp;
uniform highp vec4 _TreeBillboardCameraPos;
uniform highp vec4 _TreeBillboardDistances;
varying lowp vec4 xlv_Color;
varying highp vec2 xlv_TexCoord;
void main() {
    highp vec4 position = _glesVertex;
    highp vec2 toTree = position.xz - _TreeBillboardCameraPos.xz;
    // Beyond the tree distance the quad collapses to its root point.
    highp float inRange = dot(toTree, toTree) > _TreeBillboardDistances.x ? 0.0 : 1.0;
    position.xyz += inRange * (_glesMultiTexCoord1.x * _TreeBillboardCameraRight.xyz +
                               _glesMultiTexCoord1.y * _TreeBillboardCameraUp.xyz);
    gl_Position = glstate_matrix_mvp * position;
    xlv_Color = _glesColor;
    xlv_TexCoord = vec2(_glesMultiTexCoord0.x, _glesMultiTexCoord0.y > 0.0 ? 1.0 : 0.0);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying lowp vec4 xlv_Color;
varying highp vec2 xlv_TexCoord;
void main() {
    lowp vec4 texel = texture2D(_MainTex, xlv_TexCoord);
    if (texel.a < 0.5)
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
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
in highp vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _TreeBillboardCameraRight;
uniform highp vec4 _TreeBillboardCameraUp;
uniform highp vec4 _TreeBillboardCameraPos;
uniform highp vec4 _TreeBillboardDistances;
out lowp vec4 xlv_Color;
out highp vec2 xlv_TexCoord;
void main() {
    highp vec4 position = _glesVertex;
    highp vec2 toTree = position.xz - _TreeBillboardCameraPos.xz;
    // Beyond the tree distance the quad collapses to its root point.
    highp float inRange = dot(toTree, toTree) > _TreeBillboardDistances.x ? 0.0 : 1.0;
    position.xyz += inRange * (_glesMultiTexCoord1.x * _TreeBillboardCameraRight.xyz +
                               _glesMultiTexCoord1.y * _TreeBillboardCameraUp.xyz);
    gl_Position = glstate_matrix_mvp * position;
    xlv_Color = _glesColor;
    xlv_TexCoord = vec2(_glesMultiTexCoord0.x, _glesMultiTexCoord0.y > 0.0 ? 1.0 : 0.0);
}
#endif
#ifdef FRAGMENT
out lowp vec4 _glesFragColor;
uniform sampler2D _MainTex;
in lowp vec4 xlv_Color;
in highp vec2 xlv_TexCoord;
void main() {
    lowp vec4 texel = texture(_MainTex, xlv_TexCoord);
    if (texel.a < 0.5)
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
