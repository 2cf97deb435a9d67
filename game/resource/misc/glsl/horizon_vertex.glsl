#version 110

// The horizon sky is a backdrop: only the surface's place on the screen
// counts, and the texture follows the view's turn and pitch.
uniform mat4 model_matrix;
uniform mat4 view_matrix;
uniform mat4 projection_matrix;

void main()
{
    gl_Position = projection_matrix * view_matrix * model_matrix * gl_Vertex;
}
