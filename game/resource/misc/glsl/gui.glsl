{
    "vertex_program": "gui_vertex.glsl",
    "fragment_program": "gui_fragment.glsl"
}
