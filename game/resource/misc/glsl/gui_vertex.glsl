#version 110

// Sprites come in window pixels; the projection maps them to clip space.
uniform mat4 model_matrix;
uniform mat4 view_matrix;
uniform mat4 projection_matrix;

void main()
{
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_FrontColor = gl_Color;
    gl_Position = projection_matrix * view_matrix * model_matrix * gl_Vertex;
}
