#include "framework/platform/linux/posix_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace checker::posix_paths {
namespace {

// The names of `path` between its separators; "" for a trailing separator, as <filesystem>
// iterates it.
std::vector<std::string_view> names_of(std::string_view path) {
  std::vector<std::string_view> names;
  std::size_t at = 0;
  while (at < path.size()) {
    if (path[at] == '/') {
      ++at;
      continue;
    }
    const std::size_t end = std::min(path.find('/', at), path.size());
    names.push_back(path.substr(at, end - at));
    at = end;
  }
  if (!names.empty() && path.back() == '/') names.emplace_back();
  return names;
}

// A path of separators alone is the root, kept as spelled, as <filesystem> keeps it.
bool only_separators(std::string_view path) {
  return !path.empty() && path.find_first_not_of('/') == std::string_view::npos;
}

// The working folder, into a buffer of the program's own: a buffer the C library allocates for
// it is its first call of malloc through its own lazily bound table, whose resolution saves every
// vector register on the stack (near 3 KiB with AVX-512), and that alone kept a 16 KiB stack from
// running. Nothing where the system cannot tell.
std::optional<std::string> working_folder() {
  std::string here(PATH_MAX, '\0');
  while (::getcwd(here.data(), here.size()) == nullptr) {
    if (errno != ERANGE) return std::nullopt;
    here.resize(here.size() * 2);  // longer than PATH_MAX: more room
  }
  here.resize(std::char_traits<char>::length(here.c_str()));
  return here;
}

}  // namespace

std::string lexically_normal(std::string_view path) {
  if (path.empty() || only_separators(path)) return std::string(path);
  const bool rooted = path.front() == '/';
  std::vector<std::string_view> kept;
  // Whether the normal form ends in a separator: after "name/", "name/." or "name/x/..".
  bool trailing = false;
  for (std::string_view name : names_of(path)) {
    if (name.empty() || name == ".") {
      trailing = true;
    } else if (name == "..") {
      if (!kept.empty() && kept.back() != "..") {
        kept.pop_back();
        trailing = true;
      } else if (rooted) {
        trailing = true;  // ".." of the root is the root
      } else {
        kept.push_back(name);
        trailing = false;
      }
    } else {
      kept.push_back(name);
      trailing = false;
    }
  }
  std::string normal = rooted ? "/" : "";
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) normal += '/';
    normal += kept[i];
  }
  if (trailing && !kept.empty() && kept.back() != "..") normal += '/';
  if (normal.empty()) return ".";
  return normal;
}

std::string parent_folder(std::string_view path) {
  if (only_separators(path)) return std::string(path);
  // A trailing separator ends in an empty name, whose folder is the path without it.
  std::size_t end = path.size();
  if (end > 0 && path[end - 1] != '/') {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    end = slash + 1;
  }
  while (end > 1 && path[end - 1] == '/') --end;  // "/a//b": "/a"; the root keeps its one
  return std::string(path.substr(0, end));
}

std::string joined(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

std::optional<std::string> absolute(std::string_view path) {
  if (path.empty()) return std::nullopt;
  if (path.front() == '/') return std::string(path);
  const std::optional<std::string> here = working_folder();
  if (!here) return std::nullopt;
  return joined(*here, path);
}

std::optional<std::string> link_target(const std::string& path) {
  std::string target(256, '\0');
  for (;;) {
    const ssize_t got = ::readlink(path.c_str(), target.data(), target.size());
    if (got < 0) return std::nullopt;
    if (static_cast<std::size_t>(got) < target.size()) {
      target.resize(static_cast<std::size_t>(got));
      return target;
    }
    target.resize(target.size() * 2);  // perhaps cut short: read it again with more room
  }
}

}  // namespace checker::posix_paths
