#version 110

// Level geometry in world units; the vertex colour carries the light.
uniform mat4 model_matrix;
uniform mat4 view_matrix;
uniform mat4 projection_matrix;

void main()
{
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_FrontColor = gl_Color;
    gl_BackColor = gl_Color;
    gl_Position = projection_matrix * view_matrix * model_matrix * gl_Vertex;
}
