#include "testing/cells/check_cases.h"

#include <string>

namespace checker_test {
namespace {

// The pairs (65536·k, 2) for k = 1..n: distinct cells, all at distance 4 from (0, 0) once the
// squares wrap, so they form one group of n pairs.
std::string one_distance_group(int n) {
  std::string pairs;
  for (int k = 1; k <= n; ++k) pairs += std::to_string(65536 * k) + " 2\n";
  return pairs;
}

}  // namespace

std::vector<CheckCase> whole_check_cases() {
  const std::string grid = "2 3 3 5 4\n";  // centre cell (4, 3); radius² 9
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
      {"no cells expected", grid, " \r\n\t", "0", 0, ""},
      {"negative count", grid, "", "-5", 0, ""},
      {"no cells expected, one given", grid, "4 3", "0", 2, "лишние точки в файлах"},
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

}  // namespace checker_test
