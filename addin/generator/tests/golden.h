// Comparison with the golden files in tests/golden. With VELMORA_UPDATE_GOLDEN=1 in the
// environment the golden file is written instead (then review the difference before committing).
#pragma once

#include <string>

namespace velmora::lumbrix::generator::testing {

// Empty when the text equals the golden file, else a description of the first difference.
std::string DifferenceFromGolden(const std::string &goldenName, const std::string &text);

} // namespace velmora::lumbrix::generator::testing
