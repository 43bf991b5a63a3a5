// Compiling and linking GLSL ES 3.00 programs, with the info log in the error message.
// Depends on: OpenGL ES 3.
#pragma once

#include <string>

namespace vx
{

// Returns the program name, or 0 with o_Error saying which stage failed and why.
unsigned BuildGlProgram(const char* i_Label, const char* i_VertexSource, const char* i_FragmentSource,
                        std::string& o_Error);

} // namespace vx
