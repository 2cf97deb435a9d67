{
    "vertex_program": "ceiling_vertex.glsl",
    "fragment_program": "ceiling_fragment.glsl"
}
