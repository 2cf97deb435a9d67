{
    "vertex_program": "light_vertex.glsl",
    "fragment_program": "light_fragment.glsl"
}
