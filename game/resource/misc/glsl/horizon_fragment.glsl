#version 110

// The sky texture in screen space: x turns by the look direction's angle,
// y by its pitch; z scales screen pixels to texture repeats.
uniform sampler2D diffuse;
uniform vec4 sector_tint;
uniform vec2 screen_size;
uniform vec3 horizon_sky_offset;

void main()
{
    vec2 centred = gl_FragCoord.xy - 0.5 * screen_size;
    vec2 st = centred / 256.0 * horizon_sky_offset.z + horizon_sky_offset.xy;
    vec4 colour = texture2D(diffuse, vec2(st.x, -st.y));
    float weight = clamp(sector_tint.w, 0.0, 1.0);
    gl_FragColor = vec4(colour.rgb * (vec3(1.0 - weight) + weight * sector_tint.rgb), 1.0);
}
