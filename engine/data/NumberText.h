#pragma once
#include <string>

namespace eng {

// The shortest text that reads back as the same number ("0.1", "12", "1e+20"); for messages.
std::string NumberText(double value);
// The same, but a value that came from a float is written as that float's shortest text
// (9.2e+18, not 9200000267938955264).
std::string ShortNumberText(double value);
// The double whose shortest text is the float's shortest text: 0.1f is written as 0.1, not as
// 0.10000000149011612, and reads back as the same float.
double FloatToJsonNumber(float value);

}  // namespace eng
