{
    "vertex_program": "horizon_vertex.glsl",
    "fragment_program": "horizon_fragment.glsl"
}
