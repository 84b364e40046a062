/*
 * Reads the examples' verdict table into rows and builds the paths of their files, throwing on a
 * malformed line so that a damaged table cannot pass as a shorter one.
 */
#include "testing/cells/shipped_examples.h"

#include <fstream>
#include <stdexcept>

namespace checker_test {
namespace {

// The fields of one line, split at every tab (empty fields kept).
std::vector<std::string> fields_of(const std::string& line) {
  // Starting with one empty field makes a line of n tabs give n + 1 fields, even when it ends in a
  // tab.
  std::vector<std::string> fields(1);
  for (const char c : line) {
    if (c == '\t') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

}  // namespace

std::string ShippedExample::file(const char* name) const {
  return std::string(EXAMPLES_DIR) + "/" + folder + "/" + name;
}

std::vector<ShippedExample> shipped_examples() {
  const std::string table = std::string(EXAMPLES_DIR) + "/verdicts.tsv";
  std::ifstream in(table, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + table);
  std::vector<ShippedExample> rows;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> fields = fields_of(line);
    // The verdict and comment may be empty, the folder and code may not. A CR LF ending fails
    // here, as the CR stays in the last field.
    if (fields.size() != 4 || fields[0].empty() || fields[3].size() != 1 || fields[3][0] < '0' ||
        fields[3][0] > '4') {
      std::string what = table + ": not folder, verdict, comment and exit code: ";
      what += line;
      throw std::runtime_error(what);
    }
    rows.push_back({fields[0], fields[1], fields[2], fields[3][0] - '0'});
  }
  if (rows.empty()) throw std::runtime_error(table + " holds no example");
  return rows;
}

}  // namespace checker_test
