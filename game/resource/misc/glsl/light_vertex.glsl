#version 110

// The additive pass of one light: each point's place in world units goes to
// the fragment for the fall-off.
uniform mat4 model_matrix;
uniform mat4 view_matrix;
uniform mat4 projection_matrix;

varying vec3 world_position;
varying vec3 world_normal;

void main()
{
    vec4 world = model_matrix * gl_Vertex;
    world_position = world.xyz;
    world_normal = mat3(model_matrix[0].xyz, model_matrix[1].xyz, model_matrix[2].xyz) * gl_Normal;
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_FrontColor = gl_Color;
    gl_BackColor = gl_Color;
    gl_Position = projection_matrix * view_matrix * world;
}
