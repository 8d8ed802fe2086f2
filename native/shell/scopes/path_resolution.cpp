/*
 * Turns a path from the page into the form that scope checks compare. percentDecode strictly
 * decodes %XX escapes. resolvePath first normalises "." and ".." lexically and finds how far the
 * path exists on disk. It then resolves that prefix with realpath and appends the remaining
 * components. Resolving only the existing prefix lets a file not yet created be checked against
 * the real location of its folder.
 */
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

#include "shell/scopes/path_scope.h"
#include "text/percent_escape.h"

namespace shell {
namespace {

// Splits on "/", dropping empty and "." parts and popping on ".."; "/a/./b/../c//d" gives [a, c,
// d]. Since ".." is settled here, "/x/link/.." drops link without following it.
std::vector<std::string> lexicalComponents(std::string_view path) {
  std::vector<std::string> components;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    std::string_view part = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (part == "..") {
      if (!components.empty()) components.pop_back();  // ".." above the root stays at the root
    } else if (!part.empty() && part != ".") {
      components.emplace_back(part);
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return components;
}

// Joins the first count components as an absolute path; a count of zero gives "/".
std::string joined(const std::vector<std::string>& components, std::size_t count) {
  std::string path;
  for (std::size_t i = 0; i < count; ++i) path += "/" + components[i];
  return path.empty() ? "/" : path;
}

// How many leading components exist (as anything, a dangling symlink included).
context::Result<std::size_t> existingComponents(const std::vector<std::string>& components) {
  // lstat rather than stat, so a dangling symlink counts as existing and is then refused by
  // realpath. For "/etc/passwd/x", the third lstat fails with ENOTDIR and 2 is answered.
  for (std::size_t count = 1; count <= components.size(); ++count) {
    struct stat info;
    if (lstat(joined(components, count).c_str(), &info) == 0) continue;
    if (errno == ENOENT || errno == ENOTDIR) return count - 1;
    // Other errors, such as EACCES, fail the whole resolution rather than being treated as
    // missing.
    return context::Error{"cannot inspect " + joined(components, count)};
  }
  return components.size();
}

}  // namespace

context::Result<std::string> percentDecode(std::string_view encoded, bool keepNul) {
  std::string decoded;
  decoded.reserve(encoded.size());
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    if (encoded[i] != '%') {
      decoded += encoded[i];
      continue;
    }
    // percentEscapeAt reads the two hex digits after i; "%2F" gives '/', and i += 2 skips the
    // digits.
    auto byte = text::percentEscapeAt(encoded, i);
    // An escaped NUL is refused by default, since the path is later passed to C calls that stop at
    // the first NUL.
    if (!byte || (*byte == 0 && !keepNul)) return context::Error{"invalid percent-encoding: " + std::string(encoded)};
    decoded += static_cast<char>(*byte);
    i += 2;
  }
  return decoded;
}

context::Result<std::string> resolvePath(std::string_view absolutePath) {
  if (!absolutePath.starts_with('/')) return context::Error{"path is not absolute: " + std::string(absolutePath)};
  std::vector<std::string> components = lexicalComponents(absolutePath);
  auto existing = existingComponents(components);
  if (!existing) return context::Error{existing.error()};
  // With a null buffer, realpath allocates its answer, which the unique_ptr releases with free.
  std::unique_ptr<char, decltype(&std::free)> real(realpath(joined(components, existing.value()).c_str(), nullptr),
                                                   &std::free);
  if (!real) return context::Error{"cannot resolve " + joined(components, existing.value())};
  std::string resolved = real.get();
  for (std::size_t i = existing.value(); i < components.size(); ++i)
    resolved += (resolved == "/" ? "" : "/") + components[i];
  return resolved;
}

}  // namespace shell
