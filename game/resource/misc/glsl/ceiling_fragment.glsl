#version 110

// Where the view ray meets the plane z = ceiling_sky_offset.z above the eye,
// in texture repeats of 16 world units, shifted by the sky offset.
uniform sampler2D diffuse;
uniform vec4 sector_tint;
uniform vec3 ceiling_sky_offset;

varying vec3 direction;

void main()
{
    float up = max(direction.z, 0.0001);
    vec2 hit = direction.xy / up * ceiling_sky_offset.z;
    vec2 st = hit / 16.0 + ceiling_sky_offset.xy / 256.0;
    vec4 colour = texture2D(diffuse, st);
    float weight = clamp(sector_tint.w, 0.0, 1.0);
    gl_FragColor = vec4(colour.rgb * (vec3(1.0 - weight) + weight * sector_tint.rgb), 1.0);
}
