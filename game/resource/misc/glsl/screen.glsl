{
    "vertex_program": "screen_vertex.glsl",
    "fragment_program": "screen_fragment.glsl"
}
