#version 110

// The light (vertex colour, 0 to 1 per channel) blends from the cel's dark
// image (its light texture) to its full colour; the tint, weighted by its
// length (w), then filters the result.
uniform sampler2D diffuse;
uniform sampler2D light;
uniform vec4 sector_tint;

void main()
{
    vec4 colour = texture2D(diffuse, gl_TexCoord[0].st);
    vec3 dark = texture2D(light, gl_TexCoord[0].st).rgb;
    vec3 lit = mix(dark, colour.rgb, clamp(gl_Color.rgb, 0.0, 1.0));
    float weight = clamp(sector_tint.w, 0.0, 1.0);
    vec3 tinted = lit * (vec3(1.0 - weight) + weight * sector_tint.rgb);
    gl_FragColor = vec4(tinted, colour.a * gl_Color.a);
}
