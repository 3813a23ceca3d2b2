// Names of numbered asset families: a printf pattern ("PastaShape_%d.png") filled with a dish,
// a choice or a frame number. The asset checker expands the same patterns over their ranges.
#pragma once

#include <string>

std::string Numbered(const char* pattern, int n);
std::string Numbered(const char* pattern, int a, int b);
