#version 110

// Copies the off-screen image to the window: the quad is given in clip
// coordinates, so no matrix applies.
void main()
{
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = gl_Vertex;
}
