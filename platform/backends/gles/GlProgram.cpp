/*
 * Turns a pair of GLSL sources into a linked program and sets its uniforms. Build asks the program
 * cache in use first; on a miss it compiles both stages, links them and offers the result to the
 * cache. LazyProgram::Get calls Build on first use and remembers success or failure. A failed step
 * gives an empty program and the driver's text in `error`. Set writes to whichever program is
 * current in GL, so Use must come before it.
 */
#include "platform/backends/gles/GlProgram.h"

#include <vector>

#include "platform/backends/gles/ProgramCache.h"

#include <glm/gtc/type_ptr.hpp>

namespace platform::gles {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The length counts the closing null, so 1 means an empty log and 0 means none at all.
  if (length <= 1) return "no message from the driver";
  std::vector<char> text(static_cast<std::size_t>(length));
  if (isProgram)
    glGetProgramInfoLog(object, length, nullptr, text.data());
  else
    glGetShaderInfoLog(object, length, nullptr, text.data());
  return std::string(text.data());
}

GlShaderName Compile(GLenum stage, std::string_view source, std::string& error) {
  GlShaderName shader(glCreateShader(stage));
  const char* text = source.data();
  // A string_view need not end in a null, so GL is given the length.
  const GLint length = static_cast<GLint>(source.size());
  glShaderSource(shader.get(), 1, &text, &length);
  glCompileShader(shader.get());
  GLint ok = GL_FALSE;
  glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
            " shader: " + InfoLog(shader.get(), false);
    return {};
  }
  return shader;
}

}  // namespace

GlProgram GlProgram::Build(std::string_view vertexSource, std::string_view fragmentSource,
                           std::string& error) {
  ++built_;
  ProgramCache* cache = ProgramCache::InUse();
  if (cache) {
    GlProgram kept;
    kept.program_ = cache->Load(vertexSource, fragmentSource);
    // A miss leaves `error` untouched and falls through to the compiler.
    if (kept) return kept;
  }
  GlShaderName vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return {};
  GlShaderName fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) return {};
  GlProgram result;
  result.program_ = GlProgramName(glCreateProgram());
  glAttachShader(result.program_.get(), vs.get());
  glAttachShader(result.program_.get(), fs.get());
  // The hint takes effect at the next link, so it is set before glLinkProgram; Keep asks for the
  // binary afterwards.
  if (cache && cache->usable()) glProgramParameteri(result.program_.get(), GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
  glLinkProgram(result.program_.get());
  GLint ok = GL_FALSE;
  glGetProgramiv(result.program_.get(), GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = "link: " + InfoLog(result.program_.get(), true);
    return {};
  }
  // Once linked the stages are no longer needed; detaching lets the driver free them.
  glDetachShader(result.program_.get(), vs.get());
  glDetachShader(result.program_.get(), fs.get());
  if (cache) cache->Keep(vertexSource, fragmentSource, result.program_.get());
  return result;
}

GlProgram* LazyProgram::Get(const std::function<void(const std::string&)>& log) {
  if (program_) return &program_;
  // An empty std::function throws when called, so without sources this returns null; failed_ stops
  // a rejected program from being compiled again on later calls.
  if (failed_ || !sources_) return nullptr;
  const Sources sources = sources_();
  std::string error;
  program_ = GlProgram::Build(sources.vertex, sources.fragment, error);
  if (program_) return &program_;
  failed_ = true;
  if (log) log("the " + what_ + " is not drawn: " + error);
  return nullptr;
}

GLint GlProgram::Location(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  // A -1 is stored too, so a removed uniform costs one driver query, not one per Set.
  const GLint location = glGetUniformLocation(program_.get(), uniform);
  locations_.emplace(uniform, location);
  return location;
}

void GlProgram::Set(const char* uniform, int value) { glUniform1i(Location(uniform), value); }
void GlProgram::Set(const char* uniform, float value) { glUniform1f(Location(uniform), value); }
void GlProgram::Set(const char* uniform, glm::vec2 value) {
  glUniform2fv(Location(uniform), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* uniform, glm::vec3 value) {
  glUniform3fv(Location(uniform), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* uniform, glm::vec4 value) {
  glUniform4fv(Location(uniform), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* uniform, const glm::mat4& value) {
  // GL_FALSE means no transposing: glm stores matrices column by column, as GL reads them.
  glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace platform::gles
