#version 110

// Adds the light's share: full at the light, falling off with the square of
// the distance to nothing at the radius, scaled by the intensity and by how
// squarely the surface faces the light. The camera position is not needed
// by this fall-off.
uniform sampler2D diffuse;
uniform vec3 light_position;
uniform float inv_light_radius_squared;
uniform float light_intensity;
uniform vec3 camera_position;

varying vec3 world_position;
varying vec3 world_normal;

void main()
{
    vec4 colour = texture2D(diffuse, gl_TexCoord[0].st);
    vec3 to_light = light_position - world_position;
    float falloff = clamp(1.0 - dot(to_light, to_light) * inv_light_radius_squared, 0.0, 1.0);
    float facing = 1.0;
    if (dot(world_normal, world_normal) > 0.0 && dot(to_light, to_light) > 0.0) {
        facing = max(dot(normalize(world_normal), normalize(to_light)), 0.0);
    }
    float share = clamp(falloff * facing * light_intensity, 0.0, 1.0);
    gl_FragColor = vec4(colour.rgb * share, colour.a * gl_Color.a);
}
