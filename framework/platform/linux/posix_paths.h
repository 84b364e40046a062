// Path names on a POSIX system, spelled out by hand instead of through <filesystem>: that library
// brings about a megabyte of code and its locale into every program, and a three-pair run spent
// a tenth of its time mapping and relocating them. These functions follow <filesystem>'s rules
// for the forms the platform needs, so names compare the same way they did.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace checker::posix_paths {

// `path` with "." and "name/.." taken out and separators single, by the rules of
// std::filesystem::path::lexically_normal: "a/./b/.." is "a/", "/.." is "/", "" and "//" stay.
std::string lexically_normal(std::string_view path);

// Everything before the last name of `path`: "/a/b" gives "/a", "/a" gives "/", "a" gives "".
std::string parent_folder(std::string_view path);

// `name` inside `folder`; `name` itself where the folder is "".
std::string joined(std::string_view folder, std::string_view name);

// `path` after the current folder, where it is relative; nothing where the current folder is
// unknown or `path` is "".
std::optional<std::string> absolute(std::string_view path);

// What the symbolic link `path` holds; nothing where it is none or cannot be read.
std::optional<std::string> link_target(const std::string& path);

}  // namespace checker::posix_paths
