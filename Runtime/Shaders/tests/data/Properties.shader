#line 10
Shader "Tests/Properties" {
Properties {
    [HideInInspector] [perrendererdata] [Header(Some text.)] [Toggle] _Color ("Tint", Color) = (1, 1, 1)
    _Vec ("Vector", Vector) = (1, 2, 3, 4)
    _FVec ("Float vector", Float) = (0.5, -.5, 1., -2.5)
    _Shininess ("Shininess", Float) = 0.078125
    _Int ("Int", Int) = 3
    _Range ("R", Range(-1, 1.5)) = 0.5
    _MainTex ("Base", 2D) = "white" {}
    _Cube ("Cube", Cube) = "" { TexGen CubeReflect }
    _Vol ("Volume", 3D) = "gray" { 2D Matrix [_VolMatrix] }
    _Any ("Any", Any) = "black" { LightmapMode }
    _Rect ("Rect", Rect) = "bump" { TexGen ObjectLinear }
}
#warning Kept as a warning
/* nested /* comment */ still comment */
Fallback Off
}
