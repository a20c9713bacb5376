// Blurs a screen-space shadow term (red) with eight taps around each pixel, the kernel turned by 45 degrees, weighting each
// tap by how close its depth (green and blue) is to the centre's.
Shader "Hidden/Shadow-ScreenBlurRotated" {
Properties {
    _MainTex ("Base", 2D) = "white" {}
}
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
uniform sampler2D _MainTex;
uniform highp vec4 _BlurOffsets0;
uniform highp vec4 _BlurOffsets1;
uniform highp vec4 _BlurOffsets2;
uniform highp vec4 _BlurOffsets3;
uniform highp vec4 _BlurOffsets4;
uniform highp vec4 _BlurOffsets5;
uniform highp vec4 _BlurOffsets6;
uniform highp vec4 _BlurOffsets7;
uniform highp vec4 orvel_ShadowBlurParams;
varying highp vec2 xlv_TexCoord;
void main() {
    // The centre's depth (in the green and blue channels) weights each tap: taps much farther
    // or nearer than the centre count less, so shadows do not bleed across depth edges.
    highp vec4 centre = texture2D(_MainTex, xlv_TexCoord);
    highp float depth = dot(centre.gb, vec2(1.0, 1.0 / 255.0));
    highp float radius = 1.0 - clamp(depth * orvel_ShadowBlurParams.y, 0.0, 1.0) * 0.5;
    highp float sum = centre.r;
    highp float weight = 1.0;
    highp vec4 tap0 = texture2D(_MainTex, xlv_TexCoord + vec2(_BlurOffsets0.xy.x - _BlurOffsets0.xy.y, _BlurOffsets0.xy.x + _BlurOffsets0.xy.y) * 0.70710678 * radius);
    highp float w0 = clamp(1.0 - abs(dot(tap0.gb, vec2(1.0, 1.0 / 255.0)) - depth) / orvel_ShadowBlurParams.x, 0.0, 1.0);
    sum += tap0.r * w0;
    weight += w0;
    highp vec4 tap1 = texture2D(_MainTex, xlv_TexCoord + vec2(_BlurOffsets1.xy.x - _BlurOffsets1.xy.y, _BlurOffsets1.xy.x + _BlurOffsets1.xy.y) * 0.70710678 * radius);
    highp float w1 = clamp(1.0 - abs(dot(tap1.gb, vec2(1.0, 1.0 / 255.0)) - depth) / orvel_ShadowBlurParams.x, 0.0, 1.0);
    sum += tap1.r * w1;
    weight += w1;
    highp vec4 tap2 = texture2D(_MainTex, xlv_TexCoord + vec2(_BlurOffsets2.xy.x - _BlurOffsets2.xy.y, _BlurOffsets2.xy.x + _BlurOffsets2.xy.y) * 0.70710678 * radius);
    highp float w2 = clamp(1.0 - abs(dot(tap2.gb, vec2(1.0, 1.0 / 255.0)) - depth) / orvel_ShadowBlurParams.x, 0.0, 1.0);
    sum += tap2.r * w2;
    weight += w2;
    highp vec4 tap3 = texture2D(_MainTex, xlv_TexCoord + vec2(_BlurOffsets3.xy.x - _BlurOffsets3.xy.y, _BlurOffsets3.xy.x + _BlurOffsets3.xy.y) * 0.70710678 * radius);
    highp float w3 = clamp(1.0 - abs(dot(tap3.gb, vec2(1.0, 1.0 / 255.0)) - depth) / orvel_ShadowBlurParams.x, 0.0, 1.0);
    sum += tap3.r * w3;
    weight += w3;
    highp vec4 tap4 = texture2D(_MainTex, xlv_TexCoord + vec2(_BlurOffsets4.xy.x - _BlurOffsets4.xy.y, _BlurOffsets4.xy.x + _BlurOffsets4.xy.y) * 0.70710678 * radius);
    highp float w4 = clamp(1.0 - abs(dot(tap4.gb, vec2(1.0, 1.0 / 255.0)) - depth) / orvel_ShadowBlurParams.x, 0.0, 1.0);
    sum += tap4.r * w4;
    weight += w4;
    highp vec4 tap5 = texture2D(_MainTex, xlv_TexCoord + vec2(_BlurOffsets5.xy.x - _BlurOffsets5.xy.y, _BlurOffsets5.xy.x + _BlurOffsets5.xy.y) * 0.70710678 * radius);
    highp float w5 = clamp(1.0 - abs(dot(tap5.gb, vec2(1.0, 1.0 / 255.0)) - depth) / orvel_ShadowBlurParams.x, 0.0, 1.0);
    sum += tap5.r * w5;
    weight += w5;
    highp vec4 tap6 = texture2D(_MainTex, xlv_TexCoord + vec2(_BlurOffsets6.xy.x - _BlurOffsets6.xy.y, _BlurOffsets6.xy.x + _BlurOffsets6.xy.y) * 0.70710678 * radius);
    highp float w6 = clamp(1.0 - abs(dot(tap6.gb, vec2(1.0, 1.0 / 255.0)) - depth) / orvel_ShadowBlurParams.x, 0.0, 1.0);
    sum += tap6.r * w6;
    weight += w6;
    highp vec4 tap7 = texture2D(_MainTex, xlv_TexCoord + vec2(_BlurOffsets7.xy.x - _BlurOffsets7.xy.y, _BlurOffsets7.xy.x + _BlurOffsets7.xy.y) * 0.70710678 * radius);
    highp float w7 = clamp(1.0 - abs(dot(tap7.gb, vec2(1.0, 1.0 / 255.0)) - depth) / orvel_ShadowBlurParams.x, 0.0, 1.0);
    sum += tap7.r * w7;
    weight += w7;
    gl_FragColor = vec4(sum / weight, centre.gba);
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
uniform sampler2D _MainTex;
uniform highp vec4 _BlurOffsets0;
uniform highp vec4 _BlurOffsets1;
uniform highp vec4 _BlurOffsets2;
uniform highp vec4 _BlurOffsets3;
uniform highp vec4 _BlurOffsets4;
uniform highp vec4 _BlurOffsets5;
uniform highp vec4 _BlurOffsets6;
uniform highp vec4 _BlurOffsets7;
uniform highp vec4 orvel_ShadowBlurParams;
in highp vec2 xlv_TexCoord;
out lowp vec4 _glesFragColor;
void main() {
    // The centre's depth (in the green and blue channels) weights each tap: taps much farther
    // or nearer than the centre count less, so shadows do not bleed across depth edges.
    highp vec4 centre = texture(_MainTex, xlv_TexCoord);
    highp float depth = dot(centre.gb, vec2(1.0, 1.0 / 255.0));
    highp float radius = 1.0 - clamp(depth * orvel_ShadowBlurParams.y, 0.0, 1.0) * 0.5;
    highp float sum = centre.r;
    highp float weight = 1.0;
    highp vec4 tap0 = texture(_MainTex, xlv_TexCoord + vec2(_BlurOffsets0.xy.x - _BlurOffsets0.xy.y, _BlurOffsets0.xy.x + _BlurOffsets0.xy.y) * 0.70710678 * radius);
    highp float w0 = clamp(1.0 - abs(dot(tap0.gb, vec2(1.0, 1.0 / 255.0)) - depth) / orvel_ShadowBlurParams.x, 0.0, 1.0);
    sum += tap0.r * w0;
    weight += w0;
    highp vec4 tap1 = texture(_MainTex, xlv_TexCoord + vec2(_BlurOffsets1.xy.x - _BlurOffsets1.xy.y, _BlurOffsets1.xy.x + _BlurOffsets1.xy.y) * 0.70710678 * radius);
    highp float w1 = clamp(1.0 - abs(dot(tap1.gb, vec2(1.0, 1.0 / 255.0)) - depth) / orvel_ShadowBlurParams.x, 0.0, 1.0);
    sum += tap1.r * w1;
    weight += w1;
    highp vec4 tap2 = texture(_MainTex, xlv_TexCoord + vec2(_BlurOffsets2.xy.x - _BlurOffsets2.xy.y, _BlurOffsets2.xy.x + _BlurOffsets2.xy.y) * 0.70710678 * radius);
    highp float w2 = clamp(1.0 - abs(dot(tap2.gb, vec2(1.0, 1.0 / 255.0)) - depth) / orvel_ShadowBlurParams.x, 0.0, 1.0);
    sum += tap2.r * w2;
    weight += w2;
    highp vec4 tap3 = texture(_MainTex, xlv_TexCoord + vec2(_BlurOffsets3.xy.x - _BlurOffsets3.xy.y, _BlurOffsets3.xy.x + _BlurOffsets3.xy.y) * 0.70710678 * radius);
    highp float w3 = clamp(1.0 - abs(dot(tap3.gb, vec2(1.0, 1.0 / 255.0)) - depth) / orvel_ShadowBlurParams.x, 0.0, 1.0);
    sum += tap3.r * w3;
    weight += w3;
    highp vec4 tap4 = texture(_MainTex, xlv_TexCoord + vec2(_BlurOffsets4.xy.x - _BlurOffsets4.xy.y, _BlurOffsets4.xy.x + _BlurOffsets4.xy.y) * 0.70710678 * radius);
    highp float w4 = clamp(1.0 - abs(dot(tap4.gb, vec2(1.0, 1.0 / 255.0)) - depth) / orvel_ShadowBlurParams.x, 0.0, 1.0);
    sum += tap4.r * w4;
    weight += w4;
    highp vec4 tap5 = texture(_MainTex, xlv_TexCoord + vec2(_BlurOffsets5.xy.x - _BlurOffsets5.xy.y, _BlurOffsets5.xy.x + _BlurOffsets5.xy.y) * 0.70710678 * radius);
    highp float w5 = clamp(1.0 - abs(dot(tap5.gb, vec2(1.0, 1.0 / 255.0)) - depth) / orvel_ShadowBlurParams.x, 0.0, 1.0);
    sum += tap5.r * w5;
    weight += w5;
    highp vec4 tap6 = texture(_MainTex, xlv_TexCoord + vec2(_BlurOffsets6.xy.x - _BlurOffsets6.xy.y, _BlurOffsets6.xy.x + _BlurOffsets6.xy.y) * 0.70710678 * radius);
    highp float w6 = clamp(1.0 - abs(dot(tap6.gb, vec2(1.0, 1.0 / 255.0)) - depth) / orvel_ShadowBlurParams.x, 0.0, 1.0);
    sum += tap6.r * w6;
    weight += w6;
    highp vec4 tap7 = texture(_MainTex, xlv_TexCoord + vec2(_BlurOffsets7.xy.x - _BlurOffsets7.xy.y, _BlurOffsets7.xy.x + _BlurOffsets7.xy.y) * 0.70710678 * radius);
    highp float w7 = clamp(1.0 - abs(dot(tap7.gb, vec2(1.0, 1.0 / 255.0)) - depth) / orvel_ShadowBlurParams.x, 0.0, 1.0);
    sum += tap7.r * w7;
    weight += w7;
    _glesFragColor = vec4(sum / weight, centre.gba);
}
#endif
"
            }
        }
    }
}
Fallback Off
}
