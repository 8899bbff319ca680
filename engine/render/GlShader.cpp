/*
 * Compiles a vertex and a fragment stage, links them into one program and sets its uniforms by
 * name. A failure at any stage throws with the driver's log, after freeing the GL objects made so
 * far. The setters write to whichever program is current, so use() must come before them.
 */
#include "engine/render/GlShader.h"

#include <stdexcept>
#include <string>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

namespace engine {

namespace {
GLuint compile(GLenum kind, std::string_view source, std::string_view name) {
    const GLuint s = glCreateShader(kind);
    const char* text = source.data();
    const auto len = static_cast<GLint>(source.size());
    // The length is passed because a string_view need not end in a null character.
    glShaderSource(s, 1, &text, &len);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[4096];
        // The log has to be read before the shader is deleted.
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error("shader " + std::string(name) + (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                                 ": " + log);
    }
    return s;
}
}  // namespace

GlShader::GlShader(std::string_view name, std::string_view vs, std::string_view fs) {
    const GLuint v = compile(GL_VERTEX_SHADER, vs, name);
    GLuint f = 0;
    try {
        f = compile(GL_FRAGMENT_SHADER, fs, name);
    } catch (...) {
        // The vertex shader is held only by a local handle, so it would leak if the fragment stage
        // threw.
        glDeleteShader(v);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, v);
    glAttachShader(program_, f);
    glLinkProgram(program_);
    // The linked program no longer needs the shader objects; GL frees them once the program they
    // are attached to is gone.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[4096];
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        // The destructor does not run when a constructor throws, so the program is deleted here.
        glDeleteProgram(program_);
        throw std::runtime_error("shader " + std::string(name) + " (link): " + log);
    }
}

GlShader::~GlShader() {
    if (program_) glDeleteProgram(program_);
}

void GlShader::use() const { glUseProgram(program_); }

int GlShader::location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    const int loc = glGetUniformLocation(program_, uniform);
    // A name that is not an active uniform gives -1, which is cached too; glUniform calls silently
    // ignore that location.
    locations_.emplace(uniform, loc);
    return loc;
}

void GlShader::set(const char* n, int v) { glUniform1i(location(n), v); }
void GlShader::set(const char* n, float v) { glUniform1f(location(n), v); }
void GlShader::set(const char* n, const glm::vec2& v) { glUniform2fv(location(n), 1, glm::value_ptr(v)); }
void GlShader::set(const char* n, const glm::vec3& v) { glUniform3fv(location(n), 1, glm::value_ptr(v)); }
void GlShader::set(const char* n, const glm::vec4& v) { glUniform4fv(location(n), 1, glm::value_ptr(v)); }
void GlShader::set(const char* n, const glm::mat4& v) {
    // GL_FALSE means no transpose: glm already stores matrices by column, as GL expects.
    glUniformMatrix4fv(location(n), 1, GL_FALSE, glm::value_ptr(v));
}
void GlShader::setArray(const char* n, const glm::vec4* v, int count) {
    // The check also keeps v[0] from being read when the array is empty.
    if (count > 0) glUniform4fv(location(n), count, glm::value_ptr(v[0]));
}

}  // namespace engine
