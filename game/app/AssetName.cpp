/*
 * Fills asset name patterns through a 128-byte buffer, so anything past 127 characters is cut off.
 */
#include "game/app/AssetName.h"

#include <cstdio>

std::string Numbered(const char* pattern, int n) {
  char name[128];
  std::snprintf(name, sizeof name, pattern, n);
  return name;
}

std::string Numbered(const char* pattern, int a, int b) {
  char name[128];
  std::snprintf(name, sizeof name, pattern, a, b);
  return name;
}
