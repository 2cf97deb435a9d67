{
    "vertex_program": "surface_vertex.glsl",
    "fragment_program": "surface_fragment.glsl"
}
