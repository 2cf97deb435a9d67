#version 110

// The ceiling sky is a plane at height z above the view: each point's
// direction from the eye is carried to the fragment.
uniform mat4 model_matrix;
uniform mat4 view_matrix;
uniform mat4 projection_matrix;

varying vec3 direction;

void main()
{
    vec4 world = model_matrix * gl_Vertex;
    vec4 eye = view_matrix * world;
    // The eye in world units: the inverse of the view's rotation applied to
    // its translation.
    mat3 rotation = mat3(view_matrix[0].xyz, view_matrix[1].xyz, view_matrix[2].xyz);
    vec3 camera = -(vec3(dot(rotation[0], view_matrix[3].xyz), dot(rotation[1], view_matrix[3].xyz),
                         dot(rotation[2], view_matrix[3].xyz)));
    direction = world.xyz - camera;
    gl_Position = projection_matrix * eye;
}
