/*
 * Supplies two tables of checks as plain data: three file texts and the report they must give. One
 * table holds the rules common to the programs built on the check, the other what a package's
 * validator adds, such as answer lists and flags. Both are built afresh on each call and returned
 * by value. The validators' agreement test takes just the files and flags of a row and compares
 * two programs' results, so a new row is covered there without further code.
 */
#include "testing/cells/check_cases.h"

#include <string>

namespace checker_test {
namespace {

// The pairs (65536·k, 2) for k = 1..n: distinct cells, all at distance 4 from (0, 0) once the
// squares wrap, so they form one group of n pairs.
std::string one_distance_group(int n) {
  std::string pairs;
  // With 1 by 1 cells and centre (0, 0), k = 1 gives dx = 65536, whose square 2^32 is 0 in 32
  // bits, so dy = 2 alone leaves 4. The product is taken in int: n may go up to 32767, where it is
  // 2147418112, and the next k would overflow.
  for (int k = 1; k <= n; ++k) pairs += std::to_string(65536 * k) + " 2\n";
  return pairs;
}

}  // namespace

// A row reads: name, input, output, answer, exit code, comment and, where the package's validator
// must differ, its own code and comment. Code 0 accepts, 2 is a wrong answer, 3 an output that
// cannot be parsed, and 4 a fault in the input or answer file, whose name then ends the comment.
// The input is judged first: the rows with a zero cell size have the answer 0, yet need no
// separate package report.
std::vector<CheckCase> whole_check_cases() {
  // Width 2, height 3, radius 3, centre (5, 4). Cell (6, 3) starts 1 to the right of the centre,
  // so its distance is 1; (0, 0) ends at (2, 3), which gives 3² + 1² = 10, beyond the radius. The
  // answer 3 is the number of pairs demanded, not of all cells in reach: (4, 6) at distance 4 is
  // still refused as a fourth pair.
  const std::string grid = "2 3 3 5 4\n";  // centre cell (4, 3); radius² 9
  // Some rows turn on 32-bit wrapping: -$FFFFFFFD reads as 3, and 46341² + 5² becomes -2147478990,
  // which is below the 0 before it and so breaks the order. Repeats count only within the current
  // distance, hence the groups of 6000 followed by a copy of their first or last pair. The radius
  // is padded to five characters between its dollar signs. Keep the space after \x1a, since a hex
  // escape swallows any hex digits that follow it.
  return {
      {"accepted", grid, "4 3\n6 3\n2 3\n", "3", 0, ""},
      {"tabs, CR LF, signs", "2\t3\t3\t5\t4", "+4\t3\r\n$6 +3\r\n2 $3\r\n", "$3", 0, ""},
      {"hexadecimal and signs", grid, "+4 $3 $6 -$FFFFFFFD 2 3", "3", 0, ""},
      {"order", grid, "6 3\n4 3\n2 3\n", "3", 2, "Нарушен порядок"},
      {"repeat", grid, "4 3\n6 3\n6 3\n", "3", 2, " Точки повторились"},
      {"a repeat in an earlier group is no repeat", grid, "4 3 6 3 4 3", "3", 2, "Нарушен порядок"},
      {"radius", grid, "4 3\n6 3\n0 0\n", "3", 2, "Расстояние больше $    3$"},
      {"too few", grid, "4 3\n6 3 \r\n", "3", 2, "Слишком мало точек"},
      {"too many", grid, "4 3\n6 3\n2 3\n4 6\n", "3", 2, "лишние точки в файлах"},
      {"a lone letter after", grid, "4 3 6 3 2 3 x", "3", 2, "лишние точки в файлах"},
      {"byte 26 hides garbage", grid, "4 3 6 3 2 3\x1a garbage", "3", 0, ""},
      {"byte 26 before the count is met", grid, "4 3 6 3\x1a 2 3", "3", 2, "Слишком мало точек"},
      // No true answer is below 1 (the centre's own cell is within any radius): a package
      // refuses such an answer, as past contests did not.
      {"no cells expected", grid, " \r\n\t", "0", 0, "", {{4, "Число клеток меньше 1 (ans.txt)"}}},
      {"negative count", grid, "", "-5", 0, "", {{4, "Число клеток меньше 1 (ans.txt)"}}},
      {"no cells expected, one given",
       grid,
       "4 3",
       "0",
       2,
       "лишние точки в файлах",
       {{4, "Число клеток меньше 1 (ans.txt)"}}},
      {"x without y", grid, "4 3 6", "2", 3, "PE Неожиданный конец файла"},
      {"malformed token", grid, "4 3 6 three", "2", 3, "PE Вместо \"three\" ожидалось дл. целое"},
      {"malformed token, a pair a line", grid, "4 3\n6 three\n2 3\n", "3", 3,
       "PE Вместо \"three\" ожидалось дл. целое"},
      {"token of 256 bytes", grid, std::string(256, '1'), "1", 3,
       "PE Слишком длинная строка во входном файле"},
      {"negative radius", "2 3 -5 5 4", "4 3 20 20", "2", 2, "Расстояние больше $   -5$"},
      {"wrapped negative distance", "1 1 10 0 0", "0 0 46341 5", "2", 2, "Нарушен порядок"},
      {"input value above 16 bits", "2 3 32768 5 4", "", "0", 4,
       "PE Слишком большое число (ожидалось целое) (in.txt)"},
      {"input too short", "2 3 3 5", "", "0", 4, "PE Неожиданный конец файла (in.txt)"},
      {"zero cell width", "0 3 3 5 4", "", "0", 4, "Нулевой размер клетки (in.txt)"},
      {"zero cell height", "2 0 3 5 4", "", "0", 4, "Нулевой размер клетки (in.txt)"},
      {"answer malformed", grid, "", "three", 4,
       "PE Вместо \"three\" ожидалось дл. целое (ans.txt)"},
      {"answer empty", grid, "", "", 4, "PE Неожиданный конец файла (ans.txt)"},
      {"6000 pairs of one distance", "1 1 10 0 0", one_distance_group(6000), "6000", 0, ""},
      {"6000 pairs of one distance, then a repeat", "1 1 10 0 0",
       one_distance_group(6000) + "65536 2\n", "6001", 2, " Точки повторились"},
      {"a repeat at the end of a group of 6000", "1 1 10 0 0",
       one_distance_group(6000) + std::to_string(65536 * 6000) + " 2\n", "6001", 2,
       " Точки повторились"},
  };
}

std::vector<PackageCheckCase> package_check_cases() {
  const std::string grid = "2 3 3 5 4\n";  // centre cell (4, 3); radius² 9
  // The distances are 0, 1 and 1, so the order holds. As an answer, its six integers make three
  // pairs and ask for the same as the count "3".
  const std::string list = "4 3\n6 3\n2 3\n";
  // Centre (-1, -1) in the cell (-2, -3), radius² 1: the cells within lie on negative multiples.
  const std::string negative = "2 3 1 -1 -1";
  // The first cell holds the centre, and the other three each lie 1 away, just on the radius.
  // Rounding towards zero instead of down would put the centre's cell at (0, 0).
  const std::string negative_list = "-2 -3\n0 -3\n-4 -3\n-2 0\n";
  const std::vector<std::string> corners = {"grid_corners"};
  // The inner braces hold the shared row, then come the flags and whether the comment is matched
  // as written. A lone integer in the answer is a count, an even number of them a list, and a
  // larger odd number a fault. The points in the precedence rows break two rules at once: (9, 3)
  // is at distance 16 and also off the grid, and the radius must be the one reported. A tolerance
  // flag takes the next word as its value, even when that word is grid_corners.
  return {
      // The answer file: a count, or a correct list whose pairs are counted.
      {{"a correct list as the answer", grid, list, list, 0, ""}},
      {{"a list as the answer, too few given", grid, "4 3 6 3", list, 2, "Слишком мало точек"}},
      {{"a list as the answer, too many given", grid, list + "4 6", list, 2,
        "лишние точки в файлах"}},
      {{"a list of one pair", "3 2 0 7 5", "6 4", "6 4", 0, ""}},
      {{"an answer of blanks", grid, "", " \r\n", 4, "PE Неожиданный конец файла (ans.txt)"}},
      {{"an odd number of integers", grid, list, "4 3 6 3 2", 4,
        "Нечётное число координат (ans.txt)"}},
      {{"a count and more", grid, list, "3 x", 4, "PE Вместо \"x\" ожидалось дл. целое (ans.txt)"}},
      {{"a malformed pair", grid, list, "4 3\n6 0x3\n", 4,
        "PE Вместо \"0x3\" ожидалось дл. целое (ans.txt)"}},
      {{"byte 26 ends the answer", grid, list, "3\x1a 7", 0, ""}},
      // grid_corners: after the order and the radius, before the repeat.
      {{"a centre point for its cell", "3 2 0 7 5", "7 5", "1", 0, ""}},
      {{"a centre point for its cell, corners asked", "3 2 0 7 5", "7 5", "1", 2,
        "Точка не в узле сетки"},
       corners},
      {{"corners asked and given", grid, list, "3", 0, ""}, corners},
      {{"corners on negative multiples", negative, negative_list, negative_list, 0, ""}, corners},
      {{"off the grid on negative coordinates", negative, "-1 -1 0 -3 -4 -3 -2 0", "4", 2,
        "Точка не в узле сетки"},
       corners},
      {{"off the grid in x only", grid, "4 3 6 3 7 3", "3", 2, "Точка не в узле сетки"}, corners},
      {{"off the grid in y only", grid, "4 3 6 3 6 4", "3", 2, "Точка не в узле сетки"}, corners},
      {{"out of order before off the grid", grid, "4 3 6 3 5 3", "3", 2, "Нарушен порядок"},
       corners},
      {{"beyond the radius before off the grid", grid, "4 3 6 3 9 3", "3", 2,
        "Расстояние больше $    3$"},
       corners},
      {{"a repeat on the grid", grid, "4 3 6 3 6 3", "3", 2, " Точки повторились"}, corners},
      // 65536² wraps to 0: a corner that far passes the 32-bit measure, not the grid's geometry.
      {{"a far corner whose measure wraps", "1 1 0 0 0", "65536 0 0 -1 -1 0 -1 -1", "4", 0, ""}},
      {{"a far corner whose measure wraps, corners asked", "1 1 0 0 0", "65536 0 0 -1 -1 0 -1 -1",
        "4", 2, "Расстояние больше $    0$"},
       corners},
      {{"a far corner in the centre's column, corners asked", "1 1 1 0 0",
        "0 0 -1 0 0 -1 -1 -1 0 65536", "5", 2, "Расстояние больше $    1$"},
       corners},
      {{"a negative cell size", "-2 -3 3 5 4", "4 3 6 3 2 3", "3", 0, ""}, corners},
      // The default validator's flags are passed over; any other word is the package's typo.
      {{"the default validator's flags", grid, list, "3", 0, ""},
       {"case_sensitive", "float_tolerance", "1e-6", "space_change_sensitive",
        "float_relative_tolerance", ".5", "float_absolute_tolerance", "-1E+3", "grid_corners"}},
      {{"an unknown flag", grid, list, "3", 4, "Неизвестный флаг \"grid_corner\""},
       {"grid_corner"}},
      {{"a flag in capitals", grid, list, "3", 4, "Неизвестный флаг \"GRID_CORNERS\""},
       {"GRID_CORNERS"}},
      {{"an empty flag", grid, list, "3", 4, "Неизвестный флаг \"\""}, {""}},
      {{"a tolerance without its value", grid, list, "3", 4,
        "После флага float_tolerance ожидалось вещественное"},
       {"float_tolerance"}},
      {{"a tolerance whose value is no real", grid, list, "3", 4,
        "После флага float_absolute_tolerance ожидалось вещественное"},
       {"float_absolute_tolerance", "grid_corners"}},
      {{"a value where a flag should be", grid, list, "3", 4, "Неизвестный флаг \"1e-6\""},
       {"case_sensitive", "1e-6"}},
      {{"a flag in UTF-8", grid, list, "3", 4, "Неизвестный флаг \"углы\""}, {"углы"}, true},
      // A token that is showable UTF-8 appears as itself, any other as code page 866.
      {{"a token in UTF-8", grid, "4 3 тест", "3", 3, "PE Вместо \"тест\" ожидалось дл. целое"},
       {},
       true},
      {{"a token in UTF-8 that code page 866 lacks", grid, "日本 3", "3", 3,
        "PE Вместо \"日本\" ожидалось дл. целое"},
       {},
       true},
      {{"a token in UTF-8 with a control byte", grid, "тест\x07 3", "3", 3,
        "PE Вместо \"тест^G\" ожидалось дл. целое"},
       {},
       true},
      {{"a token in no UTF-8", grid, "4 \xff\xfe", "3", 3,
        "PE Вместо \"\u00A0■\" ожидалось дл. целое"},
       {},
       true},
      {{"an overlong form", grid, "4 \xc0\xaf", "3", 3, "PE Вместо \"└п\" ожидалось дл. целое"},
       {},
       true},
      {{"a line-ending C1 control in UTF-8", grid, "4 \xc2\x85", "3", 3,
        "PE Вместо \"┬Е\" ожидалось дл. целое"},
       {},
       true},
      {{"a token in UTF-8 in the answer", grid, list, "4 3 тест", 4,
        "PE Вместо \"тест\" ожидалось дл. целое (ans.txt)"},
       {},
       true},
  };
}

}  // namespace checker_test
