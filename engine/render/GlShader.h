/*
 * Owns one GL program for the lifetime of the object, from a constructor that either links it or
 * throws to a destructor that deletes it.
 */
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>

namespace engine {

// A linked GLSL program with its uniform locations looked up once. Needs a current context.
class GlShader {
public:
    GlShader(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);
    ~GlShader();
    // A copy would delete the same program twice.
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    void use() const;
    unsigned id() const { return program_; }
    int location(const char* uniform);

    void set(const char* name, int v);
    void set(const char* name, float v);
    void set(const char* name, const glm::vec2& v);
    void set(const char* name, const glm::vec3& v);
    void set(const char* name, const glm::vec4& v);
    void set(const char* name, const glm::mat4& v);
    // Here count is the number of vec4 elements, not of floats.
    void setArray(const char* name, const glm::vec4* v, int count);

private:
    unsigned program_ = 0;
    // Filled as names are first asked for; valid for good, since the program is never relinked.
    std::unordered_map<std::string, int> locations_;
};

}  // namespace engine
