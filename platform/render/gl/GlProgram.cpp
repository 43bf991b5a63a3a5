/*
 * Turns a pair of shader sources into a linked program, reporting failure as a 0 result and a
 * message holding the driver's log. Each failing path deletes the GL objects made so far, so the
 * caller has nothing to release.
 */
#include "platform/render/gl/GlProgram.h"

#include <GLES3/gl3.h>

#include <vector>

namespace vx
{

namespace
{
GLuint Compile(GLenum i_Stage, const char* i_Source, const char* i_Label, std::string& o_Error)
{
    GLuint shader = glCreateShader(i_Stage);
    glShaderSource(shader, 1, &i_Source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // Holds at least one zero byte, so an empty log still reads as a string.
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    o_Error = std::string(i_Label) + (i_Stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
              " shader does not compile: " + log.data();
    glDeleteShader(shader);
    return 0;
}
} // namespace

// Needs a current GL context. On success the caller owns the program, and o_Error is left
// untouched.
unsigned BuildGlProgram(const char* i_Label, const char* i_VertexSource, const char* i_FragmentSource,
                        std::string& o_Error)
{
    GLuint vs = Compile(GL_VERTEX_SHADER, i_VertexSource, i_Label, o_Error);
    if (!vs)
        return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, i_FragmentSource, i_Label, o_Error);
    if (!fs)
    {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE)
        return program;
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    o_Error = std::string(i_Label) + " program does not link: " + log.data();
    glDeleteProgram(program);
    return 0;
}

} // namespace vx
